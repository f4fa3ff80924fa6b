/*
 * Turns a vertical drag on a scroll bar or viewport into a zoom factor for the display around it,
 * and shows a magnifier cursor over the bar. A press and the drags after it are handed to a hidden
 * slider, whose value from 0 to 1 is stretched to 1..maxZoom and sent to the nearest parent with
 * the matching target interface. The press has to reach the slider before the drags, which are
 * measured from it. Drags do nothing until the owner has written a viewArea wider than one pixel.
 */
#include "gui/widgets/ZoomScrollBars.h"

#include "TembrixBinaryData.h"

#include <cmath>

namespace
{
constexpr int cursorBaseSide = 24;
constexpr int cursorBaseHotSpot = 4;

// Scales come from the system's display list; anything unusable draws the
// cursor at its base size.
float usableScale (float scale) noexcept
{
    // Infinity falls back to 1 instead of reaching the cap. The cap bounds the cursor image: a
    // scale of 40 becomes 16, so a side is at most 24 × 16 = 384 pixels.
    return std::isfinite (scale) && scale > 0.0f ? juce::jmin (scale, 16.0f) : 1.0f;
}

// The slicer display around `control` zooms from 1 to maxZoom; its anchor is
// the mouse x both on the control and on the display.
void dragSlicerZoom (juce::Component& control, ZoomDragState& zoom, const juce::MouseEvent& e, float maxZoom)
{
    auto* target = control.findParentComponentOfClass<SlicerZoomTarget>();

    // Leaves before the slider sees the event, so a drag without a usable target or view does not
    // change the stored zoom.
    if (target == nullptr || zoom.viewArea.getWidth() <= 1.0f)
        return;

    const auto v = zoom.dragged (e);
    // The target interface is no component itself, so its position is reached by a cast across to
    // the component side; a target that is none gets 0 as second coordinate.
    auto* display = dynamic_cast<juce::Component*> (target);
    const auto xOnDisplay = display != nullptr ? (float) e.getEventRelativeTo (display).x : 0.0f;
    // Halfway, v = 0.5 gives 1 + 63 × 0.5 = 32.5 for a maximum of 64, and 8.5 for a maximum of 16.
    target->setZoomAndOffset (1.0f + (maxZoom - 1.0f) * v, { (float) e.x, xOnDisplay });
}
} // namespace

ZoomCursorGeometry zoomCursorGeometry (float displayScale) noexcept
{
    const auto scale = usableScale (displayScale);
    // Both values are cut to whole pixels: scale 1.3 gives a side of 31 (from 31.2) and a hot spot
    // of 5. The minimum of 1 keeps a tiny scale from asking for an empty image.
    return { juce::jmax (1, (int) ((float) cursorBaseSide * scale)),
             (int) ((float) cursorBaseHotSpot * scale) };
}

juce::Image makeZoomCursorImage (float displayScale)
{
    const auto scale = usableScale (displayScale);
    const auto geometry = zoomCursorGeometry (scale);
    juce::Image image (juce::Image::ARGB, geometry.side, geometry.side, true);

    // If the drawing cannot be read, the image stays fully transparent.
    if (auto svg = juce::Drawable::createFromImageData (TembrixBinaryData::ZoomCursor_svg,
                                                        (size_t) TembrixBinaryData::ZoomCursor_svgSize))
    {
        // The glyph is drawn white so it shows on the dark waveform panels.
        svg->replaceColour (juce::Colours::black, juce::Colours::white);

        juce::Graphics g (image);
        const auto size = (float) cursorBaseSide * scale;
        svg->drawWithin (g, { 0.0f, 0.0f, size, size }, juce::RectanglePlacement::centred, 1.0f);
    }

    return image;
}

//==============================================================================
ZoomDragState::ZoomDragState (juce::Component& owner)
{
    zoomSlider.setSliderStyle (juce::Slider::LinearVertical);
    zoomSlider.setRange (0.0, 1.0, 0.0);
    zoomSlider.setValue (0.0, juce::sendNotificationAsync);
    // A skew below 1 gives the low zooms slightly more of the travel: the middle of the slider
    // stands for about 0.46, not 0.5.
    zoomSlider.setSkewFactor (sliderSkew, false);
    // The slider takes no clicks of its own; it moves only through the events that pressed() and
    // dragged() forward.
    zoomSlider.setInterceptsMouseClicks (false, true);
    owner.addAndMakeVisible (zoomSlider);
    zoomSlider.setVisible (false);
    // A drag moves the zoom from where the last drag left it, never from where
    // the press happens to be.
    zoomSlider.setSliderSnapsToMousePosition (false);
}

const juce::MouseCursor& ZoomDragState::refreshCursor (const juce::Component& control)
{
    const auto screenArea = control.localAreaToGlobal (control.getLocalBounds());
    float scale = 1.0f;

    if (auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (screenArea))
        scale = (float) display->scale;

    // cursorScale starts at 0, so the first call with a real screen scale builds the cursor.
    if (scale != cursorScale)
    {
        cursorScale = scale;
        const auto geometry = zoomCursorGeometry (scale);
        hoverCursor = juce::MouseCursor (makeZoomCursorImage (scale), geometry.hotSpot, geometry.hotSpot, 1.0f);
    }

    return hoverCursor;
}

void ZoomDragState::pressed (const juce::MouseEvent& e)
{
    zoomSlider.mouseDown (e);
}

float ZoomDragState::dragged (const juce::MouseEvent& e)
{
    zoomSlider.mouseDrag (e);
    return (float) zoomSlider.getValue();
}

//==============================================================================
ZoomScrollBar::ZoomScrollBar() : juce::ScrollBar (false)
{
    setLookAndFeel (&look.get());
}

ZoomScrollBar::~ZoomScrollBar()
{
    // Must come before `look` gives up its share of the look-and-feel, which the bar may not point
    // to once it is gone.
    setLookAndFeel (nullptr);
}

void ZoomScrollBar::mouseEnter (const juce::MouseEvent&)
{
    // Done on each entry because the window may have moved to another screen since the last one.
    setMouseCursor (zoom.refreshCursor (*this));
}

void ZoomScrollBar::mouseExit (const juce::MouseEvent&)
{
    setMouseCursor (juce::MouseCursor::NormalCursor);
}

void ZoomScrollBar::mouseDown (const juce::MouseEvent& e)
{
    // Replaces the bar's own press: the thumb is the owner's to place.
    zoom.pressed (e);
}

void MyScrollBar::mouseDrag (const juce::MouseEvent& e)
{
    dragSlicerZoom (*this, zoom, e, maxZoom);
}

void MyScrollBar2::mouseDrag (const juce::MouseEvent& e)
{
    auto* target = findParentComponentOfClass<SampleEditZoomTarget>();

    if (target == nullptr || zoom.viewArea.getWidth() <= 1.0f)
        return;

    const auto v = zoom.dragged (e);
    const auto viewWidth = target->getZoomViewWidth();
    // An x of 150 on a view 600 wide gives 0.25. A width below 1 or not finite counts as 1, which
    // avoids dividing by zero; the fraction itself is not limited, so a mouse left of the bar
    // gives a negative anchor.
    const auto anchor = (float) e.x / (std::isfinite (viewWidth) ? juce::jmax (viewWidth, 1.0f) : 1.0f);
    target->setZoomAndAnchor (1.0f + (maxZoom - 1.0f) * v, anchor);
}

//==============================================================================
MyViewport::MyViewport()
{
    // The bar's mouse events also arrive at this viewport's handlers, next to the bar's own
    // handling; `false` leaves out events of the bar's children.
    getHorizontalScrollBar().addMouseListener (this, false);
}

MyViewport::~MyViewport()
{
    // The bar belongs to the base class, which is destroyed after this body, so it still exists
    // here.
    getHorizontalScrollBar().removeMouseListener (this);
}

void MyViewport::mouseEnter (const juce::MouseEvent&)
{
    auto& bar = getHorizontalScrollBar();
    bar.setMouseCursor (zoom.refreshCursor (bar));
}

void MyViewport::mouseExit (const juce::MouseEvent&)
{
    getHorizontalScrollBar().setMouseCursor (juce::MouseCursor::NormalCursor);
}

void MyViewport::mouseDown (const juce::MouseEvent& e)
{
    zoom.pressed (e);
}

void MyViewport::mouseDrag (const juce::MouseEvent& e)
{
    dragSlicerZoom (*this, zoom, e, maxZoom);
}
