#pragma once

#include "gui/look/KelCLAF_Base.h"

// The buttons of the step-effect area. Both draw the whole button, text
// included, in drawButtonBackground; drawButtonText draws nothing.

// The four step-effect trigger pads, whose texts name their MIDI notes.
// Properties: "fontsize" (0.5), "fontface" ("Trig").
class KelCLAF_StpFxTrigButton : public KelCLAF_Base
{
public:
    KelCLAF_StpFxTrigButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

// The five track switches of the step-effect panel: a tab with a bevelled
// lower right corner that fades in under the mouse.
// Properties: "fade" (0), "fontsize" (0.9), "fontface" ("Medium").
class KelCLAF_StpFxTrkButton : public KelCLAF_Base
{
public:
    KelCLAF_StpFxTrkButton();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

private:
    const juce::Path tab;
};
