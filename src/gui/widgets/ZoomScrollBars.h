#pragma once

#include "gui/widgets/KelWidgetLooks.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Dragging vertically on a waveform's scroll bar (or the slicer view's own
// bar) zooms the waveform: a hidden slider turns the vertical movement into a
// zoom value and the horizontal position becomes the zoom anchor. The magnifier
// cursor shows while the mouse is over the bar.

// A slicer display: zoomed by its scroll bar (1..64) and its viewport (1..16).
class SlicerZoomTarget
{
public:
    virtual ~SlicerZoomTarget() = default;

    // Only anchor.x is the view's anchor; the display turns it into a fraction
    // of its waveform view.
    virtual void setZoomAndOffset (float zoom, juce::Point<float> anchor) = 0;
};

// The sample start/end editor: zoomed by its scroll bar (1..64).
class SampleEditZoomTarget
{
public:
    virtual ~SampleEditZoomTarget() = default;

    virtual float getZoomViewWidth() const = 0;

    // anchor is the mouse x as a fraction of the view width; the editor lays
    // its view out again shortly after.
    virtual void setZoomAndAnchor (float zoom, float anchor) = 0;
};

// The magnifier cursor for a display scale: the image side and the hot spot,
// both in pixels, as whole numbers (24 and 4 at scale 1).
struct ZoomCursorGeometry
{
    int side = 24;
    int hotSpot = 4;
};

ZoomCursorGeometry zoomCursorGeometry (float displayScale) noexcept;

// The white magnifier on a transparent square of zoomCursorGeometry's side.
juce::Image makeZoomCursorImage (float displayScale);

// What the three zooming controls share: the hidden slider, the view area the
// owner writes, and the hover cursor built for the screen the control is on.
class ZoomDragState
{
public:
    static constexpr double sliderSkew = 0.9;

    explicit ZoomDragState (juce::Component& owner);

    // Builds the cursor again only when the control is on a screen of another
    // scale than last time.
    const juce::MouseCursor& refreshCursor (const juce::Component& control);

    void pressed (const juce::MouseEvent&);
    // The zoom proportion 0..1 after a drag event.
    float dragged (const juce::MouseEvent&);

    juce::Rectangle<float> viewArea;
    juce::MouseCursor hoverCursor;
    float cursorScale = 0.0f;
    juce::Slider zoomSlider;
};

// A waveform's scroll bar: a press starts the zoom drag instead of moving the
// thumb, and the magnifier shows while the mouse is over the bar. Each kind
// zooms its own display as the drag moves.
class ZoomScrollBar : public juce::ScrollBar
{
public:
    static constexpr float maxZoom = 64.0f;

    ZoomScrollBar();
    ~ZoomScrollBar() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    juce::SharedResourcePointer<kelwidgetlooks::Scrollbar> look;

public:
    ZoomDragState zoom { *this };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZoomScrollBar)
};

// The slicer display's scroll bar.
class MyScrollBar : public ZoomScrollBar
{
public:
    void mouseDrag (const juce::MouseEvent&) override;
};

// The sample start/end editor's scroll bar.
class MyScrollBar2 : public ZoomScrollBar
{
public:
    void mouseDrag (const juce::MouseEvent&) override;
};

// The slicer display's viewport. Its own horizontal bar zooms too (its thumb
// still scrolls), and a wheel gesture neither scrolls it nor reaches the
// panels behind it.
class MyViewport : public juce::Viewport
{
public:
    static constexpr float maxZoom = 16.0f;

    MyViewport();
    ~MyViewport() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
    void visibleAreaChanged (const juce::Rectangle<int>&) override {}

    ZoomDragState zoom { *this };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyViewport)
};
