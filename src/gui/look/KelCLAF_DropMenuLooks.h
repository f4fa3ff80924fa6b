#pragma once

#include "gui/look/KelCLAF_Base.h"
#include "gui/look/ShapeIconSet.h"

// Combo-box (drop-down menu) looks. Each draws the box, chooses the font and
// place of the box's text label and, where the selected item shows as a
// symbol, paints that label. The pop-up lists are the framework's.

// The mixer strips' output selector: outlined box with an up and down arrow
// pair at the right. Properties: "fontsize" (0.58), "arrowflag" (1).
class KelCLAF_Menu : public KelCLAF_Base
{
public:
    KelCLAF_Menu() = default;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
};

// Clock-divide menus: outline, a small mark in the bottom-right corner and the
// selected text in light grey at the bottom. Properties: "fontsize" (0.6),
// "fontface" ("Medium").
class KelCLAF_FlatMenu3 : public KelCLAF_Base
{
public:
    KelCLAF_FlatMenu3() = default;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

// Running-direction menus: the box of KelCLAF_FlatMenu3, the items ">", "<",
// "><1", "><2", "?1" and "?2" shown as symbols.
class KelCLAF_FlatMenu2 : public KelCLAF_FlatMenu3
{
public:
    KelCLAF_FlatMenu2() = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;
};

// The shape selector, whose items "1" to "40" show as the shapes of the shape
// icon set. Properties: "fontface" ("Regular"), "arrowsize" (0.1).
class KelCLAF_PlyFxMenu : public KelCLAF_Base
{
public:
    KelCLAF_PlyFxMenu() = default;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;

private:
    juce::SharedResourcePointer<ShapeIconSet> shapes;
};

// The step-effect units' type selector: filled box with a down arrow, text
// from x 6. Properties: "arrowsize" (0.1), "fontsize" (0.6), "fontface"
// ("SemiBold").
class KelCLAF_FxMenu : public KelCLAF_Base
{
public:
    KelCLAF_FxMenu() = default;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
};

// The trigger lane's and parameter lanes' step menus: the box of
// KelCLAF_FxMenu, an 11-point centred label, and the items "Flat", "Up" and
// "Down" shown as arrows. Properties: "arrowsize" (0.1), "fontface"
// ("Regular").
class KelCLAF_StepMenu : public KelCLAF_Base
{
public:
    KelCLAF_StepMenu() = default;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;
};
