#pragma once

#include "gui/slicer/SlicerUnits.h"
#include "gui/widgets/KelConstrainers.h"
#include "gui/widgets/KelGuiBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

// The rules of a unit's slice points as the state stores them: point i
// (0-based) is "E_slp" + (i + 1) of the unit's "sliceptree", a fraction of
// the unit's sample, and the points are kept sorted.
namespace slicepoints
{
juce::Identifier key (int index);

// Every "E_slp<n>" whose value is a finite number in 0..1, sorted by
// position (equal positions keep the order of their numbers). A gap in the
// numbering or a bad value drops only that one property.
std::vector<double> read (const juce::ValueTree& slicePointTree);

// True when the tree holds exactly "E_slp1".."E_slp<n>" with these values
// as numbers, and nothing else.
bool isStoredAs (const juce::ValueTree& slicePointTree, const std::vector<double>& points);

// Replaces everything in the tree by the points, numbered from 1; nothing is
// written when the tree already holds them.
void write (juce::ValueTree slicePointTree, const std::vector<double>& points);

// The slice a drag at fraction q carries: the first i with
// p[i] <= q < max(p[i + 1], p[i]), the last slice running to 1; -1 for none.
int sliceAt (const std::vector<double>& points, double q);
} // namespace slicepoints

class SlicerPointsPanel;

// One slice point over the waveform: a hairline at its left edge with a flag
// at the top, which is where it is grabbed. A right click deletes it;
// everything else it hears goes on to the panel.
class SlicerPointComp : public KelGuiBase,
                        public juce::SettableTooltipClient
{
public:
    SlicerPointComp (SlicerPointsPanel& owner, int index, double position);

    void resized() override;
    void paint (juce::Graphics&) override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override {}

    // Sets how far this point may be dragged: no closer to its neighbours
    // than about half its width, never past them.
    void setDragLimits();

    juce::Rectangle<float> getHotArea() const noexcept { return hotArea; }
    bool isPressed() const noexcept { return pressed; }

    int index = 0;
    double position = 0.0;   // fraction of the unit's sample
    MyConstrainer constrainer;

private:
    SlicerPointsPanel& owner;
    juce::Path shape;
    juce::Rectangle<float> hotArea;
    bool pressed = false;
    juce::Colour normalColour;
    juce::Colour pressedColour { 0xffffffff };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SlicerPointComp)
};

// The transparent overlay over one unit's waveform. It holds the unit's
// slice points and lets the user add them (a click in the top band), move
// and delete them, hear a slice (a click below the band) and drag a slice
// out onto a step. Every position is a fraction of the panel's width, which
// grows with the display's zoom. Edits reach the state 30 ms after the last
// change, without undo.
class SlicerPointsPanel : public KelGuiBase,
                          private juce::MultiTimer
{
public:
    enum TimerId
    {
        hoverTimer = 0,   // clears a hover the mouse left without an exit event
        writeTimer = 1    // writes the points once edits pause
    };

    static constexpr int hoverCheckMs = 1000;
    static constexpr int writeDelayMs = 30;
    static constexpr float bandFraction = 0.17f;

    // A unit outside 0..7 is no unit: the panel shows points of nothing and
    // touches no tree.
    SlicerPointsPanel (const slicerunits::Thumbnails& thumbnails, int unit);
    ~SlicerPointsPanel() override;

    // Binds to a (new) model root and loads its points.
    void setTree (juce::ValueTree model);

    // Rebuilds the points from the tree; writes the tree back only when its
    // points were not stored in order (bad values dropped, unsorted or
    // gapped numbering).
    void loadPointsFromTree();

    // Writes the points into the unit's tree (made when missing) unless it
    // holds them already.
    void writePointsToTree();

    int getUnit() const noexcept { return unit; }
    std::vector<double> getPositions() const;
    int getNumPoints() const noexcept { return points.size(); }
    SlicerPointComp* getPoint (int index) const noexcept { return points[index]; }

    struct SliceArea
    {
        juce::Rectangle<float> bounds;
        int index;   // of the point that starts the slice
    };
    const std::vector<SliceArea>& getSliceAreas() const noexcept { return sliceAreas; }
    float getBandHeight() const noexcept { return band.getHeight(); }

    bool isGuideLineVisible() const { return guideLine.isVisible(); }
    juce::Rectangle<float> getHighlightBounds() const { return highlight.getPath().getBounds(); }

    // What a slice drag starting at x carries: its description, its image
    // and the slice; nothing when no slice lies under x. Preparing it also
    // stores the slice as this panel's properties "slu", "slp1" and "slp2",
    // where the target reads them.
    struct SliceDragStart
    {
        juce::var description;
        juce::Image image;
        double start = 0.0, end = 1.0;
    };
    std::optional<SliceDragStart> prepareSliceDrag (float x);

    // The preview range of the slice under a click at `position`: for the
    // last slice it runs to the end of the sample.
    std::optional<juce::Range<double>> previewRangeAt (juce::Point<float> position) const;

    void resized() override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    //==============================================================================
    // For the point components.
    void removePoint (int index);
    void setDraggedPoint (SlicerPointComp* point) noexcept { draggedPoint = point; }
    SlicerPointComp* getDraggedPoint() const noexcept { return draggedPoint; }
    void setOverFlag (bool over) noexcept { overFlag = over; }

private:
    void timerCallback (int timerId) override;

    void addPoint (float x);
    void addPointComponent (int index, double position);
    void renumber();
    void updateSliceAreas();
    void updateHover (juce::Point<float> position);
    void clearHover();
    void showGuideLine (float x);
    bool isInBand (juce::Point<float> position) const noexcept { return position.y <= band.getHeight(); }
    void startSliceDrag (const juce::MouseEvent&);

    int unit = -1;
    slicerunits::Thumbnails thumbnails;
    juce::ValueTree modelTree;
    juce::OwnedArray<SlicerPointComp> points;
    double fractionWidth = 1.0;   // the width positions are fractions of, at least 1
    juce::Rectangle<float> band;
    std::vector<SliceArea> sliceAreas;
    bool overFlag = false;
    SlicerPointComp* draggedPoint = nullptr;
    juce::ComponentDragger dragger;
    juce::DrawablePath highlight, guideLine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SlicerPointsPanel)
};
