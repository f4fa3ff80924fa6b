#pragma once

#include "gui/look/KelCLAF_Base.h"
#include "gui/slicer/SlicerPointsPanel.h"
#include "gui/slicer/SlicerUnits.h"
#include "gui/widgets/KelGuiBase.h"
#include "gui/widgets/ZoomScrollBars.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The file name a unit's display shows: the text after the last separator.
// Both "\" and "/" separate, on every platform, so a state saved on Windows
// shows its file names on Linux too (and the reverse).
juce::String unitFileLabelText (const juce::String& path);

// The waveform view of one unit, the content of its display's viewport: the
// unit's waveform under the slice-point overlay. A browser file dropped on it
// loads into the selected unit.
class WaveDispPanel : public KelGuiBase,
                      public juce::DragAndDropTarget,
                      private juce::ChangeListener
{
public:
    WaveDispPanel (const slicerunits::Thumbnails& thumbnails, int unit);
    ~WaveDispPanel() override;

    void setTree (juce::ValueTree model);
    // Repaints the waveform (after the unit's sample changed).
    void reload() { repaint(); }

    void resized() override;
    void paint (juce::Graphics&) override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

    juce::Rectangle<int> getWaveArea() const noexcept { return waveArea; }

    SlicerPointsPanel pointsPanel;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { repaint(); }

    int unit = -1;
    MyAudioThumbnail* thumbnail = nullptr;
    juce::Rectangle<int> waveArea;
    juce::ValueTree modelTree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveDispPanel)
};

// One slicer unit: a frame in the unit's colour with the file name in its
// footer, a horizontally zoomable waveform view and, over its bottom edge, a
// scroll bar that shows the visible part; dragging on the bar zooms and pans.
// Zoom and view position are kept in the unit's tree ("zoomf", "dispxf").
class SlicerDispPanel : public KelGuiBase,
                        public juce::DragAndDropTarget,
                        public SlicerZoomTarget
{
public:
    static constexpr float maxZoom = 64.0f;

    SlicerDispPanel (const slicerunits::Thumbnails& thumbnails, int unit);
    ~SlicerDispPanel() override;

    // Binds to a (new) model root: the overlay loads its points, zoom and
    // view position come back from the unit's tree.
    void setTree (juce::ValueTree model);

    // Shows the unit's file name again and repaints the waveform.
    void updateFileName();

    // zoom 1..64 (held there) and x, the mouse x on the dragged control,
    // which becomes the view position as a fraction of the view width (held
    // to 0..1). Both are stored in the unit's tree.
    void setZoomAndOffset (float zoom, juce::Point<float> anchor) override;

    void resized() override;
    void paint (juce::Graphics&) override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

    int getUnit() const noexcept { return unit; }
    float getZoom() const noexcept { return zoom; }
    float getViewPosition() const noexcept { return viewPosition; }
    juce::Rectangle<int> getViewRectangle() const noexcept { return viewRect; }
    juce::Colour getBodyColour() const noexcept { return bodyColour; }
    WaveDispPanel& getWaveView() noexcept { return *waveView; }
    SlicerPointsPanel& getPointsPanel() noexcept { return waveView->pointsPanel; }

    juce::DrawablePath footer;
    MyViewport viewport;
    MyScrollBar scrollBar;
    juce::Label fileLabel;

private:
    void updateViewLayout();

    int unit = -1;
    float zoom = 1.0f;
    float viewPosition = 0.0f;
    float viewWidth = 0.0f;
    juce::Rectangle<int> viewRect;
    juce::Path headerPath, bodyPath;
    juce::Colour bodyColour, frameColour, labelColour;
    std::unique_ptr<WaveDispPanel> waveView;
    juce::ValueTree modelTree;
    juce::SharedResourcePointer<KelCLAF_Base> labelLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SlicerDispPanel)
};

// A "samplefile" drag from the sample browser of the same editor loads the
// browser's selection into the selected unit; every other drag is refused.
bool isBrowserFileDrag (const juce::DragAndDropTarget::SourceDetails&, const juce::Component& target);
