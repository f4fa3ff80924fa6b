#pragma once

#include "gui/slicer/MyAudioThumbnail.h"
#include "gui/step/LanePanelBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

class MasterData;

// One track row: the track's label and menu, its running direction, clock
// divide and step count, its edit-track, mute and solo buttons, and sixteen
// step-sample slots on the step grid. The base's third button is the row's
// edit-track button.
class SliceLaneUnit : public LanePanelBase
{
public:
    SliceLaneUnit (juce::AudioProcessorValueTreeState& parameters, int track,
                   std::array<MyAudioThumbnail*, 8> thumbnails, MasterData& model);
    ~SliceLaneUnit() override;

    // Binds the row to a (new) model root.
    void setModelTree (juce::ValueTree model);

    // Enables the slots up to the row's last step and tells the track's lane
    // area (command 6000 + last step).
    void updateStepCount();

    // Every slot re-reads its step sample from the tree.
    void refreshStepSamples();

    int getTrack() const noexcept { return track; }

private:
    const int track;
    juce::ValueTree modelTree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliceLaneUnit)
};

// The five track rows, A to E, stacked.
class StepMode_SliceLane : public KelGuiBase
{
public:
    static constexpr int numTracks = 5;

    StepMode_SliceLane (juce::AudioProcessorValueTreeState& parameters, std::array<MyAudioThumbnail*, 8> thumbnails,
                        MasterData& model);
    ~StepMode_SliceLane() override;

    // The row of a track, 0 to 4 (held to that range).
    SliceLaneUnit& getRow (int track);

    // A row's edit-track button chose `track` (or -1 when it went off): the
    // other rows' buttons go off and the main panel above shows the track.
    void selectTrack (int track);

    // 0 shows the slots' one-shot preview buttons, 1 their repeat buttons.
    void setStepPreviewMode (int mode);
    int getStepPreviewMode() const noexcept { return stepPreviewMode; }

    void resized() override;

private:
    std::array<std::unique_ptr<SliceLaneUnit>, numTracks> rows;
    int stepPreviewMode = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepMode_SliceLane)
};
