#include "engine/ClipperFx.h"

#include "dsp/DspHelpers.h"

#include <cmath>

ClipperFx::ClipperFx()
{
    stages.get<colourIndex>().setType (juce::dsp::FirstOrderTPTFilterType::lowpass);
}

float ClipperFx::colourCutoffFor (float position, double sampleRate) noexcept
{
    const auto top = juce::jmin ((float) (DspHelpers::maxOnePoleCutoffRatio * sampleRate), colourCeilingHz);
    const auto x = DspHelpers::clampUnit (position);
    return juce::jmax (DspHelpers::sweepHz (x, colourMinHz, top), 20.0f);
}

void ClipperFx::applyColour (float position) noexcept
{
    stages.get<colourIndex>().setCutoffFrequency (colourCutoffFor (position, spec.sampleRate));
}

void ClipperFx::updateParameters (const Parameters& p) noexcept
{
    // The filter is redesigned only while the colour glides.
    colourPos.setTargetValue (DspHelpers::clampUnit (p.colour));

    if (colourPos.isSmoothing())
        applyColour (colourPos.getNextValue());

    stages.get<driveIndex>().setGainDecibels (12.0f * DspHelpers::clampUnit (p.drive));
    stages.get<clipIndex>().setType (p.type);

    // The mix knob is curved so its upper half does most of the blending.
    mixer.setMix (std::pow (DspHelpers::clampUnit (p.mix), 1.5f));
}

void ClipperFx::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    colourPos.reset (DspHelpers::secondsToSamples (0.0004, spec.sampleRate));

    mixer.prepare (spec);
    stages.prepare (spec);
    applyColour (colourPos.getCurrentValue());

    // The dry path waits for the oversampler, so a blend of dry and clipped
    // signal does not comb.
    mixer.setWetLatency ((float) getLatencyInSamples());
    stages.get<driveIndex>().setRampDurationSeconds (0.005);
    reset();
}

void ClipperFx::reset()
{
    stages.reset();
    mixer.reset();
}

void ClipperFx::processInPlace (juce::dsp::AudioBlock<float> block) noexcept
{
    processBlended (block, stages);
}
