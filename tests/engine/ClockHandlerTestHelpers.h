#pragma once

#include "core/TembrixAudioProcessor.h"
#include "engine/StepMode_ClockHandler.h"
#include "model/MasterData.h"

#include <cmath>
#include <vector>

namespace enginetest
{
// Drives a step clock handler with a synthetic clock: a steady number of
// ticks per sample from an absolute position, with the cycle count the main
// engine would publish at the end of each block.
struct ClockHandlerFixture
{
    TembrixAudioProcessor processor;
    MasterData& md = *processor.masterData;
    StepModeData& sm = md.stepMode;
    StepMode_ClockHandler handler { md };
    StepEventList events;
    std::vector<float> clock;
    double ticks = 0.0;          // absolute clock position, 3840 a cycle
    double ticksPerSample = 1.0;

    ClockHandlerFixture()
    {
        handler.prepare ({ 48000.0, 8192, 2 });
        handler.setRandomSeed (1234);
        events.reserve (4096);

        // Every step of every track plays a sample in every pattern.
        for (int t = 0; t < 5; ++t)
            for (int p = 0; p < 32; ++p)
                for (auto& step : sm.samplerData.track (t, p).steps)
                    step.unit = 0;
    }

    StepTrackData& track (int t, int pattern = 0) { return sm.samplerData.track (t, pattern); }

    // Renders one block; samples before `start` hold 0, as the main engine
    // leaves them before a MIDI pattern note.
    const StepEventList& block (int n, int start = 0)
    {
        clock.assign ((size_t) n, 0.0f);
        for (int i = start; i < n; ++i)
            clock[(size_t) i] = (float) std::fmod (ticks + (i - start + 1) * ticksPerSample, 3840.0);

        // The host position at the block start: a cycle is 4 / scale beats.
        md.hostPosition = (float) (ticks / (960.0 * (double) md.barCounterScale));
        ticks += (n - start) * ticksPerSample;
        md.barCounter = (int) std::floor (ticks / 3840.0);

        events.clear();
        handler.processBlock (true, clock.data(), start, n, events);
        return events;
    }

    // Lets the clock stand just before absolute tick `t`.
    void moveTo (double t) { ticks = t; }

    // The steps that track `t` fired in the events.
    std::vector<int> stepsOf (int t) const
    {
        std::vector<int> steps;
        for (const auto& e : events)
            if (e.track == t)
                steps.push_back (e.note - 36 - 16 * t);
        return steps;
    }
};
} // namespace enginetest
