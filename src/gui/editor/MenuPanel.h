#pragma once

#include "gui/look/KelCLAF_PresetButton.h"
#include "gui/widgets/KelGuiBase.h"

#include <array>

// The top bar: product name at the left, maker name at the right, and
// between them the version, the Menu button, the preset name, previous and
// next preset, Save and Save As. The buttons act through the editor that
// holds the bar; without one above it they do nothing.
class MenuPanel : public KelGuiBase,
                  public juce::ValueTree::Listener
{
public:
    static constexpr const char* versionText = "ver 1.1.2";

    MenuPanel();
    ~MenuPanel() override;

    void resized() override;

    // The preset-name button shows this value's text, now and after every
    // change (a save, an open, a restore).
    void setPresetNameSource (const juce::Value& presetName);

    // The Save and Save As pop-ups.
    void showSaveMenu();
    void showSaveAsMenu();

    // The bar's rows at a size: the nine buttons in member order.
    static std::array<juce::Rectangle<int>, 9> computeLayout (int width, int height);

private:
    void setupButton (juce::TextButton& button);

    juce::SharedResourcePointer<KelCLAF_PresetButton> look;
    const juce::Colour textOnColour { 0x00000000 };
    juce::Label presetNameLabel;

public:
    juce::TextButton versionLabel, menuButton, presetButton, previousButton, nextButton, saveButton, saveAsButton,
        productLabel, makerLabel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuPanel)
};
