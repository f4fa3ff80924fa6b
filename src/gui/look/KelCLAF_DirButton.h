#pragma once

#include "gui/look/KelCLAF_Base.h"

// The mixer strip's text buttons: a plate with 1-pixel corners in the on or
// off colour, brightened under the mouse, with the text on it ("fontsize",
// "fontface"). Everything is drawn with the background.
class KelCLAF_MixerTrkButton : public KelCLAF_Base
{
public:
    KelCLAF_MixerTrkButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

// Segmented text buttons such as the clock-type selector ("N", "T", "D"): a
// plate rounded ("cornerfactor") only where no neighbour touches; no hover
// look; a disabled button shows its off plate and no text.
class KelCLAF_DirButton : public KelCLAF_Base
{
public:
    KelCLAF_DirButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};
