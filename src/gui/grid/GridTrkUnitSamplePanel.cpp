/*
 * Handles a grid track's sample slot, from a dropped slice to the stored track settings and the
 * drawn waveform. A drop is turned into a GridSliceDrop, confirmed when the track already holds a
 * slice, and then passed to applySlice, which updates the shown values first and the track's
 * settings node second. Loading goes the other way: setModelTree reads the node and hands the
 * result to showSlice. A start and end of -1 mean that there is no slice, and painting and the
 * hover icon both go by that. The settings node is looked up afresh for each use, so the root must
 * be set before anything can be stored.
 */
#include "gui/grid/GridTrkUnitSamplePanel.h"

#include "gui/editor/EditorAccess.h"
#include "gui/grid/GridMainPanel.h"
#include "gui/grid/GridStepKeys.h"
#include "gui/look/KelLookDrawing.h"

#include <cmath>

namespace
{
// A loudspeaker in a 40-unit box: body and cone with a stand, a half disc
// in front of the cone and three short bars of sound.
juce::Path sampleSlotSpeakerPath()
{
    juce::Path p;
    p.startNewSubPath (13.0f, 14.7f);
    p.lineTo (21.7f, 9.5f);
    p.lineTo (21.7f, 30.5f);
    p.lineTo (13.0f, 25.3f);
    p.lineTo (11.3f, 25.3f);
    p.lineTo (11.3f, 32.0f);
    p.lineTo (8.1f, 32.0f);
    p.lineTo (8.1f, 25.3f);
    p.lineTo (4.3f, 25.3f);
    p.quadraticTo (2.8f, 25.3f, 2.8f, 23.8f);
    p.lineTo (2.8f, 16.2f);
    p.quadraticTo (2.8f, 14.7f, 4.3f, 14.7f);
    p.closeSubPath();

    p.startNewSubPath (23.4f, 14.1f);
    // The arc runs clockwise from the top of the half disc, 20 - 5.9 = 14.1, to its bottom at
    // 25.9; closing the subpath then adds the straight left edge.
    p.addCentredArc (23.4f, 20.0f, 2.7f, 5.9f, 0.0f, 0.0f, juce::MathConstants<float>::pi);
    p.closeSubPath();

    p.addRectangle (30.4f, 18.5f, 6.8f, 3.0f);
    p.addLineSegment ({ 29.9f, 14.9f, 35.9f, 10.1f }, 3.0f);
    p.addLineSegment ({ 29.9f, 25.1f, 35.9f, 29.9f }, 3.0f);
    p.setUsingNonZeroWinding (true);
    return p;
}

double sampleSlotFraction (const juce::var& value, double fallback)
{
    // A missing value must be told apart from a stored 0, because a void var converts to 0. With a
    // fallback of 1.0, a missing end gives 1.0 while a stored 1.2 is held to 1.0 and a stored 0
    // stays 0.
    if (value.isVoid())
        return fallback;

    const auto v = (double) value;
    return std::isfinite (v) ? juce::jlimit (0.0, 1.0, v) : fallback;
}
} // namespace

std::optional<GridSliceDrop> GridSliceDrop::fromSource (const juce::Component& source)
{
    const auto& properties = source.getProperties();
    GridSliceDrop drop;

    if (const auto* slu = properties.getVarPointer ("slu"))
    {
        const auto u = (double) *slu;
        // The range is tested on the double, before the cast: -0.5 would otherwise be cut to unit
        // 0, and a huge or non-finite number has no defined int value. 7.9 passes and becomes unit
        // 7.
        if (! std::isfinite (u) || u < 0.0 || u >= 8.0)
            return std::nullopt;

        drop.unit = (int) u;
    }

    drop.start = sampleSlotFraction (properties["slp1"], 0.0);
    drop.end = sampleSlotFraction (properties["slp2"], 1.0);
    return drop;
}

//==============================================================================
GridTrkUnitSamplePanel::GridTrkUnitSamplePanel (int t, GridUnitThumbnails thumbs)
    : track (juce::jlimit (0, gridstep::numTracks - 1, t)),
      thumbnails (thumbs),
      keyD ("D_" + gridstep::trackLetter (t) + "_"),
      keyF ("F_" + gridstep::trackLetter (t) + "_")
{
    setLookAndFeel (&look.get());
    // The outline and the icon let clicks through, so the panel itself gets the mouse events that
    // start the preview and show the icon.
    outline.setInterceptsMouseClicks (false, false);
    icon.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (outline);
    // Added without being made visible; the icon appears only through mouseEnter.
    addChildComponent (icon);
    icon.setFill (palette->operator[] (3).brighter (0.6f));
    restoreOutline();
}

GridTrkUnitSamplePanel::~GridTrkUnitSamplePanel()
{
    // Still open: the window goes, and its answer finds no slot.
    delete confirmWindow.getComponent();
    setLookAndFeel (nullptr);
}

juce::ValueTree GridTrkUnitSamplePanel::trackNode() const
{
    return gridstep::trackSettingsNode (root, track);
}

void GridTrkUnitSamplePanel::setModelTree (juce::ValueTree newRoot)
{
    root = newRoot;
    const auto node = trackNode();
    const int storedUnit = node.isValid() ? (int) node.getProperty (keyD + "slu", -1) : -1;

    // A missing unit reads as -1 and therefore counts as an empty slot, as does a stored number of
    // 8 or more.
    if (juce::isPositiveAndBelow (storedUnit, 8))
    {
        const auto s = sampleSlotFraction (node[keyD + "slp1"], 0.0);
        // The end is never shown before the start: a stored 0.6 and 0.4 give an empty stretch at
        // 0.6.
        showSlice (s, juce::jmax (s, sampleSlotFraction (node[keyD + "slp2"], 1.0)), storedUnit);
    }
    else
    {
        showSlice (-1.0, -1.0, 0);
    }
}

void GridTrkUnitSamplePanel::showSlice (double newStart, double newEnd, int newUnit)
{
    start = newStart;
    end = newEnd;
    unit = newUnit;
    repaint();
}

void GridTrkUnitSamplePanel::restoreOutline()
{
    outline.setFill (palette->operator[] (3).brighter (0.22f));
}

void GridTrkUnitSamplePanel::resized()
{
    inner = { 1.0f, 1.0f, (float) juce::jmax (getWidth() - 2, 0), (float) juce::jmax (getHeight() - 2, 0) };

    juce::Path box, stroked;
    box.addRoundedRectangle (inner, 2.0f);
    // The border is kept as the filled shape of a one-pixel stroke, so the drag highlight only has
    // to change the outline's fill and not its path.
    juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt).createStrokedPath (stroked, box);
    outline.setPath (stroked);

    const auto W = inner.getWidth(), H = inner.getHeight();
    auto speaker = sampleSlotSpeakerPath();
    // The icon keeps a margin of 15% of the inner height on all sides. An inner height of 40 gives
    // a margin of 6 and an icon 28 high.
    const juce::Rectangle<float> area (1.0f + 0.15f * H, 1.0f + 0.15f * H, juce::jmax (0.0f, W - 0.3f * H), juce::jmax (0.0f, 0.7f * H));

    // On a slot too small for the margins the path is emptied, since there is no area to scale it
    // into.
    if (! area.isEmpty())
        speaker.applyTransform (speaker.getTransformToScaleToFit (area, true));
    else
        speaker.clear();

    icon.setPath (speaker);
}

void GridTrkUnitSamplePanel::paint (juce::Graphics& g)
{
    const auto area = inner.toNearestInt();

    if (start < 0.0 && end < 0.0)
    {
        // The text is half the inner height, cut to whole points: 41 gives 20. Below a height of 2
        // it comes to 0 and nothing is drawn.
        const auto points = (float) (int) (0.5f * inner.getHeight());
        if (points <= 0.0f)
            return;

        g.setColour (palette->operator[] (3).brighter (0.25f));
        g.setFont (keldraw::pointSizedFont ("Medium", "Bold", points));
        g.drawFittedText ("Empty", area, juce::Justification::centred, 1);
        return;
    }

    auto* thumbnail = thumbnails[(size_t) juce::jlimit (0, 7, unit)];
    if (thumbnail == nullptr)
        return;

    const auto length = thumbnail->getTotalLength();
    // The waveform stays 5% of the width away from either side; 100 pixels leave 5 on the left and
    // 5 on the right.
    const int inset = (int) (0.05 * area.getWidth());
    const auto waveArea = area.reduced (inset, 0);

    if (length <= 0.0 || waveArea.isEmpty())
        return;

    g.setColour (palette->operator[] (KelGuiPalette::firstUnitColour + unit).brighter (0.3f));
    // drawChannel wants seconds, so the fractions are multiplied by the length: 0.25 to 0.5 of a 4
    // second sample draws seconds 1 to 2. Only channel 0 is drawn.
    thumbnail->drawChannel (g, waveArea, length * start, length * end, 0, 1.0f);
}

void GridTrkUnitSamplePanel::mouseEnter (const juce::MouseEvent&)
{
    icon.setVisible (start >= 0.0);
}

void GridTrkUnitSamplePanel::mouseExit (const juce::MouseEvent&)
{
    icon.setVisible (false);
}

void GridTrkUnitSamplePanel::mouseDown (const juce::MouseEvent&)
{
    if (auto* processor = findProcessorAbove (*this))
        processor->queueGuiNote (track);

    if (auto* main = findParentComponentOfClass<GridMainPanel>())
        main->setFocusTrack (track);
}

bool GridTrkUnitSamplePanel::isInterestedInDragSource (const SourceDetails& details)
{
    if (! isEnabled())
        return true;

    return details.description.toString() == sliceDescription;
}

void GridTrkUnitSamplePanel::itemDragEnter (const SourceDetails&)
{
    outline.setFill (juce::Colours::white);
}

void GridTrkUnitSamplePanel::itemDragExit (const SourceDetails&)
{
    restoreOutline();
}

void GridTrkUnitSamplePanel::itemDropped (const SourceDetails& details)
{
    restoreOutline();

    auto* source = details.sourceComponent.get();
    // The description is tested again because isInterestedInDragSource answers true to any drag
    // while the slot is disabled.
    if (source == nullptr || details.description.toString() != sliceDescription)
        return;

    // The drop's values are copied now: the source may be gone by the time
    // a confirmation is answered.
    const auto drop = GridSliceDrop::fromSource (*source);
    const auto node = trackNode();

    if (! drop || ! node.isValid())
        return;

    // A negative or missing unit means that nothing would be overwritten, so the slice is taken
    // without asking.
    if ((int) node.getProperty (keyD + "slu", -1) < 0)
    {
        applySlice (*drop);
        return;
    }

    // At most one question is open per slot; a second drop replaces the window of the first. The
    // pointer is already null if that window has closed.
    delete confirmWindow.getComponent();

    auto* window = new ConfirmWindow();
    confirmWindow = window;
    window->setColour (juce::AlertWindow::backgroundColourId, juce::Colour (0x00000000));
    window->setOpaque (false);

    const auto topLeft = getScreenPosition();
    window->setBounds (topLeft.x, topLeft.y + 35, 292, 100);
    window->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    // The window is modal but does not block, so the answer arrives later, when the slot may be
    // gone; hence the safe pointer and the copied drop. The last argument has the window deleted
    // once it is dismissed.
    window->enterModalState (true, juce::ModalCallbackFunction::create (
                                 [safe = juce::Component::SafePointer<GridTrkUnitSamplePanel> (this), copy = *drop] (int result)
                                 {
                                     if (safe != nullptr)
                                         safe->confirmationFinished (result, copy);
                                 }),
                             true);
}

void GridTrkUnitSamplePanel::confirmationFinished (int result, const GridSliceDrop& drop)
{
    if (result == ConfirmWindow::okResult)
        applySlice (drop);
    else
        restoreOutline();
}

void GridTrkUnitSamplePanel::applySlice (const GridSliceDrop& drop)
{
    // applySlice is public, so the unit is checked here as well as in fromSource.
    if (! juce::isPositiveAndBelow (drop.unit, 8))
        return;

    const auto s = juce::jlimit (0.0, 1.0, drop.start);
    const auto e = juce::jlimit (0.0, 1.0, drop.end);
    // Only the shown end is raised to the start; the node gets the end as dropped, and
    // setModelTree applies the same rule when it reads it back.
    showSlice (s, juce::jmax (s, e), drop.unit);

    if (auto node = trackNode(); node.isValid())
    {
        node.setProperty (keyD + "slu", drop.unit, nullptr);
        node.setProperty (keyD + "slp1", s, nullptr);
        node.setProperty (keyD + "slp2", e, nullptr);
        // A new slice starts with its range pair at the full 0 to 1, whatever the earlier slice
        // had left there.
        node.setProperty (keyF + "a", 0.0, nullptr);
        node.setProperty (keyF + "b", 1.0, nullptr);
    }

    if (auto* main = findParentComponentOfClass<GridMainPanel>())
        main->setFocusTrack (track);

    restoreOutline();
}
