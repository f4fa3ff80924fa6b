/*
 * Paints labels in five styles, each drawing an optional background first and then the text or
 * icon over it. Three of them take their text colour from captionColour, which ties opacity to the
 * enabled state; the tooltip and information looks set a fixed alpha of their own, so disabling a
 * label does not change them. Face and size come from the label's properties or from constants,
 * not from the font set on the label.
 */
#include "gui/look/KelCLAF_TextLabelLooks.h"

#include "gui/look/KelControlProps.h"
#include "gui/look/KelIcons.h"
#include "gui/look/KelLookDrawing.h"

namespace
{
// Enabled captions are opaque and disabled ones take the common dimmed alpha,
// whatever alpha the panel gave the text colour.
juce::Colour captionColour (const juce::Label& label)
{
    // The disabled value 0x61 is 97 of 255, about 38 %. The panel's colour decides only the hue,
    // so a transparent text colour still produces visible text.
    return label.findColour (juce::Label::textColourId).withAlpha ((juce::uint8) (label.isEnabled() ? 0xff : 0x61));
}
} // namespace

void KelCLAF_Label::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // Fills the whole label, so it has to come before the text.
    g.fillAll (kelprops::readColour (label, kelprops::bgcolor, juce::Colours::black));

    drawFittedFaceText (g, label.getText(), kelprops::readText (label, kelprops::fontface, "Medium"),
                        label.getLocalBounds().toFloat(), kelprops::readFloat (label, kelprops::fontsize, 0.6f),
                        captionColour (label), juce::Justification::centred, 0.95f);
}

void KelCLAF_TrigPtrnLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto bounds = label.getLocalBounds().toFloat();

    keldraw::fillPath (g, keldraw::roundedRect (bounds, 1.0f), label.findColour (juce::Label::backgroundColourId));

    drawFittedFaceText (g, label.getText(), kelprops::readText (label, kelprops::fontface, "Medium"),
                        bounds, kelprops::readFloat (label, kelprops::fontsize, 0.6f),
                        captionColour (label), label.getJustificationType(), 0.95f);
}

void KelCLAF_TooltipLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto w = (float) label.getWidth(), h = (float) label.getHeight();

    // The text area starts one pixel down: a label 20 high leaves 19 for the text. An alpha of 178
    // is about 70 %.
    drawFittedFaceText (g, label.getText(), "Regular", { 0.0f, 1.0f, w, juce::jmax (h - 1.0f, 0.0f) }, 0.93f,
                        label.findColour (juce::Label::textColourId).withAlpha ((juce::uint8) 178),
                        label.getJustificationType(), 0.95f);
}

juce::Font KelCLAF_TooltipLabel::getLabelFont (juce::Label& label)
{
    // Hands back the label's own font to callers that ask for it; drawLabel above does not use it.
    return label.getFont();
}

void KelCLAF_InfoSvgLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // The disc keeps one pixel free all round, and an alpha of 230 is about 90 %.
    kelicons::fillFitted (g, kelicons::get (KelIcon::infoDisc),
                          { 1.0f, 1.0f, (float) juce::jmax (label.getWidth() - 2, 0), (float) juce::jmax (label.getHeight() - 2, 0) },
                          label.findColour (juce::Label::textColourId).withAlpha ((juce::uint8) 230));
}

void KelCLAF_BoxLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // The last argument is 0.3 where the other captions here pass 0.95, so long text is squeezed
    // much further before it is cut.
    drawFittedFaceText (g, label.getText(), kelprops::readText (label, kelprops::fontface, "Medium"),
                        label.getLocalBounds().toFloat(), kelprops::readFloat (label, kelprops::fontsize, 0.6f),
                        captionColour (label), juce::Justification::centredLeft, 0.3f);
}
