#pragma once

#include "gui/slicer/SlicerUnits.h"
#include "gui/widgets/KelConstrainers.h"
#include "gui/widgets/KelGuiBase.h"
#include "gui/widgets/ZoomScrollBars.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class SamplerSampleEditPanel;

// Whose keys the start/end editor edits.
//  - stepTrack: one step of a step track (0..4), in "stepmodetree": the
//    slice "B_A_<T>_<100 + step>_slu", "_slp1", "_slp2" and the played part
//    "B_B_<T>_<100 + step>_a", "_b", the keys of the pattern shown.
//  - gridTrack: a grid track (0..15), which has one slice rather than one per
//    step, in "gridtree" / "gridtrksettingtree" / "trktree<T + 1>": the slice
//    "D_<T>_slu", "_slp1", "_slp2" and the played part "F_<T>_a", "_b".
enum class SampleEditForm { stepTrack, gridTrack };

// One of the two markers of the start/end editor: "S" (its left edge is the
// start of the played part) or "E" (its right edge is the end). Grabbed by
// the lettered band at its top.
class SampleStrtEndPointComp : public KelGuiBase
{
public:
    enum Which { startMarker = 0, endMarker = 1 };

    SampleStrtEndPointComp (int which, float position, SamplerSampleEditPanel& owner);

    void resized() override;
    void paint (juce::Graphics&) override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override {}

    // The start marker keeps two marker widths left of the end marker's
    // right edge; the end marker one width right of the start marker.
    void setDragRange();

    juce::Rectangle<float> getGrabArea() const noexcept { return grabArea; }
    bool isPressed() const noexcept { return pressed; }

    const int which;
    float position;   // the start marker's left or the end marker's right edge, as a fraction of the width
    MyConstrainer constrainer;

private:
    SamplerSampleEditPanel& owner;
    juce::Path markerPath, letterPath;
    juce::Rectangle<float> grabArea;
    bool pressed = false;
    juce::Colour normalColour { 0xffcccccc };
    juce::Colour pressedColour { 0xffffffff };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleStrtEndPointComp)
};

// The zoomable content of the start/end editor: the slice a step plays, as
// a waveform, and the two markers that choose which part of it plays. The
// step's keys are read once, when it is built; a marker move is written 20
// ms after the last movement, held to 0..1, and the slot that opened the
// editor hears command 1001.
//
// The editor edits one step of the pattern shown when it opened. Once that
// no longer holds (the shown pattern changed, the step's keys changed under
// it, or the state was replaced) it writes nothing more and closes.
//
// In the grid form it edits a grid track's slice the same way; the track's
// keys belong to no pattern.
class SamplerSampleEditPanel : public KelGuiBase,
                               private juce::MultiTimer,
                               private juce::ValueTree::Listener
{
public:
    enum TimerId
    {
        writeTimer = 1,
        patternWatchTimer = 2
    };

    static constexpr int writeDelayMs = 20;
    static constexpr int patternWatchMs = 50;
    static constexpr int slotRefreshCommand = 1001;

    // The shown pattern's index (bank * 8 + pattern) as the host parameters
    // hold it now.
    using PatternSource = std::function<int()>;

    SamplerSampleEditPanel (int track, juce::ValueTree model, const slicerunits::Thumbnails& thumbnails, int step,
                            SampleEditForm form = SampleEditForm::stepTrack);
    ~SamplerSampleEditPanel() override;

    // From now on the editor closes as soon as `source` names another
    // pattern than it does now.
    void watchShownPattern (PatternSource source);

    // Writes both markers (held to 0..1) unless the editor went stale; the
    // owner hears command 1001.
    void writeMarkerPositions();

    bool isStale() const noexcept { return stale; }
    bool hasSlice() const noexcept { return sliceStart >= 0.0f && sliceEnd >= 0.0f; }
    int getUnit() const noexcept { return unit; }
    float getSliceStart() const noexcept { return sliceStart; }
    float getSliceEnd() const noexcept { return sliceEnd; }
    juce::String getPrefixA() const { return prefixA; }
    juce::String getPrefixB() const { return prefixB; }

    void resized() override;
    void paint (juce::Graphics&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

    //==============================================================================
    // For the markers.
    void setDraggedMarker (SampleStrtEndPointComp* marker) noexcept { draggedMarker = marker; }

    SampleStrtEndPointComp startMarker { SampleStrtEndPointComp::startMarker, 0.0f, *this };
    SampleStrtEndPointComp endMarker { SampleStrtEndPointComp::endMarker, 1.0f, *this };
    juce::Slider zoomSlider;

private:
    void timerCallback (int timerId) override;
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override;
    void valueTreeRedirected (juce::ValueTree&) override;

    bool isOwnKey (const juce::Identifier& property) const;
    // The node that holds the keys, as the model root holds it now (invalid
    // when it has none); and whether a removal of `child` from `parent`
    // takes that node, or a node above it, out of the root.
    juce::ValueTree keyNode() const;
    bool cutsOffKeyNode (const juce::ValueTree& parent, const juce::ValueTree& child) const;
    bool shownPatternChanged() const;
    // Stops every pending write for good and closes the editor.
    void becomeStale();

    int track = -1, step = -1;
    int unit = -1;
    float sliceStart = -1.0f, sliceEnd = -1.0f;
    slicerunits::Thumbnails thumbnails;
    juce::ValueTree modelTree;
    juce::StringArray keyNodePath;   // the child names from the root down to the key node
    juce::String prefixA, prefixB;
    // The step's five keys: unit, slice start and end, played start and end.
    juce::Identifier unitKey, sliceStartKey, sliceEndKey, playStartKey, playEndKey;
    SampleStrtEndPointComp* draggedMarker = nullptr;
    juce::ComponentDragger dragger;
    float fractionWidth = 1.0f;   // the width marker positions are fractions of, at least 1
    float wheelX = 0.0f;
    PatternSource shownPattern;
    int patternAtOpen = -1;
    bool stale = false;
    bool writing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplerSampleEditPanel)
};

// The start/end editor of one step, as a step-sample slot opens it in a
// call-out box: a viewport onto the zoomable edit panel with a scroll bar
// over its bottom edge that zooms when dragged.
class SampleEditMainPanel : public juce::Component,
                            public SampleEditZoomTarget,
                            private juce::Timer
{
public:
    static constexpr float maxZoom = 64.0f;
    static constexpr float maxWheelZoom = 30.0f;

    static constexpr int closedCommand = 1000;

    // `owner` (the slot) hears command 1001 after each write and 1000 when the
    // editor goes; it may go away before the editor does.
    SampleEditMainPanel (juce::Component* owner, int track, juce::ValueTree model,
                         const slicerunits::Thumbnails& thumbnails, int step,
                         SampleEditForm form = SampleEditForm::stepTrack);
    ~SampleEditMainPanel() override;

    // Opens the editor of `track` (0..4) and `step` (0..15) in a call-out box
    // pointing at `slot`, sized from the editor window that holds the slot
    // (0.8 of its width, 0.18 of its height). The slot hears command 1001
    // after every write. It closes by itself when the editor shows another
    // pattern or the step's keys change. Nothing opens outside an editor or
    // for a track or step out of range; the box is returned otherwise.
    static juce::CallOutBox* openFor (juce::Component& slot, int track, int step, juce::ValueTree model,
                                      const slicerunits::Thumbnails& thumbnails);

    // Opens the grid form for grid track `track` (0..15) in the same kind of
    // box, pointing at `button` inside `owner` (which hears 1001 after every
    // write and 1000 when the editor goes), with the unit thumbnails of the
    // processor of the editor above. Nothing opens outside an editor or for
    // a track out of range.
    static juce::CallOutBox* openForGridTrack (juce::Component& owner, juce::Component& button, int track,
                                               juce::ValueTree model);

    // Closes the box around the editor (or hides it outside one).
    void close();

    juce::Component* getOwner() const noexcept { return owner.getComponent(); }

    void resized() override;
    void updateLayout();

    float getZoomViewWidth() const override { return (float) getWidth(); }
    // zoom held to 1..64, anchor (the view proportion) to 0..1; the layout
    // follows 5 ms later.
    void setZoomAndAnchor (float zoom, float anchor) override;

    float getZoom() const noexcept { return zoom; }
    float getViewProportion() const noexcept { return viewProportion; }

    juce::Viewport viewport;
    SamplerSampleEditPanel editPanel;
    MyScrollBar2 scrollBar;

private:
    void timerCallback() override;

    juce::Component::SafePointer<juce::Component> owner;
    float zoom = 1.0f;
    float viewProportion = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleEditMainPanel)
};
