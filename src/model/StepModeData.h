#pragma once

#include "model/EffectSettings.h"
#include "model/StepPatternTable.h"
#include "model/ModelValues.h"
#include "model/StepTrackData.h"

#include <juce_events/juce_events.h>

class StepModeData;

// The step samples and track records of every track and pattern, and the
// readers that refill the step samples from the state tree.
class StepSamplerData : private juce::Timer
{
public:
    explicit StepSamplerData (StepModeData& owner);
    ~StepSamplerData() override;

    void setRootTree (juce::ValueTree root) { rootTree = root; }

    // The record of track 0..4 in pattern 0..31.
    StepTrackData& track (int trackIndex, int pattern) noexcept { return tracks[(size_t) trackIndex][(size_t) pattern]; }

    void copyPattern (int source, int destination);
    void clearPattern (int pattern) noexcept;
    // Empties every step whose keep flag is false, and switches it on.
    void resetSteps (int trackIndex, const bool keep[16], int pattern) noexcept;
    // Reads one track's step samples and step flags from the live tree.
    void loadTrackSteps (int trackIndex, int pattern);
    // Reads the step samples of every track and pattern; the current pattern
    // from the live tree, the others from their stored copies.
    void rebuildFromTree();

    // Re-reads a step of the current pattern 50 ms after its keys changed,
    // so the five keys of a dropped slice arrive as one change. Every step
    // touched before the timer fires is read: a paste or a move writes
    // several steps at once. Message thread.
    void scheduleStepRead (int trackIndex, int step) noexcept;

    // One step's sample as the tree holds it under `source`.
    static void readStep (const juce::ValueTree& source, int trackIndex, int step, StepSliceEntry& entry);

    Relaxed<bool> stepDataChanged { false };
    std::array<std::array<StepTrackData, 32>, 5> tracks {};
    std::array<Relaxed<bool>, 16> stepLocks {};

    struct FilterCoefficients
    {
        Relaxed<float> b0 { 0.4012064f }, b1 { 0.8024128f }, b2 { 0.4012064f }, a1 { 0.78505343f }, a2 { -0.18022783f };
    };
    std::array<FilterCoefficients, 5> filterDisplay {};

private:
    void timerCallback() override;
    juce::ValueTree liveTree() const;

    StepModeData& owner;
    juce::ValueTree rootTree;
    std::array<juce::uint16, 5> touchedSteps {};   // one bit per step and track

    JUCE_DECLARE_NON_COPYABLE (StepSamplerData)
};

// The step mode's part of the data model: every record the step engines read
// while they render, the clock and chainer settings, the current bank and
// pattern, and the values the step clock writes back for the panels.
class StepModeData
{
public:
    StepModeData() = default;

    // The pattern being shown and edited. Bank and pattern are clamped where
    // they are stored, so the index is always 0..31.
    int currentPattern() const noexcept { return ModelValues::patternIndex (bank, slot); }
    int currentBank() const noexcept { return bank; }
    int currentSlot() const noexcept { return slot; }
    void setCurrentBank (int newBank) noexcept;
    void setCurrentSlot (int newSlot) noexcept;

    void copyPattern (int source, int destination);
    void clearPattern (int pattern) noexcept;

    Relaxed<bool> midiPatternReached { false };
    Relaxed<bool> chainerStepChanged { false };
    std::array<Relaxed<int>, 5> trackCurrentStep { { -1, -1, -1, -1, -1 } };
    StepSamplerData samplerData { *this };
    StepPatternTable patternTable;
    std::array<SendFxSettings, 32> sendSettings {};
    MasterChainSettings masterChain;

    Relaxed<bool> clockOn { true };
    Relaxed<int> clockSpeed { 4 };     // 0..6: "1/1".."1/64"
    Relaxed<int> clockType { 0 };      // 0 normal, 1 triplet, 2 dotted
    Relaxed<float> clockShuffle { 0.0f };

    // The pattern whose values the live tree holds. Only the pattern switch
    // and a restored tree move it, so a bank or pattern change that no switch
    // answered (during a restore) never makes the live values land in the
    // wrong stored pattern.
    Relaxed<int> livePattern { 0 };

    Relaxed<bool> chainerOn { false };
    Relaxed<int> chainerStepIncrement { 0 };
    Relaxed<int> chainerStepSize { 3 };
    Relaxed<int> chainerCurrentStep { -1 };
    std::array<Relaxed<int>, 16> chainerPatterns {};   // pattern 0..31, -1 = none
    std::array<Relaxed<int>, 16> chainerRepeats {};

    std::array<MeterQueue, 5> trackMeterQueues {};
    std::array<Relaxed<float>, 5> trackGainReduction {};

    Relaxed<int> currentStep { -1 };
    // The pattern the step clock plays (it may differ from the one shown
    // while MIDI selects patterns); written by the clock, readers clamp it.
    Relaxed<int> currentStepPattern { 0 };
    std::array<Relaxed<int>, 5> trackOutputs {};        // 0 "Main Out", 1..7 "Bus1".."Bus7"

private:

    Relaxed<int> bank { 0 };
    Relaxed<int> slot { 0 };

    JUCE_DECLARE_NON_COPYABLE (StepModeData)
};
