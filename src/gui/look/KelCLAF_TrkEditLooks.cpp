#include "gui/look/KelCLAF_TrkEditLooks.h"

#include "gui/look/KelControlProps.h"
#include "gui/look/KelIcons.h"
#include "gui/look/KelLookDrawing.h"

namespace
{
struct Frame
{
    juce::Rectangle<float> area;    // A: the button less half a pixel all round
    juce::Rectangle<float> inner;   // I: A less 1 % of its height on every side
};

Frame frameOf (const juce::Button& button)
{
    return { keldraw::plateArea (button), kelicons::flatButtonIconArea (button.getWidth(), button.getHeight()) };
}

// The hover tint in the button colour's red, green and blue under the resting
// fill: with an opaque button colour the second fill covers it, with a
// transparent one only the tint shows.
void fillTintThenBody (juce::Graphics& g, const juce::Button& button, juce::Rectangle<float> area)
{
    const auto shape = keldraw::roundedRect (area, 2.0f);
    const auto offColour = button.findColour (juce::TextButton::buttonColourId);

    keldraw::fillPath (g, shape, offColour.withAlpha (kelprops::alphaFromFraction (kelprops::readFade (button))));
    keldraw::fillPath (g, shape, keldraw::isOnOrDown (button) ? button.findColour (juce::TextButton::buttonOnColourId) : offColour);
}

juce::Colour iconColour (const juce::Button& button)
{
    return button.findColour (keldraw::isOnOrDown (button) && button.isEnabled() ? juce::TextButton::textColourOnId
                                                                           : juce::TextButton::textColourOffId);
}

void drawTintedIconButton (juce::Graphics& g, const juce::Button& button, bool isHover, KelIcon icon, float scale)
{
    const auto frame = frameOf (button);
    fillTintThenBody (g, button, frame.area);
    kelicons::fillFitted (g, kelicons::get (icon), frame.inner,
                          keldraw::brighterWhen (iconColour (button), isHover, 0.75f), scale);
}
} // namespace

void KelCLAF_TrkEditButton::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                  const juce::Colour&, bool isHover, bool)
{
    const auto frame = frameOf (button);
    const auto& I = frame.inner;
    const auto colour = keldraw::brighterWhen (iconColour (button), isHover, 0.75f);

    fillTintThenBody (g, button, frame.area);
    kelicons::fillFitted (g, kelicons::get (KelIcon::pencil), I.withHeight (I.getHeight() * 0.8f), colour, 0.65f);

    drawFittedFaceText (g, button.getButtonText(), "Medium",
                        { I.getX(), I.getY() + 0.1f * I.getHeight(), juce::jmax (I.getWidth() - 1.0f, 0.0f), 0.9f * I.getHeight() },
                        0.6f, colour, juce::Justification::bottomRight, 0.95f);
}

void KelCLAF_TrkEditButton2::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                   const juce::Colour&, bool isHover, bool)
{
    drawTintedIconButton (g, button, isHover, KelIcon::pencil, 0.8f);
}

void KelCLAF_StpButton::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                              const juce::Colour&, bool isHover, bool)
{
    drawTintedIconButton (g, button, isHover, KelIcon::barChart, 0.71f);
}

void KelCLAF_EditButton::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                               const juce::Colour&, bool, bool)
{
    const auto frame = frameOf (button);
    const auto fill = button.findColour (keldraw::isOnOrDown (button) ? juce::TextButton::buttonOnColourId
                                                                 : juce::TextButton::buttonColourId);

    // The background exists only while the fade runs: lit or not, it is the
    // fade alone that makes it visible.
    keldraw::fillPath (g, keldraw::roundedRect (frame.area, 2.0f),
                       fill.withAlpha (kelprops::alphaFromFraction (kelprops::readFade (button))));

    kelicons::fillFitted (g, kelicons::get (KelIcon::faders), frame.inner, iconColour (button),
                          kelprops::readFloat (button, kelprops::scale, 1.0f));
}
