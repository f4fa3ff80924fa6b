#pragma once

// What the tests that load the built plug-in as a host would share: where the
// VST3 lies and which parameters are the plug-in's own.

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cmath>

namespace hosttest
{
inline juce::File vst3Bundle()
{
    return juce::File (TEMBRIX_VST3_BUNDLE);
}

// JUCE's Windows host is given the DLL inside the bundle, the others the
// bundle itself.
inline juce::String vst3PluginPath()
{
   #if JUCE_WINDOWS
    const char* folder = sizeof (void*) == 8 ? "Contents/x86_64-win" : "Contents/x86-win";
    return vst3Bundle().getChildFile (folder).getChildFile ("Tembrix.vst3").getFullPathName();
   #else
    return vst3Bundle().getFullPathName();
   #endif
}

// JUCE's VST3 client adds the bypass parameter that VST3 hosts expect when the
// processor has none; every other parameter is the plug-in's own.
inline juce::Array<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& plugin)
{
    juce::Array<juce::AudioProcessorParameter*> own;
    for (auto* p : plugin.getParameters())
        if (p != plugin.getBypassParameter())
            own.add (p);
    return own;
}

// JUCE's VST3 host takes a state in its own wrapper: the plug-in's component
// state, base64 in an XML element.
inline juce::MemoryBlock hostStateOf (const juce::MemoryBlock& state)
{
    juce::XmlElement wrapper ("VST3PluginState");
    wrapper.createNewChildElement ("IComponent")->addTextElement (state.toBase64Encoding());
    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary (wrapper, hostState);
    return hostState;
}

// The RMS level of one channel over a span, in dB.
inline float channelLevelDb (const juce::AudioBuffer<float>& audio, int channel, int start, int length)
{
    double sum = 0.0;
    for (int i = start; i < start + length; ++i)
        sum += (double) audio.getSample (channel, i) * audio.getSample (channel, i);

    return (float) (10.0 * std::log10 (sum / juce::jmax (length, 1) + 1.0e-20));
}

// The stereo picture of tracks at the default pan: a bus that sounds (on
// either side) plays as loud on the left as on the right, within 0.5 dB, so
// a bus with one channel silent fails.
inline ::testing::AssertionResult centred (const juce::AudioBuffer<float>& audio, int bus, int start, int length)
{
    const float left = channelLevelDb (audio, 2 * bus, start, length);
    const float right = channelLevelDb (audio, 2 * bus + 1, start, length);

    if (juce::jmax (left, right) <= -60.0f || std::abs (left - right) <= 0.5f)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "bus " << bus << " plays " << left << " dB on the left and "
                                         << right << " dB on the right";
}
} // namespace hosttest
