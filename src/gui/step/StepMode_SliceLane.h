#pragma once

#include "gui/look/KelCLAF_DropMenuLooks.h"
#include "gui/look/KelCLAF_SizeBox.h"
#include "gui/look/KelCLAF_TrkEditLooks.h"
#include "gui/slicer/MyAudioThumbnail.h"
#include "gui/step/LanePanelBase.h"
#include "gui/step/SliceLane_StepSamplePanel.h"
#include "gui/step/StepSampleClipboard.h"
#include "gui/widgets/AniControls.h"
#include "gui/widgets/KelTreeBinder.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

class MasterData;

// One track row: the track's label and menu, its running direction, clock
// divide and step count, its edit-track, mute and solo buttons, and sixteen
// step-sample slots on the step grid. The base's third button is the row's
// edit-track button, its third background path the frame that shows while
// the button is on.
class SliceLaneUnit : public LanePanelBase
{
public:
    static constexpr int numSteps = 16;
    static constexpr int stepColumnWidth = 58;
    static constexpr int stepAreaWidth = numSteps * stepColumnWidth;
    // A row settles its layout and re-selects its edit track once, this long
    // after it is built.
    static constexpr int reselectDelayMs = 500;

    // Command ids posted to the track's lane area.
    enum Command
    {
        shiftedLeftCommand = 1001,
        shiftedRightCommand = 1002,
        stepCountCommand = 6000   // + the last step, 0..15
    };

    SliceLaneUnit (juce::AudioProcessorValueTreeState& parameters, int track,
                   std::array<MyAudioThumbnail*, 8> thumbnails, MasterData& model);
    ~SliceLaneUnit() override;

    // Binds the row and its slots to a (new) model root.
    void setModelTree (juce::ValueTree model);

    // Enables the slots up to the row's last step and tells the track's lane
    // area (command 6000 + last step).
    void updateStepCount();

    // Every slot re-reads its step sample from the tree.
    void refreshStepSamples();

    // The lane menu: op 2 ("<") and 3 (">") rotate the track's sixteen steps
    // in the current pattern; Clear empties every unlocked step and switches
    // it on.
    void applyLaneOperation (int op) override;
    void clearLane() override;

    // The block above follows the edit-track button: this track when on, the
    // step-effect panel (-1) when off.
    void selectTrackFromButton();

    // Moves the play light to the track's current step while `follow` (the
    // shown pattern is the one playing); otherwise the lit step goes out.
    void updatePlayHighlight (bool follow);
    int getHighlightedStep() const noexcept { return highlightedStep; }

    int getTrack() const noexcept { return track; }
    SliceLane_StepSamplePanel& getSlot (int step);

    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

    AniButton muteButton, soloButton;
    AniCombo directionBox, divideBox;
    AniSlider stepCountBox;
    juce::DrawablePath numberPath;

    // The track number's click area: a press there selects the track.
    juce::Rectangle<int> getNumberArea() const noexcept { return numberArea; }

private:
    void setupRowButton (AniButton& button, const juce::String& text, const juce::String& tooltip);
    void setupRowBox (AniCombo& box, juce::LookAndFeel& look, const juce::StringArray& items, const juce::String& tooltip);
    juce::Component* laneAreaOfTrack() const;
    juce::ValueTree stepTree() const { return modelTree.getChildWithName ("stepmodetree"); }

    const int track;
    juce::ValueTree modelTree;
    int highlightedStep = -1;
    juce::Rectangle<int> numberArea;

    juce::SharedResourcePointer<KelCLAF_SizeBox> sizeBoxLook;
    juce::SharedResourcePointer<KelCLAF_FlatMenu2> directionLook;
    juce::SharedResourcePointer<KelCLAF_FlatMenu3> divideLook;
    juce::SharedResourcePointer<KelCLAF_TrkEditButton2> editLook;
    juce::SharedResourcePointer<KelTreeBinder> binder;

    std::array<std::unique_ptr<SliceLane_StepSamplePanel>, numSteps> slots;
    juce::AudioProcessorValueTreeState::ButtonAttachment muteAttachment, soloAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliceLaneUnit)
};

// The five track rows, A to E, stacked; the clipboard their eighty slots
// share; and the play light that follows each track's current step.
class StepMode_SliceLane : public KelGuiBase,
                           public juce::MultiTimer
{
public:
    static constexpr int numTracks = 5;

    enum TimerId
    {
        playHighlightTimer = 0,   // 45 ms while showing
        watchdogTimer = 1         // 500 ms, starts and stops the other
    };

    static constexpr int playHighlightIntervalMs = 45;
    static constexpr int watchdogIntervalMs = 500;

    StepMode_SliceLane (juce::AudioProcessorValueTreeState& parameters, std::array<MyAudioThumbnail*, 8> thumbnails,
                        MasterData& model);
    ~StepMode_SliceLane() override;

    // The row of a track, 0 to 4 (held to that range).
    SliceLaneUnit& getRow (int track);

    // A row's edit-track button chose `track` (or -1 when it went off): the
    // other rows' buttons go off and the main panel above shows the track.
    void selectTrack (int track);

    // A sample landed in `track` (a paste or a drop): while another row is
    // the edit track, `track` becomes it.
    void followEditTrack (int track);

    // 0 shows the slots' one-shot preview buttons, 1 (or any other mode)
    // their repeat buttons.
    void setStepPreviewMode (int mode);
    int getStepPreviewMode() const noexcept { return stepPreviewMode; }

    // Every slot but `keep` stops repeating its preview.
    void stopOtherRepeatPreviews (const SliceLane_StepSamplePanel& keep);

    // Every row's play light follows the data model once.
    void updatePlayHighlights();

    // The one step sample that Copy stores and Paste writes.
    StepSampleClipboard clipboard;

    void resized() override;
    void timerCallback (int timerId) override;

private:
    std::array<std::unique_ptr<SliceLaneUnit>, numTracks> rows;
    MasterData& model;
    int stepPreviewMode = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepMode_SliceLane)
};

// True while the step clock plays the pattern the editor shows; the rows
// light a step only then.
bool isShownPatternPlaying (const MasterData& model) noexcept;
