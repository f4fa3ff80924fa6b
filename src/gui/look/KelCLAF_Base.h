#pragma once

#include "gui/look/KelFonts.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Base of every look-and-feel of the editor, and itself the look of plain
// labels and the process's default look while an editor is open (see
// KelEditorLook), so its typeface mapping decides the face of every text the
// editor draws, the framework's own menus and tooltips included.
//
// Look-and-feels keep no per-control state. Each class exists once per process
// while anything holds it: a control, panel or widget that draws with class X
// keeps a juce::SharedResourcePointer<X> member, declared before the controls
// it is handed to so that they are destroyed first.
class KelCLAF_Base : public juce::LookAndFeel_V4
{
public:
    KelCLAF_Base() = default;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;

    void drawLabel (juce::Graphics&, juce::Label&) override;

    void drawBubble (juce::Graphics&, juce::BubbleComponent&,
                     const juce::Point<float>& tip, const juce::Rectangle<float>& body) override;

    void drawCornerResizer (juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;

    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&,
                                   const juce::Path&, juce::Image& cachedShadow) override;

    void drawLasso (juce::Graphics&, juce::Component& lasso) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KelCLAF_Base)
};
