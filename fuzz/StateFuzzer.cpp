// Feeds arbitrary bytes to a live processor's state restore, reads the
// restored tree into the data model as the deferred loads would, and renders.
#include "core/TembrixAudioProcessor.h"

#include <cstdlib>

namespace
{
struct FuzzHost
{
    FuzzHost()
    {
        processor.prepareToPlay (48000.0, 256);
        processor.enableAllBuses();
    }

    juce::ScopedJuceInitialiser_GUI juce;
    TembrixAudioProcessor processor;
    juce::AudioBuffer<float> buffer { 16, 256 };
    juce::MidiBuffer midi;
};

FuzzHost* host = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    char homeTemplate[] = "/tmp/tembrix-fuzz-home-XXXXXX";
    if (const char* home = mkdtemp (homeTemplate))
        setenv ("HOME", home, 1);

    host = new FuzzHost();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = host->processor;
    processor.setStateInformation (data, (int) juce::jmin (size, (size_t) std::numeric_limits<int>::max()));
    processor.masterData->loadModelFromTree();
    processor.masterData->gridSeqData.rebuildGridSteps();

    // the restore keeps the output silent until the samples are back; render
    // as the engines would once they are
    processor.unitSamples.waitingForSamples = false;
    host->buffer.clear();
    processor.processBlock (host->buffer, host->midi);

    for (int channel = 0; channel < host->buffer.getNumChannels(); ++channel)
        for (int i = 0; i < host->buffer.getNumSamples(); ++i)
            if (! std::isfinite (host->buffer.getSample (channel, i)))
                std::abort();

    return 0;
}
