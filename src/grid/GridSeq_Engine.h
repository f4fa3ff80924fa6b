#pragma once

#include "core/SyncRateTable.h"
#include "dsp/CurveTables.h"
#include "dsp/Phasor.h"
#include "engine/ClockShuffle.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <deque>

class MasterData;

// The clock and step state of the grid mode. It is prepared and reset with
// the grid engine; stepping through the grid patterns (and so feeding the
// grid sampler its note-ons and step controllers) is not built yet, so
// process leaves the block alone.
class GridSeq_Engine : public juce::dsp::ProcessorBase
{
public:
    static constexpr int numTracks = 16;

    explicit GridSeq_Engine (MasterData& masterData);
    ~GridSeq_Engine() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    void reset() override;

    // Per-track step state.
    struct TrackSlot
    {
        int step = 0;
        bool triggered = false;
    };

    int getCurrentStep() const noexcept { return currentStep; }
    int getNextStep() const noexcept { return nextStep; }
    int getLastStep() const noexcept { return lastStep; }
    bool isRestartPending() const noexcept { return restartPending; }
    const Phasor& getClock() const noexcept { return clock; }
    const juce::AudioBuffer<float>& getWorkBlock() const noexcept { return workBlock; }
    const std::array<TrackSlot, numTracks>& getTrackSlots() const noexcept { return trackSlots; }

private:
    juce::SharedResourcePointer<SpiralOrderTable> spiralOrders;
    juce::SharedResourcePointer<SyncRateTable> rates;
    juce::dsp::ProcessSpec spec { 44100.0, 0, 2 };
    juce::SharedResourcePointer<CurveTables> curves;

    int currentStep = -1, nextStep = 0, lastStep = -1;
    int stepCounter = 0, blockCounter = 0;
    int lastStepSample = std::numeric_limits<int>::max();
    std::array<TrackSlot, numTracks> trackSlots {};
    int lastGroup = -1;
    std::array<juce::uint8, 16> stepFlags {};

    Phasor clock;
    juce::AudioBuffer<float> workBlock;
    ClockShuffle shuffle;
    [[maybe_unused]] MasterData& masterData;
    bool restartPending = true;

    // Per track: notes to start, controller values and note ends, queued by
    // the stepping once it exists.
    std::array<std::deque<int>, numTracks> noteQueues, controllerQueues, endQueues;
    juce::Random random;
    bool clockStarted = false, patternStarted = false;

    JUCE_DECLARE_NON_COPYABLE (GridSeq_Engine)
};
