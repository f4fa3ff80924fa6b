#pragma once

// What every fuzz target shares: a live processor, prepared and with every
// bus enabled, in a process whose HOME is a throwaway folder (the settings
// and presets land there), and one rendered block checked for finite output.
#include "core/TembrixAudioProcessor.h"

#include <cmath>
#include <cstdlib>

namespace fuzzhost
{
struct Host
{
    Host()
    {
        processor.prepareToPlay (48000.0, 256);
        processor.enableAllBuses();

        // A header may claim up to the full five minutes a unit takes, and a
        // compressed format may honestly hold that much silence in a few
        // bytes: decoding, resampling and slicing it costs seconds that tell
        // nothing new. A short limit keeps every input quick while the
        // length checks still run.
        processor.unitSamples.maxSampleSeconds = maxFuzzSampleSeconds;
    }

    static constexpr float maxFuzzSampleSeconds = 2.0f;

    // Renders one block with the processor's silences lifted, as the engines
    // play once the units are back; aborts on output that is not finite.
    void renderBlock()
    {
        processor.unitSamples.waitingForSamples = false;
        processor.unitSamples.handOverPending = false;
        buffer.clear();
        processor.processBlock (buffer, midi);

        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (! std::isfinite (buffer.getSample (channel, i)))
                    std::abort();
    }

    juce::ScopedJuceInitialiser_GUI juce;
    TembrixAudioProcessor processor;
    juce::AudioBuffer<float> buffer { 16, 256 };
    juce::MidiBuffer midi;
};

// A fresh folder under /tmp for this process; HOME moves there before the
// processor reads its settings. (The working directory stays, so inputs
// named on the command line are found.)
inline juce::File makeScratchHome()
{
    char homeTemplate[] = "/tmp/tembrix-fuzz-home-XXXXXX";
    const char* home = mkdtemp (homeTemplate);
    if (home == nullptr)
        std::abort();

    setenv ("HOME", home, 1);
    return juce::File (home);
}
} // namespace fuzzhost
