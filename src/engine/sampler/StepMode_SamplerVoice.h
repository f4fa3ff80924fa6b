#pragma once

#include "core/SyncRateTable.h"
#include "dsp/CurveTable.h"
#include "dsp/CurveTables.h"
#include "dsp/EnvelopeGenerator.h"
#include "dsp/RampPanner.h"
#include "dsp/SineDrive.h"
#include "engine/sampler/StepMode_SamplerSound.h"
#include "engine/sampler/TimeWarpTables.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>

class MasterData;
struct StepTrackData;

// Plays one step of one track: a region of a slicer unit, at a pitch,
// forwards or reversed, optionally bent by a play effect or cut into rolls,
// through a state-variable filter, an amplitude envelope, a pan and a drive,
// into its track's stereo pair and the two send buses of the scratch block.
//
// A step is a one-shot: nothing sends a note-off, the voice ends itself at
// the end of its region or envelope. The step's per-note overrides arrive as
// controller messages right after the note-on (controller 20 + 16 x track +
// slot, on MIDI channel step + 1); the track's settings are read again at the
// start of every rendered sub-block, so edits reach a sounding note at once.
//
// Everything but construction runs on the audio thread under the
// synthesiser's lock.
class StepMode_SamplerVoice : public juce::SynthesiserVoice
{
public:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    // Step controller slots (controller - 16 x track - 20).
    enum ControllerSlot
    {
        levelSlot = 0, chanceSlot, reverseModeSlot, reverseChanceSlot, rollCountSlot, rollModeSlot,
        tuneSlot, panSlot, cutoffSlot, holdSlot, reservedSlot, delaySendSlot, reverbSendSlot,
        numControllerSlots
    };

    StepMode_SamplerVoice (int track, int voiceIndex, MasterData& masterData);
    ~StepMode_SamplerVoice() override;

    void setNoteRange (int low, int high) noexcept { lowNote = low; highNote = high; }

    // Sizes the voice block and sets every rate-dependent length; off the
    // audio path (or from the step engine's own prepare).
    void prepare (const juce::dsp::ProcessSpec& spec);

    // The engine's six-channel block: channels 0-1 collect the delay send,
    // 2-3 the reverb send of every voice.
    void setScratchBlock (juce::dsp::AudioBlock<float> block) noexcept { scratch = block; }

    bool canPlaySound (juce::SynthesiserSound* sound) override;
    void startNote (int note, float velocity, juce::SynthesiserSound* sound, int pitchWheel) override;
    void stopNote (float velocity, bool allowTailOff) override;
    void pitchWheelMoved (int) override {}
    void controllerMoved (int controller, int value) override;
    void renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples) override;
    using juce::SynthesiserVoice::renderNextBlock;
    // The voice takes its rate from prepare only.
    void setCurrentPlaybackSampleRate (double) override {}
    bool isPlayingChannel (int midiChannel) const override { return midiChannel == step + 1; }

    // Ends the note at once: no sound, the envelope idle.
    void endVoice() noexcept;

    int getTrack() const noexcept { return track; }
    // Before the first note: the voice's index within its track.
    int getStep() const noexcept { return step; }
    int getUnit() const noexcept { return unit; }
    // Playing its 7 ms tail after a stop with tail-off.
    bool isFadingOut() const noexcept { return isVoiceActive() && fadeRamp.getTargetValue() < 0.5f; }

private:
    // The track's settings and this note's controllers, once per sub-block;
    // the first call after a note start also makes the note-time choices.
    void updateBlockParameters() noexcept;
    void updateEnvelope (const StepTrackData& record) noexcept;
    void renderChunk (juce::AudioBuffer<float>& output, int startSample, int numSamples) noexcept;
    // The sample loop in two passes: the reads and the per-sample gains
    // (returns how many samples the note still played), then the filter with
    // the gains applied.
    int readRegion (const float* left, const float* right, float* readLeft, float* readRight,
                    float* gains, int numSamples) noexcept;
    template <bool warped, bool rolling, bool reversed>
    int readRegionAs (const float* left, const float* right, float* readLeft, float* readRight,
                      float* gains, int numSamples) noexcept;
    void filterAndApplyGains (float* left, float* right, const float* gains, int numSamples) noexcept;
    void addToOutputs (juce::AudioBuffer<float>& output, int startSample, int numSamples) noexcept;
    void retuneFilter (float& cutoffPosition) noexcept;
    const StepTrackData& record() const noexcept;
    float nextRandom() noexcept { return random.nextFloat(); }

    juce::SharedResourcePointer<SyncRateTable> rateTable;
    juce::SharedResourcePointer<CurveTables> curveTables;
    juce::SharedResourcePointer<TimeWarpTables> warpTables;

    const int track;
    int step;
    double unitLength = 0.0;

    juce::dsp::ProcessSpec spec { 1000.0, 16, 2 };
    float invSampleRate = 0.0f;
    int lowNote = 36, highNote = 52;

    // Positions are counted in double: a 300 s unit at 96 kHz has more
    // samples than a float can count one by one.
    double sliceLength = 0.0;
    double position = 0.0;
    float increment = 1.0f;
    double samplesPlayed = 0.0;

    float cutoffTarget = 1.0f, cutoffSmoothed = 0.0f;
    int retuneCountdown = 0;

    bool reverse = false;
    double fadeScale = 0.1, warpScale = 0.1;
    bool driveOn = false, started = false;
    int regionStart = 0, regionEnd = 0;
    bool newNote = false;
    int pattern = 0, unit = 0;
    bool muted = false;

    // -1: the step sent no value, the track's setting applies.
    float ctlLevel = -1.0f, ctlTune = -1.0f;
    int ctlReverseMode = -1;
    float ctlReverseChance = 1.0f, ctlChance = -1.0f, ctlPan = -1.0f, ctlCutoff = -1.0f,
          ctlHold = -1.0f, ctlDelaySend = -1.0f, ctlReverbSend = -1.0f;

    bool rollsActive = false;
    int rollsLeft = 0, rollMode = 0;
    float rollFactor = 1.0f;
    // Falling rolls end at 0.3 of the first roll's gain and rising ones climb
    // from 0.3 to 1: entry n is about 0.3^(1/n) and its reciprocal.
    static constexpr std::array<float, 8> rollFallTable { 0.0f, 0.3f, 0.548f, 0.67f, 0.7405f, 0.7865f, 0.818f, 0.843f };
    static constexpr std::array<float, 8> rollRiseTable { 0.0f, 3.34f, 1.825f, 1.49f, 1.35f, 1.27f, 1.22f, 1.186f };

    RampPanner panner;
    Ramp delaySendGain { 0.0f }, reverbSendGain { 0.0f }, pitchRamp { 1.0f }, rollGain { 1.0f },
         resonanceRamp { 0.0f }, levelRamp { 1.0f }, fadeRamp { 1.0f };
    float envTimeScale = 0.0f;
    EnvelopeGenerator envelope;
    float attackSeconds = 0.0f;

    // The state-variable TPT filter (the framework's formulas), kept inline
    // so that its states stay in registers across the sample loop.
    enum FilterType { lowPass = 0, bandPass, highPass };
    struct Filter
    {
        float g = 0.0f, R2 = 1.4142135f, h = 1.0f;
        std::array<float, 2> s1 {}, s2 {};
        int type = lowPass;
    } filter;

    SineDrive drive;
    juce::Random random;
    MasterData& masterData;

    juce::AudioBuffer<float> voiceBlock;
    juce::HeapBlock<float> gainBlock;
    juce::dsp::AudioBlock<float> scratch;
    int warpTable = 0;

    CurveTable cutoffCurve;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepMode_SamplerVoice)
};
