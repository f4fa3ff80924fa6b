/*
 * Multiplies the left and right channels by a raised sine read from two LFO phases, then applies
 * the gain and blends with the dry input. Setters leave targets or a pending song phase behind,
 * and process picks them up at the start of the next block that isn't bypassed. A reset drops a
 * pending song phase, so lockPhaseToSong has to be called after it.
 */
#include "dsp/KelTrePan.h"

#include "dsp/FxSyncRates.h"

#include <cmath>

KelTrePan::KelTrePan()
{
    mixer.setMixingRule (juce::dsp::DryWetMixingRule::squareRoot3dB);
}

void KelTrePan::setDepth (float knob) noexcept
{
    const auto depth = tables->read (ParamCurveTables::powerThreeQuarters, DspHelpers::clampFinite (knob, 1.0e-6f, 0.999999f));
    mixer.setWetMixProportion (DspHelpers::clampUnit (depth));
}

void KelTrePan::lockPhaseToSong (double beats, float bpm, float hz) noexcept
{
    // Seconds since the song's start times the rate gives cycles: 2.5 beats at 120 bpm are 1.25 s,
    // and at 2 Hz that makes 2.5. The absolute value lets positions before the start count too.
    songPhase = std::abs (beats) * 60.0 / (double) bpm * (double) hz;

    // A tempo of 0 ends up here; -1 means no jump is pending.
    if (! std::isfinite (songPhase))
        songPhase = -1.0;
}

void KelTrePan::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    lfoBuffer.setSize (2, (int) spec.maximumBlockSize);
    phasor.prepare (spec);
    mixer.prepare ({ sampleRate, spec.maximumBlockSize, 2 });
    gain.prepare (spec);
    gain.setRampDurationSeconds (0.02);
    reset();
}

void KelTrePan::reset()
{
    mixer.reset();
    phasor.resetPhase();
    gain.reset();
    lfoBuffer.clear();
    rateRamp.reset (DspHelpers::secondsToSamples (0.001, sampleRate));
    stereoRamp.reset (DspHelpers::secondsToSamples (0.0001, sampleRate));
    songPhase = -1.0;
    snapPending = true;
}

void KelTrePan::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (context.isBypassed)
    {
        context.getOutputBlock().copyFrom (context.getInputBlock());
        return;
    }

    // Rate and stereo offset step once per block.
    const auto rate = rateRamp.getNextValue();
    phasor.setFrequency (std::abs (rate));
    phasor.setStereoOffset (stereoRamp.getNextValue());

    // The first block after a reset starts at the values set for it.
    if (std::exchange (snapPending, false))
    {
        // Resetting the gain and the mixer also lands their own ramps on their targets, so nothing
        // fades in from old settings.
        rateRamp.setCurrentAndTargetValue (rateRamp.getTargetValue());
        stereoRamp.setCurrentAndTargetValue (stereoRamp.getTargetValue());
        phasor.setFrequency (std::abs (rateRamp.getTargetValue()));
        phasor.setStereoOffset (stereoRamp.getTargetValue());
        phasor.resetPhase();
        gain.reset();
        mixer.reset();
    }

    // This must follow the snap above, whose phase reset would wipe out the song position.
    if (songPhase >= 0.0)
    {
        phasor.setPhase (songPhase);
        songPhase = -1.0;
    }

    auto io = context.getOutputBlock();
    const auto numSamples = io.getNumSamples();
    const auto numChannels = juce::jmin ((size_t) 2, io.getNumChannels());
    mixer.pushDrySamples (io);

    auto lfo = juce::dsp::AudioBlock<float> (lfoBuffer).getSubBlock (0, numSamples);
    phasor.process (lfo);

    // 1 at phase 0, 0 half a cycle later.
    const auto& sine = tables->get (ParamCurveTables::sine);

    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        auto* data = io.getChannelPointer (ch);
        const auto* phase = lfo.getChannelPointer (ch);

        for (size_t i = 0; i < numSamples; ++i)
        {
            auto quarterOn = phase[i] + 0.25f;
            // Keeps the table position below 1: phase 0.75 becomes 1.0, wraps to 0 and gives a
            // factor of 0.5.
            quarterOn -= quarterOn >= 1.0f ? 1.0f : 0.0f;
            data[i] *= 0.5f + 0.5f * sine (quarterOn);
        }
    }

    gain.process (juce::dsp::ProcessContextReplacing<float> (io));
    mixer.mixWetSamples (io);
}
