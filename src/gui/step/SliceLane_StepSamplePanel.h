#pragma once

#include "gui/look/KelCLAF_PreviewLooks.h"
#include "gui/look/KelCLAF_SwitchButtonLooks.h"
#include "gui/slicer/SlicerUnits.h"
#include "gui/step/StepSampleClipboard.h"
#include "gui/widgets/AniControls.h"
#include "gui/widgets/AniStepLed.h"
#include "gui/widgets/KelGuiBase.h"
#include "gui/widgets/KelTreeBinder.h"

class MasterData;

// The cell of one step in a track row: the slice the step plays (its
// waveform, or "Empty"), the step's on/off switch, its play light and a
// preview button. Slices are dragged onto it from a slicer display or from
// another slot (a move, or with CTRL a copy), and its right-click menu cuts,
// copies, pastes and clears them through the clipboard the rows share.
//
// The assignment lives in the state under the step's keys, which the data
// model follows to play it; the slot only shows a copy, which it re-reads from
// the tree after every change it makes and whenever it is told to.
class SliceLane_StepSamplePanel : public KelGuiBase,
                                  public juce::DragAndDropTarget,
                                  public juce::MultiTimer,
                                  public juce::SettableTooltipClient
{
public:
    enum TimerId
    {
        refreshTimer = 0,        // re-read the assignment (the start/end editor wrote it)
        moveClearTimer = 1,      // the end of a move: clear the source step
        repeatPreviewTimer = 2   // play the part again
    };

    // Commands the slot hears.
    enum Command
    {
        refreshCommand = 1001,      // 10 ms later the assignment is re-read
        clearMovedCommand = 2000    // a drop took this slot's sample: clear it 100 ms later
    };

    static constexpr int refreshDelayMs = 10;
    static constexpr int moveClearDelayMs = 100;

    // Edit menu ids.
    enum MenuItem
    {
        cutItem = 100000000,
        copyItem,
        pasteItem,
        clearItem,
        editStartEndItem
    };

    // `model` tells which pattern the tree shows (a move checks it); it may be
    // null outside an editor.
    SliceLane_StepSamplePanel (int track, int step, slicerunits::Thumbnails thumbnails, MasterData* model = nullptr);
    ~SliceLane_StepSamplePanel() override;

    // Binds the step's on/off switch (a missing key is written as on) and
    // shows the step's assignment.
    void setModelTree (juce::ValueTree model);
    // Re-reads the assignment from the tree and repaints.
    void refreshFromTree();

    // Plays the played part once through the editor; with the repeat button
    // on, again and again until it goes off.
    void previewStep();
    // The start/end editor of this step, in a call-out box over the editor.
    void openStartEndEditor();

    void setStepLedLit (bool lit);

    //==============================================================================
    // Transfers. Each writes the step's keys straight to the tree and shows
    // what the tree then holds.
    void copyToClipboard();
    void pasteFromRecord (const StepSampleClipboard& record);
    void clearStepSample();

    // Applies an accepted drop: "slice2" (fromStep) or "slice". True when
    // the step now holds the dropped sample.
    bool assignFromDrop (const SourceDetails& details, bool fromStep);

    // The drop with the modifier keys given (itemDropped passes the real
    // ones): a "slice2" drop that assigned the step asks its source to clear
    // itself unless CTRL is held.
    void dropItem (const SourceDetails& details, juce::ModifierKeys modifiers);

    // What a drag out of this slot carries; it also remembers what the step
    // held, so the move's clear can check that the step still holds it.
    juce::var beginMoveDrag();

    // Cut, Copy, Paste, Clear and Edit Start/End, all enabled.
    static juce::PopupMenu createEditMenu();
    void showEditMenu();
    void handleEditMenuResult (int itemId);

    //==============================================================================
    bool isAssigned() const noexcept { return view.assigned; }
    const StepSampleView& getView() const noexcept { return view; }
    int getUnit() const noexcept { return view.unit; }
    int getTrack() const noexcept { return track; }
    int getStep() const noexcept { return step; }
    const juce::String& getIdText() const noexcept { return idText; }
    const StepSampleKeys& getKeys() const noexcept { return keys; }
    juce::Rectangle<float> getSampleArea() const noexcept { return sampleArea; }
    juce::ValueTree getStepTree() const;

    AniStepLed2 led;
    juce::DrawablePath frame;
    AniButton stepButton;
    juce::TextButton previewButton, repeatButton;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    void enablementChanged() override;
    void handleCommandMessage (int commandId) override;
    void timerCallback (int timerId) override;

    void mouseMove (const juce::MouseEvent&) override {}
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override {}
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;
    bool shouldDrawDragImageWhenOver() override { return true; }

private:
    void setupSlotButton (juce::TextButton& button, const juce::String& text);
    void showFrameFill (bool dragOver);
    void followEditTrack();
    // The live pattern, or -1 without a data model.
    int shownPattern() const noexcept;

    const int track, step;
    const juce::String idText;
    const StepSampleKeys keys;
    slicerunits::Thumbnails thumbnails;
    MasterData* model;
    juce::ValueTree modelTree;
    StepSampleView view;
    juce::Rectangle<float> sampleArea;
    bool waveShowsStepOn = true;

    // What the step held when a drag began out of it; a move clears the step
    // only while it still holds that, in the same pattern of the same state.
    struct MoveSource
    {
        StepSampleClipboard record;
        juce::ValueTree stepTree;
        int pattern = -1;
    };
    std::optional<MoveSource> moveSource;

    juce::SharedResourcePointer<KelCLAF_StepButton2> stepButtonLook;
    juce::SharedResourcePointer<KelCLAF_PrevButton> previewLook;
    juce::SharedResourcePointer<KelTreeBinder> binder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliceLane_StepSamplePanel)
};
