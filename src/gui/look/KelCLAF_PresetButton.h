#pragma once

#include "gui/look/KelCLAF_Base.h"

// The top bar's buttons: a plate with 3-pixel corners that darkens and gains
// an outline under the mouse; text, or an icon for "<", ">", "Undo", "Redo"
// and "Menu" ("Bottom" draws neither). While toggled on, text and icon take
// "svgoncolor".
class KelCLAF_PresetButton : public KelCLAF_Base
{
public:
    KelCLAF_PresetButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};

// The sample browser's root-folder button: its text only, always in the on
// text colour, without any plate.
class KelCLAF_RootButton : public KelCLAF_Base
{
public:
    KelCLAF_RootButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

// The sample browser's icon buttons: the text names the icon ("play", "stop",
// "auto", "refresh", "info", "menu", "up", "read", "pwr", "folder"); no plate,
// the on state shows only in the icon's colour, hover brightens it.
class KelCLAF_BrowserButton : public KelCLAF_Base
{
public:
    KelCLAF_BrowserButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};
