#pragma once

#include "gui/look/KelCLAF_Base.h"

// The small per-step menus of the grid step editor's roll lane (and any menu
// whose items are symbols): a plain outlined box in the box's background and
// outline colours, no arrow, and the selected item shown only as an icon
// chosen by its exact text: "<", ">", "?", "x", "?1", "?2", "><1", "><2",
// "Flat", "Up", "Down". Any other text shows nothing. Property: "fontsize"
// (0.58) for the label's font.
class KelCLAF_SmallMenu : public KelCLAF_Base
{
public:
    KelCLAF_SmallMenu() = default;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;

    // "SemiBold" Bold at round(height × "fontsize") points.
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    // The icon of the label's text, in light grey, in the label less a fifth
    // of its height on every side; nothing while the label is disabled.
    void drawLabel (juce::Graphics&, juce::Label&) override;

    // The icon outline of a text, or nullptr for a text that names none.
    static const juce::Path* iconFor (const juce::String& text);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KelCLAF_SmallMenu)
};
