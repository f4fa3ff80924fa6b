// Loads the built VST3 bundle through JUCE's own VST3 hosting, as a host would.
#include "TestHelpers.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

namespace
{
juce::File vst3Bundle()
{
    return juce::File (TEMBRIX_VST3_BUNDLE);
}

class PluginHosting : public ::testing::Test
{
protected:
    std::unique_ptr<juce::AudioPluginInstance> load (double rate = 48000.0, int block = 512)
    {
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, vst3Bundle().getFullPathName());
        if (types.isEmpty())
            return {};

        description = *types[0];
        juce::String error;
        auto instance = format.createInstanceFromDescription (description, rate, block, error);
        EXPECT_TRUE (error.isEmpty()) << error;
        return instance;
    }

    juce::VST3PluginFormat format;
    juce::PluginDescription description;
};

// JUCE's VST3 client adds the bypass parameter that VST3 hosts expect when the
// processor has none; every other parameter is the plug-in's own.
juce::Array<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& plugin)
{
    juce::Array<juce::AudioProcessorParameter*> own;
    for (auto* p : plugin.getParameters())
        if (p != plugin.getBypassParameter())
            own.add (p);
    return own;
}

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (ch, i)))
                return false;
    return true;
}
} // namespace

TEST_F (PluginHosting, DescribesTheInstrument)
{
    ASSERT_TRUE (vst3Bundle().isDirectory()) << vst3Bundle().getFullPathName();
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    EXPECT_EQ (description.name, "Tembrix");
    EXPECT_EQ (description.manufacturerName, "Corvane");
    EXPECT_EQ (description.version, "1.1.2");
    EXPECT_TRUE (description.isInstrument);
    EXPECT_TRUE (description.category.contains ("Instrument"));
    EXPECT_TRUE (description.category.contains ("Sampler"));

    EXPECT_EQ (plugin->getBusCount (true), 0);
    ASSERT_EQ (plugin->getBusCount (false), 8);
    EXPECT_TRUE (plugin->getBus (false, 0)->isEnabled());
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Main Out");
    for (int bus = 1; bus < 8; ++bus)
    {
        EXPECT_FALSE (plugin->getBus (false, bus)->isEnabled()) << "bus " << bus;
        EXPECT_EQ (plugin->getBus (false, bus)->getName(), "Bus" + juce::String (bus));
    }

    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_EQ (ownParameters (*plugin).size(), 115);
}

TEST_F (PluginHosting, EnablesAllBusesAndRendersFiniteBlocksOfAnySize)
{
    auto plugin = load (48000.0, 4096);
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->enableAllBuses());
    for (int bus = 0; bus < 8; ++bus)
        EXPECT_TRUE (plugin->getBus (false, bus)->isEnabled());

    plugin->prepareToPlay (48000.0, 4096);

    const int sizes[] = { 1, 4096, 0, 64, 333, 512 };
    juce::AudioBuffer<float> buffer (16, 4096);
    juce::MidiBuffer midi;

    for (int block = 0; block < 1000; ++block)
    {
        const int n = sizes[block % (int) std::size (sizes)];
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 16, n);
        view.clear();
        midi.clear();
        if (block % 7 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 36 + block % 40, 0.8f), 0);

        plugin->processBlock (view, midi);
        ASSERT_TRUE (allFinite (view)) << "block " << block << " of " << n << " samples";
    }

    plugin->releaseResources();
}

TEST_F (PluginHosting, StateRestoresIntoASecondInstance)
{
    auto first = load();
    ASSERT_NE (first, nullptr);

    auto params = ownParameters (*first);
    ASSERT_EQ (params.size(), 115);
    params[2]->setValueNotifyingHost (0.25f);   // master volume
    params[50]->setValueNotifyingHost (0.4f);   // track 1 volume

    juce::MemoryBlock state;
    first->getStateInformation (state);
    EXPECT_GT (state.getSize(), 0u);

    auto second = load();
    ASSERT_NE (second, nullptr);
    second->setStateInformation (state.getData(), (int) state.getSize());

    auto restored = ownParameters (*second);
    EXPECT_NEAR (restored[2]->getValue(), 0.25f, 1.0e-6f);
    EXPECT_NEAR (restored[50]->getValue(), 0.4f, 1.0e-6f);
}
