/*
 * Edits which part of a sample slice plays, by dragging two markers over its waveform in a
 * call-out box. The keys are read from the model tree once, at construction; afterwards the
 * markers' positions, held as fractions of the content width, are the working state. A marker
 * passes its mouse events up to the edit panel, which moves it, updates its position and starts a
 * short timer that writes both fractions back. Zooming takes another path: a wheel turn stores
 * zoom and anchor in the outer panel, whose own timer resizes the content, and that places the
 * markers again. Going stale is final, and ends writing.
 */
#include "gui/slicer/SampleEditMainPanel.h"

#include "gui/editor/EditorAccess.h"
#include "gui/look/KelLookDrawing.h"
#include "model/ModelKey.h"

#include <cmath>

namespace
{
const juce::Identifier sampleEditStepModeTree { "stepmodetree" };
constexpr int sampleEditScrollBarHeight = 14;
constexpr int sampleEditLayoutDelayMs = 5;

float sampleEditFraction (const juce::var& value, float defaultValue)
{
    return (float) slicerunits::readFinite (value, (double) defaultValue);
}

// The step's unit: -1 (none) unless the stored value is a whole number 0..7.
int sampleEditUnit (const juce::var& value)
{
    // A value that can't be read becomes -1 here. The whole-number test comes before the unit
    // test, so 2.5 gives -1 rather than being cut to unit 2.
    const auto number = slicerunits::readFinite (value, -1.0);
    return number == std::floor (number) && slicerunits::isUnit ((int) number) ? (int) number : -1;
}

// Sized from the editor (0.8 of its width, 0.18 of its height), in a box that
// points at `anchor` and owns the panel.
juce::CallOutBox& sampleEditLaunch (std::unique_ptr<SampleEditMainPanel> panel, juce::Component& editor,
                                    juce::Component& anchor)
{
    // The size must be set before the panel is moved into the box, which fits itself around its
    // content. An editor of 1000 by 600 gives a panel of 800 by 108.
    panel->setSize ((int) ((float) editor.getWidth() * 0.8f), (int) ((float) editor.getHeight() * 0.18f));

    auto& box = juce::CallOutBox::launchAsynchronously (std::move (panel),
                                                        editor.getLocalArea (&anchor, anchor.getLocalBounds()), &editor);
    box.setColour (0x1000af0, juce::Colour (0xff101010));
    box.setColour (0x1000af1, juce::Colour (0xff757575));
    return box;
}
} // namespace

//==============================================================================
SampleStrtEndPointComp::SampleStrtEndPointComp (int whichMarker, float markerPosition, SamplerSampleEditPanel& ownerPanel)
    : which (whichMarker), position (markerPosition), owner (ownerPanel)
{
}

// Builds the marker's shapes from its size, so paint only fills them. The one-pixel stem stands on
// the edge that carries the position: left for the start marker, right for the end marker. With a
// height of 101, the top gap is 1, the lettered band 9 and the grab area 18 high, so the marker
// can be caught a little below its band.
void SampleStrtEndPointComp::resized()
{
    const auto W = (float) getWidth();
    const auto H = (float) getHeight();
    // Capped at the height, so a marker of zero height gives an empty band instead of negative
    // sizes.
    const auto t = juce::jmin (H, 1.0f);
    const auto mh = H - t;
    const auto band = 0.09f * mh;

    markerPath.clear();
    markerPath.addRectangle (which == startMarker ? 0.0f : W - 1.0f, t, 1.0f, H - t);
    markerPath.addRectangle (0.0f, t, W, band);

    grabArea = { 0.0f, t, W, 0.17f * mh + 1.0f };

    letterPath.clear();

    if (band > 0.0f && W > 0.0f)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (keldraw::boldFace ("SemiBold", 1.1f * band), which == startMarker ? "S" : "E",
                              0.0f, t, W, band, juce::Justification::centred, 1, 0.9f);
        glyphs.createPath (letterPath);
    }
}

void SampleStrtEndPointComp::paint (juce::Graphics& g)
{
    g.setColour (pressed ? pressedColour : normalColour);
    g.fillPath (markerPath);
    g.setColour (juce::Colour (0xff000000));
    g.fillPath (letterPath);
}

void SampleStrtEndPointComp::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (grabArea.contains (e.position) ? juce::MouseCursor::LeftRightResizeCursor
                                                   : juce::MouseCursor::NormalCursor);
    owner.mouseMove (e.getEventRelativeTo (&owner));
}

// Inside the grab area the order matters: the range is computed from where the other marker stands
// now, then the owner is told which marker is held, and then it gets the event, because its
// mouseDown starts a drag just for a marker already set.
void SampleStrtEndPointComp::mouseDown (const juce::MouseEvent& e)
{
    pressed = false;

    if (e.mods.isRightButtonDown())
        return;

    if (grabArea.contains (e.position))
    {
        setDragRange();
        owner.setDraggedMarker (this);
        owner.mouseDown (e.getEventRelativeTo (&owner));
        pressed = true;
    }
    else
    {
        // With no marker held, the owner ignores this press and the drags that follow it.
        owner.setDraggedMarker (nullptr);
        owner.mouseDown (e.getEventRelativeTo (&owner));
    }

    repaint();
}

void SampleStrtEndPointComp::mouseDrag (const juce::MouseEvent& e)
{
    owner.mouseDrag (e.getEventRelativeTo (&owner));
}

// Letting go does not cancel the owner's write timer, so the last movement is still written after
// the marker is released.
void SampleStrtEndPointComp::mouseUp (const juce::MouseEvent& e)
{
    owner.setDraggedMarker (nullptr);
    owner.mouseUp (e.getEventRelativeTo (&owner));
    pressed = false;
    repaint();
}

void SampleStrtEndPointComp::mouseEnter (const juce::MouseEvent&)
{
    repaint();
}

void SampleStrtEndPointComp::mouseExit (const juce::MouseEvent& e)
{
    if (! e.mods.isAnyMouseButtonDown())
        repaint();

    setMouseCursor (juce::MouseCursor::NormalCursor);
    owner.setDraggedMarker (nullptr);
}

// Limits the marker's left edge so that the two can touch but not overlap. With markers 10 wide
// and the end marker's right edge at 100, the start marker's x may run from 0 to 80; at 80 its
// right edge meets the end marker's left edge at 90.
void SampleStrtEndPointComp::setDragRange()
{
    const int w = getWidth();
    int lowest = 0, highest = 0;

    if (which == startMarker)
    {
        lowest = 0;
        highest = owner.endMarker.getRight() - 2 * w;
    }
    else
    {
        lowest = owner.startMarker.getX() + w;
        highest = owner.getWidth() - w;
    }

    // When the content is too narrow for both markers, highest falls below lowest; the range then
    // shrinks to the single position highest instead of getting a negative width.
    const int lower = juce::jmin (highest, lowest);
    constrainer.area = { lower, getY(), highest - lower, getHeight() };
}

//==============================================================================
SamplerSampleEditPanel::SamplerSampleEditPanel (int trackIndex, juce::ValueTree model,
                                                const slicerunits::Thumbnails& unitThumbnails, int stepIndex,
                                                SampleEditForm form)
    : thumbnails (unitThumbnails), modelTree (model)
{
    addAndMakeVisible (startMarker);
    addAndMakeVisible (endMarker);

    // A track or step outside the model has no keys: the editor stays empty
    // and writes nothing.
    if (form == SampleEditForm::gridTrack)
    {
        if (juce::isPositiveAndBelow (trackIndex, ModelLimits::numGridTracks))
        {
            track = trackIndex;
            step = 0;
            // Tree names count tracks from 1, so track 0 uses "trktree1".
            keyNodePath = { "gridtree", "gridtrksettingtree", "trktree" + juce::String (track + 1) };
            prefixA = "D_" + ModelKeys::trackLetter (track) + "_";
            prefixB = "F_" + ModelKeys::trackLetter (track) + "_";
        }
    }
    else if (juce::isPositiveAndBelow (trackIndex, ModelLimits::numTracks)
             && juce::isPositiveAndBelow (stepIndex, ModelLimits::numSteps))
    {
        track = trackIndex;
        step = stepIndex;
        keyNodePath = { sampleEditStepModeTree.toString() };
        // The empty ending yields the part the step's keys share; the endings are added below.
        prefixA = ModelKeys::stepSampleKey ('A', track, step, "");
        prefixB = ModelKeys::stepSampleKey ('B', track, step, "");
    }

    if (prefixA.isNotEmpty())
    {
        unitKey = prefixA + "slu";
        sliceStartKey = prefixA + "slp1";
        sliceEndKey = prefixA + "slp2";
        playStartKey = prefixB + "a";
        playEndKey = prefixB + "b";
    }

    // Needs keyNodePath, so it has to follow the branches above.
    const auto keys = keyNode();

    if (keys.isValid() && prefixA.isNotEmpty())
    {
        const int storedUnit = sampleEditUnit (keys[unitKey]);
        // -1 marks a missing slice bound and leaves the editor empty, while a missing played bound
        // falls back to the whole slice, 0 to 1.
        const auto start = sampleEditFraction (keys[sliceStartKey], -1.0f);
        auto end = sampleEditFraction (keys[sliceEndKey], -1.0f);
        const auto a = juce::jlimit (0.0f, 1.0f, sampleEditFraction (keys[playStartKey], 0.0f));
        const auto b = juce::jlimit (0.0f, 1.0f, sampleEditFraction (keys[playEndKey], 1.0f));

        // A reversed slice becomes an empty one at its start. So does one whose end is missing:
        // start 0.5 with end -1 gives 0.5 to 0.5, which still counts as a slice. A missing start
        // fails the test below instead.
        if (start >= end)
            end = start;

        // Unit, slice and markers are taken over together or not at all, so hasSlice() also means
        // that the unit is valid. Otherwise the markers stay at 0 and 1.
        if (storedUnit >= 0 && start >= 0.0f && end >= 0.0f)
        {
            unit = storedUnit;
            sliceStart = juce::jmin (start, 1.0f);
            sliceEnd = juce::jmin (end, 1.0f);
            startMarker.position = a;
            // Keeps the markers in order: a stored start of 0.6 with an end of 0.4 puts both at
            // 0.6.
            endMarker.position = juce::jmax (a, b);
        }
    }

    // This slider is never shown or clicked; it is a store for the wheel zoom with a slightly
    // skewed scale. Its value must stay within 0..1, since mouseWheelMove scales it to the zoom
    // range.
    zoomSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    zoomSlider.setRange (0.0, 1.0, 0.0);
    zoomSlider.setValue (0.0, juce::dontSendNotification);
    zoomSlider.setSkewFactor (0.9, false);
    zoomSlider.setInterceptsMouseClicks (false, false);
    addChildComponent (zoomSlider);

    // The listener belongs to this member's own ValueTree object, which also hears changes in the
    // nodes below it. The destructor has to remove it from the same object.
    modelTree.addListener (this);
}

SamplerSampleEditPanel::~SamplerSampleEditPanel()
{
    modelTree.removeListener (this);
    stopTimer (writeTimer);
    stopTimer (patternWatchTimer);
}

// The current pattern is recorded before the timer starts, so the first tick has something to
// compare with. A null source means no watching: shownPatternChanged() then stays false, as it
// does for a grid track.
void SamplerSampleEditPanel::watchShownPattern (PatternSource source)
{
    shownPattern = std::move (source);
    patternAtOpen = shownPattern != nullptr ? shownPattern() : -1;

    if (shownPattern != nullptr)
        startTimer (patternWatchTimer, patternWatchMs);
}

bool SamplerSampleEditPanel::shownPatternChanged() const
{
    return shownPattern != nullptr && shownPattern() != patternAtOpen;
}

// Looked up afresh on each call, because a node kept from construction could have left the tree
// since. A missing level makes the result invalid, as a search in an invalid tree finds nothing.
// An empty path must return early, or the root itself would pass for the key node.
juce::ValueTree SamplerSampleEditPanel::keyNode() const
{
    if (keyNodePath.isEmpty())
        return {};

    auto node = modelTree;

    for (const auto& name : keyNodePath)
        node = node.getChildWithName (name);

    return node;
}

// The child is already out of the tree when this is called, so it can't be found by walking down
// to it. Instead the walk looks for the parent on the path and compares the child's type with the
// next name. For a grid track, removing "gridtree" from the root matches in the first round, and
// removing the track's own node matches in the third.
bool SamplerSampleEditPanel::cutsOffKeyNode (const juce::ValueTree& parent, const juce::ValueTree& child) const
{
    auto node = modelTree;

    for (const auto& name : keyNodePath)
    {
        if (parent == node && child.hasType (name))
            return true;

        node = node.getChildWithName (name);
    }

    return false;
}

bool SamplerSampleEditPanel::isOwnKey (const juce::Identifier& property) const
{
    // Without a prefix the five identifiers are null and stand for no key, so nothing may match
    // them.
    return prefixA.isNotEmpty()
        && (property == unitKey || property == sliceStartKey || property == sliceEndKey || property == playStartKey
            || property == playEndKey);
}

// A one-way switch: stopping the write timer drops a marker move not yet written, and clearing the
// held marker ends a drag in progress. Dismissing a call-out box happens later through a posted
// message, so this object still exists when the call returns and callers may go on to read stale.
void SamplerSampleEditPanel::becomeStale()
{
    if (stale)
        return;

    stale = true;
    stopTimer (writeTimer);
    stopTimer (patternWatchTimer);
    draggedMarker = nullptr;

    if (auto* mainPanel = findParentComponentOfClass<SampleEditMainPanel>())
        mainPanel->close();
}

void SamplerSampleEditPanel::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // Tree listeners are called during setProperty, so the writing flag is still set when the
    // panel's own writes arrive here. Without it the first write would close the editor.
    if (! writing && isOwnKey (property) && tree == keyNode())
        becomeStale();
}

void SamplerSampleEditPanel::valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int)
{
    if (cutsOffKeyNode (parent, child))
        becomeStale();
}

void SamplerSampleEditPanel::valueTreeRedirected (juce::ValueTree&)
{
    becomeStale();
}

void SamplerSampleEditPanel::timerCallback (int timerId)
{
    if (timerId == writeTimer)
    {
        // The timer would repeat until stopped; stopping it makes one write per pause in the
        // movement. The pattern watch is left running.
        stopTimer (writeTimer);
        writeMarkerPositions();
    }
    else if (timerId == patternWatchTimer && shownPatternChanged())
    {
        becomeStale();
    }
}

void SamplerSampleEditPanel::writeMarkerPositions()
{
    // The pattern may have changed since the last watch: checked again at
    // the write, which must never land in another pattern's step.
    if (! stale && shownPatternChanged())
        becomeStale();

    if (stale || prefixB.isEmpty())
        return;

    auto keys = keyNode();

    if (! keys.isValid())
        return;

    {
        // The flag covers just the two writes and is reset at the end of this block, so later
        // changes from elsewhere count as foreign again.
        const juce::ScopedValueSetter<bool> ownWrite (writing, true);

        // A marker that was not moved keeps the tree's value as it is,
        // rather than the single-precision copy the marker holds.
        const auto writeFraction = [&keys] (const juce::Identifier& key, float position)
        {
            const auto fraction = juce::jlimit (0.0f, 1.0f, position);

            // Compared in single precision: a stored 0.1 equals a marker at 0.1f and stays as it
            // is, instead of turning into 0.10000000149. The default -1 can't equal a fraction
            // held to 0..1, so an unreadable value is replaced, and a stored 1.2 is rewritten as
            // 1.
            if (! keys.hasProperty (key) || sampleEditFraction (keys[key], -1.0f) != fraction)
                keys.setProperty (key, (double) fraction, nullptr);
        };

        writeFraction (playStartKey, startMarker.position);
        writeFraction (playEndKey, endMarker.position);
    }

    // The slot is told even if both values were already up to date. It may be gone by now, in
    // which case getOwner() gives null.
    if (auto* mainPanel = findParentComponentOfClass<SampleEditMainPanel>())
        if (auto* slot = mainPanel->getOwner())
            slot->postCommandMessage (slotRefreshCommand);
}

//==============================================================================
void SamplerSampleEditPanel::resized()
{
    // Runs on each change of the zoomed width and derives the markers' pixels from their
    // fractions, so zooming by itself doesn't alter what will be written.
    const auto W = (float) getWidth();
    const auto H = (float) getHeight();

    fractionWidth = juce::jmax (W, 1.0f);

    // At a height of 100 the markers come out about 10 wide and 85 high, starting at y 3. When the
    // usable height rounds to less than 11 their height is 0, not negative.
    const auto hb = juce::jmax (0.0f, 0.96f * H);
    const auto t = juce::jmin (hb, 1.0f);
    const auto mh = hb - t;
    const auto markerWidth = juce::jmax (0.1f * mh, 5.0f);
    const auto markerY = t + 0.02f * H;
    const int n = juce::roundToInt (mh);
    const int markerHeight = n >= 11 ? n - 10 : 0;

    startMarker.setBounds (juce::roundToInt (W * startMarker.position), juce::roundToInt (markerY),
                           juce::roundToInt (markerWidth), markerHeight);
    // The marker's right edge carries its position, so its width is subtracted.
    endMarker.setBounds (juce::roundToInt (W * endMarker.position - markerWidth), juce::roundToInt (markerY),
                         juce::roundToInt (markerWidth), markerHeight);
}

void SamplerSampleEditPanel::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    // Looked up only when there is a slice, since unit is -1 otherwise. A missing thumbnail is
    // shown as "Empty" too.
    auto* thumbnail = hasSlice() ? slicerunits::thumbnailOf (thumbnails, unit) : nullptr;

    if (thumbnail == nullptr)
    {
        g.setColour (slicerunits::towardsWhite ((*palette)[3], 0.8f));
        g.setFont (keldraw::pointSizedFont ("Medium", "Bold", (float) juce::jmax (1, (int) (0.2f * h))));
        g.drawText ("Empty", getLocalBounds(), juce::Justification::centred, false);
        return;
    }

    // Two channels are drawn one above the other, so each half gets a centre line, with a dashed
    // line between them. Other counts get one line in the middle.
    if (thumbnail->getNumChannels() == 2)
    {
        const float dashes[] = { 8.0f, 8.0f };
        g.setColour (juce::Colour (0xff808080));
        g.drawDashedLine ({ x, h / 2.0f - 0.25f, x + w, h / 2.0f - 0.25f }, dashes, 2, 0.5f);

        g.setColour (juce::Colour (0xffd0d0d0));
        g.fillRect (juce::Rectangle<float> (x, 0.25f * h - 0.25f, w, 0.5f));
        g.fillRect (juce::Rectangle<float> (x, 0.75f * h - 0.25f, w, 0.5f));
    }
    else
    {
        g.setColour (juce::Colour (0xffd0d0d0));
        g.fillRect (juce::Rectangle<float> (x, h / 2.0f - 0.25f, w, 0.5f));
    }

    const int m = (int) (0.01f * h);
    const auto length = thumbnail->getTotalLength();
    g.setColour (slicerunits::towardsWhite (slicerunits::colourOf (*palette, unit), 0.7692308f));
    // Thumbnail times are in seconds, so the slice fractions are multiplied by the total length.
    // The whole slice is drawn, not just the part between the markers.
    thumbnail->drawChannels (g, { (int) x, (int) y + m, juce::jmax (0, (int) w), juce::jmax (0, (int) h - 2 * m) },
                             length * sliceStart, length * sliceEnd, 1.02f);
}

void SamplerSampleEditPanel::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    auto* mainPanel = findParentComponentOfClass<SampleEditMainPanel>();

    if (mainPanel == nullptr)
        return;

    // The pointer is measured in the visible panel, not in the zoomed content, whose x grows with
    // the zoom. A content one pixel wide or less keeps the last known place.
    if (getWidth() > 1)
        wheelX = mainPanel->getLocalPoint (this, e.position).x;

    // The hidden slider keeps the wheel zoom between gestures; a step moves
    // its proportion by 0.15 of the wheel's delta, as a slider's wheel does.
    const auto amount = (std::abs (wheel.deltaX) > std::abs (wheel.deltaY) ? -wheel.deltaX : wheel.deltaY)
                      * (wheel.isReversed ? -1.0f : 1.0f);
    // From rest, a wheel delta of 1 gives a proportion of 0.15, which the skew turns into a value
    // of about 0.12 and so a zoom of about 4.5.
    const auto proportion = juce::jlimit (0.0, 1.0, zoomSlider.valueToProportionOfLength (zoomSlider.getValue())
                                                        + 0.15 * (double) amount);
    zoomSlider.setValue (zoomSlider.proportionOfLengthToValue (proportion), juce::dontSendNotification);

    // The anchor is the pointer's fraction of the view. The layout uses it as the scroll
    // proportion, which puts the point at that fraction of the content under the pointer: at 0.75
    // of the view one sees 0.75 of the slice.
    mainPanel->setZoomAndAnchor (1.0f + (SampleEditMainPanel::maxWheelZoom - 1.0f) * (float) zoomSlider.getValue(),
                                 wheelX / juce::jmax ((float) mainPanel->getWidth(), 1.0f));
}

void SamplerSampleEditPanel::mouseDown (const juce::MouseEvent& e)
{
    if (draggedMarker != nullptr && ! stale)
        dragger.startDraggingComponent (draggedMarker, e);
}

void SamplerSampleEditPanel::mouseDrag (const juce::MouseEvent& e)
{
    if (draggedMarker == nullptr || stale)
        return;

    dragger.dragComponent (draggedMarker, e, &draggedMarker->constrainer);

    // The position comes from where the constrainer let the marker go, not from the mouse. An end
    // marker at x 190 and 10 wide, in a content of 400, gives 200 / 400 = 0.5.
    const auto edge = draggedMarker->getX() + (draggedMarker->which == SampleStrtEndPointComp::endMarker ? draggedMarker->getWidth() : 0);
    draggedMarker->position = (float) edge / fractionWidth;
    // Starting a running timer again restarts its wait, so a steady drag is written once it
    // pauses.
    startTimer (writeTimer, writeDelayMs);
}

//==============================================================================
SampleEditMainPanel::SampleEditMainPanel (juce::Component* ownerComponent, int track, juce::ValueTree model,
                                          const slicerunits::Thumbnails& thumbnails, int step, SampleEditForm form)
    : editPanel (track, model, thumbnails, step, form), owner (ownerComponent)
{
    addAndMakeVisible (viewport);
    // The false leaves ownership with this class, as the edit panel is a member.
    viewport.setViewedComponent (&editPanel, false);
    viewport.setScrollBarsShown (false, false, false, false);

    addAndMakeVisible (scrollBar);
    scrollBar.setColour (juce::ScrollBar::thumbColourId, juce::Colour (0x58aaaaaa));
    scrollBar.setAutoHide (false);
}

SampleEditMainPanel::~SampleEditMainPanel()
{
    stopTimer();
    // Members are destroyed in reverse order, the edit panel before the viewport, so the viewport
    // has to let go of it first.
    viewport.setViewedComponent (nullptr, false);

    if (auto* o = owner.getComponent())
        o->postCommandMessage (closedCommand);
}

juce::CallOutBox* SampleEditMainPanel::openFor (juce::Component& slot, int track, int step, juce::ValueTree model,
                                                const slicerunits::Thumbnails& thumbnails)
{
    auto* editor = findEditorAbove (slot);
    auto* processor = findProcessorAbove (slot);

    if (editor == nullptr || processor == nullptr || ! juce::isPositiveAndBelow (track, ModelLimits::numTracks)
        || ! juce::isPositiveAndBelow (step, ModelLimits::numSteps))
        return nullptr;

    auto panel = std::make_unique<SampleEditMainPanel> (&slot, track, model, thumbnails, step);

    // The processor outlives its editor, but a box can outlive the editor it
    // opened in: once the editor is gone no pattern counts as shown, and the
    // editor closes.
    const auto* bank = processor->valueTreeState.getRawParameterValue ("W_k");
    const auto* pattern = processor->valueTreeState.getRawParameterValue ("W_l");

    if (bank != nullptr && pattern != nullptr)
        panel->editPanel.watchShownPattern ([bank, pattern, openedIn = juce::Component::SafePointer<juce::Component> (editor)]
        {
            // The pattern index counted below is not negative, so -1 differs from the one recorded
            // at opening and the next check makes the editor stale.
            if (openedIn == nullptr)
                return -1;

            return (int) bank->load() * ModelLimits::patternsPerBank + (int) pattern->load();
        });

    return &sampleEditLaunch (std::move (panel), *editor, slot);
}

juce::CallOutBox* SampleEditMainPanel::openForGridTrack (juce::Component& ownerComponent, juce::Component& button,
                                                         int track, juce::ValueTree model)
{
    auto* editor = findEditorAbove (button);
    auto* processor = findProcessorAbove (button);

    if (editor == nullptr || processor == nullptr || ! juce::isPositiveAndBelow (track, ModelLimits::numGridTracks))
        return nullptr;

    // These point into the processor's own thumbnails. No pattern source is set on this path, so a
    // change of pattern doesn't close the box.
    slicerunits::Thumbnails thumbnails {};
    for (int unit = 0; unit < slicerunits::numUnits; ++unit)
        thumbnails[(size_t) unit] = &processor->unitSamples.thumbnail (unit);

    auto panel = std::make_unique<SampleEditMainPanel> (&ownerComponent, track, model, thumbnails, 0,
                                                        SampleEditForm::gridTrack);
    return &sampleEditLaunch (std::move (panel), *editor, button);
}

void SampleEditMainPanel::close()
{
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
    else
        setVisible (false);
}

void SampleEditMainPanel::resized()
{
    // The viewport gets its size first, because updateLayout() reads it to place the scroll bar.
    viewport.setBounds (getLocalBounds());
    scrollBar.zoom.viewArea = getLocalBounds().toFloat();
    updateLayout();
}

void SampleEditMainPanel::updateLayout()
{
    const int W = getWidth(), H = getHeight();

    // The zoom is held to 1..64 where it is set, so this stays inside an int.
    const int zoomed = (int) ((float) W * zoom);
    const int contentWidth = zoomed < W ? W : juce::jmin (zoomed, (int) ((float) W * maxZoom));
    // Resizing the content also places the markers and updates the viewport's hidden scroll bar,
    // so this must come before the scroll position is set and the ranges are copied. A view 800
    // wide at zoom 4.5 gives a content of 3600.
    editPanel.setBounds (0, 0, juce::jmax (0, contentWidth), H);

    viewport.setViewPositionProportionately ((double) viewProportion, 0.0);
    scrollBar.setBounds (0, viewport.getHeight() - sampleEditScrollBarHeight + 1, viewport.getWidth(),
                         sampleEditScrollBarHeight);

    const auto& viewBar = viewport.getHorizontalScrollBar();
    // Our bar mirrors the hidden one. The limits go first, since a scroll bar holds its current
    // range inside them, and no notification is sent, so the copying doesn't look like a user's
    // scroll.
    if (scrollBar.getRangeLimit() != viewBar.getRangeLimit())
        scrollBar.setRangeLimits (viewBar.getRangeLimit(), juce::dontSendNotification);

    scrollBar.setCurrentRange (viewBar.getCurrentRange(), juce::dontSendNotification);
}

// Stores the values and leaves the layout to the timer, so a burst of wheel or drag events ends in
// one layout. Infinite or NaN input falls back to zoom 1 and the left end.
void SampleEditMainPanel::setZoomAndAnchor (float newZoom, float anchor)
{
    zoom = std::isfinite (newZoom) ? juce::jlimit (1.0f, maxZoom, newZoom) : 1.0f;
    viewProportion = std::isfinite (anchor) ? juce::jlimit (0.0f, 1.0f, anchor) : 0.0f;
    startTimer (sampleEditLayoutDelayMs);
}

void SampleEditMainPanel::timerCallback()
{
    stopTimer();
    updateLayout();
}
