/*
 * Turns knob values held in the track's record into pitch, level, filter, envelope, pan, send and
 * effect settings. applyNoteOnParameters writes a first set from mostly unmodulated knobs. The
 * first updateBlockParameters call of a note then brings in the step's overrides, snaps the ramps
 * and starts the envelope, while later calls move targets so that changes glide. In that first
 * call the region must be settled before the note length, and the note length before the envelope
 * times, because each is computed from the one before.
 */
#include "grid/GridMode_SamplerVoice.h"

#include "dsp/DspHelpers.h"
#include "model/MasterData.h"

#include <cmath>

// How a grid voice turns its track's record, the step's overrides and the
// block's modulation into the values of its stages: once at note-on and at
// the start of every block.

namespace
{
// Envelope times across the note: (64^x - 1) / 63.
float gridEnvelopeTimeCurve (float x) noexcept
{
    // Maps 0 to 0 and 1 to 1 with fine control at the short end: 0.5 gives (8 - 1) / 63, about
    // 0.11.
    return (std::pow (64.0f, x) - 1.0f) / 63.0f;
}

// The level knob's gain: 0 below 1e-4, linear to 1.0003 at 0.7, then up to
// 2 at 1. Worked out rather than read from a table, whose interpolation
// would blur the knee at 0.7.
float gridLevelGain (float x) noexcept
{
    // The negated test also sends a NaN to silence, which a plain x < 1.0e-4f would let through.
    if (! (x >= 1.0e-4f))
        return 0.0f;

    return x <= 0.7f ? 1.429f * x : 1.0f + (x - 0.7f) / 0.3f;
}

float gridSendCurve (float x) noexcept
{
    // Slightly below linear: 0.5 gives about 0.47. The input must not be negative, as pow would
    // return NaN, so callers clamp first.
    return std::pow (x, 1.1f);
}

void setGridRampTarget (juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>& ramp, float target) noexcept
{
    // A new target restarts the ramp from its current value over the full ramp time, so an
    // unchanged one is left to finish undisturbed.
    if (target != ramp.getTargetValue())
        ramp.setTargetValue (target);
}

// Note-on reads its modulation at sample 31 of the buffer.
constexpr int gridNoteOnReadLength = 32;
} // namespace

float GridMode_SamplerVoice::modulated (const ModulatedValue& field, int numSamples, int start) const noexcept
{
    return modBank.evaluateModulation (field, numSamples, start);
}

void GridMode_SamplerVoice::applyNoteOnParameters() noexcept
{
    const auto& r = record();

    // The drive switch is read here and not in the block update, so toggling it takes effect at
    // the next note; the amount keeps following the knob.
    driveOn = r.flagV;
    if (driveOn)
        drive.snap (1.0f + 20.0f * std::pow (DspHelpers::clampUnit (r.paramQ.value), 1.5f));

    reverse = r.flagT;
    polarity = r.flagU ? -1.0f : 1.0f;

    const float coarse = DspHelpers::clampFinite (r.paramE.value.load(), -24.0f, 24.0f);
    const float fine = DspHelpers::clampUnit (r.paramF.value);
    // Fine adds up to half a semitone to the coarse pitch: coarse 12 and fine 0 give a ratio of 2.
    const float ratio = std::exp2 ((0.5f * fine + coarse) / 12.0f);
    pitchRatio.setCurrentAndTargetValue (ratio);
    // Twice the region's playing time in seconds: 48000 samples at 48 kHz and ratio 2 last 0.5 s
    // and give 1.0. This is provisional, since the first block may change both ratio and region.
    noteLengthScale = (float) (1.0 / juce::jmax ((double) ratio, 0.1) * (double) regionLength * invSampleRate * 2.0);

    const float level = gridLevelGain (DspHelpers::clampFinite (r.paramP.value.load(), 1.0e-7f, 0.9999999f));
    levelGain.setCurrentAndTargetValue (level);

    // Clears the filter's memory so that the previous note's tail does not ring into this one.
    filter.s1 = {};
    filter.s2 = {};
    smoothedCutoff = DspHelpers::clampUnit (r.paramH.value);

    const auto& fx = r.fxData;
    const auto order = fx.order.get();
    for (size_t i = 0; i < effectOrder.size(); ++i)
        effectOrder[i] = order[i];

    tilt.reset();
    compressor.reset();
    lofi.reset();
    ringMod.reset();
    effectOn = { { fx.tiltOn.load(), fx.compOn.load(), fx.lofiOn.load(), fx.ringOn.load() } };
    handOverEffectParameters (0, gridNoteOnReadLength);

    // Only the targets are set, so a send moves from its present level along its ramp; a step
    // override snaps it in the first block instead.
    send1.setTargetValue (gridSendCurve (DspHelpers::clampUnit (fx.sends[0].value)));
    send2.setTargetValue (gridSendCurve (DspHelpers::clampUnit (fx.sends[1].value)));
}

void GridMode_SamplerVoice::handOverEffectParameters (int start, int n) noexcept
{
    const auto& fx = record().fxData;
    // Modulation is added to the knob before clamping, so 0.8 plus 0.5 gives 1. The tilt, the
    // compressor and the lofi high-pass and low-pass take their knobs without modulation.
    const auto withMod = [&] (const ModulatedValue& field) { return DspHelpers::clampUnit (field.value + modulated (field, n, start)); };

    tilt.setParameters (fx.tilt[2].value, fx.tilt[1].value, fx.tilt[0].value);

    CompressorStage::Parameters comp;
    comp.makeup = fx.compMakeup;
    comp.threshold = fx.comp[0].value;
    comp.ratio = fx.comp[1].value;
    comp.attack = fx.comp[2].value;
    comp.release = fx.comp[3].value;
    comp.gain = fx.comp[4].value;
    comp.mix = fx.comp[5].value;
    compressor.updateParameters (comp);

    // The grid record keeps sample-rate reduction, crusher amount, bit
    // depth, mix, high-pass and low-pass, in that order.
    LofiFx::Parameters lo;
    lo.rate = withMod (fx.lofi[0]);
    lo.bits = withMod (fx.lofi[1]);
    lo.quality = withMod (fx.lofi[2]);
    lo.mix = withMod (fx.lofi[3]);
    lo.highPass = fx.lofi[4].value;
    lo.lowPass = fx.lofi[5].value;
    lo.mode = fx.lofiType;
    lofi.updateParameters (lo);

    ringMod.setParameters (withMod (fx.ring[3]), withMod (fx.ring[2]), withMod (fx.ring[1]), withMod (fx.ring[0]));
}

void GridMode_SamplerVoice::setUpFirstBlock (int start, int n) noexcept
{
    const auto& r = record();

    // A step's reverse mode replaces the track's switch: 1 reverses with the given chance, and
    // other modes from 0 up force forward play. A chance of 1 or more skips the random draw.
    if (overrideReverseMode >= 0)
        reverse = overrideReverseMode == 1
               && (overrideReverseChance >= 1.0f || random.nextFloat() <= overrideReverseChance);

    const float offset = overrideOffset >= 0.0f ? overrideOffset
                                                : DspHelpers::clampUnit (r.paramX.value + modulated (r.paramX, n, start));
    const float s0 = DspHelpers::clampUnit (r.rangeLow), s1 = DspHelpers::clampUnit (r.rangeHigh);
    // The offset moves the start through the range: 0.2 to 0.8 with offset 0.5 starts at 0.5. The
    // maximum below keeps the end from falling before that start when the two range knobs are
    // crossed.
    const float shifted = offset > 0.0f ? s0 + (s1 - s0) * offset : s0;
    const float top = juce::jmax (s1, shifted);

    if (rollsRemaining < 1)
    {
        // Without an offset the region is left as it already stands.
        if (offset > 0.0f)
            setRegion (shifted, top);
    }
    else
    {
        // A note with k rolls plays the first 1 / (k + 1) of its region
        // k + 1 times.
        rollMode = true;
        const double length = (double) soundLength;
        // A full sound of 48000 samples with 3 rolls gives slices of 12000 samples.
        rollLength = (float) (std::abs ((double) top - (double) shifted) * length / (double) juce::jmax (rollsRemaining + 1, 1));
        regionStart = (int) (length * (double) shifted);
        regionEnd = regionStart + (int) rollLength;
        position = (double) regionStart;
        // The floor of 10 samples avoids a division by zero when the slice is empty.
        reciprocalLength = 1.0 / juce::jmax ((double) rollLength, 10.0);

        switch (rollGainMode)
        {
            case 1:
                // The factors are the k-th roots of about 1 / 0.3, matching the quieter start
                // below: with 3 rolls, 0.3 multiplied three times by 1.49 is about 0.99. Counts
                // above 7 share the last entry.
                rollGainFactor = crescendoFactors[(size_t) juce::jlimit (0, 7, rollsRemaining)];
                rollGain.setCurrentAndTargetValue (0.3f * rollGain.getCurrentValue());
                break;
            case 2:
                rollGainFactor = decrescendoFactors[(size_t) juce::jmin (rollsRemaining, 7)];
                break;
            default:
                rollGainFactor = 1.0f;
                break;
        }
    }
}

void GridMode_SamplerVoice::updateEnvelope (int start, int n, bool first) noexcept
{
    const auto& r = record();
    const auto knob = [&] (const ModulatedValue& field)
    {
        return gridEnvelopeTimeCurve (DspHelpers::clampFinite (field.value + modulated (field, n, start), 1.0e-7f, 0.999999f));
    };

    const float e = noteLengthScale;
    // The knob spans 3 ms to half the note length here, and 5 ms to the whole note length for the
    // decay. With a length of 1 s and the knob at 0.5 the attack is about 58 ms.
    attackSeconds = (knob (r.paramK) * (e - 0.006f) + 0.006f) * 0.5f;
    decaySeconds = knob (r.paramM) * (e - 0.005f) + 0.005f;
    ampEnvelope.setAttack (attackSeconds);
    ampEnvelope.setDecay (decaySeconds);
    // With no sustain level the decay ends in silence, so the note's shape comes from attack, hold
    // and decay alone.
    ampEnvelope.setSustain (0.0f);
    ampEnvelope.setRelease (0.005f);
    ampEnvelope.updateCoefficients();

    if (first)
    {
        // Hold is fixed at the start of the note, unlike attack and decay. The upper limit keeps
        // the conversion to int in range, and the shortest hold is 4 samples.
        const double holdSamples = juce::jlimit (0.0, 1.0e9, (double) knob (r.paramL) * (double) e * spec.sampleRate);
        int hold = (int) holdSamples;
        if (hold < 5)
            hold = 4;

        if (attackSeconds * spec.sampleRate > 0.0)
            ampEnvelope.start (EnvelopeGenerator::attack, ampEnvelope.getLevel(), hold);
        else
            ampEnvelope.start (EnvelopeGenerator::hold, 1.0f, hold);
    }
}

void GridMode_SamplerVoice::updateBlockParameters (int start, int n) noexcept
{
    const auto& r = record();
    const bool first = firstBlock;

    if (modulationBuffer.getNumSamples() >= 4)
    {
        // These four values stand in the order in which the modulation bank numbers its sources 1
        // to 4. They are written before the first modulated() call below, which may already need
        // them; a missing velocity counts as 0.
        auto* perNote = modulationBuffer.getWritePointer (0);
        perNote[0] = juce::jmax (overrideVelocity, 0.0f);
        perNote[1] = random1;
        perNote[2] = random2;
        perNote[3] = alternate;
    }

    if (first)
        setUpFirstBlock (start, n);

    // Pitch: a step's tune replaces the track's coarse pitch.
    const float semitones = overridePitch != -1.0f
                          ? overridePitch - 24.0f
                          : DspHelpers::clampFinite (r.paramE.value + 48.0f * modulated (r.paramE, n, start), -24.0f, 24.0f);
    const float fine = DspHelpers::clampUnit (r.paramF.value + modulated (r.paramF, n, start));
    const float ratio = std::exp2 ((0.5f * fine + semitones) / 12.0f);

    if (first)
    {
        const float sensitivity = r.paramN.value;
        // Sensitivity blends between full level and the step's velocity: velocity 0.6 at
        // sensitivity 0.5 gives 0.8. A step without a velocity plays at 1.
        const float velocity = sensitivity > 0.0f && overrideVelocity >= 0.0f
                             ? overrideVelocity * sensitivity + (1.0f - sensitivity) : 1.0f;
        velocityGain.setCurrentAndTargetValue (velocity);
        pitchRatio.setCurrentAndTargetValue (ratio);

        // Worked out again because the overrides may have changed pitch or region. A roll uses the
        // plain slice length, without pitch or doubling: 12000 samples at 48 kHz give 0.25 s.
        noteLengthScale = rollMode ? (float) ((double) rollLength * invSampleRate)
                                   : (float) (1.0 / juce::jmax ((double) ratio, 0.1) * (double) regionLength * invSampleRate * 2.0);
    }
    else
    {
        setGridRampTarget (pitchRatio, ratio);
    }

    cutoffTarget = overrideCutoff >= 0.0f ? juce::jmin (overrideCutoff, 1.0f)
                                          : DspHelpers::clampUnit (r.paramH.value + modulated (r.paramH, n, start));

    const float rho = rates->read (SyncRateTable::resonanceCurve, DspHelpers::clampUnit (r.paramI.value + modulated (r.paramI, n, start)));
    setGridRampTarget (resonance, rho);
    // Snapping keeps a new note from sweeping in from the previous note's filter settings.
    if (first)
    {
        resonance.setCurrentAndTargetValue (rho);
        smoothedCutoff = cutoffTarget;
    }

    // A value outside the three types leaves the current filter type in place.
    if (const int type = r.paramJ; type >= lowPass && type <= highPass)
        filter.type = type;

    // The first block must pass even when the stage is idle, because this call is what starts the
    // envelope.
    if (first || ampEnvelope.getStage() != EnvelopeGenerator::idle)
        updateEnvelope (start, n, first);

    if (first)
    {
        const float spread = r.paramR.value;
        // Drawn once per note, so the position holds still between blocks; a spread of 0.4 gives
        // -0.2 to 0.2.
        randomPanOffset = spread > 0.0f ? (random.nextFloat() - 0.5f) * spread : 0.0f;
    }

    if (overridePan >= 0.0f)
    {
        // A step's pan is set once and then holds, ignoring knob and modulation; 0.75 becomes 0.5.
        if (! panFixed)
        {
            panner.setPan (juce::jlimit (-1.0f, 1.0f, overridePan * 2.0f - 1.0f), false);
            panFixed = true;
        }
    }
    else
    {
        const float x = DspHelpers::clampFinite (r.paramO.value + randomPanOffset + modulated (r.paramO, n, start), 1.0e-7f, 0.999999f);
        panner.setPan (juce::jlimit (-1.0f, 1.0f, x * 1.999998f - 0.999999f), ! first);
    }

    // The amount runs from 1 to 21, with 0.25 giving 3.5.
    drive.setDrive (1.0f + 20.0f * std::pow (DspHelpers::clampUnit (r.paramQ.value + modulated (r.paramQ, n, start)), 1.5f));

    // This only sets the flag: lifting the solo during a note does not clear it here.
    if (const int solo = masterData.gridSeqData.patterns[(size_t) notePattern].soloTrack; solo >= 0 && solo != track)
        muted = true;

    const float levelKnob = DspHelpers::clampFinite (r.paramP.value + modulated (r.paramP, n, start), 1.0e-7f, 0.9999999f);
    const float level = muted ? 0.0f : gridLevelGain (levelKnob);
    if (first)
        levelGain.setCurrentAndTargetValue (level);
    else
        setGridRampTarget (levelGain, level);

    const auto& fx = r.fxData;
    const std::array<float, 2> overrides { { overrideSend1, overrideSend2 } };

    for (size_t s = 0; s < 2; ++s)
    {
        auto& ramp = s == 0 ? send1 : send2;

        // An override is applied in the first block and then holds, since later blocks skip the
        // knob as well.
        if (overrides[s] >= 0.0f)
        {
            if (first)
                ramp.setCurrentAndTargetValue (gridSendCurve (DspHelpers::clampUnit (overrides[s])));
        }
        else
        {
            const auto& field = fx.sends[s];
            setGridRampTarget (ramp, gridSendCurve (DspHelpers::clampFinite (field.value + modulated (field, n, start), 0.0f, 0.9999999f)));
        }
    }

    handOverEffectParameters (start, n);
    // From here on, values glide and the random draws above are not repeated.
    firstBlock = false;
}
