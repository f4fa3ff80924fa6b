#pragma once

#include "gui/look/KelCLAF_Base.h"

// Two buttons with shapes of their own; both draw everything in
// drawButtonBackground and nothing in drawButtonText, and read no property.

// The step-sample slot's preview buttons: "prev" shows a play triangle, any
// other text ("prev2") the loop sign. Lit (toggle on or held down) they are
// filled light grey; otherwise framed in the button colour, darkened while the
// mouse is away.
class KelCLAF_PrevButton : public KelCLAF_Base
{
public:
    KelCLAF_PrevButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool isHover, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

// The voice-mode switch, one button split into a "Mono" and a "Poly" half; the
// toggle state alone decides which half is lit.
class KelCLAF_MonoPolyButton : public KelCLAF_Base
{
public:
    KelCLAF_MonoPolyButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};
