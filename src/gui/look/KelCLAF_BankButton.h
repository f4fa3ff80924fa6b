#pragma once

#include "gui/look/KelCLAF_Base.h"

// One toggle button drawn as a two-way choice of stacked cells, "Oneshot"
// above and "Repeat" below: the cell matching the toggle state (off: Oneshot,
// on: Repeat) is filled, the other outlined. The button's own text is not
// shown; holding it down changes nothing, nor does disabling it.
class KelCLAF_ChoiseButton2 : public KelCLAF_Base
{
public:
    KelCLAF_ChoiseButton2() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

// Selector buttons (patterns, banks, main modes): a plate rounded
// ("cornerfactor") where no neighbour touches, brightened under the mouse, and
// centred text that a disabled button leaves out.
class KelCLAF_BankButton : public KelCLAF_Base
{
public:
    KelCLAF_BankButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};
