#pragma once

#include "gui/look/KelCLAF_Base.h"

// The slicer view's scroll-bar thumb and the tags of the effect-order toolbar.

// Draws only the thumb of a scroll bar (the track, buttons and sizes are the
// framework's): a rounded bar along x, outlined in black. Used on horizontal
// scroll bars.
class KelCLAF_Scrollbar : public KelCLAF_Base
{
public:
    KelCLAF_Scrollbar() = default;

    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                        bool isMouseOver, bool isMouseDown) override;
};

// Items of the toolbar in which the user orders the four track effects: a grey
// tag pointing down with its name running from bottom to top. The toolbar and
// the item's button background stay transparent.
class KelCLAF_ToolbarButton2 : public KelCLAF_Base
{
public:
    KelCLAF_ToolbarButton2() = default;

    void paintToolbarButtonLabel (juce::Graphics&, int x, int y, int width, int height,
                                  const juce::String& text, juce::ToolbarItemComponent&) override;
    void paintToolbarBackground (juce::Graphics&, int, int, juce::Toolbar&) override {}
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override {}
};
