#include "gui/step/StepMode_SliceLane.h"

#include "gui/step/StepMode_MainPanel.h"

namespace
{
constexpr int sliceLaneRowPitch = 50;
} // namespace

SliceLaneUnit::SliceLaneUnit (juce::AudioProcessorValueTreeState&, int trackIndex, std::array<MyAudioThumbnail*, 8>,
                              MasterData& dataModel)
    : LanePanelBase (dataModel), track (juce::jlimit (0, 4, trackIndex))
{
}

SliceLaneUnit::~SliceLaneUnit() = default;

void SliceLaneUnit::setModelTree (juce::ValueTree root)
{
    dismissLanePopup();
    modelTree = root;
}

void SliceLaneUnit::updateStepCount() {}

void SliceLaneUnit::refreshStepSamples() {}

//==============================================================================
StepMode_SliceLane::StepMode_SliceLane (juce::AudioProcessorValueTreeState& parameters,
                                        std::array<MyAudioThumbnail*, 8> thumbnails, MasterData& model)
{
    for (int t = 0; t < numTracks; ++t)
    {
        rows[(size_t) t] = std::make_unique<SliceLaneUnit> (parameters, t, thumbnails, model);
        addAndMakeVisible (*rows[(size_t) t]);
    }
}

StepMode_SliceLane::~StepMode_SliceLane() = default;

SliceLaneUnit& StepMode_SliceLane::getRow (int track)
{
    return *rows[(size_t) juce::jlimit (0, numTracks - 1, track)];
}

void StepMode_SliceLane::selectTrack (int track)
{
    if (track >= 0)
        for (int t = 0; t < numTracks; ++t)
            if (t != track)
                rows[(size_t) t]->editButton.setToggleState (false, juce::dontSendNotification);

    if (auto* mainPanel = findParentComponentOfClass<StepMode_MainPanel>())
        mainPanel->selectEditTrack (track, false);
}

void StepMode_SliceLane::setStepPreviewMode (int mode)
{
    stepPreviewMode = mode;
}

void StepMode_SliceLane::resized()
{
    int top = 0;

    for (auto& row : rows)
    {
        const int h = juce::jmin (sliceLaneRowPitch, getHeight() - top);
        row->setBounds (0, top + 2, getWidth(), juce::jmax (0, h - 4));
        top += juce::jmax (0, h);
    }
}
