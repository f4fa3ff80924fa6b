#pragma once

#include "core/TembrixAudioProcessor.h"
#include "model/MasterData.h"

#include <cstdlib>

namespace EngineBench
{
    // Points HOME at a private folder, made once per run, so that a bench
    // never reads or writes the user's settings. A base of BenchProcessor, so
    // it runs before the processor is built.
    struct PrivateHome
    {
        PrivateHome()
        {
            static char homeTemplate[] = "/tmp/tembrix-bench-home-XXXXXX";
            static const char* home = mkdtemp (homeTemplate);
            if (home != nullptr)
                setenv ("HOME", home, 1);
        }
    };

    // A whole processor, for the benchmarks that need its data model or its
    // engines, with the message manager its timers need.
    struct BenchProcessor : private PrivateHome
    {
        juce::ScopedJuceInitialiser_GUI juce;
        TembrixAudioProcessor processor;
        MasterData& md = *processor.masterData;
    };
}
