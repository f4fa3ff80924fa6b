#pragma once

#include "gui/look/KelCLAF_Base.h"

// Looks of the MIDI map panel and of the trigger-mode switch beside it.

// A single toggle drawn as a two-way switch with the fixed labels "1" (toggle
// off) and "2" (toggle on): the MIDI trigger-mode switch. Draws everything in
// drawButtonBackground. Property: "fontsize" (0.7).
class KelCLAF_ChoiseButton3 : public KelCLAF_Base
{
public:
    KelCLAF_ChoiseButton3() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool isHover, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

// The switch buttons of the MIDI map panel: a rounded box following the
// button's joined edges, its text in drawButtonText; the text "onoff" shows
// the state as "ON" or "OFF". Properties: "fontsize" (0.65), "bgcolor" (opaque
// black), "curvefactor" (2), "outlinecolor" (transparent).
class KelCLAF_MwScrlButton : public KelCLAF_Base
{
public:
    KelCLAF_MwScrlButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool isHover, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override;
};

// A rotary slider drawn as a flat number box: filled box, optional value bar
// and the name at the left with the value at the right (or the value alone,
// centred). Properties: "barflag" (0), "bipolar" (0), "maxval" (1),
// "fontsize" (0.6), "fontface" ("Medium").
class KelCLAF_CenterNumbBox : public KelCLAF_Base
{
public:
    KelCLAF_CenterNumbBox();

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float startAngle, float endAngle, juce::Slider&) override;

    // A bracket frame in a 200 x 100 box, open at the middle of each side; kept
    // for the boxes that draw a frame, unused by this look.
    const juce::Path& getFrame() const noexcept { return frame; }

    // The bar's share of the box width for a value: value / "maxval" (a
    // "maxval" that is not above 0 counts as 1), moved to 0.5 + p / 2 when
    // bipolar, and held to 0..1 so that no value draws outside the box.
    static double barProportion (double value, double maxValue, bool bipolar) noexcept;

private:
    const juce::Path frame;
};
