#pragma once

#include "gui/grid/ConfirmWindow.h"
#include "gui/look/KelCLAF_Base.h"
#include "gui/widgets/KelGuiBase.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <array>
#include <optional>

// The processor's eight unit thumbnails, one per slicer unit; a null entry
// draws nothing.
using GridUnitThumbnails = std::array<juce::AudioThumbnail*, 8>;

// A slice dragged from a slicer display, as the slot keeps it: the slicer
// unit and the slice's start and end as fractions of the unit's sample.
struct GridSliceDrop
{
    int unit = 0;
    double start = 0.0, end = 1.0;

    // The slice a drag's source carries ("slu", "slp1", "slp2"); missing
    // values read as unit 0 and the whole sample. A unit outside 0..7 is no
    // slice at all (nullopt); start and end are held to 0..1.
    static std::optional<GridSliceDrop> fromSource (const juce::Component& source);
};

// The sample slot of a grid track's unit: a slice dragged from a slicer
// display onto it becomes the track's sample region ("D_<X>_slu", "_slp1",
// "_slp2" and the range pair "F_<X>_a" 0, "F_<X>_b" 1 in the track's
// settings node), after a confirmation when the track has a slice already.
// The slot shows the slice's waveform; a click previews the track's note.
class GridTrkUnitSamplePanel : public KelGuiBase,
                               public juce::DragAndDropTarget
{
public:
    static inline const juce::String sliceDescription { "slice" };

    GridTrkUnitSamplePanel (int track, GridUnitThumbnails thumbnails);
    ~GridTrkUnitSamplePanel() override;

    // Binds the slot to the state's root and shows the slice stored there.
    void setModelTree (juce::ValueTree root);

    // Stores the slice for the track and shows it.
    void applySlice (const GridSliceDrop& drop);

    // The shown slice; both negative while there is none.
    double getStart() const noexcept { return start; }
    double getEnd() const noexcept { return end; }
    int getUnit() const noexcept { return unit; }
    ConfirmWindow* getConfirmWindow() const noexcept { return confirmWindow.getComponent(); }

    void resized() override;
    void paint (juce::Graphics&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override {}
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;
    bool shouldDrawDragImageWhenOver() override { return true; }

private:
    void restoreOutline();
    void showSlice (double newStart, double newEnd, int newUnit);
    void confirmationFinished (int result, const GridSliceDrop& drop);
    juce::ValueTree trackNode() const;

    juce::SharedResourcePointer<KelCLAF_Base> look;
    const int track;
    int unit = 0;
    juce::DrawablePath outline, icon;
    juce::Rectangle<float> inner;
    double start = -1.0, end = -1.0;
    GridUnitThumbnails thumbnails;
    juce::ValueTree root;
    const juce::String keyD, keyF;
    juce::Component::SafePointer<ConfirmWindow> confirmWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridTrkUnitSamplePanel)
};
