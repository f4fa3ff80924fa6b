/*
 * Checks the zoom cursor and the scroll bars whose vertical drags zoom the display around them.
 * Hand-built mouse events go straight to the handlers, and fake displays record the zoom and
 * anchor they are given. A drag of 250 px covers the whole zoom range, measured from the value
 * held at the press, and the result is clamped at both ends. Each test sets zoom.viewArea itself
 * before it expects a zoom, because a drag without one does nothing.
 */
#include "gui/widgets/WidgetTestHelpers.h"
#include "gui/widgets/ZoomScrollBars.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace widgettest;

namespace
{
// Stands in for the display as the bar's parent; calls tells "never zoomed" apart from "zoomed to
// the same value".
struct SlicerDisplay : juce::Component, SlicerZoomTarget
{
    void setZoomAndOffset (float z, juce::Point<float> a) override { ++calls; zoom = z; anchor = a; }
    int calls = 0;
    float zoom = 0.0f;
    juce::Point<float> anchor;
};

struct SampleEditor : juce::Component, SampleEditZoomTarget
{
    float getZoomViewWidth() const override { return (float) getWidth(); }
    void setZoomAndAnchor (float z, float a) override { ++calls; zoom = z; anchor = a; }
    int calls = 0;
    float zoom = 0.0f, anchor = 0.0f;
};

// A press at (x, y) and a drag to (x, y - up), as the bar receives them.
template <typename Bar>
void pressAndDrag (Bar& bar, float x, float y, float up)
{
    // Screen y grows downwards, so a positive `up` is subtracted and a negative one drags down. No
    // mouseUp follows, so a test can go on dragging from the same press.
    bar.mouseDown (mouseAt (bar, { x, y }));
    bar.mouseDrag (mouseAt (bar, { x, y - up }, left, 1, true, { x, y }));
}

// 125 px up from zero: proportion 0.5 through the slider's 0.9 skew.
const double halfway = std::pow (0.5, 1.0 / 0.9);
} // namespace

TEST (ZoomCursor, SizeAndHotSpotFollowTheDisplayScale)
{
    struct Case { float scale; int side, hotSpot; };
    // Side and hot spot are 24 and 4 times the scale, so 1.5 gives 36 and 6. Zero, negative and
    // NaN scales fall back to 1; NaN needs its own row because it fails every ordered comparison,
    // including a plain "<= 0" test.
    const Case cases[] = { { 1.0f, 24, 4 }, { 1.5f, 36, 6 }, { 1.25f, 30, 5 }, { 2.0f, 48, 8 },
                           { 0.0f, 24, 4 }, { -1.0f, 24, 4 }, { std::numeric_limits<float>::quiet_NaN(), 24, 4 } };

    for (auto c : cases)
    {
        const auto g = zoomCursorGeometry (c.scale);
        EXPECT_EQ (g.side, c.side) << c.scale;
        EXPECT_EQ (g.hotSpot, c.hotSpot) << c.scale;
    }
}

TEST (ZoomCursor, IsAWhiteMagnifierOnATransparentSquare)
{
    for (float scale : { 1.0f, 1.5f })
    {
        const auto image = makeZoomCursorImage (scale);
        ASSERT_EQ (image.getWidth(), (int) (24 * scale));
        ASSERT_EQ (image.getHeight(), (int) (24 * scale));

        // Takes points on the 24-unit design and scales them to pixels, so the same spots are
        // probed at each scale: x 14.2 is pixel 14 at scale 1 and pixel 21 at 1.5.
        const auto at = [&] (float x, float y) { return image.getPixelAt ((int) (x * scale), (int) (y * scale)); };
        EXPECT_EQ (at (14.2f, 9.5f), juce::Colours::white) << "on the ring";
        EXPECT_EQ (at (18.0f, 18.0f), juce::Colours::white) << "on the handle";
        EXPECT_EQ (at (9.5f, 9.5f).getAlpha(), 0) << "the lens is clear";
        EXPECT_EQ (at (1.0f, 22.0f).getAlpha(), 0) << "the corner is clear";

        for (int y = 0; y < image.getHeight(); ++y)
        {
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto p = image.getPixelAt (x, y);
                // Antialiased edge pixels may be partly transparent but must still be white, so
                // alpha is raised to full before comparing. A fully clear pixel has no meaningful
                // colour and counts as white.
                const auto opaque = p.getAlpha() > 0 ? p.withAlpha ((juce::uint8) 255) : juce::Colours::white;
                ASSERT_EQ (opaque, juce::Colours::white) << x << "," << y;
            }
        }
    }
}

TEST (MyScrollBar, DraggingUpZoomsTheSlicerDisplayFromOneTo64)
{
    SlicerDisplay display;
    display.setSize (400, 120);
    MyScrollBar bar;
    display.addAndMakeVisible (bar);
    bar.setBounds (10, 106, 380, 14);
    bar.zoom.viewArea = { 10, 0, 380, 106 };

    pressAndDrag (bar, 150, 7, 125);
    ASSERT_EQ (display.calls, 1);
    EXPECT_NEAR (display.zoom, 1.0 + 63.0 * halfway, 1.0e-3);
    // The same value in plain numbers: 0.5 to the power 1/0.9 is about 0.463, and 1 + 63 * 0.463
    // gives about 30.165.
    EXPECT_NEAR (display.zoom, 30.165, 1.0e-3);
    EXPECT_EQ (display.anchor.x, 150.0f) << "the x on the bar";
    // The bar sits at x 10 in the display, so 150 on the bar is 160 there.
    EXPECT_EQ (display.anchor.y, 160.0f) << "the x on the display";

    // Back down to the press point, then beyond the top, then down from zero.
    bar.mouseDrag (mouseAt (bar, { 150, 7 }, left, 1, true, { 150, 7 }));
    EXPECT_NEAR (display.zoom, 1.0f, 1.0e-5);
    // 407 px up from the press at y 7 is more than the full 250, so the zoom stops at 64.
    bar.mouseDrag (mouseAt (bar, { 150, -400 }, left, 1, true, { 150, 7 }));
    EXPECT_NEAR (display.zoom, 64.0f, 1.0e-4);

    // The next drag starts from where this one left the zoom.
    pressAndDrag (bar, 150, 7, -10);
    // Ten pixels down from the top leave 0.96 of the travel, a zoom of about 61.2. Had the press
    // started again from zero, the result would be 1.
    EXPECT_NEAR (display.zoom, 1.0 + 63.0 * std::pow (1.0 - 10.0 / 250.0, 1.0 / 0.9), 1.0e-3);
    pressAndDrag (bar, 150, 7, -600);
    EXPECT_NEAR (display.zoom, 1.0f, 1.0e-5);
}

TEST (MyScrollBar, APressLeavesTheThumbAndNothingZoomsBeforeTheFirstLayout)
{
    SlicerDisplay display;
    display.setSize (400, 120);
    MyScrollBar bar;
    display.addAndMakeVisible (bar);
    bar.setBounds (0, 106, 400, 14);
    bar.setRangeLimits (0.0, 100.0);
    bar.setCurrentRange (20.0, 10.0);

    // The range 20 to 30 of 100 puts the thumb well left of x 350, and the later press at x 5 is
    // left of it. A stock scroll bar would page towards such a press, so an unchanged range start
    // shows that presses are kept from scrolling.
    pressAndDrag (bar, 350, 7, 60);
    EXPECT_EQ (display.calls, 0) << "no view area yet";
    EXPECT_DOUBLE_EQ (bar.getCurrentRangeStart(), 20.0);

    bar.zoom.viewArea = { 0, 0, 400, 106 };
    pressAndDrag (bar, 5, 7, 0);
    EXPECT_DOUBLE_EQ (bar.getCurrentRangeStart(), 20.0);
    // A drag of no distance still reports a zoom, so the single call comes from this second press.
    EXPECT_EQ (display.calls, 1);

    // A bar without a slicer display around it zooms nothing.
    MyScrollBar loose;
    loose.zoom.viewArea = { 0, 0, 400, 106 };
    pressAndDrag (loose, 5, 7, 100);
}

TEST (MyViewport, ItsBarZoomsTheDisplayFromOneTo16AndTheWheelDoesNothing)
{
    struct WheelWatcher : SlicerDisplay
    {
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }
        int wheels = 0;
    };

    WheelWatcher display;
    display.setSize (400, 120);
    MyViewport viewport;
    display.addAndMakeVisible (viewport);
    viewport.setBounds (0, 0, 400, 120);
    juce::Component wave;
    wave.setSize (1600, 100);
    viewport.setViewedComponent (&wave, false);
    viewport.zoom.viewArea = { 0, 0, 400, 120 };

    auto& bar = viewport.getHorizontalScrollBar();
    // The events carry the bar's coordinates but go to the viewport's own handlers. From y 5 to
    // -120 is 125 px up, half the travel.
    viewport.mouseDown (mouseAt (bar, { 100, 5 }));
    viewport.mouseDrag (mouseAt (bar, { 100, -120 }, left, 1, true, { 100, 5 }));
    EXPECT_NEAR (display.zoom, 1.0 + 15.0 * halfway, 1.0e-3);
    EXPECT_NEAR (display.zoom, 7.944, 1.0e-3);
    viewport.mouseDrag (mouseAt (bar, { 100, -500 }, left, 1, true, { 100, 5 }));
    EXPECT_NEAR (display.zoom, 16.0f, 1.0e-4);

    viewport.setViewPosition (0, 0);
    juce::MouseWheelDetails wheel {};
    // The content is 1200 px wider than the view, and negative deltas would scroll it away from 0;
    // positive ones would be stopped at the edge and prove nothing. A plain component passes wheel
    // events to its parent, so the display's count shows whether this one was swallowed.
    wheel.deltaX = -0.5f;
    wheel.deltaY = -0.5f;
    viewport.mouseWheelMove (mouseAt (viewport, { 50, 50 }, none), wheel);
    EXPECT_EQ (viewport.getViewPositionX(), 0);
    EXPECT_EQ (display.wheels, 0);
    // The viewport does not own wave, which is destroyed first as the later local, so it is
    // detached here.
    viewport.setViewedComponent (nullptr, false);
}

TEST (MyScrollBar2, ZoomsTheSampleEditorAroundTheMouse)
{
    SampleEditor editor;
    editor.setSize (500, 200);
    MyScrollBar2 bar;
    editor.addAndMakeVisible (bar);
    bar.setBounds (0, 186, 500, 14);
    bar.zoom.viewArea = { 0, 0, 500, 200 };

    pressAndDrag (bar, 125, 7, 125);
    ASSERT_EQ (editor.calls, 1);
    EXPECT_NEAR (editor.zoom, 30.165, 1.0e-3);
    // This target gets the mouse position as a fraction of its view width, 125 / 500, not in
    // pixels.
    EXPECT_FLOAT_EQ (editor.anchor, 0.25f);

    // A view without width counts as one pixel wide.
    editor.setSize (0, 200);
    pressAndDrag (bar, 3, 7, 0);
    // 3 / 1 gives 3, so the anchor is not limited to the range 0 to 1.
    EXPECT_FLOAT_EQ (editor.anchor, 3.0f);
}

TEST (MyScrollBar, HoverShowsTheMagnifierBuiltOncePerScale)
{
    MyScrollBar bar;
    bar.setBounds (0, 0, 300, 14);

    bar.mouseEnter (mouseAt (bar, { 5, 5 }, none));
    const auto scale = bar.zoom.cursorScale;
    // The scale depends on the screen the test runs on, so only its sign is checked.
    EXPECT_GT (scale, 0.0f);
    const auto shown = bar.getMouseCursor();
    EXPECT_FALSE (shown == juce::MouseCursor (juce::MouseCursor::NormalCursor));
    EXPECT_TRUE (shown == bar.zoom.hoverCursor);

    bar.mouseExit (mouseAt (bar, { 5, 5 }, none));
    EXPECT_TRUE (bar.getMouseCursor() == juce::MouseCursor (juce::MouseCursor::NormalCursor));

    bar.mouseEnter (mouseAt (bar, { 5, 5 }, none));
    // Image cursors compare equal only when they share one handle, so this fails if the second
    // hover builds a new cursor, even from an identical image.
    EXPECT_TRUE (bar.getMouseCursor() == shown) << "same screen, same cursor";
}
