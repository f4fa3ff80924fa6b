#include "engine/SendFX_Reverb.h"

#include "dsp/DspHelpers.h"
#include "engine/SendFX_Shared.h"
#include "model/MasterData.h"

#include <cmath>

namespace
{
    using DspHelpers::sweepHz;

    constexpr float reverbHighPassLow = 20.0f, reverbHighPassHigh = 1300.0f, reverbLowPassLow = 300.0f;

    float knob (float x) noexcept { return DspHelpers::clampFinite (x, 0.00001f, 0.999999f); }
}

SendFX_Reverb::SendFX_Reverb (MasterData& model, bool isStep)
    : SendFX_Reverb (isStep ? model.stepMode.sendSettings[0] : model.gridSendSettings[0])
{
}

SendFX_Reverb::SendFX_Reverb (const SendFxSettings& settingsToUse) : settings (settingsToUse)
{
    chorus.setRate (3.0f);
    chorus.setDepth (0.696f);
    chorus.setMix (0.5f);
    // The two sides sweep in opposite phase.
    chorus.setStereo (1.0f);
}

SendFX_Reverb::~SendFX_Reverb() = default;

float SendFX_Reverb::modRateHz (float x) noexcept
{
    return (std::pow (300.0f, DspHelpers::clampUnit (x)) - 1.0f) / 299.0f * 4.95f + 0.05f;
}

float SendFX_Reverb::chorusMixFor (float depthKnob) noexcept
{
    return DspHelpers::clampFinite (juce::jmin (DspHelpers::clampUnit (depthKnob), 0.1f) * 0.5f, 0.0f, 0.5f);
}

float SendFX_Reverb::outputGainDecibels (float x) noexcept
{
    return DspHelpers::clampUnit (x) * 24.0f - 12.0f;
}

void SendFX_Reverb::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    maxBlock = (int) spec.maximumBlockSize;
    lowPassTop = (float) juce::jmin (0.49 * sampleRate, 20000.0);

    const juce::dsp::ProcessSpec stereo { sampleRate, spec.maximumBlockSize, 2 };
    diffuser.prepare (stereo);
    tank.prepare (stereo);
    outputGain.prepare (stereo);
    outputGain.setRampDurationSeconds (0.01);
    chorus.prepare (stereo);
    ducker.prepare (stereo);
    outputFade.reset (DspHelpers::secondsToSamples (0.01, sampleRate));

    reset();
}

void SendFX_Reverb::reset()
{
    const auto toneSteps = DspHelpers::secondsToSamples (0.0004, sampleRate);
    highPassPosition.reset (toneSteps);
    lowPassPosition.reset (toneSteps);
    outputFade.setCurrentAndTargetValue (outputFade.getTargetValue());

    chorus.reset();
    highPass.reset();
    lowPass.reset();
    diffuser.reset();
    tank.reset();
    outputGain.reset();
    ducker.reset();
    duckActive = false;
    quietSamples = 0;
    idle = false;

    snapTone();
}

void SendFX_Reverb::snapTone() noexcept
{
    // The knobs as they are now, not the targets of the last block played
    // or the values the reverb was built with: a bounce or a start opens on
    // its tone instead of gliding into it.
    highPassPosition.setCurrentAndTargetValue (knob (settings.reverbHighPass));
    lowPassPosition.setCurrentAndTargetValue (knob (settings.reverbLowPass));
    applyToneCutoffs (highPassPosition.getCurrentValue(), lowPassPosition.getCurrentValue());
}

void SendFX_Reverb::applyToneCutoffs (float highPassAt, float lowPassAt) noexcept
{
    highPass.setCutoff (sweepHz (highPassAt, reverbHighPassLow, reverbHighPassHigh), sampleRate);
    lowPass.setCutoff (sweepHz (lowPassAt, juce::jmin (reverbLowPassLow, lowPassTop), lowPassTop), sampleRate);
}

void SendFX_Reverb::updateParameters() noexcept
{
    diffuser.setPreDelay (knob (settings.reverbPreDelay));
    tank.setDamping (knob (settings.reverbDamp));
    tank.setDecay (knob (settings.reverbDecay));

    highPassPosition.setTargetValue (knob (settings.reverbHighPass));
    lowPassPosition.setTargetValue (knob (settings.reverbLowPass));

    outputGain.setGainDecibels (outputGainDecibels (settings.reverbGain));

    const auto rate = modRateHz (settings.reverbModRate);
    const auto depth = DspHelpers::clampUnit (settings.reverbModDepth);
    chorus.setRate (rate);
    chorus.setMix (chorusMixFor (depth));
    tank.setModulation (rate, depth);
}

void SendFX_Reverb::runTonesAndDiffuser (juce::dsp::AudioBlock<float> io) noexcept
{
    // The band filters are linear and alike on both sides, and the diffuser
    // sums the sides first, so they run on the sum inside its loop. A tone
    // glide moves the cut-offs every sample, so its few samples go through
    // one at a time: it then sounds the same whatever size the blocks are.
    while (io.getNumSamples() > 0 && isToneGliding())
    {
        applyToneCutoffs (highPassPosition.getNextValue(), lowPassPosition.getNextValue());
        auto first = io.getSubBlock (0, 1);
        diffuser.process (juce::dsp::ProcessContextReplacing<float> (first), highPass, lowPass);
        io = io.getSubBlock (1);
    }

    if (io.getNumSamples() > 0)
        diffuser.process (juce::dsp::ProcessContextReplacing<float> (io), highPass, lowPass);
}

void SendFX_Reverb::runChain (juce::dsp::AudioBlock<float> io) noexcept
{
    runTonesAndDiffuser (io);

    const juce::dsp::ProcessContextReplacing<float> context (io);
    chorus.process (context);
    tank.process (context);
    outputGain.process (context);
}

int SendFX_Reverb::idleReachSamples() const noexcept
{
    // The longest pre-delay, then about one trip round the tank's figure of
    // eight, whose delays are fixed sample counts.
    return (int) std::ceil (0.52 * sampleRate) + 32768;
}

void SendFX_Reverb::processBlock (juce::dsp::AudioBlock<float> send, const juce::dsp::AudioBlock<const float>& key) noexcept
{
    jassert (send.getNumSamples() <= (size_t) maxBlock && send.getNumChannels() >= 2);
    const auto numSamples = juce::jmin (send.getNumSamples(), (size_t) maxBlock);

    if (numSamples == 0 || send.getNumChannels() < 2)
        return;

    auto io = send.getSubsetChannelBlock (0, 2).getSubBlock (0, numSamples);
    updateParameters();

    const auto sensitivity = settings.reverbDuckSens.load();
    const bool ducking = sensitivity > 0.0f && key.getNumChannels() > 0 && key.getNumSamples() >= numSamples;

    // The follower runs on this block's key with last block's settings.
    if (ducking)
        ducker.processKey (key.getSubBlock (0, numSamples));

    const bool silent = sendfx::peakOf (io) <= sendfx::silenceLevel;

    if (silent && quietSamples >= idleReachSamples())
    {
        // Nothing reaches the tone filters: a new tone can take over at once.
        if (isToneGliding())
            snapTone();

        idle = true;
        io.clear();
    }
    else
    {
        idle = false;
        runChain (io);
        quietSamples = sendfx::quietAfter (quietSamples, silent, io);
    }

    if (ducking)
    {
        ducker.setSensitivity (sensitivity);
        ducker.setRelease (settings.reverbDuckRelease);
    }

    sendfx::finishDucking (ducker, duckActive, io, ducking);
}

void SendFX_Reverb::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (DspHelpers::passIfBypassed (context))
        return;

    if (! outputFade.isSmoothing() && outputFade.getCurrentValue() <= 0.001f)
        return;

    auto io = context.getOutputBlock();

    if (io.getNumChannels() < 2 || io.getNumSamples() > (size_t) maxBlock)
        return;

    updateParameters();
    runChain (io);
    DspHelpers::applyGainRamp (io, outputFade);
}
