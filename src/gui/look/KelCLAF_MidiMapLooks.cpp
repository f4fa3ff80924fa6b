/*
 * Paints three flat controls: a toggle shown as two numbered boxes, a switch button with a state
 * text, and a number box with an optional value bar. They share the same pattern: colours come
 * from the control, sizes from its own width and height, and the remaining options from properties
 * with defaults. The button look is split over two callbacks, background and then text, which must
 * agree on the on state, whereas the other two paint everything in one. For the number box,
 * barProportion() turns the value into a share of the width before any bar is drawn.
 */
#include "gui/look/KelCLAF_MidiMapLooks.h"

#include "gui/look/KelControlProps.h"
#include "gui/look/KelIcons.h"
#include "gui/look/KelLookDrawing.h"

#include <cmath>

void KelCLAF_ChoiseButton3::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                  const juce::Colour&, bool isHover, bool)
{
    const auto W = (float) juce::jmax (button.getWidth() - 2, 0);
    const auto H = (float) juce::jmax (button.getHeight() - 1, 0);
    const auto A = juce::jmax (W - 4.0f, 0.0f);
    // For a button of 62 x 25, W is 60, H 24, A 56, half 30 and B 20. Box 1 then runs from 4 to 32
    // and box 2 from 34 to 58, with a gap of 2 between them; the second is the narrower one.
    const auto half = juce::jmin (A, W / 2.0f);
    const auto B = juce::jmax (H - 4.0f, 0.0f);

    const juce::Rectangle<float> boxes[] = {
        { 4.0f, 2.5f, juce::jmax (half - 2.0f, 0.0f), B },
        { half + 4.0f, 2.5f, juce::jmax (A - half - 2.0f, 0.0f), B },
    };
    const float corners[] = { 1.0f, 2.0f };
    const char* labels[] = { "1", "2" };

    const auto onColour = button.findColour (juce::TextButton::buttonOnColourId);
    const auto offColour = button.findColour (juce::TextButton::buttonColourId);

    g.setFont (juce::Font ("Medium", "Bold", B * kelprops::readFloat (button, kelprops::fontsize, 0.7f)));

    // Box 1 stands for the toggle off (mode 1), box 2 for on (mode 2).
    const int current = button.getToggleState() ? 1 : 0;

    for (int i = 0; i < 2; ++i)
    {
        const auto box = keldraw::roundedRect (boxes[i], corners[i]);
        const bool isCurrent = i == current;

        if (isCurrent)
            keldraw::fillPath (g, box, onColour);
        else
            keldraw::strokePath (g, box, offColour, 1.0f);

        g.setColour (button.findColour (isCurrent ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));
        g.drawFittedText (labels[i],
                          juce::Rectangle<int> (juce::roundToInt (boxes[i].getX()), 2,
                                                juce::roundToInt (boxes[i].getWidth()), juce::roundToInt (B)),
                          juce::Justification::centred, 1, 0.3f);
    }

    if (isHover)
    {
        g.setColour (onColour);
        // The hover lines stand at x = 1 and x = W + 1, outside the boxes, which span 4 to W - 2,
        // so they do not touch either one.
        g.drawLine (1.0f, 0.5f, 1.0f, H + 0.5f, 1.0f);
        g.drawLine (W + 1.0f, 0.5f, W + 1.0f, H + 0.5f, 1.0f);
    }
}

void KelCLAF_MwScrlButton::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                 const juce::Colour&, bool isHover, bool)
{
    // The background is filled before the size check, so even a button too small for a plate
    // covers its whole area.
    g.fillAll (kelprops::readColour (button, kelprops::bgcolor, juce::Colours::black));

    if (! keldraw::hasPlateRoom (button))
        return;

    const auto box = keldraw::buttonPlate (button, kelprops::readFloat (button, kelprops::curvefactor, 2.0f));
    const bool enabled = button.isEnabled();
    const auto onColour = button.findColour (juce::TextButton::buttonOnColourId);

    keldraw::fillPath (g, box, keldraw::plateColour (button, enabled && keldraw::isOnOrDown (button), false, 0.0f, 0.0f));
    keldraw::strokePath (g, box, kelprops::readColour (button, kelprops::outlinecolor, juce::Colours::transparentBlack), 0.8f);

    // Drawn last and slightly thicker than the 0.8 outline, along the same path, so the hover
    // outline covers it.
    if (enabled && isHover)
        keldraw::strokePath (g, box, onColour.brighter (0.1f), 1.0f);
}

void KelCLAF_MwScrlButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    if (! button.isEnabled())
        return;

    // Uses the same test as the plate's colour, so the text and the fill switch together.
    const bool on = keldraw::isOnOrDown (button);
    auto text = button.getButtonText();

    if (text == "onoff")
        text = on ? "ON" : "OFF";

    const int w = button.getWidth(), h = button.getHeight();
    // The margin is cut to whole pixels: a height of 30 gives 2, and heights below 13 give none.
    // It is taken from the height for all four sides.
    const int m = (int) (h * 0.08);

    drawFittedFaceText (g, text, "SemiBold",
                        juce::Rectangle<int> (m, m, juce::jmax (w - 2 * m, 0), juce::jmax (h - 2 * m, 0)).toFloat(),
                        kelprops::readFloat (button, kelprops::fontsize, 0.65f),
                        button.findColour (on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId),
                        juce::Justification::centred, 0.95f);
}

// The path is built once and never changes; getFrame() returns a reference to it, valid only as
// long as this look exists.
KelCLAF_CenterNumbBox::KelCLAF_CenterNumbBox()
    : frame (kelframes::cornerBrackets (200.0f, 100.0f, 43.0f, 94.0f))
{
}

double KelCLAF_CenterNumbBox::barProportion (double value, double maxValue, bool bipolar) noexcept
{
    // Written as a negated comparison so that a maxValue that is not a number is also replaced by
    // 1.
    if (! (maxValue > 0.0) || ! std::isfinite (maxValue))
        maxValue = 1.0;

    auto p = value / maxValue;

    // Maps -1..1 to 0..1: a value of -6 with a maximum of 12 gives -0.5 and then 0.25, and a value
    // of 0 lands on 0.5.
    if (bipolar)
        p = (p + 1.0) / 2.0;

    // The finite check has to come before the limit, since jlimit would hand a value that is not a
    // number straight back. An infinite value gives 0 as well, not 1.
    return std::isfinite (p) ? juce::jlimit (0.0, 1.0, p) : 0.0;
}

void KelCLAF_CenterNumbBox::drawRotarySlider (juce::Graphics& g, int, int, int, int,
                                              float, float, float, juce::Slider& slider)
{
    const auto w = (float) slider.getWidth(), h = (float) slider.getHeight();
    const bool hovered = slider.isMouseOverOrDragging();

    keldraw::fillPath (g, keldraw::roundedRect ({ 0.0f, 0.0f, w, h }, 1.0f),
                       keldraw::brighterWhen (slider.findColour (juce::Slider::textBoxBackgroundColourId), hovered, 0.08f));

    if (! slider.isEnabled())
        return;

    // The side margin is 11 % of the width in whole pixels, at least 2: a box 80 wide gets 8 on
    // either side and 64 for the text.
    const int N = juce::jmax ((int) (slider.getWidth() * 0.11), 2);
    const juce::Rectangle<float> textArea ((float) N, 0.0f, juce::jmax (w - 2.0f * (float) N, 0.0f), juce::jmax (h, 0.0f));

    const bool bipolar = kelprops::readNumber (slider, kelprops::bipolar, 0.0) >= 1.0;
    const auto value = slider.getValue();
    // A unipolar slider at its minimum shows no bar. This needs its own test because the bar is
    // measured from 0, not from the minimum: with a range of 1 to 16 and "maxval" 16, the value 1
    // would otherwise fill a sixteenth of the box.
    const bool drawBar = kelprops::readNumber (slider, kelprops::barflag, 0.0) >= 1.0
                         && ! (! bipolar && value == slider.getMinimum());

    if (drawBar)
    {
        const auto p = barProportion (value, kelprops::readNumber (slider, kelprops::maxval, 1.0), bipolar);
        const auto L = juce::jmax (w, 0.0f);
        const auto e = L * (float) p;
        juce::Rectangle<float> bar;

        if (! bipolar)
        {
            bar = { 0.0f, 0.0f, juce::jmax (e, 0.0f), h };
        }
        else
        {
            // The bar grows from the middle towards the value. In a box 80 wide, p = 0.25 covers
            // 20 to 40 and p = 0.75 covers 40 to 60; at exactly 0.5 the rectangle stays empty.
            const auto c = L / 2.0f;

            if (p < 0.5)
                bar = { juce::jmin (c, e), 0.0f, juce::jmax (c - e, 0.0f), h };
            else if (p > 0.5)
                bar = { c, 0.0f, juce::jmax (e - c, 0.0f), h };
        }

        keldraw::fillPath (g, keldraw::roundedRect (bar, 1.0f),
                           keldraw::brighterWhen (slider.findColour (juce::Slider::trackColourId), hovered, 0.3f));
    }

    const auto colour = slider.findColour (juce::Slider::textBoxTextColourId);
    const auto face = kelprops::readText (slider, kelprops::fontface, "Medium");
    const auto size = kelprops::readFloat (slider, kelprops::fontsize, 0.6f);
    const auto valueText = slider.getTextFromValue (value);

    if (slider.getName().isNotEmpty())
    {
        // Name and value share the full text area and are kept apart only by their justification.
        drawFittedFaceText (g, slider.getName(), face, textArea, size, colour, juce::Justification::centredLeft, 0.95f);
        drawFittedFaceText (g, valueText, face, textArea, size, colour, juce::Justification::centredRight, 0.95f);
    }
    else
    {
        drawFittedFaceText (g, valueText, face, textArea, size, colour, juce::Justification::centred, 0.95f);
    }
}
