/*
 * Plays one grid track's sample. startNote sets the region and clears the controller overrides, so
 * controllers meant for a note have to follow its start. Each block is then cut into pieces that
 * fit the work buffer; a piece runs the modulation sources, waits out the start delay, reads the
 * sample through filter and gain, and passes the result through choke fade, pan, drive and effects
 * to the output and the sends. A note ends by clearing itself from the voice, and the next piece
 * without a sound resets what is left of it.
 */
#include "grid/GridMode_SamplerVoice.h"

#include "dsp/DspHelpers.h"
#include "model/MasterData.h"

#include <cmath>

namespace
{
constexpr float gridCcScale = 1.0f / 127.0f;

// Seconds to whole samples, from a rate the voice was prepared with.
int gridRampSamples (double rate, double seconds) noexcept
{
    return DspHelpers::secondsToSamples (seconds, rate);
}
} // namespace

//==============================================================================
GridMode_SamplerSound::GridMode_SamplerSound (int note, const juce::AudioBuffer<float>& initialAudio, int initialLength)
    : midiNote (note), audio (initialAudio)
{
    // playableLength measures the stored buffer, so the audio has to be in place first.
    length = playableLength (initialLength);
}

// Takes the smallest of the requested length, the stored samples without their padding, and the
// longest allowed time at the current rate. A buffer of 104 samples with four of padding never
// yields more than 100. The limit of 1e9 keeps the conversion to int in range.
int GridMode_SamplerSound::playableLength (int regionLength) const noexcept
{
    const int stored = juce::jmax (0, audio.getNumSamples() - paddingSamples);
    const double limit = juce::jlimit (0.0, 1.0e9, std::floor ((double) maxLengthSeconds * (double) sampleRate));
    return juce::jmin ((int) limit, juce::jlimit (0, stored, regionLength));
}

void GridMode_SamplerSound::setSampleRate (float rate) noexcept
{
    sampleRate = rate;
    attackSamples = juce::roundToInt (juce::jlimit (0.0f, 1.0e9f, attackSeconds * rate));
    releaseSamples = juce::roundToInt (juce::jlimit (0.0f, 1.0e9f, releaseSeconds * rate));
}

void GridMode_SamplerSound::swapAudio (juce::AudioBuffer<float>& newAudio, int regionLength) noexcept
{
    // The buffers change places before the length is taken, because the length is limited by
    // whichever buffer is now stored. The caller is left holding the old audio.
    std::swap (audio, newAudio);
    length = playableLength (regionLength);
}

//==============================================================================
GridMode_SamplerVoice::GridMode_SamplerVoice (int trackIndex, MasterData& md)
    : track (juce::jlimit (0, 15, trackIndex)),
      masterData (md),
      compressor (md.gridTracks[(size_t) track].compMeterQueue, md.gridTracks[(size_t) track].compGainReduction, track),
      modBank (track, md)
{
    random.setSeedRandomly();
    panner.setRule (RampDryWetMixer::balanced);
    ampEnvelope.setTargetRatio (0.5f);
}

GridMode_SamplerVoice::~GridMode_SamplerVoice() = default;

const GridTrackData& GridMode_SamplerVoice::record() const noexcept
{
    return masterData.gridTracks[(size_t) track];
}

bool GridMode_SamplerVoice::canPlaySound (juce::SynthesiserSound* sound)
{
    return dynamic_cast<GridMode_SamplerSound*> (sound) != nullptr;
}

void GridMode_SamplerVoice::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    juce::SynthesiserVoice::setCurrentPlaybackSampleRate (newSpec.sampleRate);

    // A repeated prepare with the same spec leaves ramps, filter state and buffers untouched. The
    // negated comparison also turns away a rate that is not a number, which would spoil the
    // divisions below.
    const bool same = newSpec.sampleRate == spec.sampleRate && newSpec.maximumBlockSize == spec.maximumBlockSize
                   && newSpec.numChannels == spec.numChannels;

    if (same || ! (newSpec.sampleRate > 0.0))
        return;

    spec = newSpec;
    const double rate = spec.sampleRate;
    invSampleRate = 1.0 / rate;
    const int maxBlock = (int) juce::jmax<juce::uint32> (1, spec.maximumBlockSize);

    ampEnvelope.setSampleRate (rate);
    ampEnvelope.stop();
    ampEnvelope.setTargetRatio (0.5f);

    const juce::dsp::ProcessSpec modSpec { rate, (juce::uint32) maxBlock, 1 };
    modBank.prepare (modSpec);

    work.setSize (2, maxBlock);
    work.clear();
    // Room for the note-on reads at sample 31 whatever the block size.
    modulationBuffer.setSize (GridMode_VoiceModBank::numChannels, juce::jmax (maxBlock, 32));
    modulationBuffer.clear();
    modBank.setBuffer (juce::dsp::AudioBlock<float> (modulationBuffer));

    const auto setRamp = [rate] (Ramp& ramp, double seconds, float value)
    {
        ramp.reset (gridRampSamples (rate, seconds));
        ramp.setCurrentAndTargetValue (value);
    };

    setRamp (levelGain, 0.02, 1.0f);
    setRamp (chokeGain, 0.01, 1.0f);
    setRamp (resonance, 0.0003, 0.707f);
    // This ramp and the roll gain pass in their own targets, so a prepare puts them where they
    // were heading instead of at a fixed value.
    setRamp (velocityGain, 0.0005, velocityGain.getTargetValue());
    setRamp (rollGain, 0.0005, rollGain.getTargetValue());
    setRamp (pitchRatio, 0.0005, 1.0f);
    setRamp (send1, 0.02, 0.0f);
    setRamp (send2, 0.02, 0.0f);

    filter = {};
    // The filter starts almost open: at 48 kHz this asks for 21.6 kHz. R2 is 1 / 0.707, and h has
    // to be worked out from the same g and R2 that the filter runs with.
    cutoffHz = DspHelpers::limitOnePoleCutoff ((float) (0.45 * rate), rate);
    filter.g = (float) std::tan (juce::MathConstants<double>::pi * cutoffHz / rate);
    filter.R2 = 1.4144272f;
    filter.h = 1.0f / (1.0f + filter.R2 * filter.g + filter.g * filter.g);
    resonanceQ = 0.707f;

    panner.setRule (RampDryWetMixer::balanced);
    panner.setPan (panner.getPan(), false);
    panner.prepare (rate);
    drive.prepare (rate);

    const juce::dsp::ProcessSpec stereo { rate, (juce::uint32) maxBlock, 2 };
    tilt.prepare (stereo);
    compressor.prepare (stereo);
    lofi.prepare (stereo);
    ringMod.prepare (stereo);

    // startNote flips the sign first, so the first note after this gets 0.5, the second -0.5.
    alternate = -0.5f;
}

void GridMode_SamplerVoice::setSharedWorkBlock (juce::dsp::AudioBlock<float> view) noexcept
{
    // The three effects can share one dry store because runEffects runs them one after another.
    sharedWork = view;
    compressor.setDryStorage (view);
    lofi.setDryStorage (view);
    ringMod.setDryStorage (view);
}

//==============================================================================
void GridMode_SamplerVoice::startNote (int, float, juce::SynthesiserSound* sound, int)
{
    auto* gridSound = dynamic_cast<GridMode_SamplerSound*> (sound);

    if (gridSound == nullptr)
        return;

    const auto& seq = masterData.gridSeqData;
    const int selected = seq.midiSelectedPattern;
    // A pattern selected over MIDI goes before the current one; a negative selection means there
    // is none.
    notePattern = juce::jlimit (0, 31, selected >= 0 ? selected : seq.currentPattern.load());

    // Here -1 means that no controller has set the value. Readers test for 0 or more, as the start
    // delay does, so a controller value of 0 still counts as an override.
    overrideVelocity = overrideChance = overridePitch = overridePan = overrideCutoff = -1.0f;
    overrideOffset = overrideDelay = overrideSend1 = overrideSend2 = -1.0f;
    overrideReverseMode = -1;
    chokeGain.setCurrentAndTargetValue (1.0f);
    rollGain.setCurrentAndTargetValue (1.0f);
    startDelayCountdown = 0;
    // The delay is worked out in the first rendered piece instead of here, so a controller 30 that
    // arrives after the note start is still used.
    delayPending = true;
    rollMode = false;
    rollsRemaining = 0;
    panFixed = false;

    random.setSeedRandomly();
    random1 = random.nextFloat();
    random2 = random.nextFloat() - 0.5f;
    alternate = -alternate;

    modBank.noteOn();

    position = 0.0;
    filterCountdown = 0;

    // setRegion scales its fractions by soundLength, so the length is taken first.
    soundLength = (float) gridSound->getLength();
    const auto& r = record();
    setRegion (DspHelpers::clampUnit (r.rangeLow), DspHelpers::clampUnit (r.rangeHigh));

    applyNoteOnParameters();

    muted = patternMutes();
    // A muted note is still started, with its level at zero and no ramp, rather than dropped.
    if (muted)
        levelGain.setCurrentAndTargetValue (0.0f);

    if (modulationBuffer.getNumSamples() >= 4)
    {
        // The first four samples of channel 0 carry this note's own values. A velocity that has
        // not been set is written as 0, not as -1.
        auto* perNote = modulationBuffer.getWritePointer (0);
        perNote[0] = juce::jmax (overrideVelocity, 0.0f);
        perNote[1] = random1;
        perNote[2] = random2;
        perNote[3] = alternate;
    }

    active = true;
    // Keeps renderChunk from taking an envelope that is still idle for a finished note.
    firstBlock = true;
}

// A negative solo track means no solo. The track's own mute wins even when the track itself is
// soloed.
bool GridMode_SamplerVoice::patternMutes() const noexcept
{
    const auto& pattern = masterData.gridSeqData.patterns[(size_t) notePattern];
    const int solo = pattern.soloTrack;
    return pattern.trackMute[(size_t) track] || (solo >= 0 && solo != track);
}

// With 1000 samples, 0.25 and 0.75 give start 250, end 750 and a reciprocal of 0.002. Fractions in
// falling order pull the start down to the end, which leaves an empty region. The reciprocal
// treats regions under 10 samples as 10 long, so it never divides by zero.
void GridMode_SamplerVoice::setRegion (float s0, float s1) noexcept
{
    const double length = (double) soundLength;
    regionLength = (float) (std::abs ((double) s1 - (double) s0) * length);
    regionStart = (int) (length * (double) s0);
    regionEnd = (int) (length * (double) s1);

    if (regionEnd < regionStart)
        regionStart = regionEnd;

    position = (double) regionStart;
    reciprocalLength = 1.0 / juce::jmax ((double) regionLength, 10.0);
}

void GridMode_SamplerVoice::stopNote (float velocity, bool allowTailOff)
{
    modBank.noteOff();

    if (ampEnvelope.getStage() != EnvelopeGenerator::idle)
    {
        // Released from the level it has, over the release time.
        const float level = ampEnvelope.getLevel();
        ampEnvelope.setSustain (level);
        ampEnvelope.start (EnvelopeGenerator::release, level, 0);
        ampEnvelope.updateCoefficients();
    }

    // Any other stop leaves the note attached, and renderSamples ends it when the envelope falls
    // idle or the region runs out.
    if (! allowTailOff && velocity == 0.0f)
    {
        clearCurrentNote();
        rollsRemaining = 0;
        firstBlock = false;
    }
}

void GridMode_SamplerVoice::chokeOut() noexcept
{
    // The envelope's release and the 10 ms choke ramp run together. startNote puts the choke gain
    // back to 1, so the fade does not carry over into the next note.
    stopNote (0.0f, true);

    if (chokeGain.getTargetValue() != 0.0f)
        chokeGain.setTargetValue (0.0f);
}

void GridMode_SamplerVoice::silence() noexcept
{
    // There is no release and no gate-off here; the next renderChunk finds no sound, stops the
    // envelope, resets the compressor and closes the modulation gate.
    clearCurrentNote();
}

void GridMode_SamplerVoice::controllerMoved (int controller, int value)
{
    const float v = (float) value;

    // Controllers 21, 23 and 27 count in hundredths, those scaled by gridCcScale spread 0..127
    // over 0..1, and 22, 24, 25 and 26 keep their whole numbers.
    switch (controller)
    {
        case 20: overrideVelocity = v * gridCcScale; break;
        case 21:
            overrideChance = value == 127 ? 1.0f : v * 0.01f;

            // A value of 25 keeps the note about one time in four, when the draw is at most 0.25.
            // Zero is tested apart because a draw of exactly 0 would pass the comparison.
            if (overrideChance == 0.0f || (overrideChance < 1.0f && random.nextFloat() > overrideChance))
                stopNote (0.0f, false);
            break;
        case 22: overrideReverseMode = value; break;
        case 23: overrideReverseChance = value == 100 ? 1.0f : v * 0.01f; break;
        case 24: rollsRemaining = value < 1 ? 0 : value; break;
        case 25: rollGainMode = value; break;
        case 26: overridePitch = v; break;
        case 27: overridePan = v * 0.01f; break;
        case 28: overrideCutoff = v * gridCcScale; break;
        case 29: overrideOffset = v * gridCcScale; break;
        case 30: overrideDelay = v * gridCcScale; break;
        case 31: overrideSend1 = v * gridCcScale; break;
        case 32: overrideSend2 = v * gridCcScale; break;
        default: break;
    }
}

//==============================================================================
void GridMode_SamplerVoice::renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples)
{
    const int capacity = work.getNumSamples();

    // With a capacity of 0 the loop below would never advance, so nothing is rendered until
    // prepare has sized the work buffer.
    if (numSamples <= 0 || capacity <= 0 || startSample < 0)
        return;

    // A host block longer than prepared is played in prepared-size pieces.
    while (numSamples > 0)
    {
        // For 1100 samples and a capacity of 512 the pieces are 512, 512 and 76.
        const int n = juce::jmin (numSamples, capacity);
        renderChunk (output, startSample, n);
        startSample += n;
        numSamples -= n;
    }
}

void GridMode_SamplerVoice::endNote() noexcept
{
    clearCurrentNote();
}

void GridMode_SamplerVoice::renderChunk (juce::AudioBuffer<float>& output, int startSample, int numSamples) noexcept
{
    // The sources write and the fields read from the same offset of the
    // modulation buffer; a piece beyond the buffer starts at its beginning.
    const int modStart = startSample + numSamples <= modulationBuffer.getNumSamples() ? startSample : 0;
    // Runs ahead of the note check, so the sources also advance through silence and through a
    // start delay.
    modBank.render (numSamples, modStart);

    auto* sound = static_cast<GridMode_SamplerSound*> (getCurrentlyPlayingSound().get());

    if (sound == nullptr)
    {
        // The flag makes this clean-up run once after a note has gone, so the next one meets a
        // fresh compressor and a stopped envelope.
        if (active)
        {
            compressor.reset();
            ampEnvelope.stop();
            active = false;
        }

        if (modBank.isGateOn())
            modBank.noteOff();

        return;
    }

    if (position >= (double) regionEnd
        || (! firstBlock && ampEnvelope.getStage() == EnvelopeGenerator::idle && rollsRemaining < 1))
        return;

    if (delayPending)
    {
        const float x = overrideDelay >= 0.0f ? overrideDelay : record().paramG.value.load();
        // At 48000 Hz with a time base of 2 and x at 0.5 this is 3000 - 1 = 2999 samples. A result
        // that is not finite counts as no delay, since it could not be converted to int.
        const double delay = spec.sampleRate * (double) masterData.gridSeqData.timeBase.load() * (double) x * 0.0625 - 1.0;
        startDelayCountdown = x > 0.0f && std::isfinite (delay) ? (int) juce::jlimit (-1.0, 1.0e9, delay) : 0;
        delayPending = false;
    }

    if (startDelayCountdown < 1)
    {
        // renderSamples adds to the work buffer, so the last piece has to be wiped first.
        work.clear (0, numSamples);
        updateBlockParameters (modStart, numSamples);

        // A lost trigger chance or a region of no length leaves nothing to play.
        if (isVoiceActive() && position < (double) regionEnd)
        {
            const int outChannels = output.getNumChannels();
            bool ended = false;
            int rendered = renderSamples (*sound, outChannels, numSamples, ended);
            rendered = juce::jmin (rendered, output.getNumSamples() - startSample);

            if (rendered > 0)
            {
                auto block = juce::dsp::AudioBlock<float> (work).getSubBlock (0, (size_t) rendered);

                // The choke fade comes before the drive and the effects, so a fading note also
                // feeds them less.
                DspHelpers::applyGainRamp (block, chokeGain);
                panner.process (juce::dsp::ProcessContextReplacing<float> (block));

                if (driveOn)
                    drive.process (juce::dsp::ProcessContextReplacing<float> (block));

                runEffects (block);

                for (int ch = 0; ch < juce::jmin (outChannels, 2); ++ch)
                    output.addFrom (ch, startSample, work, ch, 0, rendered);

                // The sends take the block after the effects, the same signal that went to the
                // output.
                addSends (block, startSample);
            }

            // Waits until the effects have run, so the note's last samples still meet the
            // compressor in its running state.
            if (ended)
            {
                compressor.reset();
                modBank.noteOff();
            }
        }
    }

    // The delay is counted in whole pieces: 2999 with pieces of 512 passes six in silence and
    // plays from the start of the seventh. Stopping at -1 keeps the counter from running down
    // through a long note.
    startDelayCountdown = juce::jmax (startDelayCountdown - numSamples, -1);
}

void GridMode_SamplerVoice::updateFilterCoefficients() noexcept
{
    // Each update covers 85 percent of the distance left: from 0 towards 1 it gives 0.85, then
    // 0.9775.
    smoothedCutoff += (cutoffTarget - smoothedCutoff) * 0.85f;
    smoothedCutoff = DspHelpers::clampFinite (smoothedCutoff, 1.0e-5f, 1.0f);

    // The curve reaches 22 kHz; kept below Nyquist so the filter holds its
    // shape at every rate.
    const double rate = spec.sampleRate;
    cutoffHz = DspHelpers::limitOnePoleCutoff (rates->read (SyncRateTable::cutoffCurve, smoothedCutoff), rate);
    const double g = std::tan (juce::MathConstants<double>::pi * (double) cutoffHz / rate);
    // The resonance ramp moves one step per update, not per sample. A value of 0 gives a Q of
    // 0.707, 0.5 gives 1 and 0.98 gives 5; the upper limit keeps the root away from zero and Q
    // below about 159.
    const double rho = juce::jlimit (0.0, 0.99998, (double) resonance.getNextValue());
    const double q = 1.0 / std::sqrt (2.0 * (1.0 - rho));
    const double r2 = 1.0 / q;

    resonanceQ = (float) q;
    filter.g = (float) g;
    filter.R2 = (float) r2;
    filter.h = (float) (1.0 / (1.0 + r2 * g + g * g));
}

// Returns how many samples were written, at most n, and sets ended when the note finished within
// them. The caller has to pass ended in as false.
int GridMode_SamplerVoice::renderSamples (const GridMode_SamplerSound& sound, int numOutputChannels, int n, bool& ended) noexcept
{
    const auto& audio = sound.getAudio();

    if (audio.getNumChannels() == 0)
    {
        endNote();
        ended = true;
        return 0;
    }

    // Every read lies in start..end, and end never passes the sound's
    // length, which leaves its four silent samples behind it.
    jassert (regionEnd <= audio.getNumSamples() - GridMode_SamplerSound::paddingSamples);

    const float* left = audio.getReadPointer (0);
    // A one-channel sound feeds both sides.
    const float* right = audio.getNumChannels() > 1 ? audio.getReadPointer (1) : left;
    float* outL = work.getWritePointer (0);
    float* outR = work.getWritePointer (1);

    const auto& endFade = rates->getCurve (SyncRateTable::endFadeCurve);
    const auto& rollWindow = rates->getCurve (SyncRateTable::gridRollWindowCurve);
    const double start = (double) regionStart, end = (double) regionEnd;
    const double fadeFrom = 0.8 * (end - start);
    const bool mono = numOutputChannels == 1;

    for (int i = 0; i < n; ++i)
    {
        const double r = (double) pitchRatio.getNextValue();
        const int ip = (int) position;
        // Position 10.25 mixes three quarters of sample 10 with one quarter of sample 11.
        const float f = (float) (position - (double) ip);
        int a, b;

        // The position counts upwards in both directions, so the end tests below serve both. In
        // reverse, a region of 100..200 reads sample 199 at position 100 and sample 100 at
        // position 199.
        if (! reverse)
        {
            a = ip;
            b = ip + 1;
        }
        else
        {
            // Mirrored inside the region: its last sample first.
            a = regionStart + regionEnd - 1 - ip;
            // The region's first sample has no neighbour before it inside the region, so it is
            // mixed with itself.
            b = a > regionStart ? a - 1 : regionStart;
        }

        const float xL = (1.0f - f) * left[a] + f * left[b];
        const float xR = (1.0f - f) * right[a] + f * right[b];

        // startNote sets the countdown to 0, so a note's first sample brings an update. The
        // samples between updates reuse the coefficients and are spared the tangent and the square
        // root.
        if (--filterCountdown < 0)
        {
            updateFilterCoefficients();
            filterCountdown = filterUpdateInterval - 1;
        }

        float yL, yR;
        {
            const float g = filter.g, h = filter.h, R2 = filter.R2;
            // A state-variable filter step that yields all three outputs. The high-pass is solved
            // first, then bp and lp each read their state before it is overwritten; changing that
            // order would mix two samples' states. Both channels share the coefficients but keep
            // separate states.
            const auto tpt = [&] (float x, float& s1, float& s2) noexcept
            {
                const float hp = h * (x - s1 * (g + R2) - s2);
                const float bp = hp * g + s1;
                s1 = hp * g + bp;
                const float lp = bp * g + s2;
                s2 = bp * g + lp;
                return filter.type == highPass ? hp : (filter.type == bandPass ? bp : lp);
            };
            yL = tpt (xL, filter.s1[0], filter.s2[0]);
            yR = tpt (xR, filter.s1[1], filter.s2[1]);
        }

        // Kept just inside 0..1 for the curve lookups.
        const float relative = (float) juce::jlimit (1.0e-7, 0.9999999, (position - start) * reciprocalLength);
        float gain;

        if (rollMode)
        {
            // In a roll the window shapes every pass, and the envelope and the velocity ramp do
            // not advance in this loop.
            const float w = rollWindow (relative);
            gain = rollGain.getNextValue() * levelGain.getNextValue() * polarity * w;
        }
        else
        {
            // The end fade covers the last fifth: a region of 1000 samples plays unchanged up to
            // 800 samples from its start.
            const float u = position - start > fadeFrom ? endFade (relative) : 1.0f;
            const float vel = velocityGain.getNextValue();
            const float lev = levelGain.getNextValue();
            gain = ampEnvelope.getNextSample() * vel * lev * polarity * u;
        }

        if (mono)
        {
            outL[i] += (yL * gain + yR * gain) * 0.5f;
        }
        else
        {
            outL[i] += yL * gain;
            outR[i] += yR * gain;
        }

        position += r;

        // Comes before the end test below, because the jump back is what lets the note go on. A
        // count of 2 plays the region three times.
        if (rollsRemaining > 0 && position >= end)
        {
            position = start;
            // A rising roll climbs back to the gain it started from, never past it.
            const float next = rollGain.getTargetValue() * rollGainFactor;
            // In mode 1 a target of 0.8 with a factor of 1.5 would reach 1.2 and is held at 1.
            rollGain.setTargetValue (rollGainMode == 1 ? juce::jmin (next, 1.0f) : next);
            --rollsRemaining;
        }

        if (ampEnvelope.getStage() == EnvelopeGenerator::idle || position >= end || position < 0.0)
        {
            endNote();
            ended = true;
            // The sample at i is already written, so it counts.
            return i + 1;
        }
    }

    return n;
}

void GridMode_SamplerVoice::runEffects (juce::dsp::AudioBlock<float> block) noexcept
{
    const juce::dsp::ProcessContextReplacing<float> context (block);

    for (int unit : effectOrder)
    {
        // Entries outside 0..3 in the order are skipped, as they would index past the on flags.
        if (! juce::isPositiveAndBelow (unit, 4) || ! effectOn[(size_t) unit])
            continue;

        switch (unit)
        {
            case 0:  tilt.process (context); break;
            case 1:  compressor.process (context); break;
            case 2:  lofi.process (context); break;
            default: ringMod.process (context); break;
        }
    }

    // Done before the block is added to the output and the sends, where one value that is not
    // finite would spoil the sum of all voices.
    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
        for (size_t i = 0; i < block.getNumSamples(); ++i)
            if (! std::isfinite (block.getSample ((int) ch, (int) i)))
                block.setSample ((int) ch, (int) i, 0.0f);
}

void GridMode_SamplerVoice::addSends (juce::dsp::AudioBlock<float> rendered, int startSample) noexcept
{
    const int m = (int) rendered.getNumSamples();

    // Only a whole six-channel block that holds this piece takes sends.
    if (sendBlock.getNumChannels() < 6 || startSample + m > (int) sendBlock.getNumSamples())
        return;

    auto sends = sendBlock.getSubBlock ((size_t) startSample, (size_t) m);
    // Channels 0 and 1 collect the first send, 2 and 3 the second, and 4 and 5 are working space.
    // Each send gets a new copy there, so its gain leaves the rendered block unscaled for the
    // other.
    auto scratch = sends.getSubsetChannelBlock (4, 2);

    for (int s = 0; s < 2; ++s)
    {
        auto& ramp = s == 0 ? send1 : send2;
        scratch.copyFrom (rendered);
        DspHelpers::applyGainRamp (scratch, ramp);
        sends.getSubsetChannelBlock ((size_t) (2 * s), 2).add (scratch);
    }
}
