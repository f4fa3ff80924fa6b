#pragma once

#include "core/SyncRateTable.h"
#include "engine/StepEvent.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

class MasterData;

// The pattern chainer of the step mode: which chain step plays, how many
// times it still repeats and how many clock steps it has played. It moves on
// every `2^(increment + 4)` clock steps and relocates from the host position
// after every clock reset.
class PatternChainerState
{
public:
    explicit PatternChainerState (MasterData& md) noexcept : masterData (md) {}

    void reset() noexcept;
    // Finds the chain step that the host position lies in; `clockStep`
    // (0..15) is the step the clock stands on, which fixes the exact step
    // the coarse host position is near.
    void locate (int& pattern, int clockStep) noexcept;
    // Counts on and moves the chain when its step is over; `pattern` becomes
    // the chain's pattern while the chainer is on.
    void advance (int& pattern, int clockStep) noexcept;

    // Called once per clock step.
    void pulse() noexcept { ++pulseCount; }

    int getChainIndex() const noexcept { return chainIndex; }
    int getPulseCount() const noexcept { return pulseCount; }
    int getRepeatsLeft() const noexcept { return repeatsLeft; }

private:
    int chainLength() const noexcept;
    int pulsesPerChainStep() const noexcept;
    int repeatsOf (int chainStep) const noexcept;

    MasterData& masterData;
    bool relocate = true;
    int chainIndex = -1;
    int pulseCount = 1;
    int repeatsLeft = 0;
    int current = -1;
};

// Turns the clock position of a block (ticks, 240 a step, 16 steps a cycle)
// into step events: picks the playing pattern (shown, chained or chosen by a
// MIDI note), advances the five track lanes and the step-effect lane at
// their own divides, maps lane positions to steps through each lane's
// direction and length, gates the step-effect slots and publishes the
// playing pattern and steps. Every clock step inside a block is visited, so
// long blocks at fast clocks fire every step.
class StepMode_ClockHandler : public juce::dsp::ProcessorBase
{
public:
    static constexpr int numTracks = 5;
    static constexpr int fxLane = 5;
    static constexpr float ticksPerStep = 240.0f;

    explicit StepMode_ClockHandler (MasterData& md);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    void reset() override;

    // `clock` holds the block's clock position; only samples from
    // `clockStart` on belong to the running clock (a MIDI-started pattern
    // begins inside the block).
    void processBlock (bool transportRunning, const float* clock, int clockStart, int numSamples,
                       StepEventList& events) noexcept;

    // The step index of lane position `x` on lane 0..4 (tracks) or 5 (the
    // step-effect lane) in `pattern`.
    int computeStep (int pattern, int x, int lane) noexcept;

    // The random directions draw from this generator; tests seed it.
    void setRandomSeed (juce::int64 seed) noexcept { random.setSeed (seed); }

    const PatternChainerState& getChainer() const noexcept { return chainer; }

private:
    struct Segment
    {
        int first, last;     // sample range of one clock step within the block
    };

    void processSegment (const float* clock, Segment segment, int numSamples, StepEventList& events) noexcept;
    void fireTrack (int track, int pattern, const float* clock, Segment segment, int numSamples,
                    StepEventList& events) noexcept;
    void stepFxLane (int pattern, const float* clock, Segment segment) noexcept;
    StepEvent makeEvent (int track, int step, int pattern, int sampleOffset) const noexcept;

    static float divideFactor (int divide) noexcept;
    static int laneStepAt (float ticks, float factor) noexcept;
    int firstSampleAtStep (const float* clock, Segment segment, float factor, int step) const noexcept;

    juce::SharedResourcePointer<SpiralOrderTable> spiralOrders;
    MasterData& masterData;
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };

    int lastPattern = -1;
    bool holdWrap = false;
    std::array<int, numTracks> laneStep { { -1, -1, -1, -1, -1 } };
    int fxLaneStep = -1;
    std::array<bool, 4> fxWasHeld {};
    std::array<bool, 4> fxHeldBeforeBlock {};
    // Each slot's gate as the block began.
    std::array<bool, 4> fxGateBeforeBlock {};
    // The last random step of each lane, for the direction that never
    // repeats a step.
    std::array<int, numTracks + 1> lastRandomStep { { -1, -1, -1, -1, -1, -1 } };
    juce::Random random;
    PatternChainerState chainer;
    int lastGlobalStep = -1;
    // Completed cycles at the sample being handled.
    int cycleCount = 0;
    bool cycleCountRestarted = false;

    // The clock position that the previous block ended on (-1 after a reset).
    // A block may start a hair behind it, as the host's position puts it;
    // those first samples count as still standing there, so a step is never
    // left and entered again.
    float lastTick = -1.0f;
    int settledUntil = 0;
    float tickAt (const float* clock, int i) const noexcept { return i < settledUntil ? lastTick : clock[i]; }
};
