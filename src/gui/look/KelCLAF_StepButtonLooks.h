#pragma once

#include "gui/look/KelCLAF_Base.h"

// Buttons of per-step controls. "Lit" is toggle on or held down, "active" lit
// and enabled.

// The cells of a lane's row of step on/off buttons: a square cell that
// brightens with "fade", dimmed when disabled, and the icon named by
// "svgname": "onoff", "lock" (closed while lit, open otherwise), "connect" or
// "rev".
class KelCLAF_StepButton : public KelCLAF_Base
{
public:
    KelCLAF_StepButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool isHover, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

// A button showing a reverse chevron on a slightly rounded fill.
class KelCLAF_RvrsButton : public KelCLAF_Base
{
public:
    KelCLAF_RvrsButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool isHover, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

// A parameter selector: a rounded box following its joined edges
// ("cornerfactor" 1.0, "outlinecolor" transparent), and its text or, with
// "svg" 1, the icon for "Sync", "Ppng" or "Rev" ("fontsize" 0.65).
class KelCLAF_StepPrmButton : public KelCLAF_Base
{
public:
    KelCLAF_StepPrmButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool isHover, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override;
};
