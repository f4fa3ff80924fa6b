/*
 * Lays out and paints one unit's waveform display, and turns a zoom and a view position into the
 * width and offset of a child inside a viewport. setTree reads both values from the model and
 * setZoomAndOffset writes them back; either way updateViewLayout then applies them, using the
 * viewRect that resized worked out before. The visible scroll bar takes its range from the
 * viewport's hidden one. The wave view repaints whenever its unit's thumbnail reports a change,
 * and file drops on the wave view or on the frame around it pass the same test and start the same
 * load.
 */
#include "gui/slicer/SlicerDispPanel.h"

#include "gui/editor/EditorAccess.h"
#include "gui/look/KelControlProps.h"
#include "gui/look/KelLookDrawing.h"
#include "gui/slicer/SliceDrag.h"

#include <cmath>

namespace
{
constexpr int waveViewTopInset = 12;      // the flag band of the points, above the waveform
constexpr int displayFooterHeight = 22;
constexpr int displayHeaderHeight = 15;
constexpr int displayScrollBarHeight = 11;

// An empty rectangle gives an empty path, so a display too small for its header or footer fills
// nothing there.
juce::Path rectanglePathOf (juce::Rectangle<float> r)
{
    juce::Path path;

    if (! r.isEmpty())
        path.addRectangle (r);

    return path;
}

// A target with no editor above it loads nothing.
void loadBrowserSelectionFrom (const juce::Component& target)
{
    if (auto* editor = findEditorAbove (target))
        editor->loadBrowserSelectionIntoUnit();
}
} // namespace

juce::String unitFileLabelText (const juce::String& path)
{
    // lastIndexOfChar gives -1 for a missing character, so the larger index is the last separator
    // of either kind. In "a\b/kick.wav" the two are 1 and 3, which leaves "kick.wav"; a path that
    // ends in a separator leaves an empty text.
    const int separator = juce::jmax (path.lastIndexOfChar ('\\'), path.lastIndexOfChar ('/'));
    return separator >= 0 ? path.substring (separator + 1) : path;
}

bool isBrowserFileDrag (const juce::DragAndDropTarget::SourceDetails& details, const juce::Component& target)
{
    // The drop loads the browser selection of the target's editor, so only a
    // drag from that same browser says which file that is.
    return slicedrag::nameOf (details.description) == "samplefile" && slicedrag::isFromSameEditor (details, target);
}

//==============================================================================
WaveDispPanel::WaveDispPanel (const slicerunits::Thumbnails& thumbnails, int unitIndex)
    : pointsPanel (thumbnails, unitIndex),
      unit (slicerunits::isUnit (unitIndex) ? unitIndex : -1),
      thumbnail (slicerunits::thumbnailOf (thumbnails, unitIndex))
{
    // Children paint after their parent, so the points lie over the waveform that paint draws.
    addAndMakeVisible (pointsPanel);

    if (thumbnail != nullptr)
        thumbnail->addChangeListener (this);
}

WaveDispPanel::~WaveDispPanel()
{
    // The thumbnail is held by plain pointer and must still exist here; left registered, it would
    // call back into a destroyed view.
    if (thumbnail != nullptr)
        thumbnail->removeChangeListener (this);
}

void WaveDispPanel::setTree (juce::ValueTree model)
{
    modelTree = model;
}

void WaveDispPanel::resized()
{
    pointsPanel.setBounds (getLocalBounds());
    // A view lower than the flag band gets a wave area of height 0 instead of a negative one.
    waveArea = { 0, waveViewTopInset, getWidth(), juce::jmax (getHeight() - waveViewTopInset, 0) };
}

void WaveDispPanel::paint (juce::Graphics& g)
{
    const auto unitColour = slicerunits::colourOf (*palette, unit);

    if (thumbnail == nullptr || thumbnail->getNumChannels() == 0)
    {
        g.setColour (unitColour);
        g.setFont (keldraw::pointSizedFont ("Medium", "Bold", (float) (int) (0.25f * (float) waveArea.getHeight())));
        g.drawText ("No File Loaded", waveArea, juce::Justification::centred, true);
        return;
    }

    const int inset = (int) (0.05f * (float) waveArea.getHeight());
    g.setColour (slicerunits::towardsWhite (unitColour, 0.7692308f));
    // The whole length is drawn across the full width at any zoom: zooming widens this component
    // and the viewport shows a part of it. The inset leaves 5 % free above and below, so an area
    // 200 high draws 180.
    thumbnail->drawChannels (g, waveArea.reduced (0, inset), 0.0, thumbnail->getTotalLength(), 1.0f);
}

bool WaveDispPanel::isInterestedInDragSource (const SourceDetails& details)
{
    return isBrowserFileDrag (details, *this);
}

void WaveDispPanel::itemDropped (const SourceDetails& details)
{
    // Asked again because the drag's source may have been deleted since the drag came over this
    // view.
    if (isBrowserFileDrag (details, *this))
        loadBrowserSelectionFrom (*this);
}

//==============================================================================
SlicerDispPanel::SlicerDispPanel (const slicerunits::Thumbnails& thumbnails, int unitIndex)
    : unit (slicerunits::isUnit (unitIndex) ? unitIndex : -1)
{
    const auto unitColour = slicerunits::colourOf (*palette, unit);
    bodyColour = slicerunits::scaled (unitColour, 0.43478262f);
    frameColour = slicerunits::scaled (unitColour, 0.6666667f);
    labelColour = slicerunits::towardsWhite (unitColour, 0.5f);

    footer.setFill (frameColour);
    footer.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (footer);

    addAndMakeVisible (viewport);
    // Neither bar is shown, and scrolling without bars is off in both directions too.
    viewport.setScrollBarsShown (false, false, false, false);
    waveView = std::make_unique<WaveDispPanel> (thumbnails, unit);
    // The false leaves ownership with waveView; the viewport must not delete it as well.
    viewport.setViewedComponent (waveView.get(), false);

    addAndMakeVisible (scrollBar);
    scrollBar.setAutoHide (false);
    scrollBar.setColour (juce::ScrollBar::thumbColourId, juce::Colour (0x60000000));

    addAndMakeVisible (fileLabel);
    fileLabel.setText ({}, juce::dontSendNotification);
    fileLabel.setColour (juce::Label::textColourId, labelColour);
    fileLabel.getProperties().set (kelprops::fontsize, 0.53);
    fileLabel.getProperties().set (kelprops::fontface, "Regular");
    fileLabel.setJustificationType (juce::Justification::centredRight);
    fileLabel.setLookAndFeel (&labelLook.get());
    fileLabel.setFont (juce::Font (12.0f));
    fileLabel.setInterceptsMouseClicks (false, false);
}

SlicerDispPanel::~SlicerDispPanel()
{
    // labelLook and waveView are declared after the label and the viewport, so they are destroyed
    // first. Both users have to let go of them here.
    fileLabel.setLookAndFeel (nullptr);
    viewport.setViewedComponent (nullptr, false);
}

void SlicerDispPanel::setTree (juce::ValueTree model)
{
    modelTree = model;

    if (waveView != nullptr)
    {
        waveView->setTree (model);
        waveView->pointsPanel.setTree (model);
    }

    // Stored views are input: a value that is no finite number takes the
    // default, and both are held to their ranges before any pixel maths.
    const auto stored = slicerunits::unitTree (model, unit);
    // A stored zoom of 200 becomes 64 and a position of -0.5 becomes 0.
    zoom = (float) juce::jlimit (1.0, (double) maxZoom, slicerunits::readFinite (stored["zoomf"], 1.0));
    viewPosition = (float) juce::jlimit (0.0, 1.0, slicerunits::readFinite (stored["dispxf"], 0.0));

    updateFileName();
    // Called directly, since a new model does not change the bounds and JUCE would not call it;
    // its last step applies the new zoom and position.
    resized();
}

void SlicerDispPanel::updateFileName()
{
    // A unit without this property gives an empty text, which clears the label.
    const auto path = slicerunits::unitTree (modelTree, unit)["E_0_fname"].toString();
    fileLabel.setText (unitFileLabelText (path), juce::dontSendNotification);

    if (waveView != nullptr)
        waveView->reload();
}

void SlicerDispPanel::setZoomAndOffset (float newZoom, juce::Point<float> anchor)
{
    // The floor of 1 avoids a division by zero before the first layout. With a view 600 wide, x
    // 150 gives 0.25.
    const auto position = anchor.x / juce::jmax (viewWidth, 1.0f);

    // Tested for finiteness first because a NaN fails both comparisons in jlimit and would come
    // out unchanged.
    zoom = std::isfinite (newZoom) ? juce::jlimit (1.0f, maxZoom, newZoom) : 1.0f;
    viewPosition = std::isfinite (position) ? juce::jlimit (0.0f, 1.0f, position) : 0.0f;

    // Without a valid tree the new zoom still applies to the view and is just not stored. The null
    // undo manager keeps these changes out of any undo history.
    auto stored = slicerunits::unitTreeForWriting (modelTree, unit);
    if (stored.isValid())
    {
        stored.setProperty ("zoomf", (double) zoom, nullptr);
        stored.setProperty ("dispxf", (double) viewPosition, nullptr);
    }

    updateViewLayout();
}

//==============================================================================
void SlicerDispPanel::resized()
{
    const auto W = (float) getWidth();
    const auto H = (float) getHeight();

    auto rest = juce::Rectangle<float> (0.5f, 0.5f, juce::jmax (W - 1.0f, 0.0f), juce::jmax (H - 1.0f, 0.0f));
    // When height is short the footer takes its share first, then the header; the body gets what
    // is left, possibly nothing.
    const auto footerArea = rest.removeFromBottom (juce::jmin ((float) displayFooterHeight, rest.getHeight()));
    const auto header = rest.removeFromTop (juce::jmin ((float) displayHeaderHeight, rest.getHeight()));
    const auto body = rest;

    const auto m = juce::jmax (0.03f * body.getHeight(), 1.0f);
    // A display of 601 by 201 has a body 163 high, so m is 4.89 and the waveform is 599 by 153 at
    // (1, 20). The view then runs from y 1 to 175.
    const juce::Rectangle<int> wave (juce::roundToInt (body.getX() + 0.5f), juce::roundToInt (body.getY() + m),
                                     juce::roundToInt (juce::jmax (body.getWidth() - 1.0f, 0.0f)),
                                     juce::roundToInt (juce::jmax (body.getHeight() - 2.0f * m, 0.0f)));

    // The view starts a pixel below the top, so the points' flags sit in
    // the header, and ends two pixels below the waveform.
    viewRect = { wave.getX(), 1, wave.getWidth(), wave.getBottom() + 1 };
    viewWidth = (float) viewRect.getWidth();
    viewport.setBounds (viewRect);

    scrollBar.zoom.viewArea = viewRect.toFloat();
    scrollBar.zoom.zoomSlider.setBounds (viewRect);
    viewport.zoom.viewArea = viewRect.toFloat();

    // The label fills the right fifth of the footer: in one of 600 by 22 it is 120 wide, less 6 on
    // each side and 2.2 above and below.
    const auto labelWidth = juce::jmin (footerArea.getWidth(), 0.2f * footerArea.getWidth());
    const auto labelArea = footerArea.withLeft (footerArea.getRight() - labelWidth)
                               .reduced (0.05f * labelWidth, 0.1f * footerArea.getHeight());
    fileLabel.setBounds (labelArea.toNearestInt());

    headerPath = rectanglePathOf (header);
    bodyPath = rectanglePathOf (body);
    footer.setPath (rectanglePathOf (footerArea));

    updateViewLayout();
}

void SlicerDispPanel::updateViewLayout()
{
    if (waveView == nullptr)
        return;

    // The zoom is held to 1..64 wherever it is set, so these stay far inside
    // an int.
    const int visibleWidth = viewRect.getWidth();
    // The lower limit keeps the content at least as wide as the view. A view of 599 at zoom 2.5
    // gives 1497.
    const int contentWidth = juce::jlimit (visibleWidth, (int) ((float) visibleWidth * maxZoom),
                                           (int) ((float) visibleWidth * zoom));
    // The size has to be set before the position, because the viewport holds the position to the
    // content's current width.
    waveView->setSize (contentWidth, viewRect.getHeight());

    // At position 0 the left ends meet, at 1 the right ends. Content of 1497 in a view of 599 can
    // scroll by 898, so 0.5 puts the view at 449; at zoom 1 there is nothing to scroll.
    const int scrollRange = contentWidth - viewport.getViewWidth();
    viewport.setViewPosition (juce::jmax (0, juce::roundToInt (viewPosition * (float) scrollRange)), 0);

    scrollBar.setBounds (0, viewRect.getBottom() - displayScrollBarHeight, visibleWidth, displayScrollBarHeight);

    // The bar only shows the view: it mirrors the viewport's hidden bar.
    const auto& viewBar = viewport.getHorizontalScrollBar();
    // The limits go first: a scroll bar fits its current range into them, so old limits would cut
    // the new range short.
    if (scrollBar.getRangeLimit() != viewBar.getRangeLimit())
        scrollBar.setRangeLimits (viewBar.getRangeLimit(), juce::dontSendNotification);

    scrollBar.setCurrentRange (viewBar.getCurrentRange(), juce::dontSendNotification);
}

void SlicerDispPanel::paint (juce::Graphics& g)
{
    // The footer is a child component and paints itself.
    g.setColour (bodyColour);
    g.fillPath (bodyPath);
    g.setColour (frameColour);
    g.fillPath (headerPath);
}

bool SlicerDispPanel::isInterestedInDragSource (const SourceDetails& details)
{
    return isBrowserFileDrag (details, *this);
}

void SlicerDispPanel::itemDropped (const SourceDetails& details)
{
    // Drops on the header or footer arrive here, outside the wave view.
    if (isBrowserFileDrag (details, *this))
        loadBrowserSelectionFrom (*this);
}
