#pragma once

#include "gui/look/KelCLAF_Base.h"
#include "gui/look/ShapeIconSet.h"

// Buttons that switch between an off and an on appearance: a flat background
// in the button's own colours with an icon or a text on top. "Lit" is toggle
// on or held down; hover brightening applies only while the framework reports
// the mouse over the button.

// Direction and lane buttons: a rounded box following the joined edges
// ("curvefactor", 1.0); in drawButtonText an icon for ">", "<", "><1", "><2"
// (or, with "svgflag" 1, for "Menu"), else the text ("fontsize", 0.65).
class KelCLAF_DirButton2 : public KelCLAF_Base
{
public:
    KelCLAF_DirButton2() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool isHover, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override;
};

// The centre tab selector's joined tabs ("cornerfactor", 1.0): the text "0"
// shows the tab grid, other texts are drawn ("fontsize", 0.65).
class KelCLAF_TabSelButton : public KelCLAF_Base
{
public:
    KelCLAF_TabSelButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool isHover, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override;
};

// The "dice" and "reset" buttons: the icon alone, nothing when disabled.
class KelCLAF_RsButton : public KelCLAF_Base
{
public:
    KelCLAF_RsButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool isHover, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

// The lane chooser's close button: rounded box ("corner", 4.0) and a cross.
class KelCLAF_CloseButton2 : public KelCLAF_Base
{
public:
    KelCLAF_CloseButton2() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

// The track row's connect button: a tab rounded at the bottom with a return
// arrow.
class KelCLAF_ConnectButton2 : public KelCLAF_Base
{
public:
    KelCLAF_ConnectButton2() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool isHover, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

// The step-sample slot's "Step on/off" switch: a power symbol, dimmed as a
// whole when disabled.
class KelCLAF_StepButton2 : public KelCLAF_Base
{
public:
    KelCLAF_StepButton2() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

// The play-effect panel's shape buttons: the shape numbered by "wave" (0..39),
// stroked.
class KelCLAF_PlyFxButton : public KelCLAF_Base
{
public:
    KelCLAF_PlyFxButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

private:
    juce::SharedResourcePointer<ShapeIconSet> shapes;
};
