#pragma once

#include "core/SyncRateTable.h"
#include "dsp/CurveTable.h"
#include "dsp/CurveTables.h"
#include "dsp/EnvelopeGenerator.h"
#include "dsp/Phasor.h"

#include <juce_dsp/juce_dsp.h>

class MasterData;
struct GridModSource;

// The per-track modulation sources of the grid voices: LFOs, 2D LFOs,
// sample-and-holds and envelopes. Each reads its unit's record of the grid
// track at every block, renders one or two channels of the voice's
// modulation buffer and writes live display values back into the record.
// Everything but construction, prepare and reset runs on the audio thread.
class KelModEngineBase : public juce::dsp::ProcessorBase
{
public:
    KelModEngineBase (int track, int unit, MasterData& masterData);

    void prepare (const juce::dsp::ProcessSpec& newSpec) override { spec = newSpec; }
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    void reset() override {}

    // One block of the source's output, written over the block's channels
    // (one, or two for a 2D LFO). The gate is the note's; no source uses it.
    virtual void renderBlock (juce::dsp::AudioBlock<float> block, bool gate) noexcept;

    // Re-locks the clock to a host position in beats.
    virtual void resyncPhase (float hostPosition, bool force) noexcept;

    int getTrack() const noexcept { return track; }
    int getUnit() const noexcept { return unit; }
    bool isResyncPending() const noexcept { return resyncPending; }

protected:
    juce::SharedResourcePointer<SyncRateTable> rates;
    juce::SharedResourcePointer<CurveTables> curves;
    const int track, unit;
    juce::dsp::ProcessSpec spec { 44100.0, 0, 1 };
    bool resyncPending = true;
    MasterData& masterData;
};

// A one-pole smoother of the LFO and S&H outputs.
class SlewFilter
{
public:
    SlewFilter() noexcept { setTime (0.005f); }

    void setSampleRate (double rate) noexcept { sampleRate = (float) rate; }
    // Seconds; 1e-6 or less switches the smoothing off.
    void setTime (float seconds) noexcept;
    void reset() noexcept { state = 0.0f; }
    bool isActive() const noexcept { return a > 0.0f; }
    float getCoefficient() const noexcept { return a; }

    void process (float* data, size_t numSamples) noexcept;

private:
    float sampleRate = 44100.0f;
    float a = 0.0f, b = 1.0f;
    float state = 0.0f;
};

// What the LFO, the 2D LFO and the S&H share: a clock that runs free or in
// step with the host's tempo, and its re-lock to the host position.
class ClockedModEngine : public KelModEngineBase
{
public:
    using KelModEngineBase::KelModEngineBase;

    void resyncPhase (float hostPosition, bool force) noexcept override;

    float getClockRate() const noexcept { return clockRateHz; }
    float getClockPhase() const noexcept { return clock.getPhase(); }

    // The clock's settings of a unit record, in the record's own terms.
    struct ClockSettings
    {
        bool sync = false;
        int mode = 0;          // 0 straight, 1 triplet, 2 dotted
        int rateIndex = 8;     // 0 = 128 bars .. 13 = 1/64 bar
        float freeKnob = 0.3f;
    };

    // The rate in Hz of a record's clock settings at a tempo, limited to
    // the range the sources run in (0.001..20 Hz synced, 0.01..20 Hz free).
    float rateFor (const ClockSettings& settings, float tempo) const noexcept;

protected:
    void prepareClock (const juce::dsp::ProcessSpec& newSpec) noexcept;
    void resetClock() noexcept;

    // Once per block, before the clock runs: tempo, sync flag and rate.
    void updateRate (const ClockSettings& settings) noexcept;
    // The re-lock at the block's start where the settings ask for it.
    void resyncIfDue (const ClockSettings& settings) noexcept;

    Phasor clock;
    ClockSettings lastSettings;
    float clockRateHz = 0.0f;
};

using ModRamp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

// An LFO of eight waveforms with invert, square, shape, offset, slew and
// depth; unipolar 0..1 or bipolar -0.5..0.5.
class KelLfoEngine : public ClockedModEngine
{
public:
    KelLfoEngine (int track, int unit, MasterData& masterData);

    void prepare (const juce::dsp::ProcessSpec& newSpec) override;
    void reset() override;
    void renderBlock (juce::dsp::AudioBlock<float> block, bool gate) noexcept override;

    // The waveform of index 0..7 at phase x (another index returns x).
    static float waveform (int index, float x) noexcept;

private:
    GridModSource& record() const noexcept;

    SlewFilter slew;
    CurveTable shaper;
    ModRamp depth { 0.0f };
};

// A 2D LFO: a point that travels one of six closed paths, written as X and
// Y within -0.5..0.5.
class TdLfoEngine : public ClockedModEngine
{
public:
    TdLfoEngine (int track, int unit, MasterData& masterData);

    void prepare (const juce::dsp::ProcessSpec& newSpec) override;
    void reset() override;
    void renderBlock (juce::dsp::AudioBlock<float> block, bool gate) noexcept override;

    int getOffsetRampLength() const noexcept { return offsetRampLength; }
    float getOffsetAmount() const noexcept { return offsetAmount.getCurrentValue(); }
    float getLastX() const noexcept { return lastX; }
    float getLastY() const noexcept { return lastY; }

private:
    GridModSource& record() const noexcept;

    ModRamp offsetAmount { 0.0f };
    int offsetRampLength = 0;
    float lastX = 0.0f, lastY = 0.0f;
};

// Sample and hold: a new random value at each clock wrap (never twice within
// 512 samples), held or glided to over one clock cycle.
class SahEngine : public ClockedModEngine
{
public:
    SahEngine (int track, int unit, MasterData& masterData);

    void prepare (const juce::dsp::ProcessSpec& newSpec) override;
    void reset() override;
    void renderBlock (juce::dsp::AudioBlock<float> block, bool gate) noexcept override;

    float getHeldValue() const noexcept { return held; }

    static constexpr int minimumSpacing = 512;

private:
    GridModSource& record() const noexcept;
    float nextGlideValue() noexcept { return glide.getNextValue(); }

    float previousPhase = 0.0f;
    float held = 0.0f;
    int spacingCountdown = 0;
    SlewFilter slew;
    juce::Random random;
    ModRamp glide { 0.0f }, depth { 0.0f };
};

// An envelope source: attack, hold and decay set by the voice's note-on, a
// 5 ms release by its note-off; it runs only while its unit is on.
class EnvEngine : public KelModEngineBase
{
public:
    EnvEngine (int track, int unit, MasterData& masterData);

    void prepare (const juce::dsp::ProcessSpec& newSpec) override;
    void reset() override {}
    void renderBlock (juce::dsp::AudioBlock<float> block, bool gate) noexcept override;

    // Note-on: times from the unit's knobs, then the start of the attack.
    void noteOn() noexcept;
    // Note-off: into the release from the level it has.
    void noteOff() noexcept;

    // (300^x - 1) / 299, the knobs' time curve.
    float timeCurve (float x) const noexcept { return taper (x); }

    const EnvelopeGenerator& getGenerator() const noexcept { return envelope; }
    float getAttackSeconds() const noexcept { return attackSeconds; }
    float getDecaySeconds() const noexcept { return decaySeconds; }

    static constexpr float releaseSeconds = 0.005f;

private:
    GridModSource& record() const noexcept;
    void startRelease() noexcept;

    EnvelopeGenerator envelope;
    CurveTable taper;
    float attackSeconds = 0.001f, decaySeconds = 0.001f;
};
