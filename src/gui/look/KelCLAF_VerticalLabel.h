#pragma once

#include "gui/look/KelCLAF_Base.h"

// Upright captions: the label's text turned a quarter turn to read from bottom
// to top, placed by the label's own justification (left = bottom), its height
// "fontsize" of the label's width, in "fontface". The three classes differ in
// the box the text is fitted into and, for VerticalLabel2, two edge lines in
// the label's background colour. No background is filled.
class KelCLAF_VerticalLabel : public KelCLAF_Base
{
public:
    KelCLAF_VerticalLabel() = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;
};

class KelCLAF_VerticalLabel2 : public KelCLAF_Base
{
public:
    KelCLAF_VerticalLabel2() = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;
};

class KelCLAF_VerticalLabel3 : public KelCLAF_Base
{
public:
    KelCLAF_VerticalLabel3() = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;
};

// The shared drawing: lays the text out in textBox (before the turn) and
// fills it turned three quarters clockwise about the label's centre.
void drawUprightLabelText (juce::Graphics&, juce::Label&, juce::Rectangle<float> textBox);
