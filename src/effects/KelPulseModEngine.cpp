#include "effects/KelPulseModEngine.h"

#include <cmath>

namespace
{
    std::unique_ptr<juce::dsp::Oversampling<float>> makeTwiceOversampler (size_t numChannels)
    {
        auto oversampler = std::make_unique<juce::dsp::Oversampling<float>> (numChannels);
        oversampler->addOversamplingStage (juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR,
                                           0.06f, -70.0f, 0.075f, -60.0f);
        return oversampler;
    }

    constexpr float stepRatio = 4.1f;
}

KelPulseMod::KelPulseMod()
{
    dcFilter.setType (juce::dsp::FirstOrderTPTFilterType::highpass);
    dcFilter.setCutoffFrequency (20.0f);
}

void KelPulseMod::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = juce::jmax ((float) spec.sampleRate, 8000.0f);
    reciprocal = 1.0f / sampleRate;

    oversampler = makeTwiceOversampler (spec.numChannels);
    oversampler->initProcessing (spec.maximumBlockSize);

    // The DC filter runs on the oversampled stream, so it is tuned at that rate.
    dcFilter.prepare ({ spec.sampleRate * 2.0, spec.maximumBlockSize * 2, spec.numChannels });
    reset();
}

void KelPulseMod::reset() noexcept
{
    if (oversampler != nullptr)
        oversampler->reset();

    dcFilter.reset();
    phase = 0.0f;
}

float KelPulseMod::getLatencyInSamples() const noexcept
{
    return oversampler != nullptr ? oversampler->getLatencyInSamples() : 0.0f;
}

float KelPulseMod::cycleRateHz() const noexcept
{
    return std::abs (1000.0f / (6.0f * periodMs (pulseWidth) + periodMs (train)));
}

float KelPulseMod::cycleLengthInSteps() const noexcept
{
    return periodMs (train) / periodMs (pulseWidth) + 6.0f;
}

float KelPulseMod::stepGain (int step, float ampKnob) noexcept
{
    return std::pow (stepRatio, (float) step) * ampKnob * 0.001f;
}

void KelPulseMod::process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    auto io = context.getOutputBlock();

    if (context.isBypassed)
    {
        if (context.usesSeparateInputAndOutputBlocks())
            io.copyFrom (context.getInputBlock());
        return;
    }

    if (oversampler == nullptr || io.getNumSamples() == 0)
        return;

    auto up = oversampler->processSamplesUp (io);
    dcFilter.process (juce::dsp::ProcessContextReplacing<float> (up));

    std::array<float, numSteps> gains {};

    for (int step = 0; step < numSteps; ++step)
        gains[(size_t) step] = stepGain (step, amp);

    const auto increment = cycleRateHz() * reciprocal;
    const auto steps = cycleLengthInSteps();
    const auto numChannels = up.getNumChannels();

    for (size_t i = 0; i < up.getNumSamples(); ++i)
    {
        phase = std::fmod (phase + increment, 1.0f);
        const auto step = (int) std::round (juce::jlimit (0.0f, 6.0f, phase * steps));
        const auto gain = gains[(size_t) step];

        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            auto* data = up.getChannelPointer (ch);
            data[i] = juce::jlimit (-1.0f, 1.0f, gain * data[i]);
        }
    }

    oversampler->processSamplesDown (io);
}

KelPulseModEngine::KelPulseModEngine (int slotIndexToUse)
    : KelFxEngineBase (slotIndexToUse, paramGroupNumber)
{
    lowPass.setType (juce::dsp::FirstOrderTPTFilterType::lowpass);
    highPass.setType (juce::dsp::FirstOrderTPTFilterType::highpass);
    mixer.setRule (RampDryWetMixer::squareRoot3dB);
}

void KelPulseModEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    KelFxEngineBase::prepare (newSpec);
    bypassDelay.prepare (spec);
    mixer.prepare (spec);
    mixer.setDryStorage (blockC());
    mod.prepare (spec);
    outputGain.setRampDurationSeconds (mixRampSeconds);
    outputGain.prepare (spec);
    lowPass.prepare (spec);
    highPass.prepare (spec);

    // The slot's own dry path is late by the whole samples the host is told
    // about; the mixer's dry half lines up with the wet half exactly, or a
    // partial mix would comb.
    const auto latency = mod.getLatencyInSamples();
    bypassDelay.setDelay (std::trunc (latency));
    mixer.setWetLatency (latency);

    highPass.setCutoffFrequency (DspHelpers::limitOnePoleCutoff (100.0f, spec.sampleRate));
    lowPass.setCutoffFrequency (DspHelpers::limitOnePoleCutoff (14000.0f, spec.sampleRate));
    reset();
}

void KelPulseModEngine::reset()
{
    KelFxEngineBase::reset();
    mod.reset();
    outputGain.reset();
    lowPass.reset();
    highPass.reset();
    bypassDelay.reset();
    mixer.reset();
}

void KelPulseModEngine::updateParameters() noexcept
{
    const auto& values = inputs().values;
    mod.setPulseWidth (DspHelpers::clampFinite (values.p0, 0.000001f, 0.9999999f));
    mod.setTrain (DspHelpers::clampFinite (values.p1, 0.000001f, 0.9999999f));
    mod.setAmp (DspHelpers::clampFinite (values.p2, 0.000001f, 0.9999999f));
    outputGain.setGainDecibels (DspHelpers::clampFinite (values.p3, 0.00000001f, 1.0f) * 24.0f - 12.0f);
    mixer.setMix (std::pow (DspHelpers::clampUnit (values.mix), 1.5f));
}

void KelPulseModEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto io = context.getOutputBlock();

    if (io.getNumSamples() == 0)
        return;

    auto dry = copyDryInput (io);
    bypassDelay.process (juce::dsp::ProcessContextReplacing<float> (dry));
    applyGateGains (io, dry, defaultLatestChangePoint (io.getNumSamples()));
    updateParameters();
    mixer.pushDrySamples (io);

    juce::dsp::ProcessContextReplacing<float> wet (io);
    wet.isBypassed = context.isBypassed;
    mod.process (wet);
    outputGain.process (wet);
    highPass.process (wet);
    lowPass.process (wet);

    mixer.mixWetSamples (io);
    addDry (io, dry);
}
