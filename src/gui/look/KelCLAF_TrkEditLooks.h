#pragma once

#include "gui/look/KelCLAF_Base.h"

// Small buttons that show one fixed icon on a rounded background which fades in
// under the mouse ("fade", written by the animated buttons). Everything is
// drawn in drawButtonBackground; drawButtonText draws nothing.
//
// KelCLAF_TrkEditButton  pencil in the top 80 %, scaled 0.65, and the text at the bottom right
// KelCLAF_TrkEditButton2 pencil, scaled 0.8
// KelCLAF_StpButton      bar chart, scaled 0.71
// KelCLAF_EditButton     sliders, scaled by "scale" (1.0); one fill, faded whether lit or not
class KelCLAF_TrkEditButton : public KelCLAF_Base
{
public:
    KelCLAF_TrkEditButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool isHover, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

class KelCLAF_TrkEditButton2 : public KelCLAF_Base
{
public:
    KelCLAF_TrkEditButton2() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool isHover, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

class KelCLAF_StpButton : public KelCLAF_Base
{
public:
    KelCLAF_StpButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool isHover, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

class KelCLAF_EditButton : public KelCLAF_Base
{
public:
    KelCLAF_EditButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool isHover, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};
