#pragma once

#include "core/TembrixAudioProcessor.h"
#include "engine/Tembrix_MainEngine.h"
#include "model/MasterData.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace enginetest
{
using Position = juce::Optional<juce::AudioPlayHead::PositionInfo>;

// A playing host at `ppq` quarter notes and `bpm`, optionally looping.
inline Position playingAt (double ppq, double bpm = 120.0, bool looping = false, double loopStart = 0.0,
                           double loopEnd = 0.0)
{
    juce::AudioPlayHead::PositionInfo info;
    info.setIsPlaying (true);
    info.setPpqPosition (ppq);
    info.setBpm (bpm);
    info.setIsLooping (looping);
    if (looping)
        info.setLoopPoints (juce::AudioPlayHead::LoopPoints { loopStart, loopEnd });
    return info;
}

inline Position stopped()
{
    juce::AudioPlayHead::PositionInfo info;
    info.setIsPlaying (false);
    info.setPpqPosition (0.0);
    return info;
}

// Drives the processor's own main engine block by block with a synthetic
// host, without the processor's block loop.
struct MainEngineFixture
{
    TembrixAudioProcessor processor;
    MasterData& md = *processor.masterData;
    Tembrix_MainEngine& engine = *processor.mainEngine;
    double sampleRate = 48000.0;
    int blockSize = 512;

    void prepare (double rate, int block)
    {
        sampleRate = rate;
        blockSize = block;
        engine.prepare ({ rate, (juce::uint32) block, 2 });
    }

    // One host sync; returns the block's clock position.
    std::vector<float> sync (const Position& position, int numSamples, int pendingPattern = -1)
    {
        bool keepPlaying = true;
        engine.syncToHost (position, pendingPattern, numSamples, keepPlaying);
        const auto clock = engine.getClockBlock();
        return std::vector<float> (clock.ticks, clock.ticks + numSamples);
    }

    double beatsPerSample (double bpm) const { return bpm / 60.0 / sampleRate; }
};
} // namespace enginetest
