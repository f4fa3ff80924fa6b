#pragma once

#include "gui/look/KelCLAF_Base.h"

// Three button looks that draw a rounded plate, then text or an icon on it.

// The eight unit buttons of the slicer's unit selector: the on plate while the
// unit is selected, and a waveform when the button's text is "1" (the unit
// holds a sample) or a flat line otherwise. The text itself is never drawn.
class KelCLAF_SlicerUnitSelButton : public KelCLAF_Base
{
public:
    KelCLAF_SlicerUnitSelButton();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

private:
    juce::Path loadedIcon;
    juce::Path emptyIcon;
};

// Buttons that open a popup or a panel: the text at the left and a pop-out
// icon in a square at the right end. Plate corners square where neighbours
// touch; hover brightens the plate; a disabled button shows no text or icon.
class KelCLAF_PopButton : public KelCLAF_Base
{
public:
    KelCLAF_PopButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};

// Segmented choice buttons whose neighbours touch ("cornerfactor" rounds only
// the free corners). With "svg" 1 the text names an icon instead ("Sync",
// "Ppng", "Rev"); otherwise the text is drawn.
class KelCLAF_ConnectButton : public KelCLAF_Base
{
public:
    KelCLAF_ConnectButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};
