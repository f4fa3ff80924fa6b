#pragma once

// What the tests that load the built plug-in as a host would share: where the
// VST3 lies and which parameters are the plug-in's own.

#include <juce_audio_processors/juce_audio_processors.h>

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
} // namespace hosttest
