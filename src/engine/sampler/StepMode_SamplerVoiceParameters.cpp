/*
 * Turns a step voice's settings into ramp targets, filter and drive values and envelope times for
 * one block. A control value (ctl...) of 0 or more takes the place of the stored setting; a
 * negative one leaves the stored setting in force. While newNote is set, values jump, chances are
 * drawn and a roll's region is cut; in later blocks the ramps glide to their new targets.
 * updateEnvelope depends on envTimeScale and newNote, so it has to run after the first is set and
 * before the second is cleared.
 */
#include "engine/sampler/StepMode_SamplerVoice.h"

#include "dsp/DspHelpers.h"
#include "model/MasterData.h"

#include <cmath>

namespace
{
// The envelope controls' time curve: 0..1 onto 0..1, slow at the bottom.
float envelopeCurve (float x) noexcept
{
    // Both ends are exact, 0 and 1; the middle, x = 0.5, gives (8 - 1) / 63, about 0.11.
    return (std::pow (64.0f, x) - 1.0f) / 63.0f;
}

float envelopeControl (float x) noexcept
{
    return envelopeCurve (DspHelpers::clampFinite (x, 1.0e-7f, 0.999999f));
}

// Track pan 0..1 onto -1..1, kept just inside the ends as it always was.
float trackPanPosition (float pan) noexcept
{
    return DspHelpers::clampFinite (DspHelpers::clampFinite (pan, 1.0e-7f, 0.999999f) * 1.999998f - 0.999999f, -1.0f, 1.0f);
}

float sendGain (float amount, float scale) noexcept
{
    return std::pow (juce::jmax (amount * scale, 0.0f), 1.1f);
}
} // namespace

void StepMode_SamplerVoice::updateBlockParameters() noexcept
{
    const auto& r = record();

    if (newNote)
    {
        const float chance = ctlChance >= 0.0f ? ctlChance : r.triggerChance.load();

        // A chance of 0 needs its own test because a draw of exactly 0 is not above it; a chance
        // of 1 uses up no random number.
        if (chance == 0.0f || (chance < 1.0f && nextRandom() > chance))
            stopNote (0.0f, false);

        // newNote is read again in case stopNote cleared it. Mode 0 sets forward play, and a
        // negative mode leaves reverse as it was.
        if (newNote && ctlReverseMode >= 0)
            reverse = ctlReverseMode == 1 && (ctlReverseChance == 1.0f || ! (nextRandom() > ctlReverseChance));
    }

    // The control sits 24 semitones up: 36 means +12, which with no detune makes the increment 2.
    const float semitones = ctlTune >= 0.0f ? ctlTune - 24.0f : DspHelpers::clampFinite (r.transpose.load(), -24.0f, 24.0f);
    const float detune = DspHelpers::clampUnit (r.detune);
    increment = (float) std::pow (2.0, (double) ((0.5f * detune + semitones) * 0.08333333333f));

    if (newNote)
    {
        if (rollsLeft > 0)
        {
            rollsActive = true;
            // The slice is shared between this roll and those left: a length of 8000 from 1000
            // with rollsLeft 3 ends the region at 8000 / 4 + 1000 = 3000.
            regionEnd = (int) (sliceLength / (double) juce::jmax (rollsLeft + 1, 1) + (double) regionStart);
            if (regionEnd < regionStart)
                regionStart = regionEnd;

            fadeScale = warpScale = 1.0 / juce::jmax (unitLength, 10.0);

            const auto index = (size_t) juce::jlimit (0, 7, rollsLeft);

            switch (rollMode)
            {
                case 1:
                    rollFactor = rollRiseTable[index];
                    rollGain.setCurrentAndTargetValue (0.3f * rollGain.getTargetValue());
                    break;
                case 2:
                    rollFactor = rollFallTable[index];
                    break;
                default:
                    rollFactor = 1.0f;
                    break;
            }
        }

        warpTable = 0;
        const auto& playFx = r.lanes[(size_t) StepTrackValues::lanePlayFx];

        if (playFx.on)
        {
            // Lane values 0 and 1 both select table 0, the unbent one; value 2 selects table 1.
            warpTable = juce::jlimit (0, TimeWarpTables::numTables - 1, playFx.values2[(size_t) step] - 1);
            const float chance = playFx.values[(size_t) step];

            // The negated comparisons also send a NaN chance to table 0.
            if (! (chance > 0.0f) || (chance < 1.0f && ! (nextRandom() < chance)))
                warpTable = 0;
        }

        pitchRamp.setCurrentAndTargetValue (increment);
        // Twice the time the slice lasts at this pitch: 0.5 s at increment 2 gives 0.5 s. It is
        // set on a new note only, so later pitch changes do not stretch a running envelope.
        envTimeScale = (1.0f / juce::jmax (increment, 0.1f)) * ((float) sliceLength * invSampleRate) * 2.0f;
    }
    else
    {
        pitchRamp.setTargetValue (increment);
    }

    cutoffTarget = DspHelpers::clampUnit (ctlCutoff >= 0.0f ? ctlCutoff : r.cutoff.load());

    const float resonance = rateTable->read (SyncRateTable::resonanceCurve, DspHelpers::clampUnit (r.resonance));

    if (newNote)
    {
        resonanceRamp.setCurrentAndTargetValue (resonance);
        cutoffSmoothed = cutoffTarget;
    }
    else
    {
        resonanceRamp.setTargetValue (resonance);
    }

    switch (r.filterSettingK.load())
    {
        case 0: filter.type = lowPass; break;
        case 1: filter.type = bandPass; break;
        case 2: filter.type = highPass; break;
        default: break;
    }

    drive.setDrive (std::pow (DspHelpers::clampUnit (r.drive), 1.5f) * 20.0f + 1.0f);

    updateEnvelope (r);

    if (newNote)
        panner.setPan (ctlPan >= 0.0f ? DspHelpers::clampFinite (2.0f * ctlPan - 1.0f, -1.0f, 1.0f)
                                      : trackPanPosition (r.pan), false);
    else if (ctlPan < 0.0f)
        panner.setPan (trackPanPosition (r.pan), true);

    float level = ctlLevel >= 0.0f ? DspHelpers::clampFinite (ctlLevel, 1.0e-7f, 0.99999988f) * 1.5f
                                   : DspHelpers::clampFinite (r.ampLevel.load(), 1.0e-7f, 1.5f);
    if (muted)
        level = 0.0f;

    if (newNote)
        levelRamp.setCurrentAndTargetValue (level);
    else
        levelRamp.setTargetValue (level);

    const float sendScale = rateTable->read (SyncRateTable::levelCurve, r.volume);

    if (newNote)
    {
        // A send control becomes a gain once, on the new note, so later volume changes do not
        // reach it; a send taken from the record is retargeted in later blocks too.
        if (ctlDelaySend >= 0.0f)
            delaySendGain.setCurrentAndTargetValue (sendGain (ctlDelaySend, sendScale));
        if (ctlReverbSend >= 0.0f)
            reverbSendGain.setCurrentAndTargetValue (sendGain (ctlReverbSend, sendScale));
    }

    if (ctlDelaySend < 0.0f)
        delaySendGain.setTargetValue (sendGain (DspHelpers::clampFinite (r.sendDelay.load(), 0.0f, 0.99999988f), sendScale));
    if (ctlReverbSend < 0.0f)
        reverbSendGain.setTargetValue (sendGain (DspHelpers::clampFinite (r.sendReverb.load(), 0.0f, 0.99999988f), sendScale));

    newNote = false;
}

void StepMode_SamplerVoice::updateEnvelope (const StepTrackData& r) noexcept
{
    const float span = envTimeScale;
    // The bottom of the knob gives about 3 ms, the top about half the span.
    attackSeconds = (envelopeControl (r.attack) * (span - 0.006f) + 0.006f) * 0.5f;
    const float holdSeconds = ctlHold >= 0.0f ? envelopeCurve (ctlHold) * span
                                              : envelopeControl (std::pow (DspHelpers::clampUnit (r.hold), 0.9f)) * span;
    const float decaySeconds = envelopeControl (r.decay) * (span - 0.005f) + 0.005f;

    if (envelope.getStage() == EnvelopeGenerator::idle && ! newNote)
        return;

    envelope.setAttack (attackSeconds);
    envelope.setDecay (decaySeconds);
    envelope.setSustain (0.0f);
    envelope.setRelease (0.005f);
    envelope.updateCoefficients();

    if (! newNote)
        return;

    const int holdSamples = juce::jmax ((int) (holdSeconds * (float) spec.sampleRate), 4);
    const auto rate = (float) spec.sampleRate;

    // An attack too short to count a sample starts the note at full level.
    if (attackSeconds * rate > 0.0f)
        envelope.start (EnvelopeGenerator::attack, envelope.getLevel(), holdSamples);
    else
        envelope.start (EnvelopeGenerator::hold, 1.0f, holdSamples);
}
