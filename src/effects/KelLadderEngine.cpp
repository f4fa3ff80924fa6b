/*
 * Runs a saturating four-stage low-pass ladder on the wet signal at twice the sample rate and
 * crossfades it with a dry copy delayed to match. Each process call delays the dry samples,
 * applies the gate gains, reads the knobs, upsamples, filters in chunks, comes back down and adds
 * the dry path. Cutoff and resonance move once per chunk until they settle. After the audio,
 * changed settings go through atomics to a display copy that pollDisplay refreshes. prepare must
 * run first; until then process returns at once.
 */
#include "effects/KelLadderEngine.h"

#include <cmath>

namespace
{
    constexpr size_t chunkSize = StereoLadderFilter::maxChunk;
    constexpr float lowestCutoffHz = 20.0f;
    constexpr float highestCutoffHz = 20000.0f;

    // Time constant of the cutoff smoother, in seconds of real time.
    constexpr double cutoffSmoothingSeconds = 0.004;

    // The ladder's saturation: tanh over an input range limited to +-4.9,
    // where the rational approximation still stays within +-1. Limiting
    // rather than branching keeps the input stage vectorisable and the
    // feedback loop free of mispredictions.
    inline float saturate (float x) noexcept
    {
        return juce::dsp::FastMathApproximations::tanh (DspHelpers::clampFinite (x, -4.9f, 4.9f));
    }
}

void StereoLadderFilter::prepare (double baseRate, double runRate) noexcept
{
    // A pole is exp (-2 pi f / rate) and the constant part is kept here; 1000 Hz at 96 kHz gives
    // about 0.937.
    cutoffScaler = (float) (-juce::MathConstants<double>::twoPi / runRate);
    // At 48 kHz this is 2400 steps, and processChunk takes one per sample it filters, so on a 96
    // kHz stream the glide lasts 25 ms.
    resonanceGlideSamples = DspHelpers::secondsToSamples (0.05, baseRate);
    scaledResonance.reset (resonanceGlideSamples);
    reset();
}

void StereoLadderFilter::reset() noexcept
{
    state = {};
    scaledResonance.setCurrentAndTargetValue (scaledResonance.getTargetValue());
}

void StereoLadderFilter::setCutoff (float hz) noexcept
{
    cutoffHz = hz;
    updateCutoff();
}

void StereoLadderFilter::setStereoOffset (float octaves) noexcept
{
    stereoOffset = std::isfinite (octaves) ? octaves : 0.0f;
    updateCutoff();
}

void StereoLadderFilter::setCutoffRange (float minimumHz, float maximumHz) noexcept
{
    minimumCutoff = minimumHz;
    maximumCutoff = juce::jmax (minimumHz, maximumHz);
    updateCutoff();
}

void StereoLadderFilter::updateCutoff() noexcept
{
    a1[0] = std::exp (cutoffHz * cutoffScaler);
    // Only the second channel's shifted cutoff is limited to the range; the first channel takes
    // cutoffHz as given.
    a1[1] = stereoOffset != 0.0f
          ? std::exp (juce::jlimit (minimumCutoff, maximumCutoff, cutoffHz * std::exp2 (stereoOffset)) * cutoffScaler)
          : a1[0];
}

void StereoLadderFilter::setResonance (float r) noexcept
{
    // Maps 0..1 to 0.1..1, so the feedback factor 4 r in the ladder runs from 0.4 to 4.
    scaledResonance.setTargetValue (0.9f * r + 0.1f);
}

void StereoLadderFilter::setDrive (float u) noexcept
{
    drive = u;
    gain = gainForDrive (u);
    // The feedback's drive follows only slightly: a drive of 1 gives 1, a drive of 5 gives 1.16.
    drive2 = 0.04f * u + 0.96f;
    gain2 = gainForDrive (drive2);
}

void StereoLadderFilter::processChunk (juce::dsp::AudioBlock<float> chunk) noexcept
{
    const auto numChannels = juce::jmin (chunk.getNumChannels(), state.size());
    // Samples past maxChunk would stay unfiltered, so the caller has to split its block.
    const auto numSamples = juce::jmin (chunk.getNumSamples(), maxChunk);

    // The saturated input does not depend on the ladder's state, so it runs
    // ahead over the chunk; what remains per sample is the feedback loop.
    float driven[2][maxChunk];

    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        const auto* data = chunk.getChannelPointer (ch);

        for (size_t i = 0; i < numSamples; ++i)
            driven[ch][i] = gain * saturate (drive * data[i]);
    }

    const auto step = [&] (float dx, std::array<float, 5>& s, float r, float pole) noexcept
    {
        const auto g = 1.0f - pole;
        // The two feed-forward weights add up to 1 - pole, which gives each stage unity gain at DC
        // for any cutoff.
        const auto b0 = 0.7692308f * g;
        const auto b1 = 0.23076923f * g;
        // s[4] is the last stage's previous output; this one-sample delay lets the loop be
        // computed directly.
        const auto feedback = gain2 * saturate (drive2 * s[4]);
        const auto a = dx - 4.0f * r * (feedback - compensation * dx);
        // s[0] is the previous ladder input and s[1] to s[4] the previous stage outputs. Each
        // stage needs its neighbour's old value, so s is replaced only after all four are done.
        const auto b = b1 * s[0] + pole * s[1] + b0 * a;
        const auto c = b1 * s[1] + pole * s[2] + b0 * b;
        const auto d = b1 * s[2] + pole * s[3] + b0 * c;
        const auto e = b1 * s[3] + pole * s[4] + b0 * d;
        s = { { a, b, c, d, e } };
        return outputWeight * e;
    };

    if (numChannels == 2)
    {
        // Both channels in one pass, so their loops overlap.
        auto left = state[0], right = state[1];
        auto* outLeft = chunk.getChannelPointer (0);
        auto* outRight = chunk.getChannelPointer (1);

        for (size_t i = 0; i < numSamples; ++i)
        {
            // Drawn once for both channels: they share one resonance, and the glide doesn't run at
            // double speed.
            const auto r = scaledResonance.getNextValue();
            outLeft[i] = step (driven[0][i], left, r, a1[0]);
            outRight[i] = step (driven[1][i], right, r, a1[1]);
        }

        state[0] = left;
        state[1] = right;
    }
    else if (numChannels == 1)
    {
        auto* out = chunk.getChannelPointer (0);

        for (size_t i = 0; i < numSamples; ++i)
            out[i] = step (driven[0][i], state[0], scaledResonance.getNextValue(), a1[0]);
    }
}

void StereoLadderFilter::snapToZero() noexcept
{
    // Keeps a decaying tail from ending in denormal numbers, which can be slow to compute.
    for (auto& channel : state)
        for (auto& value : channel)
            if (std::abs (value) < 1.0e-8f)
                value = 0.0f;
}

KelLadderEngine::KelLadderEngine (int slotIndexToUse)
    : KelFxEngineBase (slotIndexToUse, paramGroupNumber)
{
    // The display reports are taken over on the message thread; an engine
    // built elsewhere keeps them until something polls.
    if (juce::MessageManager::existsAndIsCurrentThread())
        startTimer (displayPollMs);
}

KelLadderEngine::~KelLadderEngine()
{
    stopTimer();
}

void KelLadderEngine::reportDisplay() noexcept
{
    const float cutoff = cutoffTarget;
    const float resonance = resonanceRamp.getTargetValue();
    const float drive = filter.getDrive();

    if (! reportDue && cutoff == reportedCutoff && resonance == reportedResonance && drive == reportedDrive)
        return;

    reportedCutoff = cutoff;
    reportedResonance = resonance;
    reportedDrive = drive;
    reportDue = false;

    sharedCutoff.store (cutoff, std::memory_order_relaxed);
    sharedResonance.store (resonance, std::memory_order_relaxed);
    sharedDrive.store (drive, std::memory_order_relaxed);
    // Set last, with release order, so a poll that sees the flag also sees the three values stored
    // before it.
    reportPending.store (true, std::memory_order_release);
}

void KelLadderEngine::pollDisplay() noexcept
{
    // Cleared before the loads: a report arriving during them sets the flag again and is taken by
    // the next poll.
    if (! reportPending.exchange (false, std::memory_order_acquire))
        return;

    display.cutoff = sharedCutoff.load (std::memory_order_relaxed);
    display.resonance = sharedResonance.load (std::memory_order_relaxed);
    display.drive = sharedDrive.load (std::memory_order_relaxed);
    ++display.reports;
}

float KelLadderEngine::cutoffHzFor (float knob) noexcept
{
    // An even sweep in octaves, 20 Hz * 1000^knob: the middle gives about 632 Hz.
    return lowestCutoffHz * std::pow (highestCutoffHz / lowestCutoffHz, DspHelpers::clampUnit (knob));
}

void KelLadderEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    KelFxEngineBase::prepare (newSpec);
    dryDelay.setMaximumDelay ((int) spec.numChannels, 64);

    oversampler = std::make_unique<juce::dsp::Oversampling<float>> (spec.numChannels);
    oversampler->addOversamplingStage (juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR,
                                       0.06f, -70.0f, 0.075f, -60.0f);
    oversampler->initProcessing (spec.maximumBlockSize);
    dryDelaySamples = juce::jlimit (0.0f, 64.0f, oversampler->getLatencyInSamples());

    // The filter runs on the doubled stream, so its cutoff coefficient is
    // computed at that rate and the knob's Hz are the Hz one hears.
    const auto runRate = spec.sampleRate * 2.0;
    filter.prepare (spec.sampleRate, runRate);
    // Only matters at low rates: at 16 kHz the filter runs at 32 kHz and stops at 14400 Hz.
    topCutoffHz = (float) juce::jmin ((double) highestCutoffHz, 0.45 * runRate);
    // The second channel's offset cutoff stays within what one hears.
    filter.setCutoffRange (lowestCutoffHz, (float) juce::jmin (0.5 * spec.sampleRate, 22000.0));

    const auto chunkSeconds = (double) chunkSize / runRate;
    // Share of the remaining distance covered per chunk; a chunk of 0.4 ms would cover 1 - exp
    // (-0.1), about 9.5 %.
    cutoffSmoothing = (float) (1.0 - std::exp (-chunkSeconds / cutoffSmoothingSeconds));
    reset();
}

void KelLadderEngine::reset()
{
    KelFxEngineBase::reset();
    filter.reset();
    resonanceRamp.reset (DspHelpers::secondsToSamples (0.0005, spec.sampleRate));
    driveRamp.reset (DspHelpers::secondsToSamples (0.0002, spec.sampleRate));
    driveRamp.setCurrentAndTargetValue (1.0f);
    // Targets start above 0, so the first block after a reset can't count as settled and does set
    // the filter's cutoff and resonance.
    smoothedCutoff = 0.0f;
    reportDue = true;

    if (oversampler != nullptr)
        oversampler->reset();

    dryDelay.reset();
}

int KelLadderEngine::getLatency() const
{
    return oversampler != nullptr ? (int) oversampler->getLatencyInSamples() : 0;
}

void KelLadderEngine::updateParameters() noexcept
{
    const auto& values = inputs().values;
    cutoffTarget = DspHelpers::clampFinite (values.p0, 0.00001f, 0.999999f);
    const auto resonance = DspHelpers::clampFinite (values.p1, 0.00001f, 0.999999f);
    resonanceRamp.setTargetValue (DspHelpers::clampFinite (curves->curve5 (resonance), 1.0e-7f, 0.9999999f));

    driveRamp.setTargetValue (1.0f + 4.0f * DspHelpers::clampFinite (values.p2, 0.00001f, 0.999999f));
    filter.setDrive (driveRamp.getNextValue());
}

void KelLadderEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto io = context.getOutputBlock();

    if (io.getNumSamples() == 0 || oversampler == nullptr)
        return;

    auto dry = copyDryInput (io);

    // The wet signal comes out later by the oversampler's latency; without this delay the two
    // would be out of step during a fade.
    for (size_t ch = 0; ch < dry.getNumChannels(); ++ch)
    {
        auto* data = dry.getChannelPointer (ch);

        for (size_t i = 0; i < dry.getNumSamples(); ++i)
        {
            dryDelay.push ((int) ch, data[i]);
            data[i] = dryDelay.read ((int) ch, dryDelaySamples);
        }
    }

    applyGateGains (io, dry, defaultLatestChangePoint (io.getNumSamples()));
    updateParameters();

    const auto numChannels = juce::jmin (io.getNumChannels(), (size_t) 2);
    // The result is a view of the oversampler's own memory, which processSamplesDown reads back,
    // so the filter has to work on it in place before then.
    auto up = oversampler->processSamplesUp (io);
    const auto numUp = up.getNumSamples();

    auto filtered = up.getSubsetChannelBlock (0, numChannels);

    // Settled cutoff and resonance: the filter keeps what it has and only
    // runs; otherwise both move once per chunk.
    const bool settled = smoothedCutoff == cutoffTarget && ! resonanceRamp.isSmoothing();

    for (size_t start = 0; start < numUp; start += chunkSize)
    {
        const auto count = juce::jmin (chunkSize, numUp - start);

        if (! settled)
        {
            smoothedCutoff += (cutoffTarget - smoothedCutoff) * cutoffSmoothing;
            // The settled test needs exact equality, which the smoother alone might never reach.
            if (std::abs (cutoffTarget - smoothedCutoff) < 1.0e-7f)
                smoothedCutoff = cutoffTarget;

            filter.setStereoOffset (0.0f);
            filter.setCutoff (juce::jmin (cutoffHzFor (juce::jlimit (0.00001f, 1.0f, smoothedCutoff)), topCutoffHz));
            filter.setResonance (resonanceRamp.getNextValue());
        }

        filter.processChunk (filtered.getSubBlock (start, count));
    }

    filter.snapToZero();
    oversampler->processSamplesDown (io);
    addDry (io, dry);
    reportDisplay();
}
