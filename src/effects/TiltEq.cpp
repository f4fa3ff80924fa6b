/*
 * Runs two equalisers, a tilt made of two opposed shelves and a three-band one, whose settings
 * glide instead of jumping. Setters only move ramp targets and mark the EQ as chunked; process
 * then splits the block and steps the coefficients between chunks until the ramps arrive.
 * Positions from 0 to 1 are what gets ramped, and they become frequencies, gains and Q values only
 * when a filter is designed. Both classes share the block loop in EqBase and supply their own
 * filters, coefficient updates and ramp test. prepare must come before audio, since the designs
 * depend on the sample rate and on the top frequency derived from it.
 */
#include "TiltEq.h"

using Designs = juce::dsp::IIR::ArrayCoefficients<float>;
using namespace eqmapping;

//==============================================================================
void EqBase::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    jassert (context.getOutputBlock().getNumSamples() <= spec.maximumBlockSize);

    // Once every ramp has arrived the coefficients stand still; one pass is enough.
    if (! chunked || context.isBypassed || ! anyRampMoving())
    {
        // The filters keep the coefficients of the last design. A bypassed block also comes this
        // way, so the ramps do not advance during it.
        processFilters (context);
        return;
    }

    auto& output = context.getOutputBlock();

    if (context.usesSeparateInputAndOutputBlocks())
        output.copyFrom (context.getInputBlock());

    for (size_t start = 0; start < output.getNumSamples(); start += chunkSize)
    {
        // The last chunk is shorter when the block length is not a multiple of chunkSize.
        auto chunk = output.getSubBlock (start, juce::jmin ((size_t) chunkSize, output.getNumSamples() - start));
        // Must come before the filters run, so that each chunk is heard with the coefficients of
        // its own ramp position.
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
        r->setCurrentAndTargetValue (0.501f);
    }

    updateCoefficients();
}

float TiltEq::centreFrequencyFor (float frequencyPosition) const noexcept
{
    // freqMax is set in prepare from the sample rate, so the same position can stand for another
    // frequency afterwards.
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
        // The ramps are not moving after this jump, so process would take the single pass and
        // never design the filters for the new values.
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

    // Setting a target equal to the present one starts no ramp, so repeated calls with unchanged
    // knobs do not switch on the chunked path.
    for (auto* r : { &lowTilt, &highTilt, &lowFreq, &highFreq, &lowQ, &highQ })
        if (r->isSmoothing())
            chunked = true;
}

void TiltEq::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    lowShelf.prepare (spec);
    highShelf.prepare (spec);
    // Needed before the reset below, which designs both shelves from freqMax and the new rate.
    freqMax = topFrequency (spec.sampleRate);

    for (auto* r : { &lowTilt, &highTilt, &lowFreq, &highFreq, &lowQ, &highQ })
        r->reset ((int) (spec.sampleRate * rampSeconds));

    reset();
}

void TiltEq::reset()
{
    lowShelf.reset();
    highShelf.reset();

    for (auto* r : { &lowTilt, &highTilt, &lowFreq, &highFreq, &lowQ, &highQ })
        snap (*r);

    // Comes after the snapping, so the cleared filters start with the designs of the settled
    // positions.
    updateCoefficients();
}

// Designs both shelves from the next ramp positions. The low shelf gets the mirrored tilt:
// position 0.7 sends 0.3 to the low gain and 0.7 to the high gain, so one end falls as the other
// rises, and 0.5 leaves both flat. Each shelf steps its own copy of the tilt, frequency and Q
// ramps, so each ramp is stepped once per update.
void TiltEq::updateCoefficients() noexcept
{
    const double rate = spec.sampleRate;
    // Positions 0 to 1 give a Q of 0.38 to 0.90; 0.5 gives 0.64.
    const float lowQValue = 0.52f * step (lowQ) + 0.38f;
    const float highQValue = 0.52f * step (highQ) + 0.38f;
    const float lowCorner = positionToFrequency (step (lowFreq), freqMin, freqMax);
    // Only the high shelf has this further ceiling, so at high positions its corner can stop while
    // the low shelf's moves on.
    const float highCorner = juce::jmin (positionToFrequency (step (highFreq), freqMin, freqMax), highShelfLimit);

    *lowShelf.state = Designs::makeLowShelf (rate, lowCorner, lowQValue, positionToGain (1.0f - step (lowTilt)));
    *highShelf.state = Designs::makeHighShelf (rate, highCorner, highQValue, positionToGain (step (highTilt)));
}

void TiltEq::processFilters (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    lowShelf.process (context);
    highShelf.process (context);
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
        // The position is the corner's share of the band's span on a log scale: a corner at the
        // geometric middle of bandMin and bandMax would give 0.5.
        frequency[b].setCurrentAndTargetValue (std::log (firstCorners[b] / bandMin) / std::log (bandMax[b] / bandMin));
    }

    *lowShelf.state = Designs::makeLowShelf (44100.0, 119.0f, 0.75f, 1.0f);
    *peak.state = Designs::makePeakFilter (44100.0, 1100.0f, 0.7f, 1.0f);
    *highShelf.state = Designs::makeHighShelf (44100.0, 4890.0f, 0.75f, 1.0f);
}

void EQ3::setParameters (const Parameters& p) noexcept
{
    gain[high].setTargetValue (clampPosition (p.highGain));
    gain[mid].setTargetValue (clampPosition (p.midGain));
    gain[low].setTargetValue (clampPosition (p.lowGain));
    frequency[high].setTargetValue (clampPosition (p.highFrequency));
    frequency[mid].setTargetValue (clampPosition (p.midFrequency));
    frequency[low].setTargetValue (clampPosition (p.lowFrequency));

    // There is no jump on the first setting here, as there is in TiltEq: new values glide from the
    // constructor's positions unless a reset settles them first.
    for (int b = 0; b < 3; ++b)
        if (gain[b].isSmoothing() || frequency[b].isSmoothing())
            chunked = true;
}

void EQ3::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    lowShelf.prepare (spec);
    peak.prepare (spec);
    highShelf.prepare (spec);

    for (int b = 0; b < 3; ++b)
    {
        bandMax[b] = topFrequency (spec.sampleRate);
        gain[b].reset ((int) (spec.sampleRate * rampSeconds));
        frequency[b].reset ((int) (spec.sampleRate * rampSeconds));
    }

    // Runs last because its redesign reads the sample rate and the bandMax values set above.
    reset();
}

void EQ3::reset()
{
    lowShelf.reset();
    peak.reset();
    highShelf.reset();

    for (int b = 0; b < 3; ++b)
    {
        snap (gain[b]);
        snap (frequency[b]);
    }

    // Settled ramps would make the update skip their bands, so true forces all three designs;
    // without it a new sample rate would leave old coefficients in place.
    updateCoefficients (true);
}

void EQ3::updateCoefficients (bool all) noexcept
{
    const double rate = spec.sampleRate;

    // Skips the costly redesign of bands at rest. The test runs before the band's ramps are
    // stepped, so the step on which a ramp arrives still produces a design, and the final value is
    // the one that stays.
    auto bandMoves = [this, all] (Band b) { return all || gain[b].isSmoothing() || frequency[b].isSmoothing(); };

    if (bandMoves (low))
        *lowShelf.state = Designs::makeLowShelf (rate, positionToFrequency (step (frequency[low]), bandMin, bandMax[low]),
                                                 0.75f, positionToGain (step (gain[low])));

    if (bandMoves (mid))
        *peak.state = Designs::makePeakFilter (rate, positionToFrequency (step (frequency[mid]), bandMin, bandMax[mid]),
                                               0.71f, positionToGain (step (gain[mid])));

    if (bandMoves (high))
    {
        // As in TiltEq, the high shelf's corner is held below a fixed limit even where bandMax
        // would allow more.
        const float corner = juce::jmin (positionToFrequency (step (frequency[high]), bandMin, bandMax[high]), highShelfLimit);
        *highShelf.state = Designs::makeHighShelf (rate, corner, 0.75f, positionToGain (step (gain[high])));
    }
}

void EQ3::processFilters (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    // The bands run in series on the same context, so their gains in dB add up where they overlap.
    lowShelf.process (context);
    peak.process (context);
    highShelf.process (context);
}

bool EQ3::anyRampMoving() const noexcept
{
    for (int b = 0; b < 3; ++b)
        if (gain[b].isSmoothing() || frequency[b].isSmoothing())
            return true;

    return false;
}
