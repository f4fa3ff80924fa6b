#pragma once

#include "dsp/DspHelpers.h"

#include <juce_dsp/juce_dsp.h>

// Two equalisers on the framework's biquad designs, driven by 0..1 control
// positions. Positions glide one ramp step per 64-sample chunk; once a
// control has moved, processing runs in chunks and the coefficients follow
// the ramps while they run. prepare and reset snap the ramps and recompute
// the coefficients from the snapped values, so no stale response survives.

namespace eqmapping
{
// -12..+12 dB over 0..1.
inline float positionToDb (float x) noexcept        { return 24.0f * x - 12.0f; }
inline float positionToGain (float x) noexcept      { return juce::Decibels::decibelsToGain (positionToDb (x), -100.0f); }

// Exponential sweep between lo and hi, never below 20 Hz.
inline float positionToFrequency (float x, float lo, float hi) noexcept
{
    return juce::jmax (20.0f, DspHelpers::sweepHz (x, lo, hi));
}

// Highest corner frequency the designs are given at a rate: just inside Nyquist.
inline float topFrequency (double sampleRate) noexcept
{
    return juce::jmin ((float) (0.499 * sampleRate), 20000.0f);
}
}

// Second-order sections in series, run as the framework's biquads run them
// (transposed direct form II, same operations in the same order, states
// flushed after each block), so it gives their samples. The framework's
// duplicator runs each filter over each channel in its own pass, and every
// pass waits on its filter's recursion; here one pass runs every section of
// both channels of a pair side by side in one SIMD register, so the
// recursions overlap.
template <size_t numSections>
class BiquadChain
{
public:
    using Coefficients = juce::dsp::IIR::Coefficients<float>;

    BiquadChain()
    {
        for (auto& c : coefficients)
            c = new Coefficients();
    }

    // Sizes the states for a channel count (allocates) and clears them.
    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        states.resize ((spec.numChannels + 1) / 2);
        reset();
    }

    void reset() noexcept { std::fill (states.begin(), states.end(), Sections {}); }

    // A section's design; always second order.
    Coefficients& section (size_t index) noexcept { return *coefficients[index]; }

    // A bypassed context passes its input but the filters still run, as the
    // framework's do.
    void process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept;

private:
    using Lanes = juce::dsp::SIMDRegister<float>;
    using Sections = std::array<std::array<Lanes, 2>, numSections>;

    void processPair (const float* const* inputs, float* const* outputs, size_t numSamples, Sections& state, bool bypassed) noexcept;

    std::array<Coefficients::Ptr, numSections> coefficients;
    std::vector<Sections> states;
};

class EqBase : public juce::dsp::ProcessorBase
{
public:
    // Whole block at once until a control first moves; from then on 64-sample
    // chunks with a coefficient step ahead of each while any ramp runs.
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;

protected:
    virtual bool anyRampMoving() const noexcept = 0;
    virtual void stepCoefficients() noexcept = 0;
    virtual void processFilters (const juce::dsp::ProcessContextReplacing<float>& context) noexcept = 0;

    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;
    using Coefficients = juce::dsp::IIR::Coefficients<float>;

    static constexpr int chunkSize = 64;
    static constexpr double rampSeconds = 0.0005;

    static float clampPosition (float x) noexcept { return juce::jlimit (0.00000001f, 0.999999f, x); }
    static void snap (Ramp& r) noexcept           { r.setCurrentAndTargetValue (r.getTargetValue()); }
    static float step (Ramp& r) noexcept          { return r.getNextValue(); }

    juce::dsp::ProcessSpec spec { 44100.0, 0, 2 };
    bool chunked = false;
    float highShelfLimit = 22050.0f;
};

// First stage of every track's effect chain: a low shelf and a high shelf of
// opposite gain around one centre frequency. Tilt 0.5 is flat; tilt 1 lowers
// the lows by 12 dB and raises the highs by 12 dB.
class TiltEq : public EqBase
{
public:
    TiltEq();

    void setParameters (float qPosition, float tiltPosition, float frequencyPosition) noexcept;

    void prepare (const juce::dsp::ProcessSpec& newSpec) override;
    void reset() override;

    // The centre frequency the frequency position maps to at the current rate.
    float centreFrequencyFor (float frequencyPosition) const noexcept;

private:
    void updateCoefficients() noexcept;
    bool anyRampMoving() const noexcept override;
    void stepCoefficients() noexcept override { updateCoefficients(); }
    void processFilters (const juce::dsp::ProcessContextReplacing<float>& context) noexcept override;

    bool firstUpdate = true;
    BiquadChain<2> filters;
    Coefficients& lowShelf = filters.section (0);
    Coefficients& highShelf = filters.section (1);
    float freqMin = 50.0f, freqMax = 12000.0f;
    Ramp lowTilt, highTilt, lowFreq, highFreq, lowQ, highQ;
};

// First stage of the master chain: low shelf, peak and high shelf, each with
// its own gain and frequency position.
class EQ3 : public EqBase
{
public:
    struct Parameters
    {
        float highFrequency, highGain, midFrequency, midGain, lowFrequency, lowGain;
    };

    EQ3();

    void setParameters (const Parameters& p) noexcept;

    void prepare (const juce::dsp::ProcessSpec& newSpec) override;
    void reset() override;

private:
    enum Band { low, mid, high };

    // Advances the ramps of each band that moves (or every band when forced)
    // and redesigns that band's filter.
    void updateCoefficients (bool all) noexcept;
    bool anyRampMoving() const noexcept override;
    void stepCoefficients() noexcept override { updateCoefficients (false); }
    void processFilters (const juce::dsp::ProcessContextReplacing<float>& context) noexcept override;

    // Low shelf, peak, high shelf.
    BiquadChain<3> filters;
    Coefficients& lowShelf = filters.section (0);
    Coefficients& peak = filters.section (1);
    Coefficients& highShelf = filters.section (2);
    float bandMax[3] = { 20000.0f, 20000.0f, 20000.0f };
    static constexpr float bandMin = 20.0f;
    Ramp gain[3], frequency[3];
};
