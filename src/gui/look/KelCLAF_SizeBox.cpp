/*
 * Paints a bracketed value box whose content, icon or text, is chosen by the string the slider
 * makes of its value. The constructor builds the brackets once in a fixed box, and
 * drawRotarySlider fits a copy of them to the slider's size. Brackets and frame come first, and a
 * disabled slider stops there.
 */
#include "gui/look/KelCLAF_SizeBox.h"

#include "gui/look/KelControlProps.h"
#include "gui/look/KelIcons.h"
#include "gui/look/KelLookDrawing.h"

KelCLAF_SizeBox::KelCLAF_SizeBox()
{
    constexpr float arm = 15.000001f;
    const float corners[4][6] = { { arm, 0.0f, 0.0f, 0.0f, 0.0f, arm },
                                  { arm, 60.0f, 0.0f, 60.0f, 0.0f, 45.0f },
                                  { 85.0f, 0.0f, 100.0f, 0.0f, 100.0f, arm },
                                  { 85.0f, 60.0f, 100.0f, 60.0f, 100.0f, 45.0f } };

    // Each row is one open line of three points: arm end, corner, arm end. Starting a new sub-path
    // keeps the four brackets unconnected.
    for (const auto& c : corners)
    {
        bracketPath.startNewSubPath (c[0], c[1]);
        bracketPath.lineTo (c[2], c[3]);
        bracketPath.lineTo (c[4], c[5]);
    }
}

void KelCLAF_SizeBox::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float, juce::Slider& slider)
{
    const auto W = (float) slider.getWidth(), H = (float) slider.getHeight();
    const auto outline = slider.findColour (juce::Slider::textBoxOutlineColourId);

    {
        const auto b = bracketPath.getBounds();
        // Works on a copy because applyTransform changes the path in place, and the next paint
        // must start from the original. Scaling comes before stroking, so the line stays 1 pixel
        // thick. At W = 41 and H = 20.7 the factors are 0.4 and 1/3, making the arms 6 and 5
        // pixels long.
        auto brackets = bracketPath;
        brackets.applyTransform (juce::AffineTransform::translation (-b.getX(), -b.getY())
                                     .scaled ((W - 1.0f) / b.getWidth(), (H - 0.7f) / b.getHeight())
                                     .translated (0.5f, 0.5f));
        keldraw::fillStroke (g, brackets, { 1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt }, outline);
    }

    // Drawn on every paint; at "fade" 0 it is fully transparent.
    g.setColour (keldraw::towardsWhite (outline, 0.9090909f)
                     .withAlpha (kelprops::alphaFromFraction (kelprops::readFade (slider))));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, W, H), 1.0f);

    if (! slider.isEnabled())
        return;

    const auto text = slider.getTextFromValue (slider.getValue());
    const auto textColour = slider.findColour (juce::Slider::textBoxTextColourId);
    auto P = juce::jmax (0.0f, W - 6.0f);
    const auto Q = juce::jmax (0.0f, H - 6.2f);

    const auto* icon = KelIconNames::direction.find (text);

    if (icon == nullptr)
    {
        drawFittedFaceText (g, text, "Medium", { 1.0f, 1.0f, juce::jmax (0.0f, W - 2.0f), juce::jmax (0.0f, H - 2.2f) },
                            kelprops::readFloat (slider, kelprops::fontsize, 0.75f), textColour,
                            juce::Justification::centred, 0.95f);
        return;
    }

    // Only these two get a separately drawn digit; "><1" and "><2" are drawn as their icon alone.
    const bool numbered = text == "?1" || text == "?2";

    // The numbered question marks leave the lower right to their digit.
    if (numbered)
        P *= 0.7f;

    kelicons::fillFitted (g, *icon, { 3.0f, 3.0f, P, Q }, textColour);

    if (numbered)
    {
        // The digit's box starts at 45 % of the width and stops 3 pixels short of the right edge:
        // at W = 40 it runs from 18 to 37. The jmin keeps the width from going negative in a very
        // narrow box.
        const auto digitWidth = 0.55f * W - juce::jmin (0.55f * W, 3.0f);
        drawFittedFaceText (g, text.substring (1), "Medium", { 0.45f * W, 0.5f * H, digitWidth, 0.5f * H }, 1.05f,
                            juce::Colour (0xffc0c0c0), juce::Justification::centredBottom, 0.95f);
    }
}
