#pragma once

#include "engine/StepEvent.h"

#include <juce_audio_basics/juce_audio_basics.h>

// Turns the step events of a block into the MIDI the step sampler renders:
// per event one note-on and, at the same sample, one controller message per
// override. The step controller protocol: MIDI channel step + 1, controller
// 20 + 16 * track + j for override j (0 level .. 12 send reverb).
class HeldNoteList
{
public:
    // Lowest and highest note and controller a step may send; anything
    // outside is not a step message and is dropped.
    static constexpr int firstStepNote = 36, lastStepNote = 115;
    static constexpr int firstStepController = 20, lastStepController = 99;

    enum Override
    {
        levelOverride = 0, chanceOverride, reverseModeOverride, reverseProbabilityOverride,
        rollCountOverride, rollModeOverride, tuneOverride, panOverride, cutoffOverride,
        ampHoldOverride, reservedOverride, sendDelayOverride, sendReverbOverride, numOverrides
    };

    // Sizes the list for `capacity` held notes; off the audio thread.
    void prepare (int capacity) { held.reserve (capacity); }

    void update (juce::MidiBuffer& midi, StepEventList& events, int numSamples) noexcept;
    void countDown (int numSamples) noexcept;
    void clear() noexcept { held.clear(); }

    int size() const noexcept { return held.size(); }

    // The controller data of override j for an event, or -1 when the event
    // does not send it.
    static int controllerValue (const StepEvent& event, int j) noexcept;

private:
    StepEventList held;
};
