#pragma once

#include "dsp/EnvelopeGenerator.h"

#include <juce_dsp/juce_dsp.h>

class MasterData;

// Base of a grid voice's modulation sources.
class KelModEngineBase
{
public:
    virtual ~KelModEngineBase() = default;
    virtual void prepare (const juce::dsp::ProcessSpec& spec) = 0;
    virtual void reset() = 0;
};

// A grid voice's envelope source: attack, hold and decay from the track's
// envelope record, mapped through an exponential taper; it runs once per
// note and ends by itself.
class EnvEngine : public KelModEngineBase
{
public:
    EnvEngine (MasterData& md, int track, int index);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override { generator.stop(); }

    // Note start: a retrigger rises from the level the envelope has.
    void trigger() noexcept;
    // Gate off: shortens whatever is left to the 5 ms release.
    int release() noexcept;

    const EnvelopeGenerator& getGenerator() const noexcept { return generator; }
    float getAttackSeconds() const noexcept { return attackSeconds; }
    float getHoldSeconds() const noexcept { return holdSeconds; }
    float getDecaySeconds() const noexcept { return decaySeconds; }

    static constexpr float releaseSeconds = 0.005f;

private:
    MasterData& masterData;
    int track, index;
    double sampleRate = 44100.0;
    EnvelopeGenerator generator;
    juce::dsp::LookupTableTransform<float> taper;
    float attackSeconds = 0.0f, holdSeconds = 0.0f, decaySeconds = 0.0f;
};

// A grid voice's 2D LFO source; only its offset ramp is bound here.
class TdLfoEngine : public KelModEngineBase
{
public:
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override { offset.setCurrentAndTargetValue (offset.getTargetValue()); }

    // A new offset starts a ramp of 512 samples (at 8 kHz and above); the
    // depth is kept just inside 0..1.
    void updateOffsetAndDepth (float newOffset, float& depth) noexcept;

    float getOffset() const noexcept { return offset.getCurrentValue(); }
    float getOffsetTarget() const noexcept { return offset.getTargetValue(); }
    int getRampLength() const noexcept { return rampLength; }

private:
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> offset { 0.0f };
    int rampLength = 0;
};
