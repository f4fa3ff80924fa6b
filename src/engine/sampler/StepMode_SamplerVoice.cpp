/*
 * Plays one step of a sampler track as a one-shot: a stretch of a unit is read at a variable
 * pitch, filtered, panned, driven and added to the track's output pair and two send buses. prepare
 * has to come first, since it sizes the buffers and ramps. startNote then resets the note's state
 * and fixes the region, controllerMoved stores the step's overrides, and renderNextBlock cuts the
 * request into chunks that fit the voice's buffer. Each chunk writes raw samples and a separate
 * row of gains, which meet in the filter pass. The position, the ramps and the filter states live
 * in members, so a note carries on from chunk to chunk until endVoice clears it.
 */
#include "engine/sampler/StepMode_SamplerVoice.h"

#include "dsp/DspHelpers.h"
#include "model/MasterData.h"

#include <cmath>

namespace
{
constexpr float ccScale = 0.007874016f;   // 1 / 127

// Every fraction that places a slice comes from a state, a preset or an
// edit: kept inside 0..1 (NaN at 0) so the region always lies in the unit.
double unitFraction (float value) noexcept
{
    return (double) DspHelpers::clampFinite (value, 0.0f, 1.0f);
}
} // namespace

// The track index is limited to 0..4 and then fixed, because it selects the track's record, its
// controller range and its output pair.
StepMode_SamplerVoice::StepMode_SamplerVoice (int trackIndex, int voiceIndex, MasterData& md)
    : track (juce::jlimit (0, 4, trackIndex)), step (voiceIndex), masterData (md)
{
    random.setSeedRandomly();
    panner.setRule (1);
    // A flat stand-in until prepare knows the rate and builds the sweep.
    cutoffCurve.build ([] (float) { return 20000.0f; }, 0.0f, 1.0f, 2);
}

StepMode_SamplerVoice::~StepMode_SamplerVoice() = default;

// Looks up the record with the pattern number startNote stored, not the live selection, so
// switching patterns does not change a sounding note's source of settings.
const StepTrackData& StepMode_SamplerVoice::record() const noexcept
{
    return masterData.stepMode.samplerData.track (track, pattern);
}

void StepMode_SamplerVoice::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    // The base class is named explicitly because this class overrides the call with an empty body,
    // which would leave the framework's own copy of the rate unset.
    juce::SynthesiserVoice::setCurrentPlaybackSampleRate (newSpec.sampleRate);

    // With an unchanged spec the function returns early, so repeated calls leave a sounding note's
    // envelope, ramps and filter states alone.
    const bool changed = newSpec.sampleRate != spec.sampleRate
                      || newSpec.maximumBlockSize != spec.maximumBlockSize
                      || newSpec.numChannels != spec.numChannels;

    // Written as a negated comparison so that a NaN rate is refused along with zero and negative
    // ones.
    if (! (newSpec.sampleRate > 0.0) || ! changed)
        return;

    spec = newSpec;
    const double rate = spec.sampleRate;
    invSampleRate = (float) (1.0 / rate);

    envelope.setSampleRate (rate);
    envelope.stop();
    envelope.setTargetRatio (0.5f);
    envelope.updateCoefficients();

    // Always two channels, as a mono unit is copied to the right side later, and at least one
    // sample. This length is also the largest chunk renderNextBlock hands on.
    voiceBlock.setSize (2, (int) juce::jmax ((juce::uint32) 1, spec.maximumBlockSize));
    voiceBlock.clear();
    // One gain per sample of the voice block; the two must keep the same length, since
    // readRegionAs writes both with the same index.
    gainBlock.calloc ((size_t) voiceBlock.getNumSamples());

    // reset fixes the ramp's length and the second call places its value without a glide, so later
    // targets are reached over that length. At 48 kHz the 0.007 s fade takes about 336 samples.
    const auto setRamp = [rate] (Ramp& ramp, double seconds, float value)
    {
        ramp.reset (DspHelpers::secondsToSamples (seconds, rate));
        ramp.setCurrentAndTargetValue (value);
    };

    setRamp (levelRamp, 0.02, 1.0f);
    setRamp (resonanceRamp, 0.0003, 0.707f);
    // Roll gain and pitch keep the values they were heading for; the other ramps return to fixed
    // ones.
    setRamp (rollGain, 0.0005, rollGain.getTargetValue());
    setRamp (pitchRamp, 0.0005, pitchRamp.getTargetValue());
    setRamp (delaySendGain, 0.02, 0.0f);
    setRamp (reverbSendGain, 0.02, 0.0f);
    setRamp (fadeRamp, 0.007, 1.0f);

    panner.setRule (1);
    panner.setPan (panner.getPan(), false);
    panner.setRampSeconds (0.03);
    panner.prepare (rate);

    drive.prepare (rate);

    // A fresh low-pass with empty states. The rate cancels out in the tangent, so g starts at
    // about 6.31 and h at about 0.02 at any rate, until the first retune replaces them.
    filter = {};
    filter.g = (float) std::tan (juce::MathConstants<double>::pi * (0.45 * rate) / rate);
    filter.R2 = (float) (1.0 / 0.707);
    filter.h = (float) (1.0 / (1.0 + filter.R2 * filter.g + filter.g * filter.g));

    // The top of the sweep stays below half the rate, where the tangent in retuneFilter would grow
    // without bound: 21609 Hz at 44.1 kHz, 22000 Hz at 48 kHz. Positions are spread
    // logarithmically, so with a top of 22000 Hz position 0.5 gives about 663 Hz.
    const auto maxHz = juce::jmin (0.49 * rate, 22000.0);
    const auto logLow = std::log (20.0f), logHigh = std::log ((float) juce::jmin (maxHz, 22050.0));
    cutoffCurve.build ([logLow, logHigh] (float x) { return std::exp (logLow + (logHigh - logLow) * x); }, 0.0f, 1.0f, 256);
}

bool StepMode_SamplerVoice::canPlaySound (juce::SynthesiserSound* sound)
{
    return dynamic_cast<StepMode_SamplerSound*> (sound) != nullptr;
}

// Clears what the last note left behind and works out the region. The overrides arrive after this
// call, so everything that depends on them has to wait for the first parameter update.
void StepMode_SamplerVoice::startNote (int note, float, juce::SynthesiserSound* sound, int)
{
    auto* samplerSound = dynamic_cast<StepMode_SamplerSound*> (sound);

    if (samplerSound == nullptr)
        return;

    // With a lowest note of 36, note 41 is step 5. isPlayingChannel then answers to channel 6,
    // which is how the synthesiser finds this voice for the step's controllers.
    step = juce::jlimit (0, 15, note - lowNote);
    pattern = juce::jlimit (0, 31, masterData.stepMode.currentStepPattern.load());
    samplesPlayed = 0.0;

    // Overrides belong to one note; without this reset the previous step's values would apply to a
    // step that sends none.
    ctlLevel = ctlTune = ctlChance = ctlPan = ctlCutoff = ctlHold = ctlDelaySend = ctlReverbSend = -1.0f;
    ctlReverseMode = -1;

    // A stop with tail-off leaves this ramp at or near zero, and the next note would otherwise
    // start silent and be ended by the fade test in readRegionAs.
    fadeRamp.setCurrentAndTargetValue (1.0f);
    rollGain.setCurrentAndTargetValue (1.0f);
    delaySendGain.setCurrentAndTargetValue (0.0f);
    reverbSendGain.setCurrentAndTargetValue (0.0f);
    rollsActive = false;
    rollsLeft = 0;

    random.setSeedRandomly();

    position = 0.0;
    // Zero makes the filter pass retune before the note's first sample.
    retuneCountdown = 0;

    const auto& r = record();
    const auto& entry = r.steps[(size_t) step];

    unit = juce::jlimit (0, 7, entry.unit.load());
    // The index of the last sample rather than the count, because the interpolation may read
    // regionEnd itself. An empty unit gives -1, which length raises to 0.
    unitLength = (double) samplerSound->getUnit (unit).getNumSamples() - 1.0;

    // The played part is the start/end trim applied to the slice's length,
    // and it starts that far into the slice; with fractions in 0..1 the
    // region never leaves the unit.
    const double sliceStart = unitFraction (entry.sliceStart), sliceEnd = unitFraction (entry.sliceEnd);
    const double trimStart = unitFraction (entry.start), trimEnd = unitFraction (entry.end);
    const double length = juce::jmax (0.0, unitLength);

    // An end that lies before its start counts as no length rather than a negative one. With a
    // length of 48000, a slice of 0.25 to 0.5 trimmed to 0 to 0.5 gives 6000 samples, from 12000
    // to 18000.
    sliceLength = std::abs (juce::jmax (sliceEnd, sliceStart) - sliceStart) * length
                * std::abs (juce::jmax (trimEnd, trimStart) - trimStart);
    regionStart = (int) (sliceStart * length + sliceLength * trimStart);
    regionEnd = (int) (regionStart + sliceLength);
    regionEnd = juce::jmin (regionEnd, (int) length);
    if (regionEnd < regionStart)
        regionStart = regionEnd;

    // Turn a position into a fraction of the slice: at 6000 samples, position 3000 becomes 0.5.
    // The floor of 10 samples avoids a division by zero for an empty slice.
    fadeScale = warpScale = 1.0 / juce::jmax (sliceLength, 10.0);

    // The curve gives fine control at the low end: 0.25 becomes 3.5 and 1 becomes 21. At zero the
    // drive stage is skipped altogether.
    const float trackDrive = DspHelpers::clampUnit (r.drive);
    driveOn = trackDrive > 0.0f;
    if (driveOn)
        drive.snap (std::pow (trackDrive, 1.5f) * 20.0f + 1.0f);

    // A chance below 1 is drawn once per note, and a lost draw plays the step forwards. At 0.25
    // about three of four notes lose the reversal.
    reverse = r.reverseFlag;
    if (r.reverseChance < 1.0f && nextRandom() > r.reverseChance)
        reverse = false;

    // The pitch, with the step's tune, and the envelope's time span follow
    // in the first parameter update, before the first sample.

    muted = r.mute;
    // The track's own mute wins even over its own solo. Otherwise a solo on another track of the
    // same pattern silences this one, unless it is soloed too.
    if (! muted && ! r.solo)
        for (int other = 0; other < 5; ++other)
            if (other != track && masterData.stepMode.samplerData.track (other, pattern).solo)
                muted = true;

    // Left-over states would let the previous note ring into this one, and an old smoothed cutoff
    // would make the start sweep from that note's setting.
    filter.s1 = {};
    filter.s2 = {};
    cutoffSmoothed = DspHelpers::clampUnit (r.cutoff);

    // Ramped up from silence; the first parameter update sets the real targets.
    delaySendGain.setTargetValue (std::pow (DspHelpers::clampUnit (r.sendDelay), 1.1f));
    reverbSendGain.setTargetValue (std::pow (DspHelpers::clampUnit (r.sendReverb), 1.1f));

    // newNote carries the voice past the idle-envelope test in renderChunk, which would otherwise
    // take the note for a finished one. started makes renderNextBlock tidy up once after the note
    // has ended.
    started = true;
    newNote = true;
}

void StepMode_SamplerVoice::controllerMoved (int controller, int value)
{
    // Tracks are 16 controllers apart and use fewer slots than that, so another track's controller
    // lands outside the known slots and is ignored. For track 2, controller 54 is slot 2.
    const int slot = controller - 16 * track - 20;

    switch (slot)
    {
        case levelSlot:         ctlLevel = (float) value * ccScale; break;
        case chanceSlot:
            ctlChance = value == 127 ? 1.0f : (float) value * 0.01f;

            // A step that loses its chance never sounds, not even its first sample.
            if (ctlChance == 0.0f || (ctlChance < 1.0f && nextRandom() > ctlChance))
                stopNote (0.0f, false);
            break;
        case reverseModeSlot:   ctlReverseMode = value; break;
        case reverseChanceSlot: ctlReverseChance = value == 100 ? 1.0f : (float) value * 0.01f; break;
        // More than seven rolls have no factor of their own, and rising
        // rolls would keep growing louder with every one beyond.
        case rollCountSlot:     rollsLeft = juce::jlimit (0, 7, value); break;
        // The message counts modes from 1, the field from 0; a value of 0 also selects the first
        // mode.
        case rollModeSlot:      rollMode = juce::jlimit (0, 2, value - 1); break;
        case tuneSlot:          ctlTune = (float) value; break;
        case panSlot:           ctlPan = (float) value * 0.01f; break;
        case cutoffSlot:        ctlCutoff = (float) value * ccScale; break;
        case holdSlot:          ctlHold = (float) value * ccScale; break;
        case delaySendSlot:     ctlDelaySend = (float) value * ccScale; break;
        case reverbSendSlot:    ctlReverbSend = (float) value * ccScale; break;
        default:                break;
    }
}

// A sounding note gets a short fade, and the loop without rolls ends it once the fade is below
// 0.001. Ending at once takes both no tail-off and zero velocity; any other pair lets the note
// fade.
void StepMode_SamplerVoice::stopNote (float velocity, bool allowTailOff)
{
    if (envelope.getStage() != EnvelopeGenerator::idle)
    {
        fadeRamp.setTargetValue (0.0f);
    }
    else
    {
        envelope.stop();
        endVoice();
    }

    if (! allowTailOff && velocity == 0.0f)
    {
        // The roll count and the new-note flag are cleared as well, since either one would keep an
        // idle envelope from counting as the end in renderChunk.
        endVoice();
        rollsLeft = 0;
        newNote = false;
    }
}

// Clearing the note makes isVoiceActive false, which is what the render loops test to stop.
// started is left set for the tidy-up in renderNextBlock.
void StepMode_SamplerVoice::endVoice() noexcept
{
    clearCurrentNote();
    envelope.stop();
}

//==============================================================================
void StepMode_SamplerVoice::renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples)
{
    if (getCurrentlyPlayingSound() == nullptr)
    {
        if (getCurrentlyPlayingNote() >= 0)
            endVoice();

        if (started)
        {
            envelope.stop();
            rollsLeft = -1;
            started = false;
        }

        return;
    }

    // The framework never asks for more than the host block, but a host that
    // sends a longer block than it announced still gets every sample.
    const int capacity = voiceBlock.getNumSamples();

    // Before prepare the buffer has no samples, and chunks of zero length would never use up the
    // request.
    if (numSamples <= 0 || capacity <= 0)
    {
        endVoice();
        return;
    }

    // With room for 512 samples, a request of 1000 is rendered as 512 and 488. A note that ends
    // part of the way leaves the rest of the output as it was.
    while (numSamples > 0 && isVoiceActive())
    {
        const int chunk = juce::jmin (numSamples, capacity);
        renderChunk (output, startSample, chunk);
        startSample += chunk;
        numSamples -= chunk;
    }
}

// The argument is overwritten with the smoothed value, so further retunes in the same chunk hold
// it, and the next chunk heads for the target again. From 0.2 towards 1 the first chunk reaches
// 0.88 and the second 0.982.
void StepMode_SamplerVoice::retuneFilter (float& cutoffPosition) noexcept
{
    cutoffSmoothed += 0.85f * (cutoffPosition - cutoffSmoothed);
    cutoffPosition = DspHelpers::clampFinite (cutoffSmoothed, 1.0e-5f, 1.0f);

    const double hz = (double) cutoffCurve (cutoffPosition);
    const double q = (double) resonanceRamp.getNextValue();
    // q must stay below 1, or the root becomes zero or invalid. A q of 0.5 gives a resonance of 1,
    // and 0.707 gives about 1.31.
    const double resonance = 1.0 / std::sqrt (2.0 * (1.0 - q));

    filter.g = (float) std::tan (juce::MathConstants<double>::pi * hz / spec.sampleRate);
    filter.R2 = (float) (1.0 / resonance);
    filter.h = (float) (1.0 / (1.0 + filter.R2 * filter.g + filter.g * filter.g));
}

void StepMode_SamplerVoice::renderChunk (juce::AudioBuffer<float>& output, int startSample, int n) noexcept
{
    // Besides the played length, an idle envelope ends the note, except before the first parameter
    // update or while rolls remain.
    if ((juce::int64) samplesPlayed > (juce::int64) sliceLength
        || (! newNote && envelope.getStage() == EnvelopeGenerator::idle && rollsLeft <= 0))
    {
        endVoice();
        return;
    }

    // The unit may have been replaced by a shorter or empty one since the
    // note started: a region that no longer fits ends the note rather than
    // reading outside the unit.
    const auto* sound = static_cast<StepMode_SamplerSound*> (getCurrentlyPlayingSound().get());
    const auto& view = sound->getUnit (unit);
    const auto unitSamples = (juce::int64) view.getNumSamples();

    if (view.getNumChannels() == 0 || unitSamples < 2 || (juce::int64) regionEnd > unitSamples - 1)
    {
        endVoice();
        return;
    }

    // The note may end before the chunk does, while addToOutputs takes all n samples, so whatever
    // readRegion does not write has to be silence.
    voiceBlock.clear (0, n);
    updateBlockParameters();

    // A lost trigger chance has ended the note before its first sample.
    if (! isVoiceActive())
        return;

    // A region of no length has nothing to play.
    if (regionEnd <= regionStart && ! rollsActive)
    {
        endVoice();
        return;
    }

    const float* left = view.getChannelPointer (0);
    const float* right = view.getNumChannels() > 1 ? view.getChannelPointer (1) : nullptr;
    float* readLeft = voiceBlock.getWritePointer (0);
    float* readRight = voiceBlock.getWritePointer (1);
    float* gains = gainBlock.get();

    const int played = readRegion (left, right, readLeft, readRight, gains, n);
    // A mono unit is filtered once, and the result is copied to the right side afterwards.
    filterAndApplyGains (readLeft, right != nullptr ? readRight : nullptr, gains, played);

    if (right == nullptr)
        juce::FloatVectorOperations::copy (readRight, readLeft, played);

    // The full chunk is passed on, not just the played part, so the pan and the drive also process
    // the silence after the note's end.
    addToOutputs (output, startSample, n);
}

int StepMode_SamplerVoice::readRegion (const float* left, const float* right, float* readLeft, float* readRight,
                                       float* gains, int n) noexcept
{
    // One loop per combination of the note-long choices, so the per-sample
    // path carries no branch for them.
    const int variant = (warpTable != 0 ? 1 : 0) | (rollsActive ? 2 : 0) | (reverse ? 4 : 0);

    // Warp counts 1, rolls 2 and reverse 4, so a warped, reversed note without rolls takes case 5.
    switch (variant)
    {
        case 0:  return readRegionAs<false, false, false> (left, right, readLeft, readRight, gains, n);
        case 1:  return readRegionAs<true,  false, false> (left, right, readLeft, readRight, gains, n);
        case 2:  return readRegionAs<false, true,  false> (left, right, readLeft, readRight, gains, n);
        case 3:  return readRegionAs<true,  true,  false> (left, right, readLeft, readRight, gains, n);
        case 4:  return readRegionAs<false, false, true>  (left, right, readLeft, readRight, gains, n);
        case 5:  return readRegionAs<true,  false, true>  (left, right, readLeft, readRight, gains, n);
        case 6:  return readRegionAs<false, true,  true>  (left, right, readLeft, readRight, gains, n);
        default: return readRegionAs<true,  true,  true>  (left, right, readLeft, readRight, gains, n);
    }
}

// Writes unfiltered samples and their gains, and returns how many were written, the one that ended
// the note included.
template <bool warped, bool rolling, bool reversed>
int StepMode_SamplerVoice::readRegionAs (const float* left, const float* right, float* readLeft, float* readRight,
                                         float* gains, int n) noexcept
{
    // The end fade covers the last fifth: for 6000 samples it starts after position 4800.
    const double fadeStart = (double) (0.8f * (float) sliceLength);
    const double start = (double) regionStart, end = (double) regionEnd;
    // renderChunk lets an empty region through while rolls are active, so the divisor is kept at 1
    // or more.
    const double rollLength = juce::jmax (1.0, end - start);
    const auto& endFade = rateTable->getCurve (SyncRateTable::endFadeCurve);
    const auto& rollWindow = rateTable->getCurve (SyncRateTable::rollWindowCurve);
    const auto& warp = warpTables->tableFor (warpTable);
    double pos = position;

    for (int j = 0; j < n; ++j)
    {
        increment = pitchRamp.getNextValue();

        double readPos = start + pos;

        if constexpr (warped)
        {
            // The lookup does no range check of its own, so the fraction is held strictly between
            // 0 and 1.
            const double u = juce::jlimit (1.0e-8, 0.99999999, pos * warpScale);
            readPos = warp.processSampleUnchecked (u) * sliceLength + start;
        }

        // Warps, rolls and reverse together never read outside the region.
        readPos = readPos > start ? (readPos < end ? readPos : end) : start;

        // A NaN position fails the comparison above and falls back to the region's start, so the
        // index is valid before it is used.
        const int i = (int) readPos;
        const float frac = (float) (readPos - (double) i);
        const float inv = 1.0f - frac;
        int near, far;

        if constexpr (! reversed)
        {
            near = i;
            far = i < regionEnd ? i + 1 : regionEnd;
        }
        else
        {
            // Mirrors the position within the region: for 100 to 200, index 130 reads 170 and
            // blends towards 169. At index 200 both reads are 100, so nothing before the region is
            // touched.
            const int k = regionEnd - i;
            near = regionStart + k;
            far = regionStart + (k > 1 ? k - 1 : 0);
        }

        const float l = inv * left[near] + frac * left[far];
        readLeft[j] = l;
        readRight[j] = right != nullptr ? inv * right[near] + frac * right[far] : l;

        // With rolls the roll window takes the end fade's place.
        float fade = 1.0f;
        if constexpr (! rolling)
            if (pos > fadeStart)
                fade = endFade ((float) juce::jlimit (1.0e-7, 0.99999988, pos * fadeScale));

        float rollLevel = 1.0f;
        if constexpr (rolling)
        {
            fade = rollWindow ((float) juce::jlimit (1.0e-7, 0.99999988, pos / rollLength));
            rollLevel = rollGain.getNextValue();
        }

        // Kept apart from the sample because the filter must run on the raw signal; gains applied
        // earlier would enter its states.
        gains[j] = envelope.getNextSample() * rollLevel * levelRamp.getNextValue() * fadeRamp.getNextValue() * fade;

        pos += increment;
        samplesPlayed += increment;

        bool ended = envelope.getStage() == EnvelopeGenerator::idle;

        if constexpr (rolling)
        {
            // The count is tested after it is lowered, so 2 rolls left play the region three times
            // in all. The played length restarts too, or renderChunk would end the note after one
            // pass. From a gain of 1, a factor of 0.67 gives 0.67, 0.45 and 0.30.
            if (start + pos >= end)
            {
                pos = 0.0;
                samplesPlayed = 0.0;
                rollGain.setTargetValue (rollGain.getTargetValue() * rollFactor);
                ended = ended || --rollsLeft < 0;
            }
        }
        else
        {
            // Also ends on a position that has run below zero, and on a finished fade-out.
            ended = ended || regionStart + (juce::int64) pos >= (juce::int64) regionEnd
                          || pos < 0.0 || fadeRamp.getCurrentValue() < 0.001f;
        }

        if (ended)
        {
            position = pos;
            endVoice();
            return j + 1;
        }
    }

    position = pos;
    return n;
}

void StepMode_SamplerVoice::filterAndApplyGains (float* left, float* right, const float* gains, int n) noexcept
{
    // The framework's TPT state-variable filter, written as one linear step
    // of its two states: the same filter, with a shorter chain from one
    // sample to the next.
    auto s1 = filter.s1, s2 = filter.s2;
    int j = 0;
    float cutoffPosition = cutoffTarget;

    while (j < n)
    {
        // The interval of 32 samples holds across chunks. If only 20 samples are left, the counter
        // goes from 32 to 13, and the next chunk lowers it to 12 and filters exactly those 12
        // before the next retune.
        if (--retuneCountdown <= 0)
        {
            retuneFilter (cutoffPosition);
            retuneCountdown = 32;
        }

        const int segment = juce::jmin (n - j, retuneCountdown);
        retuneCountdown -= segment - 1;

        // The short forms below rely on h being 1 / (1 + R2 g + g²) for these same values; that is
        // why 1 - gh(g + R2) can be written as h. The three must be changed together.
        const float g = filter.g, h = filter.h, R2 = filter.R2;
        const float gh = g * h, ggh = g * gh;
        // States after a sample: s1' = 2 yBP - s1, s2' = 2 yLP - s2.
        const float a1 = 2.0f * h - 1.0f, b1 = -2.0f * gh, c1 = 2.0f * gh;
        const float a2 = 2.0f * gh, b2 = 1.0f - 2.0f * ggh, c2 = 2.0f * ggh;
        // The output from the states before the sample.
        float os1, os2, ox;

        switch (filter.type)
        {
            case highPass: os1 = -h * (g + R2); os2 = -h; ox = h; break;
            case bandPass: os1 = h; os2 = -gh; ox = gh; break;
            default:       os1 = gh; os2 = 1.0f - ggh; ox = ggh; break;
        }

        const auto step = [=] (float in, float& x1, float& x2) noexcept
        {
            const float out = os1 * x1 + os2 * x2 + ox * in;
            // Held back in a local, because the second state still needs the first one's old
            // value.
            const float next1 = a1 * x1 + b1 * x2 + c1 * in;
            x2 = a2 * x1 + b2 * x2 + c2 * in;
            x1 = next1;
            return out;
        };

        if (right != nullptr)
        {
            // Both channels side by side in the lanes of one register.
            using Lanes = juce::dsp::SIMDRegister<float>;
            const auto k1 = Lanes::expand (os1), k2 = Lanes::expand (os2), kx = Lanes::expand (ox);
            const auto ka1 = Lanes::expand (a1), kb1 = Lanes::expand (b1), kc1 = Lanes::expand (c1);
            const auto ka2 = Lanes::expand (a2), kb2 = Lanes::expand (b2), kc2 = Lanes::expand (c2);
            auto x1 = DspHelpers::stereoLanes (s1[0], s1[1]);
            auto x2 = DspHelpers::stereoLanes (s2[0], s2[1]);

            for (int k = j; k < j + segment; ++k)
            {
                const auto in = DspHelpers::stereoLanes (left[k], right[k]);
                const auto out = (k1 * x1 + k2 * x2 + kx * in) * Lanes::expand (gains[k]);
                left[k] = out.get (0);
                right[k] = out.get (1);
                const auto next1 = ka1 * x1 + kb1 * x2 + kc1 * in;
                x2 = ka2 * x1 + kb2 * x2 + kc2 * in;
                x1 = next1;
            }

            s1 = { x1.get (0), x1.get (1) };
            s2 = { x2.get (0), x2.get (1) };
        }
        else
        {
            // Mono uses only the first channel's states.
            float l1 = s1[0], l2 = s2[0];

            for (int k = j; k < j + segment; ++k)
                left[k] = step (left[k], l1, l2) * gains[k];

            s1[0] = l1;
            s2[0] = l2;
        }

        j += segment;
    }

    // Tiny filter states are flushed between blocks rather than left to
    // decay into denormals.
    for (auto* states : { &s1, &s2 })
        for (auto& v : *states)
            if (std::abs (v) < 1.0e-8f)
                v = 0.0f;

    filter.s1 = s1;
    filter.s2 = s2;
}

void StepMode_SamplerVoice::addToOutputs (juce::AudioBuffer<float>& output, int startSample, int n) noexcept
{
    juce::dsp::AudioBlock<float> block (voiceBlock.getArrayOfWritePointers(), 2, 0, (size_t) n);
    juce::dsp::ProcessContextReplacing<float> context (block);

    // Pan comes before drive, so each side is driven at its panned level.
    panner.process (context);

    if (driveOn)
        drive.process (context);

    // Track 2 writes to channels 4 and 5. If the output lacks the pair, the direct signal is
    // dropped but the sends below still run.
    const int leftChannel = 2 * track, rightChannel = 2 * track + 1;

    if (rightChannel < output.getNumChannels())
    {
        output.addFrom (leftChannel, startSample, voiceBlock, 0, 0, n);
        output.addFrom (rightChannel, startSample, voiceBlock, 1, 0, n);
    }

    // Until a scratch block that is large enough has been set, the voice plays without sends.
    if (scratch.getNumChannels() < 4 || (size_t) (startSample + n) > scratch.getNumSamples())
        return;

    // The sends take the voice after pan and drive, so they carry its level,
    // envelope and fades.
    const auto addSend = [&] (Ramp& gain, size_t firstChannel)
    {
        auto* dstLeft = scratch.getChannelPointer (firstChannel) + startSample;
        auto* dstRight = scratch.getChannelPointer (firstChannel + 1) + startSample;
        const auto* srcLeft = voiceBlock.getReadPointer (0);
        const auto* srcRight = voiceBlock.getReadPointer (1);

        // A moving gain is applied sample by sample; a settled one takes the faster block
        // operation, or no work at all when it is zero.
        if (gain.isSmoothing())
        {
            for (int j = 0; j < n; ++j)
            {
                const auto g = gain.getNextValue();
                dstLeft[j] += srcLeft[j] * g;
                dstRight[j] += srcRight[j] * g;
            }
            return;
        }

        const auto g = gain.getTargetValue();

        if (g != 0.0f)
        {
            juce::FloatVectorOperations::addWithMultiply (dstLeft, srcLeft, g, n);
            juce::FloatVectorOperations::addWithMultiply (dstRight, srcRight, g, n);
        }
    };

    addSend (delaySendGain, 0);
    addSend (reverbSendGain, 2);
}
