#include "engine/StepMode_ClockHandler.h"

#include "model/MasterData.h"

#include <cmath>

namespace
{
constexpr int stepsPerCycle = 16;
constexpr int numPatterns = 32;
// Chain steps repeat at most this often; a larger stored count is taken as it.
constexpr int maxChainRepeats = 127;
// How far behind the previous block's end a block may start and still be
// taken as standing there (a tenth of a step), and the drop that is a wrap.
constexpr float jitterTicks = 24.0f;
constexpr float halfCycleTicks = 1920.0f;

int positiveModulo (juce::int64 value, juce::int64 divisor) noexcept
{
    const auto r = value % divisor;
    return (int) (r < 0 ? r + divisor : r);
}
} // namespace

//==============================================================================
void PatternChainerState::reset() noexcept
{
    chainIndex = -1;
    pulseCount = 1;
    repeatsLeft = 0;
    relocate = true;
}

int PatternChainerState::chainLength() const noexcept
{
    return juce::jlimit (0, 15, masterData.stepMode.chainerStepSize.load()) + 1;
}

int PatternChainerState::pulsesPerChainStep() const noexcept
{
    return 1 << (juce::jlimit (0, 3, masterData.stepMode.chainerStepIncrement.load()) + 4);
}

int PatternChainerState::repeatsOf (int chainStep) const noexcept
{
    const auto& repeats = masterData.stepMode.chainerRepeats;
    return juce::jlimit (0, maxChainRepeats, repeats[(size_t) positiveModulo (chainStep, (int) repeats.size())].load());
}

void PatternChainerState::locate (int& pattern, int clockStep) noexcept
{
    auto& sm = masterData.stepMode;
    const int u = pulsesPerChainStep();
    const int c = chainLength();

    // The chain as a list of (chain step, plays left) entries, one per play,
    // counted instead of built.
    juce::int64 entries = 0;
    for (int i = 0; i < c; ++i)
        entries += repeatsOf (i) + 1;

    const auto total = (juce::int64) u * entries;

    // Clock steps since the song start: the step the clock stands on, in
    // the cycle nearest to the host position. The position alone can sit a
    // little before a step the clock has already entered, by more than a
    // whole step at fast clocks.
    const double position = (double) masterData.hostPosition.load() * 4.0 * (double) masterData.barCounterScale.load();
    const double cycles = std::round ((position - (double) clockStep) / 16.0);
    const double clockSteps = (double) clockStep + 16.0 * (std::isfinite (cycles) ? juce::jlimit (-1.0e13, 1.0e13, cycles) : 0.0);
    const auto steps = (juce::int64) clockSteps;

    const int g = positiveModulo (steps, total);
    auto entry = (juce::int64) (g / u) % entries;

    chainIndex = 0;
    repeatsLeft = 1;
    for (int i = 0; i < c; ++i)
    {
        const int k = repeatsOf (i) + 1;
        if (entry < k)
        {
            chainIndex = i;
            repeatsLeft = k - (int) entry;
            break;
        }
        entry -= k;
    }

    pulseCount = g % u;

    const int index = juce::jlimit (0, 15, chainIndex);
    const int m = sm.chainerPatterns[(size_t) index];
    sm.chainerCurrentStep = index;
    sm.midiPatternReached = m == pattern;
    sm.chainerStepChanged = true;

    if (sm.chainerOn)
        pattern = m;

    current = m;
}

void PatternChainerState::advance (int& pattern, int clockStep) noexcept
{
    auto& sm = masterData.stepMode;
    const int e = chainIndex;

    if (relocate)
        locate (pattern, clockStep);

    const int c = chainLength();
    const int u = pulsesPerChainStep();
    bool moved = false;

    if (pulseCount >= u)
    {
        pulseCount = 0;
        int g = juce::jmax (e, 0);

        const bool lastPlay = repeatsLeft <= 1;
        if (repeatsLeft > 0)
            --repeatsLeft;

        if (lastPlay && ! relocate)
            ++g;

        if (g != chainIndex)
            repeatsLeft = repeatsOf (positiveModulo (g, c)) + 1;

        // Kept inside the chain; every reader takes it modulo the length.
        chainIndex = positiveModulo (g, c);
        // A chain step that ends right at the host's loop end does not move:
        // the loop jumps back and relocates.
        moved = ! (masterData.isLooping && masterData.loopEnd - masterData.hostPosition < 0.085f);
    }

    if (! sm.chainerOn)
    {
        sm.midiPatternReached = true;
    }
    else if (moved)
    {
        const int index = juce::jlimit (0, 15, positiveModulo (chainIndex, c));
        const int h = sm.chainerPatterns[(size_t) index];
        current = h;
        sm.midiPatternReached = h == pattern;
        pattern = h;
        sm.chainerCurrentStep = index;
        sm.chainerStepChanged = true;
    }
    else
    {
        pattern = current;
    }

    relocate = false;
}

//==============================================================================
StepMode_ClockHandler::StepMode_ClockHandler (MasterData& md)
    : masterData (md), chainer (md)
{
}

void StepMode_ClockHandler::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    reset();
}

void StepMode_ClockHandler::reset()
{
    lastPattern = 0;
    laneStep.fill (-1);
    fxLaneStep = -1;
    lastGlobalStep = 0;
    fxWasHeld.fill (false);
    lastRandomStep.fill (-1);
    holdWrap = false;
    lastTick = -1.0f;
    chainer.reset();
}

float StepMode_ClockHandler::divideFactor (int divide) noexcept
{
    static constexpr float factors[] = { 1.0f, 2.0f, 4.0f, 8.0f };
    return factors[divide < 2 ? 0 : juce::jmin (divide - 1, 3)];
}

int StepMode_ClockHandler::laneStepAt (float ticks, float factor) noexcept
{
    const float t = ticks > 0.0f ? ticks : 0.0f;
    return ((int) (t / (factor * ticksPerStep))) % stepsPerCycle;
}

int StepMode_ClockHandler::firstSampleAtStep (const float* clock, Segment segment, float factor, int step) const noexcept
{
    for (int i = segment.first; i <= segment.last; ++i)
        if (laneStepAt (tickAt (clock, i), factor) == step)
            return i;

    return segment.first;
}

int StepMode_ClockHandler::computeStep (int pattern, int x, int lane) noexcept
{
    auto& sm = masterData.stepMode;
    const int p = juce::jlimit (0, numPatterns - 1, pattern);
    int d = 1, lastIndex = 15;

    if (lane >= 0 && lane < numTracks)
    {
        const auto& track = sm.samplerData.track (lane, p);
        d = track.settingD;
        lastIndex = track.lastStep;
    }
    else
    {
        const auto& settings = sm.patternTable.patternSettings[(size_t) p];
        d = settings.settingB;
        lastIndex = settings.lastStep;
    }

    const int last = juce::jlimit (0, 15, lastIndex);
    const int f = last + 1;
    const int e = d >= 2 && d <= 6 ? d - 1 : 0;
    const int pos = juce::jmax (x, 0);
    auto& lastRandom = lastRandomStep[(size_t) juce::jlimit (0, numTracks, lane)];

    switch (e)
    {
        case 1:
            return last - pos % f;

        case 2:
        {
            const int g = 2 * last;
            if (g <= 0)
                return 0;
            const int r = pos % g;
            return r < f ? r : g - r;
        }

        case 3:
        {
            const int g = 2 * f;
            const int r = pos % g;
            return r < f ? r : g - 1 - r;
        }

        case 4:
            return lastRandom = random.nextInt (f);

        case 5:
        {
            // Random without playing the same step twice in a row.
            if (f <= 1)
                return lastRandom = 0;

            if (lastRandom < 0 || lastRandom >= f)
                return lastRandom = random.nextInt (f);

            const int r = random.nextInt (f - 1);
            return lastRandom = r >= lastRandom ? r + 1 : r;
        }

        default:
            return pos % f;
    }
}

StepEvent StepMode_ClockHandler::makeEvent (int track, int step, int pattern, int sampleOffset) const noexcept
{
    const auto& data = masterData.stepMode.samplerData.track (track, pattern);
    const auto w = (size_t) step;

    StepEvent e;
    e.note = 36 + 16 * track + step;
    e.sampleOffset = sampleOffset;
    e.track = track;

    const auto lane = [&] (int index) -> const StepLane* { return data.lanes[(size_t) index].on ? &data.lanes[(size_t) index] : nullptr; };
    const auto unit = [] (float v) { return juce::jlimit (0.0f, 1.0f, v); };

    if (auto* l = lane (StepTrackValues::laneAmp))
        e.level = unit (l->values[w]);
    if (auto* l = lane (StepTrackValues::laneChance))
        e.chance = unit (l->values[w]);
    if (auto* l = lane (StepTrackValues::laneReverse))
    {
        e.reverseProbability = unit (l->values[w]);
        e.reverseMode = juce::jmax (0, l->values2[w].load());
    }
    if (auto* l = lane (StepTrackValues::laneRoll))
    {
        e.rollCount = juce::jlimit (0, 7, (int) l->values[w].load());
        e.rollMode = juce::jmax (0, l->values2[w].load());
    }
    if (auto* l = lane (StepTrackValues::laneTune))
        e.tune = juce::jlimit (0.0f, 48.0f, l->values[w] + 24.0f);
    if (auto* l = lane (StepTrackValues::lanePan))
        e.pan = unit (l->values[w] * 0.005f + 0.5f);
    if (auto* l = lane (StepTrackValues::laneCutoff))
        e.cutoff = unit (l->values[w]);
    if (auto* l = lane (StepTrackValues::laneHold))
        e.ampHold = unit (l->values[w]);
    if (auto* l = lane (StepTrackValues::laneDelay))
        e.sendDelay = unit (l->values[w]);
    if (auto* l = lane (StepTrackValues::laneReverb))
        e.sendReverb = unit (l->values[w]);

    return e;
}

void StepMode_ClockHandler::processBlock (bool transportRunning, const float* clock, int clockStart, int numSamples,
                                          StepEventList& events) noexcept
{
    auto& sm = masterData.stepMode;

    if (! transportRunning || clock == nullptr || numSamples <= 0)
    {
        for (auto& led : sm.trackCurrentStep)
            led = -1;
        sm.patternTable.fxCurrentStep = -1;
        lastTick = -1.0f;
        return;
    }

    // A slot whose gate does not change in this block keeps its state from
    // the first sample on.
    for (auto& gate : masterData.fxSlotGate)
        gate.sampleOffset = 0;

    const int start = juce::jlimit (0, numSamples - 1, clockStart);

    settledUntil = start;
    if (lastTick >= 0.0f)
        while (settledUntil < numSamples && clock[settledUntil] < lastTick
               && lastTick - clock[settledUntil] < jitterTicks)
            ++settledUntil;

    // The main engine's cycle count holds at the block's end; wraps inside
    // the block belong to the steps after them.
    const auto wraps = [] (float before, float after) { return before - after > halfCycleTicks; };

    int wrapsInside = 0;
    for (int i = start + 1; i < numSamples; ++i)
        if (wraps (tickAt (clock, i - 1), tickAt (clock, i)))
            ++wrapsInside;

    cycleCount = masterData.barCounter - wrapsInside;
    fxHeldBeforeBlock = fxWasHeld;
    for (size_t k = 0; k < fxGateBeforeBlock.size(); ++k)
        fxGateBeforeBlock[k] = masterData.fxSlotGate[k].on;
    cycleCountRestarted = false;

    const auto globalStep = [] (float ticks) { return laneStepAt (ticks, 1.0f); };

    int segmentStart = start;
    int step = globalStep (tickAt (clock, start));

    for (int i = start + 1; i < numSamples; ++i)
    {
        const int s = globalStep (tickAt (clock, i));
        if (s == step)
            continue;

        processSegment (clock, { segmentStart, i - 1 }, numSamples, events);

        if (wraps (tickAt (clock, i - 1), tickAt (clock, i)))
            ++cycleCount;

        segmentStart = i;
        step = s;
    }

    processSegment (clock, { segmentStart, numSamples - 1 }, numSamples, events);
    lastTick = tickAt (clock, numSamples - 1);

    // A pattern change restarted the count inside the block.
    if (cycleCountRestarted)
        masterData.barCounter = cycleCount;
}

void StepMode_ClockHandler::processSegment (const float* clock, Segment segment, int numSamples,
                                            StepEventList& events) noexcept
{
    auto& sm = masterData.stepMode;
    int pattern = sm.currentPattern();

    const int global = laneStepAt (tickAt (clock, segment.last), 1.0f);
    if (global != lastGlobalStep)
    {
        chainer.pulse();
        lastGlobalStep = global;
    }

    chainer.advance (pattern, global);

    int playing = pattern;
    if (masterData.midiPatternTriggerOn && masterData.midiSelectedPattern >= 0)
    {
        playing = juce::jmin ((int) masterData.midiSelectedPattern, numPatterns - 1);
        sm.midiPatternReached = pattern == playing;
    }

    if (playing != lastPattern)
    {
        lastPattern = playing;
        cycleCount = 0;
        cycleCountRestarted = true;
        masterData.barCounter = 0;
        laneStep.fill (-1);
        fxLaneStep = -1;
    }

    // A "None" chain step: nothing plays until the chain moves on.
    if (playing < 0)
    {
        sm.currentStepPattern = sm.currentPattern();
        return;
    }

    playing = juce::jmin (playing, numPatterns - 1);

    for (int t = 0; t < numTracks; ++t)
        fireTrack (t, playing, clock, segment, numSamples, events);

    stepFxLane (playing, clock, segment);
    sm.currentStepPattern = playing;
}

void StepMode_ClockHandler::fireTrack (int t, int pattern, const float* clock, Segment segment, int numSamples,
                                       StepEventList& events) noexcept
{
    auto& sm = masterData.stepMode;
    const auto& track = sm.samplerData.track (t, pattern);
    const float m = divideFactor (track.settingE);
    int s = laneStepAt (tickAt (clock, segment.last), m);
    auto& current = laneStep[(size_t) t];

    // Under MIDI pattern trigger a lane holds its last step instead of
    // wrapping, unless the block ends right at a beat.
    if (masterData.midiPatternTriggerOn && holdWrap && current > s && s == 0)
    {
        const float end = masterData.midiBlockEndPosition;
        s = end - std::floor (end) <= 0.1f ? 0 : current;

        if (t == numTracks - 1)
            holdWrap = false;
    }

    if (s == current)
        return;

    current = s;
    const int x = juce::jmax (cycleCount, 0) * (int) (16.0f / m) + s;
    const int i = firstSampleAtStep (clock, segment, m, s);
    const int w = computeStep (pattern, x, t);

    const int unit = track.steps[(size_t) w].unit;
    if (track.stepOn[(size_t) w] && unit >= 0 && unit < 8)
        events.add (makeEvent (t, w, pattern, juce::jmin (i + 1, numSamples - 1)));

    sm.trackCurrentStep[(size_t) t] = w;

    if (t == numTracks - 1 && masterData.midiPatternTriggerOn)
        holdWrap = true;
}

void StepMode_ClockHandler::stepFxLane (int pattern, const float* clock, Segment segment) noexcept
{
    auto& table = masterData.stepMode.patternTable;
    const auto& settings = table.patternSettings[(size_t) pattern];
    const float m = divideFactor (settings.settingC);
    const int s = laneStepAt (tickAt (clock, segment.last), m);

    if (s == fxLaneStep)
        return;

    fxLaneStep = s;
    const int x = s + (int) (16.0f / m) * juce::jmax (cycleCount, 0);
    const int i = firstSampleAtStep (clock, segment, m, s);

    if (! masterData.stepFxMidiOn)
    {
        const int w = computeStep (pattern, x, fxLane);

        for (size_t k = 0; k < masterData.fxSlotGate.size(); ++k)
        {
            const bool on = table.slots[k][(size_t) pattern].stepOn[(size_t) w];
            auto& gate = masterData.fxSlotGate[k];

            // A slot switching on opens 16 samples early so its fade-in is
            // done when the step starts. A block that spans two steps of
            // the lane holds one gate change: when an earlier step of the
            // block changed the gate and this one keeps it, the change stays
            // at the earlier step, or that step would play without (or
            // with) its effect.
            const bool changedEarlierInBlock = gate.on != fxGateBeforeBlock[k];
            if (! (changedEarlierInBlock && gate.on == on))
                gate.sampleOffset = on ? juce::jmax (i - 16, 0) : i;

            gate.on = on;
            table.slotState[k].step = w;
            table.slotState[k].on = on;
        }

        table.fxCurrentStep = w;
        return;
    }

    for (size_t k = 0; k < masterData.fxSlotGate.size(); ++k)
    {
        const auto& note = masterData.stepFxNoteStates[k];
        const bool held = note.held;
        // A hold that began before this block covers it from the start; one
        // that began in it starts at its note, even when the lane steps
        // again later in the block.
        const int offset = held ? (fxHeldBeforeBlock[k] ? 0 : juce::jmax ((int) note.sampleOffset, 0)) : i;

        masterData.fxSlotGate[k].sampleOffset = offset;
        masterData.fxSlotGate[k].on = held;
        table.slotState[k].on = held;
        fxWasHeld[k] = held;
    }
}
