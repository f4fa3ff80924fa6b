#pragma once

#include "gui/look/KelCLAF_Base.h"

// The flat combo box: a filled box with 1-pixel corners, a small filled
// triangle at the right end ("arrowsize" of the width), and the selected
// item's text centred left of it ("fontsize" of the height as a point size,
// "fontface"). The list that opens is the framework's own popup menu.
class KelCLAF_FlatMenu : public KelCLAF_Base
{
public:
    KelCLAF_FlatMenu() = default;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;

    juce::Font getComboBoxFont (juce::ComboBox&) override;

    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
};
