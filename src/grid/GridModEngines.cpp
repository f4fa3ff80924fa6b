/*
 * Renders the grid's modulation signals: a one-value LFO, a two-axis LFO, a sample-and-hold and a
 * note-driven envelope. The clocked engines share one path: updateRate stores the settings and
 * sets the clock, resyncIfDue may move its phase, clock.process writes the phase into channel 0,
 * and the engine then replaces that phase with its output in place. Settings are read by letter
 * from the track's record in each block, and display values are written back to it. The envelope
 * has no clock; noteOn and noteOff move its stages and renderBlock reads it out. A switched-off
 * engine outputs zeros.
 */
#include "grid/GridModEngines.h"

#include "dsp/DspHelpers.h"
#include "model/MasterData.h"

#include <cmath>

namespace
{
constexpr double modTwoPi = juce::MathConstants<double>::twoPi;

float modFraction (double x) noexcept
{
    // Using floor rather than truncation keeps negative input in range too: -0.25 gives 0.75.
    return (float) (x - std::floor (x));
}

void fillModBlock (juce::dsp::AudioBlock<float>& block, float value) noexcept
{
    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
        juce::FloatVectorOperations::fill (block.getChannelPointer (ch), value, (int) block.getNumSamples());
}

// A depth ramp multiplies per sample while it glides; a settled depth of 1
// leaves the block as it is.
void applyModDepth (ModRamp& depth, float* data, size_t n) noexcept
{
    if (depth.isSmoothing())
    {
        for (size_t i = 0; i < n; ++i)
            data[i] *= depth.getNextValue();
    }
    else if (const float d = depth.getTargetValue(); d != 1.0f)
    {
        juce::FloatVectorOperations::multiply (data, d, (int) n);
    }
}

void setModRampTarget (ModRamp& ramp, float target) noexcept
{
    // Only a changed target is passed on, so a knob at rest leaves a running ramp alone.
    if (target != ramp.getTargetValue())
        ramp.setTargetValue (target);
}
} // namespace

//==============================================================================
KelModEngineBase::KelModEngineBase (int trackIndex, int unitIndex, MasterData& md)
    : track (juce::jlimit (0, 15, trackIndex)), unit (juce::jlimit (0, 1, unitIndex)), masterData (md)
{
}

void KelModEngineBase::renderBlock (juce::dsp::AudioBlock<float>, bool) noexcept {}
// Empty default for engines without a clock; ClockedModEngine supplies the working one.
void KelModEngineBase::resyncPhase (float, bool) noexcept {}

//==============================================================================
void SlewFilter::setTime (float seconds) noexcept
{
    if (seconds > 1.0e-6f && sampleRate > 0.0f)
    {
        // One-pole smoothing in which the distance to the input shrinks to exp(-2 pi), about 0.2
        // %, within the given time. For 0.01 s at 48 kHz that is 480 samples, so a is about 0.987
        // and b about 0.013.
        a = (float) std::exp (-modTwoPi / ((double) seconds * (double) sampleRate));
        b = 1.0f - a;
    }
    else
    {
        // Both at 0 stands for no slew. process would then write zeros, so callers ask isActive()
        // first.
        a = b = 0.0f;
    }
}

void SlewFilter::process (float* data, size_t numSamples) noexcept
{
    float y = state;

    for (size_t i = 0; i < numSamples; ++i)
    {
        y = y * a + data[i] * b;
        data[i] = y;
    }

    // A tail this small is dropped to 0 so that the feedback does not linger in slow denormal
    // numbers.
    state = std::abs (y) < 1.0e-8f ? 0.0f : y;
}

//==============================================================================
float ClockedModEngine::rateFor (const ClockSettings& s, float tempo) const noexcept
{
    // The index and mode are limited before the lookup and the rate after it. Synced rates may go
    // down to 0.001 Hz, free ones to 0.01 Hz.
    if (s.sync)
        return DspHelpers::clampFinite (tempoSyncRate (juce::jlimit (0, 13, s.rateIndex), juce::jmax (s.mode, 0), tempo), 0.001f, 20.0f);

    return DspHelpers::clampFinite (rates->read (SyncRateTable::freeRateCurve, s.freeKnob), 0.01f, 20.0f);
}

void ClockedModEngine::prepareClock (const juce::dsp::ProcessSpec& newSpec) noexcept
{
    spec = newSpec;
    clock.prepare (newSpec);
    clock.reset();
}

void ClockedModEngine::resetClock() noexcept
{
    clock.reset();
}

void ClockedModEngine::updateRate (const ClockSettings& settings) noexcept
{
    // Kept for resyncPhase, which receives no settings of its own.
    lastSettings = settings;
    const float tempo = juce::jmax ((float) masterData.hostTempo, 10.0f);
    clock.setTempo (tempo);
    clock.setSync (settings.sync ? 1.0f : 0.0f);
    clockRateHz = rateFor (settings, tempo);
    clock.setFrequency (clockRateHz);
}

void ClockedModEngine::resyncIfDue (const ClockSettings& settings) noexcept
{
    // A synced clock is set from the host position again in each block while the host plays, so it
    // cannot drift; a pending resync is served once, playing or not. Call this after updateRate,
    // whose settings and increment it uses.
    if ((settings.sync && masterData.isPlaying) || resyncPending)
        resyncPhase (masterData.hostPosition, false);
}

void ClockedModEngine::resyncPhase (float hostPosition, bool force) noexcept
{
    const auto& s = lastSettings;
    const bool fresh = force || resyncPending;

    if (fresh)
    {
        // The rate of the settings as they are, without the limits of the
        // per-block update (an index outside the list runs at 1 Hz).
        const float tempo = juce::jmax ((float) masterData.hostTempo, 10.0f);
        clockRateHz = s.sync ? tempoSyncRate (s.rateIndex, juce::jmax (s.mode, 0), tempo)
                             : rates->read (SyncRateTable::freeRateCurve, s.freeKnob);
        clock.setFrequency (clockRateHz);
    }

    const double q = std::abs ((double) hostPosition);
    // Cycles per sample times samples per beat. At 2 Hz, 120 BPM and 48 kHz this is 2 / 48000 *
    // 24000 = 1, so position 3.25 lies 3.25 cycles in.
    const double cyclesPerBeat = (double) clock.getTargetIncrement() * (double) clock.getSamplesPerBeat();

    if (std::isfinite (q))
    {
        // A synced clock follows the position on each call. A free one takes it only on a forced
        // or pending resync, with 0.05 beat added, and otherwise runs on undisturbed.
        if (s.sync)
            clock.setPhase (q * cyclesPerBeat);
        else if (fresh && hostPosition >= 0.0f)
            clock.setPhase ((q + 0.05) * cyclesPerBeat);
    }

    resyncPending = false;
}

//==============================================================================
KelLfoEngine::KelLfoEngine (int t, int u, MasterData& md) : ClockedModEngine (t, u, md)
{
    // Dividing by tanh(1.5) keeps -1 and 1 where they are while the middle is lifted: 0.5 becomes
    // about 0.70.
    shaper.build ([] (float x) { return std::tanh (1.5f * x) / std::tanh (1.5f); }, -1.0f, 1.0f, 128);
}

GridModSource& KelLfoEngine::record() const noexcept
{
    return masterData.gridTracks[(size_t) track].lfo[(size_t) unit];
}

void KelLfoEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    prepareClock (newSpec);
    slew.setSampleRate (newSpec.sampleRate);
    depth.reset (DspHelpers::secondsToSamples (0.001, newSpec.sampleRate));
}

void KelLfoEngine::reset()
{
    resetClock();
    slew.reset();
    // The next block fades the depth in over 1 ms.
    depth.setCurrentAndTargetValue (0.0f);
}

float KelLfoEngine::waveform (int index, float x) noexcept
{
    switch (index)
    {
        // The 0.75 shift starts the sine at its lowest point, so phase 0 gives 0 and phase 0.5
        // gives 1.
        case 0: return 0.5f * (float) std::sin (((double) x + 0.75) * modTwoPi) + 0.5f;
        case 1: return 2.0f * x <= 1.0f ? 2.0f * x : 2.0f - 2.0f * x;
        case 2: return x;
        // An S-shaped rise: 0 at phase 0, about 0.50 at 0.5 and about 0.997 at 1.
        case 3: return x / (x + std::exp (4.3f - 10.0f * x));
        case 4:
            // Rises to 0.65, falls back to 0.35, then rises to 1; the pieces meet at phases 0.35
            // and 0.65.
            if (x < 0.35f) return 1.85714f * x;
            if (x < 0.65f) return 1.0f - x;
            return 1.85714f * x - 0.85714f;
        case 5: return x >= 0.5f ? 1.0f : 0.0f;
        case 6: return x > 0.6666667f ? 1.0f : (x > 0.33333334f ? 0.5f : 0.0f);
        case 7: return x > 0.75f ? 1.0f : (x > 0.5f ? 0.6666667f : (x > 0.25f ? 0.33333334f : 0.0f));
        default: return x;
    }
}

void KelLfoEngine::renderBlock (juce::dsp::AudioBlock<float> block, bool) noexcept
{
    auto& r = record();
    const size_t n = block.getNumSamples();

    if (n == 0 || block.getNumChannels() == 0)
        return;

    const ClockSettings settings { r.flag ('c'), r.whole ('d'), r.whole ('j'), r.get ('i') };
    auto single = block.getSingleChannelBlock (0);

    if (! r.flag ('a'))
    {
        // The clock keeps running while the LFO is off, so its phase has moved on when it is
        // switched back on. The phase written to the block is then overwritten with zeros.
        updateRate (settings);
        clock.process (single);
        r.displayPhase = 0.0f;
        fillModBlock (block, 0.0f);
        return;
    }

    updateRate (settings);

    const float slewKnob = r.get ('m');
    slew.setTime (slewKnob > 1.0e-5f ? rates->read (SyncRateTable::slewTimeCurve, slewKnob) : 0.0f);
    setModRampTarget (depth, r.get ('n'));

    // Has to come before clock.process, so that the corrected phase already applies to this block.
    resyncIfDue (settings);

    const float phaseOffset = r.get ('k');
    if (phaseOffset != clock.getPhaseOffset())
        clock.setPhaseOffset (DspHelpers::clampFinite (phaseOffset, 0.0f, 0.9999f));

    clock.process (single);

    float* data = single.getChannelPointer (0);
    const int shape = r.whole ('b');
    const bool invert = r.flag ('f'), square = r.flag ('g'), shaped = r.flag ('h'), bipolar = r.flag ('e');
    const float offset = 2.0f * r.get ('l') - 1.0f;

    // The order of the steps shapes the result. A triangle at phase 0.25 gives 0.5; inverted it
    // stays 0.5, squared it is 0.25, shaped about 0.40, and an offset knob at 0.25 (offset -0.5)
    // takes it to about -0.10, which the clip below raises to 0 when unipolar.
    for (size_t i = 0; i < n; ++i)
    {
        float v = waveform (shape, data[i]);

        if (invert)
            v = 1.0f - v;
        if (square)
            v *= v;
        if (shaped)
            v = shaper (v);
        if (offset != 0.0f && std::isfinite (offset))
            v += offset;

        data[i] = v;
    }

    if (slew.isActive())
        slew.process (data, n);

    // Centred before the depth is applied, so that depth scales the swing around 0 and not around
    // 0.5.
    if (bipolar)
        juce::FloatVectorOperations::add (data, -0.5f, (int) n);

    applyModDepth (depth, data, n);

    const float low = bipolar ? -0.5f : 0.0f;
    // The offset can push values out of range, so the result is held to 0..1, or to -0.5..0.5 when
    // bipolar.
    juce::FloatVectorOperations::clip (data, data, low, low + 1.0f, (int) n);

    for (size_t ch = 1; ch < block.getNumChannels(); ++ch)
        juce::FloatVectorOperations::copy (block.getChannelPointer (ch), data, (int) n);

    r.displayPhase = clock.getPhase();
}

//==============================================================================
TdLfoEngine::TdLfoEngine (int t, int u, MasterData& md) : ClockedModEngine (t, u, md) {}

GridModSource& TdLfoEngine::record() const noexcept
{
    return masterData.gridTracks[(size_t) track].lfo2d[(size_t) unit];
}

void TdLfoEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    prepareClock (newSpec);

    // 512 samples from 8 kHz up, the same time below.
    const double rate = newSpec.sampleRate;
    // Gives 512 at 48 kHz and 256 at 4 kHz, which is 64 ms; a rate of 0 gives no ramp.
    offsetRampLength = rate > 0.0 ? (int) std::floor (512.0 / juce::jmax (rate, 8000.0) * rate) : 0;
    offsetAmount.reset (offsetRampLength);
    reset();
}

void TdLfoEngine::reset()
{
    resetClock();
    offsetAmount.setCurrentAndTargetValue (0.0f);
}

void TdLfoEngine::renderBlock (juce::dsp::AudioBlock<float> block, bool) noexcept
{
    auto& r = record();
    const size_t n = block.getNumSamples();

    if (n == 0 || block.getNumChannels() == 0)
        return;

    const ClockSettings settings { r.flag ('c'), r.whole ('d'), r.whole ('f'), r.get ('e') };
    updateRate (settings);

    auto xBlock = block.getSingleChannelBlock (0);

    if (! r.flag ('a') || block.getNumChannels() < 2)
    {
        clock.process (xBlock);
        fillModBlock (block, 0.0f);
        return;
    }

    setModRampTarget (offsetAmount, r.get ('g'));
    const float d = DspHelpers::clampFinite (r.get ('h'), 1.0e-7f, 0.9999999f);

    resyncIfDue (settings);
    clock.process (xBlock);

    float* x = block.getChannelPointer (0);
    float* y = block.getChannelPointer (1);
    const int shape = r.whole ('b');

    if (shape < 0 || shape > 5)
        return;

    constexpr float pi = juce::MathConstants<float>::pi;
    // Scales the offset amount to radians for the chosen curve, so the same knob position turns
    // the curves by different angles.
    const float constant = shape == 0 ? 3.14f : (shape == 3 ? 2.0f * pi : (shape == 5 ? 0.5f * pi : pi));

    for (size_t i = 0; i < n; ++i)
    {
        // Taken once per sample and used for both axes, which keeps x and y on the same ramp step.
        const float o = constant * (offsetAmount.isSmoothing() ? offsetAmount.getNextValue() : offsetAmount.getTargetValue());
        const float t = (float) modTwoPi * x[i];
        float vx = 0.0f, vy = 0.0f;

        switch (shape)
        {
            case 0:
                vx = std::sin (t + o);
                vy = std::sin (2.0f * t);
                break;
            case 1:
            {
                const float c = std::cos (t + o), s = std::sin (t - o);
                vx = c * c * c;
                vy = s * s * s;
                break;
            }
            case 2:
                // The weights add up to 1, so the three-pointed curve stays within -1..1 on both
                // axes.
                vx = 0.666667f * std::cos (t + o) + 0.333333f * std::cos (-2.000003f * t);
                vy = 0.666667f * std::sin (t - o) + 0.333333f * std::sin (-2.000003f * t);
                break;
            case 3:
            {
                // The radius runs from -0.4 to 1; where it is negative the point crosses to the
                // other side and draws the inner loop.
                const float radius = 0.7f * std::cos (t) + 0.3f;
                vx = radius * std::cos (t + o);
                vy = radius * std::sin (t - o);
                break;
            }
            case 4:
                // The offset moves the axes in opposite directions, so it flattens the circle
                // instead of rotating it. An amount of 0.25 makes o = pi / 4, where y equals -x
                // and only a diagonal line remains.
                vx = std::cos (t + o);
                vy = std::sin (t - o);
                break;
            default:
                vx = 0.8f * std::cos (t + o) - 0.2f * std::cos (4.0f * t);
                vy = 0.8f * std::sin (t - o) - 0.2f * std::sin (4.0f * t);
                break;
        }

        x[i] = vx * d;
        y[i] = vy * d;
    }

    // Stored before the halving below, so the display gets the curve at up to -1..1 while the
    // output swings within -0.5..0.5.
    lastX = x[n - 1];
    lastY = y[n - 1];
    r.displayX = lastX;
    r.displayY = lastY;

    juce::FloatVectorOperations::multiply (x, 0.5f, (int) n);
    juce::FloatVectorOperations::multiply (y, 0.5f, (int) n);
}

//==============================================================================
SahEngine::SahEngine (int t, int u, MasterData& md) : ClockedModEngine (t, u, md)
{
    random.setSeedRandomly();
}

GridModSource& SahEngine::record() const noexcept
{
    return masterData.gridTracks[(size_t) track].sampleHold[(size_t) unit];
}

void SahEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    prepareClock (newSpec);
    slew.setSampleRate (newSpec.sampleRate);
    const int oneMs = DspHelpers::secondsToSamples (0.001, newSpec.sampleRate);
    glide.reset (oneMs);
    depth.reset (oneMs);
}

void SahEngine::reset()
{
    resetClock();
    // Both ramps jump to the values they were heading for, so no old glide carries on after a
    // reset.
    glide.setCurrentAndTargetValue (glide.getTargetValue());
    depth.setCurrentAndTargetValue (depth.getTargetValue());
    slew.reset();
}

void SahEngine::renderBlock (juce::dsp::AudioBlock<float> block, bool) noexcept
{
    auto& r = record();
    const size_t n = block.getNumSamples();

    if (n == 0 || block.getNumChannels() == 0)
        return;

    // Counted down even while the engine is off. The lower limit stops the counter from running
    // towards integer overflow over a long time.
    spacingCountdown = juce::jmax (spacingCountdown - (int) n, -minimumSpacing);

    const ClockSettings settings { r.flag ('b'), r.whole ('c'), r.whole ('g'), r.get ('f') };
    auto single = block.getSingleChannelBlock (0);
    float* data = single.getChannelPointer (0);

    if (! r.flag ('a'))
    {
        updateRate (settings);
        clock.process (single);
        r.spareValue = 0.0f;
        fillModBlock (block, 0.0f);
        return;
    }

    updateRate (settings);
    resyncIfDue (settings);
    if (clock.getPhaseOffset() > 0.0f)
        clock.setPhaseOffset (0.0f);

    clock.process (single);
    const float e = clock.getPhase();
    const bool glideOn = r.flag ('e');

    // A wrap shows as an end phase below that of the previous block, so at most one new value is
    // drawn per block. A wrap that comes before minimumSpacing samples have been counted off is
    // passed over and the old value stays.
    if (previousPhase > e && spacingCountdown < 1)
    {
        // The wrap came (e / increment) samples before the block's end.
        const double inc = (double) clock.getTargetIncrement();
        const double since = inc > 0.0 ? (double) modFraction (e) / inc : 0.0;
        const int h = (int) juce::jlimit (0.0, (double) n - 1.0, since);
        const int l = juce::jlimit (0, (int) n, (int) n - h);

        if (h > 0)
            for (size_t i = 0; i < n; ++i)
                data[i] = glideOn ? nextGlideValue() : held;

        held = random.nextFloat();

        // The glide takes one clock cycle from the value it aimed at.
        const double cycle = inc > 0.0 ? juce::jlimit (0.0, 1.0e7, std::round (1.0 / inc)) : 0.0;
        // An increment of 0.0005 gives a glide of 2000 samples. The cap on cycle keeps the
        // conversion to int in range, and a stopped clock gives length 0.
        glide.reset ((int) cycle);
        glide.setTargetValue (held);

        for (int i = h; i < h + l; ++i)
            data[juce::jmin (i, (int) n - 1)] = glideOn ? nextGlideValue() : held;

        spacingCountdown = minimumSpacing;
    }
    else if (glideOn)
    {
        for (size_t i = 0; i < n; ++i)
            data[i] = glide.isSmoothing() ? glide.getNextValue() : glide.getTargetValue();
    }
    else
    {
        juce::FloatVectorOperations::fill (data, held, (int) n);
    }

    previousPhase = e;

    const bool bipolar = r.flag ('d');
    // Here the shift comes before the slew, unlike in the LFO, so switching between the two ranges
    // is smoothed as well when slew is on.
    if (bipolar)
        juce::FloatVectorOperations::add (data, -0.5f, (int) n);

    const float slewKnob = r.get ('h');
    slew.setTime (slewKnob > 1.0e-5f ? rates->read (SyncRateTable::slewTimeCurve, slewKnob) : 0.0f);
    setModRampTarget (depth, r.get ('i'));

    if (slew.isActive())
        slew.process (data, n);

    applyModDepth (depth, data, n);

    for (size_t ch = 1; ch < block.getNumChannels(); ++ch)
        juce::FloatVectorOperations::copy (block.getChannelPointer (ch), data, (int) n);

    // The display redraws on a changed value, so a tiny jitter makes it
    // follow every block.
    r.displayValue = data[n - 1] + 1.0e-7f * random.nextFloat() + (bipolar ? 0.5f : 0.0f);
    r.displayPhase = clock.getPhase();
}

//==============================================================================
EnvEngine::EnvEngine (int t, int u, MasterData& md) : KelModEngineBase (t, u, md)
{
    envelope.setTargetRatio (0.5f);
    taper.build ([] (float x) { return (std::pow (300.0f, x) - 1.0f) / 299.0f; }, 0.0f, 1.0f, 128);
}

GridModSource& EnvEngine::record() const noexcept
{
    return masterData.gridTracks[(size_t) track].envelope[(size_t) unit];
}

void EnvEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    envelope.setSampleRate (newSpec.sampleRate);
}

void EnvEngine::noteOn() noexcept
{
    const auto& r = record();
    const double rate = spec.sampleRate;

    // Attack runs from 1 to 500 ms and decay from 1 to 1000 ms. A knob at 0.5 gives a taper of
    // about 0.055, so roughly 28 ms of attack.
    attackSeconds = (taper (r.get ('b')) * 499.0f + 1.0f) * 0.001f;
    decaySeconds = (taper (r.get ('d')) * 999.0f + 1.0f) * 0.001f;
    envelope.setAttack (attackSeconds);
    envelope.setDecay (decaySeconds);
    // With no sustain the envelope decays to 0 even if the note is still held.
    envelope.setSustain (0.0f);
    envelope.setRelease (releaseSeconds);
    envelope.updateCoefficients();

    // Hold reaches up to 1 s, and a knob at 0.5 is about 2620 samples at 48 kHz. The upper limit
    // keeps the conversion to int in range; below 5 samples the hold is 4.
    const double holdSamples = juce::jlimit (0.0, 1.0e8, (double) taper (r.get ('c')) * 1000.0 * 0.001 * rate);
    int hold = (int) holdSamples;
    if (hold < 5)
        hold = 4;

    // A retriggered note attacks from the level the envelope still has, which avoids a jump down
    // to 0. The attack is at least 1 ms, so the other branch is reached only without a valid
    // sample rate.
    if (attackSeconds * rate > 0.0)
        envelope.start (EnvelopeGenerator::attack, envelope.getLevel(), hold);
    else
        envelope.start (EnvelopeGenerator::hold, 1.0f, hold);
}

void EnvEngine::startRelease() noexcept
{
    if (envelope.getStage() == EnvelopeGenerator::idle)
        return;

    // The release step is counted from the level the envelope has, so it
    // ends in the release time from anywhere.
    const float level = envelope.getLevel();
    envelope.setSustain (level);
    envelope.setRelease (releaseSeconds);
    envelope.start (EnvelopeGenerator::release, level, 0);
    envelope.updateCoefficients();
}

void EnvEngine::noteOff() noexcept
{
    startRelease();
}

void EnvEngine::renderBlock (juce::dsp::AudioBlock<float> block, bool) noexcept
{
    const size_t n = block.getNumSamples();

    if (n == 0 || block.getNumChannels() == 0)
        return;

    const bool on = record().flag ('a');

    if (on && envelope.getStage() != EnvelopeGenerator::idle)
    {
        float* data = block.getChannelPointer (0);

        for (size_t i = 0; i < n; ++i)
            data[i] = envelope.getNextSample();

        for (size_t ch = 1; ch < block.getNumChannels(); ++ch)
            juce::FloatVectorOperations::copy (block.getChannelPointer (ch), data, (int) n);

        return;
    }

    // Switching off moves a sounding envelope to its release, but its samples are not read out
    // here and the output goes straight to 0.
    if (! on)
        startRelease();

    fillModBlock (block, 0.0f);
}
