/*
 * Records a passage of the input into a voice buffer, then loops it, windowed, in place of the
 * signal. Each process() call handles the gate edge, sets parameters, advances voices that already
 * play, records, starts a voice whose passage has just filled, and only then sums, filters and
 * mixes. Two voices share this path, and currentVoice marks the one meant to stay audible.
 * prepare() has to run first, because it sizes the buffers that the audio path indexes.
 */
#include "effects/KelReverseRepeatEngines.h"

#include "dsp/FxSyncRates.h"

#include <cmath>

KelCaptureEngine::KelCaptureEngine (int slotIndexToUse, int paramGroupToUse, Order orderToUse)
    : KelFxEngineBase (slotIndexToUse, paramGroupToUse), order (orderToUse)
{
    switchMixer.setRule (RampDryWetMixer::balanced);
    switchMixer.setRampSeconds (0.01);
    mixMixer.setMixingRule (juce::dsp::DryWetMixingRule::squareRoot3dB);

    for (size_t i = 0; i < fadeIn.size(); ++i)
        fadeIn[i] = (float) i / (float) (fadeIn.size() - 1);

    voices[0].gain.setCurrentAndTargetValue (1.0f);
}

void KelCaptureEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    KelFxEngineBase::prepare (newSpec);
    sampleRate = (float) spec.sampleRate;

    switchMixer.prepare (spec);
    switchMixer.setDryStorage (blockC());
    switchMixer.setRampSeconds (0.01);
    switchMixer.setMix (0.0f);
    mixMixer.prepare (spec);

    // Sized once for the longest passage any tempo may ask for, so that a
    // tempo change only moves the limit and never reallocates.
    const auto bufferLength = (int) (longestBufferSeconds * sampleRate) + 512;

    for (auto& voice : voices)
    {
        voice.phases.setSize (1, (int) spec.maximumBlockSize);
        voice.sampleRate = juce::jmax (sampleRate, 1000.0f);
        voice.reciprocal = 1.0f / voice.sampleRate;
        voice.phase = 0.0f;
        voice.increment.reset (DspHelpers::secondsToSamples (0.01, voice.sampleRate));
        voice.gain.reset (DspHelpers::secondsToSamples (0.05, spec.sampleRate));
        voice.buffer.setSize (2, bufferLength);
        voice.buffer.clear();
    }

    toneLowPass.reset();
    toneHighPass.reset();
    gainScratch.setSize (1, (int) spec.maximumBlockSize);
    outputGain.setRampDurationSeconds (mixRampSeconds);
    outputGain.prepare (spec);
    toneRamp.reset (DspHelpers::secondsToSamples (0.0004, spec.sampleRate));

    resizeBuffers();
    reset();
}

// Limits a passage to 720 s divided by the tempo in bpm, held between 2 s and 5 s: 120 bpm asks
// for 6 s and gets 5 s, 240 bpm gets 3 s. Storing the tempo lets reset() see when this must be
// redone.
void KelCaptureEngine::resizeBuffers() noexcept
{
    tempo = inputs().hostTempo;
    maxSeconds = DspHelpers::clampFinite (2.0f * 360.0f * inputs().hostTempoRecip5, 2.0f, longestBufferSeconds);
}

void KelCaptureEngine::reset()
{
    KelFxEngineBase::reset();
    switchMixer.setMix (0.0f);
    switchMixer.reset();
    mixMixer.reset();
    outputGain.reset();

    // The capture buffers keep their contents: nothing reads a buffer before
    // a new capture has written the passage.
    for (size_t v = 0; v < voices.size(); ++v)
    {
        auto& voice = voices[v];
        voice.increment.setCurrentAndTargetValue (voice.increment.getTargetValue());
        voice.phase = 0.0f;
        voice.phases.clear();
        voice.stop();
        voice.reciprocalDuration = 0.0f;
        voice.remaining = 0;
        voice.capturedThisBlock = 0;
        voice.writePosition = 0;
        voice.gain.setCurrentAndTargetValue (v == 0 ? 1.0f : 0.0f);
    }

    toneLowPass.reset();
    toneHighPass.reset();
    gainScratch.clear();
    toneRamp.setCurrentAndTargetValue (toneRamp.getTargetValue());
    swapPending = false;
    currentVoice = 0;
    switchOffSamplesLeft = 0;

    if (tempo != inputs().hostTempo)
        resizeBuffers();
}

// Synced, the knob picks a note index from 0 to 19: 0.5 * 19.5 = 9.75 gives index 9. Free, it
// scales and offsets a curve table reading. Both results are then held between 0.005 s and
// maxSeconds.
float KelCaptureEngine::durationFor (const KelFxSlotValues& values, float tempoRecip5) const noexcept
{
    float seconds;

    if (values.flags[0])
        seconds = FxSyncRates::noteDelaySeconds ((int) (DspHelpers::clampUnit (values.p0) * 19.5f), tempoRecip5);
    else
        seconds = tables->read (ParamCurveTables::expCurve20, DspHelpers::clampFinite (values.p0, 0.00001f, 0.999999f))
                      * 0.995f + 0.005f;

    return seconds < 0.005f ? 0.005f : juce::jmin (seconds, maxSeconds);
}

// Two straight lines meet at normal speed in the middle: 0 gives 0.25, 0.25 gives 0.625, 0.5 gives
// 1, 0.75 gives 2.5 and 1 gives 4.
float KelCaptureEngine::speedFor (float knob) noexcept
{
    // The negated comparison also sends NaN this way, along with negative values.
    if (! (knob >= 0.0f))
        return 0.25f;

    if (knob < 0.5f)
        return 0.25f + 1.5f * knob;

    return 1.0f + 6.0f * (juce::jmin (knob, 1.0f) - 0.5f);
}

float KelCaptureEngine::wetProportionFor (float mixKnob) noexcept
{
    return DspHelpers::clampFinite (std::pow (DspHelpers::clampUnit (mixKnob), 2.1f), 0.0000001f, 0.9999999f);
}

// Interpolates in the logarithm, so equal knob steps multiply the frequency by equal factors. At
// 0.25 the low-pass sits at 1 kHz, the geometric mean of its ends; at 0.75 the high-pass is near
// 316 Hz.
std::pair<double, double> KelCaptureEngine::toneCutoffsFor (float tone) noexcept
{
    const auto t = (double) tone;
    const auto a = t <= 0.5 ? 2.0 * t : 1.0;
    const auto b = t >= 0.5 ? 2.0 * (t - 0.5) : 0.0;
    const auto lowPass = std::exp (std::log (50.0) + a * (std::log (20000.0) - std::log (50.0)));
    const auto highPass = std::exp (std::log (20.0) + b * (std::log (5000.0) - std::log (20.0)));
    return { lowPass, highPass };
}

void KelCaptureEngine::startCapture (CaptureVoice& voice) noexcept
{
    const auto duration = durationFor (inputs().values, inputs().hostTempoRecip5);
    const auto bufferLength = voice.buffer.getNumSamples();

    // This flag stays true while the finished passage loops, which keeps updateParameters() from
    // restarting the voice. Completion is marked by remaining reaching 0, not by this flag.
    voice.capturing = true;
    voice.playing = false;
    // At 48 kHz a 0.005 s passage is 240 samples and is raised to 1024. The upper limit keeps
    // index length inside the buffer.
    voice.length = juce::jlimit (1, juce::jmax (1, bufferLength - 1),
                                 juce::jmax ((int) (duration * sampleRate), shortestCapture));
    voice.remaining = voice.length;
    voice.increment.setCurrentAndTargetValue (voice.increment.getTargetValue());
    voice.phase = 0.0f;
    voice.writePosition = 0;
    voice.reciprocalDuration = 1.0f / juce::jmax (duration, 0.003f);

    // The capture writes indices 1..length (reversed) or 0..length - 1
    // (forwards); playback also reads the one index at the other end, which
    // must be silent. Nothing else needs clearing, and the buffer may be
    // megabytes long.
    for (int ch = 0; ch < voice.buffer.getNumChannels(); ++ch)
    {
        voice.buffer.setSample (ch, 0, 0.0f);
        voice.buffer.setSample (ch, voice.length, 0.0f);
    }
}

void KelCaptureEngine::CaptureVoice::renderPhases (size_t count) noexcept
{
    auto* out = phases.getWritePointer (0);

    for (size_t i = 0; i < count; ++i)
    {
        if (increment.isSmoothing())
        {
            phase = std::fmod (phase + increment.getNextValue(), 1.0f);
        }
        else
        {
            phase += increment.getTargetValue();

            // One subtraction is enough while the increment stays below 1. A phase of exactly 1
            // passes through, and play() reads it as index length.
            if (phase > 1.0f)
                phase -= 1.0f;
        }

        out[i] = phase;
    }

    phase -= std::floor (phase);
}

// Takes at most remaining samples from the front of the block. For a passage of 1024 in blocks of
// 512, reversed order fills indices 1024 down to 513, then 512 down to 1; forwards order fills 0
// to 511, then 512 to 1023.
void KelCaptureEngine::capture (CaptureVoice& voice, const juce::dsp::AudioBlock<float>& input, size_t numChannels) noexcept
{
    // Cleared before the early return because play() starts its output at this offset, which must
    // be 0 in blocks that record nothing.
    voice.capturedThisBlock = 0;

    if (! voice.capturing || voice.remaining <= 0)
        return;

    const auto r = voice.remaining;
    const auto m = juce::jmin (r, (int) input.getNumSamples());

    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        const auto* in = input.getChannelPointer (ch);
        auto* buffer = voice.buffer.getWritePointer ((int) ch);

        if (order == Order::reversed)
        {
            for (int i = 0; i < m; ++i)
                buffer[r - i] = in[i];
        }
        else
        {
            std::copy (in, in + m, buffer + juce::jmax (voice.writePosition, 0));
        }
    }

    if (order == Order::forwards)
        voice.writePosition += m;

    voice.remaining -= m;
    voice.capturedThisBlock = m;
}

void KelCaptureEngine::completeCapture (CaptureVoice& voice, size_t numSamples, size_t numChannels) noexcept
{
    if (! voice.capturing || voice.playing || voice.remaining != 0)
        return;

    // Playback starts at the low indices in both orders, so the ramp softens the start of the
    // loop; in reversed order that is the newest audio.
    for (size_t ch = 0; ch < numChannels; ++ch)
        juce::FloatVectorOperations::multiply (voice.buffer.getWritePointer ((int) ch), fadeIn.data(), (int) fadeIn.size());

    voice.increment.setCurrentAndTargetValue (voice.increment.getTargetValue());
    voice.phase = 0.0f;
    // Only the rest of the block needs phases: a passage that fills after 300 of 512 samples gets
    // 212, which play() places from sample 300 on.
    voice.renderPhases (numSamples - (size_t) voice.capturedThisBlock);
    voice.playing = true;
    switchMixer.setMix (1.0f);

    // The first voice to complete after a rising edge flips currentVoice and starts the 50 ms
    // crossfade; clearing the flag stops the second from flipping it back.
    if (swapPending)
    {
        swapPending = false;
        currentVoice = 1 - currentVoice;
        voices[(size_t) currentVoice].gain.setTargetValue (1.0f);
        voices[(size_t) (1 - currentVoice)].gain.setTargetValue (0.0f);
    }
}

// Adds the voice into io, so the block must be cleared beforehand. The window is 0 at both ends of
// a pass, which hides the jump at the loop point; with length 1024, phase 0.25 reads index 256 at
// half level.
void KelCaptureEngine::play (CaptureVoice& voice, juce::dsp::AudioBlock<float>& io, size_t numChannels) noexcept
{
    const auto start = (size_t) voice.capturedThisBlock;
    const auto numSamples = io.getNumSamples();

    if (start >= numSamples)
        return;

    const auto count = numSamples - start;
    auto* gains = gainScratch.getWritePointer (0);

    for (size_t k = 0; k < count; ++k)
        gains[k] = voice.gain.getNextValue();

    const auto* phases = voice.phases.getReadPointer (0);
    const auto length = voice.length;
    const auto lengthF = (float) length;
    constexpr auto twoPi = juce::MathConstants<float>::twoPi;

    for (size_t k = 0; k < count; ++k)
    {
        const auto phi = phases[k];
        const auto p = lengthF * phi;
        const auto j0 = juce::jlimit (0, length, (int) p);
        auto j1 = j0 + 1;

        if (j1 < 0)
            j1 += length;
        else if (j1 > length)
            j1 = 0;

        const auto fraction = p - std::floor (p);
        const auto window = (1.0f - std::cos (twoPi * phi)) * 0.5f * gains[k];

        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            const auto* buffer = voice.buffer.getReadPointer ((int) ch);
            const auto s = buffer[j0] + fraction * (buffer[j1] - buffer[j0]);
            io.getChannelPointer (ch)[start + k] += window * s;
        }
    }
}

void KelCaptureEngine::updateParameters (bool on) noexcept
{
    const auto& values = inputs().values;
    auto& current = voices[(size_t) currentVoice];

    // Also true on a rising edge, since the gate going off cleared the flag, so the current voice
    // records the same passage as the one process() has just started. With the gate held on across
    // a reset, recording restarts here alone.
    if (! current.capturing && on)
    {
        startCapture (current);
        current.gain.setCurrentAndTargetValue (1.0f);
        voices[(size_t) (1 - currentVoice)].gain.setCurrentAndTargetValue (0.0f);
    }

    const auto speed = speedFor (values.p1);

    // The unit is passes per sample: speed 1, 0.5 s and 48 kHz give 1 / 24000. Speed changes act
    // during playback, whereas the duration was latched by startCapture().
    for (auto& voice : voices)
        voice.increment.setTargetValue (std::abs (speed * voice.reciprocalDuration) * voice.reciprocal);

    toneRamp.setTargetValue (values.p3);
    const auto [lowPassHz, highPassHz] = toneCutoffsFor (toneRamp.getNextValue());
    toneLowPass.setCutoff (lowPassHz, spec.sampleRate);
    toneHighPass.setCutoff (highPassHz, spec.sampleRate);

    outputGain.setGainLinear (2.0f * DspHelpers::clampUnit (values.p2));
    mixMixer.setWetMixProportion (wetProportionFor (values.mix));
}

void KelCaptureEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto io = context.getOutputBlock();
    const auto numSamples = io.getNumSamples();
    const auto numChannels = juce::jmin (io.getNumChannels(), (size_t) 2);

    if (numSamples == 0 || numChannels == 0)
        return;

    jassert (numSamples <= (size_t) gainScratch.getNumSamples());

    auto stereo = io.getSubsetChannelBlock (0, numChannels);
    const auto on = inputs().gate.on;

    if (! lastOn && on)
    {
        swapPending = true;
        startCapture (voices[(size_t) (1 - currentVoice)]);
    }

    lastOn = on;
    updateParameters (on);

    switchMixer.pushDrySamples (stereo);
    mixMixer.pushDrySamples (stereo);

    // Has to come before completeCapture(), which renders phases for the voice it starts; in the
    // other order that voice would advance twice in one block.
    for (auto& voice : voices)
        if (voice.playing)
            voice.renderPhases (numSamples);

    // The input must be recorded before the block is cleared for the wet sum.
    for (auto& voice : voices)
        capture (voice, stereo, numChannels);

    for (auto& voice : voices)
        completeCapture (voice, numSamples, numChannels);

    stereo.clear();

    for (auto& voice : voices)
        if (voice.playing)
            play (voice, stereo, numChannels);

    toneLowPass.process (stereo);
    toneHighPass.process (stereo);

    for (int v = 0; v < (int) voices.size(); ++v)
    {
        auto& voice = voices[(size_t) v];

        if (v != currentVoice && voice.playing && ! voice.gain.isSmoothing() && voice.gain.getTargetValue() == 0.0f)
            voice.stop();
    }

    outputGain.process (juce::dsp::ProcessContextReplacing<float> (stereo));
    switchMixer.mixWetSamples (stereo);
    mixMixer.mixWetSamples (stereo);

    if (! on)
    {
        // This drops a passage that is still being recorded, and lets the next rising edge restart
        // the current voice.
        for (auto& voice : voices)
            voice.capturing = false;

        // The voices keep sounding until the input has fully faded back in.
        if (switchMixer.getMix() != 0.0f)
        {
            // The countdown starts at 10 ms and falls by one block per call: 480 samples in blocks
            // of 256 go 480, 224, -32, so the voices stop on the third block.
            switchMixer.setMix (0.0f);
            switchOffSamplesLeft = DspHelpers::secondsToSamples (0.01, spec.sampleRate);
        }
        else
        {
            switchOffSamplesLeft -= (int) numSamples;
        }

        if (switchOffSamplesLeft <= 0)
            for (auto& voice : voices)
                voice.playing = false;
    }
}
