#include "core/TembrixAudioProcessor.h"

void TembrixAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    processSpec = { sampleRate, (juce::uint32) juce::jmax (1, maximumExpectedSamplesPerBlock), 2 };
    mainEngine->prepare (processSpec);
    prepareUnitSamples();
}

void TembrixAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    commitPendingUnit();

    if (handOverPending)
        requestTimer (blockHandOverTimer);
    else
        startRequestedAudition();

    juce::ScopedNoDenormals noDenormals;

    buffer.clear();
    midi.clear();
}
