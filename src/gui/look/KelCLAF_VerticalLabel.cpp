#include "gui/look/KelCLAF_VerticalLabel.h"

#include "gui/look/KelControlProps.h"
#include "gui/look/KelLookDrawing.h"

namespace
{
// The label less one pixel, as the second and third kinds measure it.
juce::Point<float> innerSize (const juce::Label& label)
{
    return { (float) juce::jmax (0, label.getWidth() - 1), (float) juce::jmax (0, label.getHeight() - 1) };
}

// Ten widths long and centred on the label, so short captions can run past
// its ends before they are narrowed.
juce::Rectangle<float> innerTextBox (const juce::Label& label)
{
    const auto size = innerSize (label);
    return { 0.5f - 4.5f * size.x, 0.5f, 10.0f * size.x, size.y };
}
} // namespace

void drawUprightLabelText (juce::Graphics& g, juce::Label& label, juce::Rectangle<float> textBox)
{
    const auto W = (float) label.getWidth(), H = (float) label.getHeight();
    const auto font = keldraw::boldFace (kelprops::readText (label, kelprops::fontface, "SemiBold"),
                                         W * kelprops::readFloat (label, kelprops::fontsize, 0.6f));

    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (font, label.getText(), textBox.getX(), textBox.getY(), textBox.getWidth(), textBox.getHeight(),
                          label.getJustificationType(), 1, 0.01f);

    juce::Path text;
    glyphs.createPath (text);

    if (text.isEmpty())
        return;

    text.applyTransform (juce::AffineTransform::rotation (4.712389f, 0.5f * W, 0.5f * H));

    g.setColour (label.findColour (juce::Label::textColourId).withAlpha ((juce::uint8) (label.isEnabled() ? 255 : 97)));
    g.fillPath (text);
}

void KelCLAF_VerticalLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto W = (float) label.getWidth();
    drawUprightLabelText (g, label, { -4.5f * W, 0.0f, 10.0f * W, (float) label.getHeight() });
}

void KelCLAF_VerticalLabel2::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto size = innerSize (label);

    // Half-pixel lines at both side edges, drawn even without a text.
    g.setColour (label.findColour (juce::Label::backgroundColourId));
    g.fillRect (0.5f, 0.5f, 0.5f, size.y);
    g.fillRect (size.x, 0.5f, 0.5f, size.y);

    drawUprightLabelText (g, label, innerTextBox (label));
}

void KelCLAF_VerticalLabel3::drawLabel (juce::Graphics& g, juce::Label& label)
{
    drawUprightLabelText (g, label, innerTextBox (label));
}
