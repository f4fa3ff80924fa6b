#include "engine/Tembrix_MainEngine.h"

#include "dsp/DspHelpers.h"
#include "model/MasterData.h"

#include <cmath>

namespace
{
// Cycles of the 16-step clock per 4-beat bar for clock speeds 0..6.
constexpr double cyclesPerBarTable[] = { 0.0625, 0.125, 0.25, 0.5, 1.0, 2.0, 4.0 };

// Tempos below these are taken as these: 10 BPM for everything that counts
// positions, 5 BPM for the tempo's inverse that the effects read.
constexpr float minimumClockTempo = 10.0f;
constexpr float minimumInverseTempo = 5.0f;
} // namespace

Tembrix_MainEngine::Tembrix_MainEngine (MasterData& md, const UnitBlocks& blocks)
    : masterData (md),
      unitTable (blocks),
      stepUnitTable (blocks),
      gridEngine (md, workView),
      stepEngine (md, stepUnitTable, workView),
      gridMasterChain (md, workView, false)
{
    workBlock.clear();
    workView = juce::dsp::AudioBlock<float> (workBlock);
    clockBlock.setSize (1, 16);
    clockBlock.clear();
}

Tembrix_MainEngine::~Tembrix_MainEngine() = default;

void Tembrix_MainEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    const int maxBlock = (int) juce::jmax<juce::uint32> (1, spec.maximumBlockSize);

    gridEngine.prepare (spec);
    stepEngine.prepare (spec);
    gridMasterChain.prepare (spec);

    workBlock.setSize (2, maxBlock, false, true, false);
    workBlock.clear();
    workView = juce::dsp::AudioBlock<float> (workBlock);
    gridEngine.setWorkBlock (workView);

    scratchBlock.setSize (StepMode_Engine::scratchChannels, maxBlock, false, true, false);
    scratchBlock.clear();
    scratchView = juce::dsp::AudioBlock<float> (scratchBlock);
    gridEngine.setScratchBlock (scratchView);
    stepEngine.setScratchBlock (scratchView);
    gridMasterChain.setDryStorage (scratchView);

    masterGain.reset (spec.sampleRate, masterGainRampSeconds);
    masterGain.setCurrentAndTargetValue (1.0f);

    clockBlock.setSize (1, maxBlock, false, true, false);
    clockBlock.clear();

    clockPhasor.prepare (spec);

    reset();
}

void Tembrix_MainEngine::reset()
{
    auto& md = masterData;

    md.barCounter = 0;
    md.barCounterScale = cyclesPerBar();

    gridEngine.reset();
    stepEngine.reset();
    gridMasterChain.reset();

    masterGain.setCurrentAndTargetValue (masterGain.getTargetValue());

    workBlock.clear();
    scratchBlock.clear();
    clockBlock.clear();

    restartClock();
    needsReset = false;

    md.barCounterResync = true;
    jumped = true;
    md.midiSelectedPattern = -1;

    waitForNote = md.midiPatternTriggerOn && md.midiWaitForPatternNote;
}

float Tembrix_MainEngine::cyclesPerBar() const noexcept
{
    const auto& sm = masterData.stepMode;
    double scale = cyclesPerBarTable[juce::jlimit (0, 6, sm.clockSpeed.load())];

    switch (sm.clockType)
    {
        case 1:  scale *= 1.5; break;
        case 2:  scale *= 0.666666; break;
        default: break;
    }

    return (float) scale;
}

float Tembrix_MainEngine::blockEndPosition (double position, int numSamples) const noexcept
{
    const double beatsPerSample = juce::jmax ((float) masterData.hostTempo, minimumClockTempo) / 60.0 / spec.sampleRate;
    return (float) (position + numSamples * beatsPerSample);
}

void Tembrix_MainEngine::restartClock() noexcept
{
    clockPhasor.reset();
    clockRestartPending = true;
}

void Tembrix_MainEngine::setUnitBlocks (const UnitBlocks& blocks)
{
    stepUnitTable = blocks;
    stepEngine.setUnitBlocks (blocks);
}

void Tembrix_MainEngine::setUnitBlock (int unit, const juce::dsp::AudioBlock<float>& block) noexcept
{
    if (! juce::isPositiveAndBelow (unit, (int) stepUnitTable.size()))
        return;

    stepUnitTable[(size_t) unit] = block;
    stepEngine.setUnitBlock (unit, block);
}

void Tembrix_MainEngine::stopVoicesOfUnit (int unit) noexcept
{
    if (! juce::isPositiveAndBelow (unit, (int) stepUnitTable.size()))
        return;

    stepEngine.requestStopVoicesOfUnit (unit);
}

void Tembrix_MainEngine::setModelTree (juce::ValueTree root)
{
    gridEngine.setModelTree (root);
}

StepMode_Engine::ClockBlock Tembrix_MainEngine::getClockBlock() const noexcept
{
    return { clockBlock.getReadPointer (0), clockStart, clockSamples };
}

void Tembrix_MainEngine::syncToHost (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position,
                                     int pendingPattern, int numSamples, bool& keepPlaying) noexcept
{
    auto& md = masterData;
    const int n = juce::jlimit (0, clockBlock.getNumSamples(), numSamples);
    jassert (numSamples <= clockBlock.getNumSamples());

    bool restart = false;
    running = false;
    double p = -1.0;

    const auto transport = HostTransport::read (position);

    if (transport.playing)
    {
        p = transport.position;
        md.hostPosition = (float) p;

        const bool looping = transport.looping && transport.loopStart <= p && p <= transport.loopEnd;
        md.isLooping = looping;
        if (looping)
        {
            md.loopStart = (float) transport.loopStart;
            md.loopEnd = (float) transport.loopEnd;
        }

        if (transport.hasTempo && (float) transport.tempo != lastTempo)
        {
            // The model keeps the host's tempo, floored where the effects
            // divide by it; positions count with at least 10 BPM.
            const float tempo = (float) juce::jmin (transport.tempo, 1.0e6);
            lastTempo = tempo;
            md.hostTempo = juce::jmax (tempo, minimumInverseTempo);
            md.hostTempoInverse = 1.0f / juce::jmax (tempo, minimumInverseTempo);
            clockPhasor.setTempo (juce::jmax (tempo, minimumClockTempo));
        }

        bool runs = p >= 0.0;

        if (runs && startOnBeat)
        {
            const auto gate = startGate.evaluate (p);
            startGate = gate.next;
            runs = gate.runs;
        }

        if (runs)
        {
            if (needsReset)
            {
                reset();
                stepEngine.restartModulation();
            }

            running = true;

            if (looping)
            {
                md.loopBlockEndPosition = blockEndPosition (p, n);

                if (previousPosition > p)
                    jumped = true;

                previousPosition = p;
            }
        }
    }
    else
    {
        needsReset = true;
        startGate.waitingForStart = true;
    }

    if (jumped)
    {
        restartClock();
        // Far enough above any phase that the next block counts as a wrap
        // and resyncs the cycle count.
        lastClockValue = 2.0f;
        md.barCounterResync = true;
        stepEngine.getClockHandler().reset();
        jumped = false;
    }

    md.isPlaying = running;

    if (md.midiPatternTriggerOn)
    {
        md.midiBlockEndPosition = blockEndPosition (p, n);

        if (pendingPattern >= 0)
        {
            md.midiSelectedPattern = juce::jmin (pendingPattern, 31);
            waitForNote = false;
        }

        // Either stop rule (the stop note, or releasing the pattern note)
        // ends the pattern until the next pattern note.
        if (md.midiStopRequest)
            keepPlaying = false;
    }

    if (md.restartRequest)
    {
        md.restartRequest = false;
        restart = true;
        restartClock();
    }

    // The cycle length follows the clock speed and type as they change.
    md.barCounterScale = cyclesPerBar();

    if (waitForNote)
        running = false;

    if (! running || n <= 0)
        return;

    renderClock (p, n);

    if (restart)
        md.barCounter = 0;
}

void Tembrix_MainEngine::renderClock (double p, int n) noexcept
{
    auto& md = masterData;
    auto& sm = md.stepMode;
    float* clock = clockBlock.getWritePointer (0);

    int start = 0;
    if (md.midiPatternTriggerOn && md.midiPatternNoteOffset > 0)
    {
        start = juce::jmin ((int) md.midiPatternNoteOffset, n - 1);
        md.midiPatternNoteOffset = -1;
        clockBlock.clear();
    }

    const float tempo = juce::jmax ((float) md.hostTempo, minimumClockTempo);
    const int type = juce::jlimit (0, 2, sm.clockType.load());
    const float rate = tempoSyncRate (juce::jlimit (0, 6, sm.clockSpeed.load()) + 3, type, tempo);
    clockPhasor.setFrequency (rate);

    // A restarted clock starts at its full rate instead of gliding up from
    // the old one.
    if (clockRestartPending)
    {
        clockPhasor.reset();
        clockRestartPending = false;
    }

    if (! md.midiPatternTriggerOn)
    {
        // Every block starts where the host position puts the cycle, so the
        // clock never drifts from the song.
        const double cyclesPerBeat = (double) rate * 60.0 / (double) tempo;
        clockPhasor.setPhase (std::abs (p) * cyclesPerBeat);
    }
    else
    {
        md.hostPosition = 0.0f;
    }

    const int length = n - start;
    clockPhasor.process (juce::dsp::AudioBlock<float> (&clock, 1, (size_t) start, (size_t) length));

    const float amount = sm.clockShuffle;
    if (amount != 0.0f && std::isfinite (amount))
    {
        shuffle.setShuffle (amount);
        shuffle.apply (clock + start, length);
    }

    // Cycle count: one per wrap of the phase, the first counted against the
    // end of the previous block. A wrap drops the phase by most of a cycle;
    // the position a host reports can put a block's start a hair behind
    // where the previous block ended, which is no wrap.
    const auto wraps = [] (float before, float after) { return before - after > 0.5f; };

    int wrapsInside = 0;
    for (int i = start + 1; i < n; ++i)
        if (wraps (clock[i - 1], clock[i]))
            ++wrapsInside;

    const bool wrappedAtStart = wraps (lastClockValue, clock[start]);

    if (wrappedAtStart || wrapsInside > 0)
    {
        if (md.barCounterResync)
        {
            const double cycles = std::floor ((double) md.barCounterScale * p * 0.25);
            md.barCounter = (int) juce::jlimit (0.0, 1.0e9, std::isfinite (cycles) ? cycles : 0.0) + wrapsInside;
            md.barCounterResync = false;
        }
        else
        {
            md.barCounter = md.barCounter + (wrappedAtStart ? 1 : 0) + wrapsInside;
        }
    }

    lastClockValue = clock[n - 1];

    // 240 ticks a step exactly, so that every step starts on its own grid
    // line; only the very end of the cycle is held at the top tick, which
    // keeps every position inside the cycle's sixteenth step. Scaling the
    // whole cycle to the top tick instead would make step k start k times
    // 0.34 samples late at one cycle a bar, and 16 times that at the
    // slowest speed.
    const float top = md.midiPatternTriggerOn && md.midiStopMode == 1 ? ticksPerCycleMidiGate : ticksPerCycle;
    juce::FloatVectorOperations::multiply (clock + start, gridTicksPerCycle, length);
    juce::FloatVectorOperations::min (clock + start, clock + start, top, length);

    clockStart = start;
    clockSamples = n;
}

void Tembrix_MainEngine::processBlock (juce::AudioBuffer<float>& buffer, const BusOffsets& busOffsets,
                                       const juce::MidiBuffer& blockMidi, bool keepPlaying) noexcept
{
    auto clock = getClockBlock();
    clock.numSamples = juce::jmin (clock.numSamples, buffer.getNumSamples());
    stepEngine.processBlock (buffer, busOffsets, clock, blockMidi, running, keepPlaying);
}

void Tembrix_MainEngine::startFromModel() noexcept
{
    updateMasterGain();
    masterGain.setCurrentAndTargetValue (masterGain.getTargetValue());
    stepEngine.startFromModel();
}

void Tembrix_MainEngine::updateMasterGain() noexcept
{
    const float level = masterData.masterLevel;
    float target = 0.0f;

    if (level > 0.0f && std::isfinite (level))
        target = juce::Decibels::decibelsToGain (juce::jmax (20.0f * std::log10 (level), -100.0f), -100.0f);

    if (target != masterGain.getTargetValue())
        masterGain.setTargetValue (target);
}

void Tembrix_MainEngine::applyMasterGain (juce::AudioBuffer<float>& buffer) noexcept
{
    // A settled unity gain leaves the buses untouched.
    if (masterGain.isSmoothing() || masterGain.getTargetValue() != 1.0f)
        juce::dsp::AudioBlock<float> (buffer).multiplyBy (masterGain);
}
