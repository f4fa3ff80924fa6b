#pragma once

#include "gui/look/KelCLAF_Base.h"

// Flat buttons: a rounded rectangle in the button's own colours with a text or
// a small icon on top, or an icon alone. "Active" is lit (toggle on or held
// down) and enabled; the foreground colour F is text-on while active, else
// text-off.

// Lane-name buttons of the lane chooser: a white hover outline ("fade"), the on
// colour while active, and the texts "<", ">" and "close" shown as symbols.
// Properties: "fade" (0), "corner" (4.0), "textpos" (0), "fontsize" (0.9),
// "fontface" ("Regular").
class KelCLAF_FlatButton4 : public KelCLAF_Base
{
public:
    KelCLAF_FlatButton4() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

// A white hover fill ("fade") and the texts "close", "menu" and "pwr" shown as
// symbols; otherwise as KelCLAF_FlatButton4.
class KelCLAF_FlatButton3 : public KelCLAF_Base
{
public:
    KelCLAF_FlatButton3() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

// The step-effect unit's toggles: filled box ("corner" 1.0) and centred text.
class KelCLAF_FlatButton5 : public KelCLAF_Base
{
public:
    KelCLAF_FlatButton5() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

// A rounded box with a plus (drawn in drawButtonText); the text is never drawn.
class KelCLAF_AddButton : public KelCLAF_Base
{
public:
    KelCLAF_AddButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override;
};

// Three dots, also when disabled. Property: "scale" (0.9).
class KelCLAF_DotMenuButton : public KelCLAF_Base
{
public:
    KelCLAF_DotMenuButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool isHover, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

// A cross, also when disabled. Property: "scale" (0.9).
class KelCLAF_CloseButton : public KelCLAF_Base
{
public:
    KelCLAF_CloseButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool isHover, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};
