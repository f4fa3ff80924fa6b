/*
 * Runs two shelving and peak equalisers through a shared SIMD biquad chain. Setters only move ramp
 * targets, apart from the tilt EQ's first setting, which is designed at once. EqBase::process then
 * steps the ramps and redesigns the filters between chunks, and BiquadChain filters the channels
 * in pairs with whatever its sections hold at that moment. prepare must come before process,
 * because it sizes the filter states and sets the rate the designs use.
 */
#include "TiltEq.h"

#include "dsp/DspHelpers.h"

using Designs = juce::dsp::IIR::ArrayCoefficients<float>;
using namespace eqmapping;

//==============================================================================
template <size_t numSections>
void BiquadChain<numSections>::process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    const auto& input = context.getInputBlock();
    auto& output = context.getOutputBlock();
    // The states hold two channels per entry, so the cap keeps the loop inside what prepare sized;
    // before prepare there are no states and nothing is processed.
    const auto numChannels = juce::jmin (input.getNumChannels(), output.getNumChannels(), states.size() * 2);
    const auto numSamples = output.getNumSamples();
    jassert (numChannels == juce::jmin (input.getNumChannels(), output.getNumChannels()));

    if (context.isBypassed && context.usesSeparateInputAndOutputBlocks())
        output.copyFrom (input);

    for (size_t first = 0; first < numChannels; first += 2)
    {
        // A lone last channel runs in both lanes; the second lane's result
        // is never written anywhere else.
        const auto second = juce::jmin (first + 1, numChannels - 1);
        const float* inputs[] = { input.getChannelPointer (first), input.getChannelPointer (second) };
        float* outputs[] = { output.getChannelPointer (first), output.getChannelPointer (second) };
        processPair (inputs, outputs, numSamples, states[first / 2], context.isBypassed);
    }
}

template <size_t numSections>
void BiquadChain<numSections>::processPair (const float* const* inputs, float* const* outputs, size_t numSamples,
                                            Sections& state, bool bypassed) noexcept
{
    // The coefficients are copied once per call, so a redesign takes effect at the next call,
    // never inside a block. They are b0, b1, b2, a1, a2, already divided by a0.
    std::array<std::array<float, 5>, numSections> c;

    for (size_t s = 0; s < numSections; ++s)
    {
        // A first-order design holds fewer than five values, and the copy below would read past
        // its end.
        jassert (coefficients[s]->getFilterOrder() == 2);
        std::copy_n (coefficients[s]->getRawCoefficients(), 5, c[s].begin());
    }

    // Local copies, so the states stay in registers while the outputs are written.
    auto lv = state;

    for (size_t i = 0; i < numSamples; ++i)
    {
        auto x = DspHelpers::stereoLanes (inputs[0][i], inputs[1][i]);

        for (size_t s = 0; s < numSections; ++s)
        {
            const auto y = (x * c[s][0]) + lv[s][0];
            // The first state takes the old second state, so it has to be updated before the next
            // line overwrites that one.
            lv[s][0] = (x * c[s][1]) - (y * c[s][3]) + lv[s][1];
            lv[s][1] = (x * c[s][2]) - (y * c[s][4]);
            x = y;
        }

        if (! bypassed)
        {
            // The lone-channel case writes the same pointer twice; the first
            // lane's sample is written last, so it is the one that stays.
            outputs[1][i] = x.get (1);
            outputs[0][i] = x.get (0);
        }
    }

    for (auto& section : lv)
        for (auto& lanes : section)
            DspHelpers::snapToZero (lanes);

    // The states are stored after a bypassed run too, so the filters carry on from the current
    // signal when bypass ends.
    state = lv;
}

// The member templates are defined in this source file, so each section count in use must be
// instantiated here or linking fails: 2 for TiltEq, 3 for EQ3.
template class BiquadChain<2>;
template class BiquadChain<3>;

//==============================================================================
void EqBase::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    jassert (context.getOutputBlock().getNumSamples() <= spec.maximumBlockSize);

    // Once every ramp has arrived the coefficients stand still; one pass is enough.
    if (! chunked || context.isBypassed || ! anyRampMoving())
    {
        processFilters (context);
        return;
    }

    auto& output = context.getOutputBlock();

    if (context.usesSeparateInputAndOutputBlocks())
        output.copyFrom (context.getInputBlock());

    // A ramp moves one step per chunk, not per sample. At 44100 Hz it has 22 steps, so with full
    // chunks a glide lasts 22 * 64 = 1408 samples, about 32 ms. A short last chunk still takes a
    // whole step: a block of 100 samples runs as 64 and 36 and advances two steps.
    for (size_t start = 0; start < output.getNumSamples(); start += chunkSize)
    {
        auto chunk = output.getSubBlock (start, juce::jmin ((size_t) chunkSize, output.getNumSamples() - start));
        // Stepping comes before filtering, so each chunk is heard with its own coefficients, and
        // the last step leaves the design exactly on the targets.
        stepCoefficients();
        processFilters (juce::dsp::ProcessContextReplacing<float> (chunk));
    }
}

//==============================================================================
TiltEq::TiltEq()
{
    for (auto* r : { &lowTilt, &highTilt, &lowFreq, &highFreq, &lowQ, &highQ })
    {
        r->reset ((int) (44100.0 * 0.0004));
        // Position 0.501 is 0.024 dB, so the shelves are practically flat until the first setting.
        r->setCurrentAndTargetValue (0.501f);
    }

    updateCoefficients();
}

// Maps the given position, not the ramps' present one. The top of the range is 12000 Hz until
// prepare replaces it, for example with 20000 Hz at 44100.
float TiltEq::centreFrequencyFor (float frequencyPosition) const noexcept
{
    return positionToFrequency (frequencyPosition, freqMin, freqMax);
}

void TiltEq::setParameters (float qPosition, float tiltPosition, float frequencyPosition) noexcept
{
    const float q = clampPosition (qPosition);
    const float tilt = clampPosition (tiltPosition);
    const float freq = clampPosition (frequencyPosition);

    // The first setting is where the EQ starts, not a sweep from the defaults.
    if (firstUpdate)
    {
        lowTilt.setCurrentAndTargetValue (tilt);
        highTilt.setCurrentAndTargetValue (tilt);
        lowFreq.setCurrentAndTargetValue (freq);
        highFreq.setCurrentAndTargetValue (freq);
        lowQ.setCurrentAndTargetValue (q);
        highQ.setCurrentAndTargetValue (q);
        updateCoefficients();
        firstUpdate = false;
        return;
    }

    lowTilt.setTargetValue (tilt);
    highTilt.setTargetValue (tilt);
    lowFreq.setTargetValue (freq);
    highFreq.setTargetValue (freq);
    lowQ.setTargetValue (q);
    highQ.setTargetValue (q);

    // An unchanged target starts no ramp, so repeating the same setting does not switch to chunks.
    for (auto* r : { &lowTilt, &highTilt, &lowFreq, &highFreq, &lowQ, &highQ })
        if (r->isSmoothing())
            chunked = true;
}

void TiltEq::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    filters.prepare (spec);
    // Has to be set before reset below, which designs the shelves with it.
    freqMax = topFrequency (spec.sampleRate);

    for (auto* r : { &lowTilt, &highTilt, &lowFreq, &highFreq, &lowQ, &highQ })
        r->reset ((int) (spec.sampleRate * rampSeconds));

    reset();
}

void TiltEq::reset()
{
    filters.reset();

    // After the snap, step returns the target without moving, so the redesign below uses the final
    // positions.
    for (auto* r : { &lowTilt, &highTilt, &lowFreq, &highFreq, &lowQ, &highQ })
        snap (*r);

    updateCoefficients();
}

// Each call to step advances its ramp, so every ramp must be read exactly once here. That is why
// the low and high shelves have separate ramps for the same setting: one shared ramp would advance
// twice per chunk and glide at double speed.
void TiltEq::updateCoefficients() noexcept
{
    const double rate = spec.sampleRate;
    // Maps the position to a Q between 0.38 and 0.90.
    const float lowQValue = 0.52f * step (lowQ) + 0.38f;
    const float highQValue = 0.52f * step (highQ) + 0.38f;
    const float lowCorner = positionToFrequency (step (lowFreq), freqMin, freqMax);
    const float highCorner = juce::jmin (positionToFrequency (step (highFreq), freqMin, freqMax), highShelfLimit);

    // Mirroring the position gives the shelves opposite gains: tilt 0.75 reads 0.25 here, -6 dB,
    // and 0.75 for the high shelf, +6 dB. The assignment writes through the reference into the
    // chain's own section.
    lowShelf = Designs::makeLowShelf (rate, lowCorner, lowQValue, positionToGain (1.0f - step (lowTilt)));
    highShelf = Designs::makeHighShelf (rate, highCorner, highQValue, positionToGain (step (highTilt)));
}

void TiltEq::processFilters (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    filters.process (context);
}

bool TiltEq::anyRampMoving() const noexcept
{
    return lowTilt.isSmoothing() || highTilt.isSmoothing() || lowFreq.isSmoothing()
        || highFreq.isSmoothing() || lowQ.isSmoothing() || highQ.isSmoothing();
}

//==============================================================================
EQ3::EQ3()
{
    // The positions of the first designs (119 Hz, 1100 Hz and 4890 Hz, all
    // flat) so that a prepared EQ that has not been set yet stays flat.
    const float firstCorners[] = { 119.0f, 1100.0f, 4890.0f };

    for (int b = 0; b < 3; ++b)
    {
        gain[b].setCurrentAndTargetValue (0.5f);
        // Inverts the exponential sweep: 1100 Hz between 20 and 20000 Hz is log (55) / log (1000),
        // about 0.58.
        frequency[b].setCurrentAndTargetValue (std::log (firstCorners[b] / bandMin) / std::log (bandMax[b] / bandMin));
    }

    lowShelf = Designs::makeLowShelf (44100.0, 119.0f, 0.75f, 1.0f);
    peak = Designs::makePeakFilter (44100.0, 1100.0f, 0.7f, 1.0f);
    highShelf = Designs::makeHighShelf (44100.0, 4890.0f, 0.75f, 1.0f);
}

// Designs nothing itself. Before prepare the ramps have no steps, so the values are taken at once
// and prepare designs from them; afterwards they glide.
void EQ3::setParameters (const Parameters& p) noexcept
{
    gain[high].setTargetValue (clampPosition (p.highGain));
    gain[mid].setTargetValue (clampPosition (p.midGain));
    gain[low].setTargetValue (clampPosition (p.lowGain));
    frequency[high].setTargetValue (clampPosition (p.highFrequency));
    frequency[mid].setTargetValue (clampPosition (p.midFrequency));
    frequency[low].setTargetValue (clampPosition (p.lowFrequency));

    for (int b = 0; b < 3; ++b)
        if (gain[b].isSmoothing() || frequency[b].isSmoothing())
            chunked = true;
}

void EQ3::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    filters.prepare (spec);

    for (int b = 0; b < 3; ++b)
    {
        // The band tops follow the rate and must be in place before reset designs the filters.
        bandMax[b] = topFrequency (spec.sampleRate);
        gain[b].reset ((int) (spec.sampleRate * rampSeconds));
        frequency[b].reset ((int) (spec.sampleRate * rampSeconds));
    }

    reset();
}

void EQ3::reset()
{
    filters.reset();

    for (int b = 0; b < 3; ++b)
    {
        snap (gain[b]);
        snap (frequency[b]);
    }

    // The design has to be forced: the ramps were just snapped, so no band counts as moving and
    // the old coefficients would stay.
    updateCoefficients (true);
}

void EQ3::updateCoefficients (bool all) noexcept
{
    const double rate = spec.sampleRate;

    // Tested before the band's ramps are stepped. The last step ends a ramp, so a test made
    // afterwards would miss the design at the final position. A resting ramp in a moving band just
    // returns its target.
    auto bandMoves = [this, all] (Band b) { return all || gain[b].isSmoothing() || frequency[b].isSmoothing(); };

    if (bandMoves (low))
        lowShelf = Designs::makeLowShelf (rate, positionToFrequency (step (frequency[low]), bandMin, bandMax[low]),
                                          0.75f, positionToGain (step (gain[low])));

    if (bandMoves (mid))
        peak = Designs::makePeakFilter (rate, positionToFrequency (step (frequency[mid]), bandMin, bandMax[mid]),
                                        0.71f, positionToGain (step (gain[mid])));

    if (bandMoves (high))
    {
        const float corner = juce::jmin (positionToFrequency (step (frequency[high]), bandMin, bandMax[high]), highShelfLimit);
        highShelf = Designs::makeHighShelf (rate, corner, 0.75f, positionToGain (step (gain[high])));
    }
}

void EQ3::processFilters (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    filters.process (context);
}

bool EQ3::anyRampMoving() const noexcept
{
    for (int b = 0; b < 3; ++b)
        if (gain[b].isSmoothing() || frequency[b].isSmoothing())
            return true;

    return false;
}
