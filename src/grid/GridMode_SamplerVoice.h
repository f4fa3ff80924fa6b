#pragma once

#include "core/SyncRateTable.h"
#include "dsp/CurveTables.h"
#include "dsp/EnvelopeGenerator.h"
#include "dsp/KelRingMod.h"
#include "dsp/RampPanner.h"
#include "dsp/SineDrive.h"
#include "dsp/TiltEq.h"
#include "engine/CompressorFx.h"
#include "engine/LofiFx.h"
#include "grid/GridMode_VoiceModBank.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>

class MasterData;
struct GridTrackData;

// The sound of one grid track: its own copy of a region of a slicer unit,
// followed by four silent samples, so that a read one past the region's
// last sample stays inside the copy.
class GridMode_SamplerSound : public juce::SynthesiserSound
{
public:
    GridMode_SamplerSound (int midiNote, const juce::AudioBuffer<float>& initialAudio, int initialLength);

    bool appliesToNote (int note) override { return note == midiNote; }
    bool appliesToChannel (int) override { return true; }

    void setSampleRate (float rate) noexcept;

    // Swaps in new audio (prepared off the audio thread) and returns the old
    // in `audio`, for the caller to free outside any lock. The playable
    // length is limited to 30 seconds and to the audio held.
    void swapAudio (juce::AudioBuffer<float>& audio, int regionLength) noexcept;

    const juce::AudioBuffer<float>& getAudio() const noexcept { return audio; }
    int getLength() const noexcept { return length; }
    float getSampleRate() const noexcept { return sampleRate; }
    int getAttackSamples() const noexcept { return attackSamples; }
    int getReleaseSamples() const noexcept { return releaseSamples; }
    int getMidiNote() const noexcept { return midiNote; }

    static constexpr float maxLengthSeconds = 30.0f;
    static constexpr int paddingSamples = 4;

private:
    int playableLength (int regionLength) const noexcept;

    juce::String name;
    float sampleRate = 44100.0f;
    int length = 0;
    int attackSamples = 0, releaseSamples = 0;
    float attackSeconds = 0.0f, releaseSeconds = 1.0f;
    int midiNote;
    juce::AudioBuffer<float> audio;
};

// Plays one grid track: its sound from a start to an end point at a pitch,
// forwards or reversed, optionally cut into rolls, through a state-variable
// filter, an amp envelope, a choke fade, a pan, a drive and four track
// effects in the track's order; it adds its output into the block and, by
// two send levels, into the shared send block. The step's overrides arrive
// as controller messages 20..32 on channel track + 1 after the note-on; the
// track's record and its modulation are read at every block.
//
// Everything but construction and prepare runs on the audio thread under
// the synthesiser's lock.
class GridMode_SamplerVoice : public juce::SynthesiserVoice
{
public:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    enum FilterType { lowPass = 0, bandPass, highPass };

    GridMode_SamplerVoice (int track, MasterData& masterData);
    ~GridMode_SamplerVoice() override;

    bool canPlaySound (juce::SynthesiserSound* sound) override;
    void startNote (int note, float velocity, juce::SynthesiserSound* sound, int pitchWheel) override;
    void stopNote (float velocity, bool allowTailOff) override;
    void pitchWheelMoved (int) override {}
    void controllerMoved (int controller, int value) override;
    void renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples) override;
    using juce::SynthesiserVoice::renderNextBlock;
    // The rate comes from prepare only.
    void setCurrentPlaybackSampleRate (double) override {}
    bool isPlayingChannel (int midiChannel) const override { return midiChannel == track + 1; }

    // Off the audio thread: sizes every buffer and sets every rate-dependent
    // length. Nothing happens for an unchanged spec or a rate of 0.
    void prepare (const juce::dsp::ProcessSpec& spec);

    // The main engine's shared two-channel block, the dry store of the
    // compressor, lofi and ring-modulator mixers.
    void setSharedWorkBlock (juce::dsp::AudioBlock<float> view) noexcept;
    // The main engine's six-channel block: 0-1 send 1, 2-3 send 2, 4-5 scratch.
    void setSendBlock (juce::dsp::AudioBlock<float> view) noexcept { sendBlock = view; }

    // A note of the same choke group started: a 10 ms fade to silence.
    void chokeOut() noexcept;
    // The sound was replaced: silent at once, nothing left to clean up.
    void silence() noexcept;

    int getTrack() const noexcept { return track; }
    const juce::dsp::ProcessSpec& getSpec() const noexcept { return spec; }
    GridMode_VoiceModBank& getModBank() noexcept { return modBank; }
    const juce::dsp::AudioBlock<float>& getSendBlock() const noexcept { return sendBlock; }
    const juce::dsp::AudioBlock<float>& getSharedWorkBlock() const noexcept { return sharedWork; }

    // Where the note stands, for the tests and the displays.
    int getRegionStart() const noexcept { return regionStart; }
    int getRegionEnd() const noexcept { return regionEnd; }
    double getPosition() const noexcept { return position; }
    bool isReversed() const noexcept { return reverse; }
    bool isRolling() const noexcept { return rollMode; }
    int getRollsRemaining() const noexcept { return rollsRemaining; }
    float getRollGainFactor() const noexcept { return rollGainFactor; }
    float getPitchOverride() const noexcept { return overridePitch; }
    float getTriggerChance() const noexcept { return overrideChance; }
    float getReverseProbability() const noexcept { return overrideReverseChance; }
    float getVelocityOverride() const noexcept { return overrideVelocity; }
    float getChokeGain() const noexcept { return chokeGain.getCurrentValue(); }
    float getChokeGainTarget() const noexcept { return chokeGain.getTargetValue(); }
    float getPitchRatio() const noexcept { return pitchRatio.getTargetValue(); }
    float getLevelGain() const noexcept { return levelGain.getTargetValue(); }
    float getVelocityGain() const noexcept { return velocityGain.getTargetValue(); }
    float getSendLevel (int send) const noexcept { return (send == 0 ? send1 : send2).getTargetValue(); }
    float getResonanceQ() const noexcept { return resonanceQ; }
    float getCutoffHz() const noexcept { return cutoffHz; }
    float getPan() const noexcept { return panner.getPan(); }
    bool isMuted() const noexcept { return muted; }
    bool isDelayPending() const noexcept { return delayPending; }
    int getStartDelay() const noexcept { return startDelayCountdown; }
    const EnvelopeGenerator& getAmpEnvelope() const noexcept { return ampEnvelope; }
    float getAttackSeconds() const noexcept { return attackSeconds; }
    float getDecaySeconds() const noexcept { return decaySeconds; }
    float getNoteLengthScale() const noexcept { return noteLengthScale; }

    static constexpr int filterUpdateInterval = 32;

private:
    // One block of at most the prepared size.
    void renderChunk (juce::AudioBuffer<float>& output, int startSample, int numSamples) noexcept;
    // The sample loop; returns the samples rendered and whether the note ended.
    int renderSamples (const GridMode_SamplerSound& sound, int numOutputChannels, int numSamples, bool& ended) noexcept;
    void updateFilterCoefficients() noexcept;
    void runEffects (juce::dsp::AudioBlock<float> block) noexcept;
    void addSends (juce::dsp::AudioBlock<float> rendered, int startSample) noexcept;
    void endNote() noexcept;

    // The parameter mapping: at note-on, and at the start of every block.
    const GridTrackData& record() const noexcept;
    float modulated (const ModulatedValue& field, int numSamples, int start) const noexcept;
    void applyNoteOnParameters() noexcept;
    void updateBlockParameters (int start, int numSamples) noexcept;
    void setUpFirstBlock (int start, int numSamples) noexcept;
    void setRegion (float s0, float s1) noexcept;
    void updateEnvelope (int start, int numSamples, bool firstBlock) noexcept;
    void handOverEffectParameters (int start, int numSamples) noexcept;
    bool patternMutes() const noexcept;

    juce::SharedResourcePointer<SyncRateTable> rates;
    juce::SharedResourcePointer<CurveTables> curves;
    const int track;
    MasterData& masterData;
    juce::Random random;

    juce::dsp::ProcessSpec spec { 1000.0, 16, 2 };
    double invSampleRate = 0.001;

    // Region, in samples of the sound; the position counts in double so that
    // 30 s at 96 kHz still advance by fractions.
    float soundLength = 0.0f, regionLength = 0.0f;
    int regionStart = 0, regionEnd = 0;
    double position = 0.0;
    double reciprocalLength = 0.1;

    bool reverse = false;
    float polarity = 1.0f;
    bool driveOn = false, active = false, firstBlock = false, muted = false;
    int notePattern = 0;

    bool rollMode = false;
    int rollsRemaining = 0, rollGainMode = 0;
    float rollGainFactor = 1.0f, rollLength = 0.0f;
    static constexpr std::array<float, 8> decrescendoFactors { 0.0f, 0.3f, 0.548f, 0.67f, 0.7405f, 0.7865f, 0.818f, 0.843f };
    static constexpr std::array<float, 8> crescendoFactors { 0.0f, 3.34f, 1.825f, 1.49f, 1.35f, 1.27f, 1.22f, 1.186f };

    // The step's overrides; -1 when the step sent none.
    float overrideVelocity = -1.0f, overrideChance = -1.0f;
    int overrideReverseMode = -1;
    float overrideReverseChance = 1.0f;
    float overridePitch = -1.0f, overridePan = -1.0f, overrideCutoff = -1.0f, overrideOffset = -1.0f,
          overrideDelay = -1.0f, overrideSend1 = -1.0f, overrideSend2 = -1.0f;

    float random1 = 0.0f, random2 = 0.0f, alternate = -0.5f, randomPanOffset = 0.0f;

    int startDelayCountdown = 0;
    bool delayPending = false;

    int filterCountdown = 0;
    float smoothedCutoff = 1.0f, cutoffTarget = 1.0f, cutoffHz = 20000.0f, resonanceQ = 0.7071f;
    struct Filter
    {
        float g = 0.0f, R2 = 1.4144272f, h = 1.0f;
        std::array<float, 2> s1 {}, s2 {};
        int type = lowPass;
    } filter;

    Ramp pitchRatio { 1.0f }, velocityGain { 1.0f }, rollGain { 1.0f }, levelGain { 1.0f },
         resonance { 0.707f }, chokeGain { 1.0f }, send1 { 0.0f }, send2 { 0.0f };

    EnvelopeGenerator ampEnvelope;
    float noteLengthScale = 0.0f, attackSeconds = 0.0f, decaySeconds = 0.0f;

    RampPanner panner;
    bool panFixed = false;
    SineDrive drive;

    std::array<int, 4> effectOrder { { 0, 1, 2, 3 } };
    std::array<bool, 4> effectOn {};
    TiltEq tilt;
    CompressorFx compressor;
    LofiFx lofi;
    KelRingMod ringMod;

    juce::AudioBuffer<float> work;
    juce::AudioBuffer<float> modulationBuffer;
    GridMode_VoiceModBank modBank;
    juce::dsp::AudioBlock<float> sharedWork, sendBlock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridMode_SamplerVoice)
};
