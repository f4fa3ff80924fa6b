// Loads the built VST3 bundle through JUCE's own VST3 hosting, as a host would.
#include "TestHelpers.h"
#include "host/HostTestHelpers.h"
#include "core/ParamTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

namespace
{
using hosttest::ownParameters;
using hosttest::vst3Bundle;
using hosttest::vst3PluginPath;

// Each test gets its own format object and loads the plug-in itself. Instances are locals of the
// test body, so they are destroyed before the fixture's format.
class PluginHosting : public ::testing::Test
{
protected:
    // Scans the bundle, keeps the first type found and creates an instance from it. Returns null
    // when the scan finds nothing or creation fails. The error check is non-fatal, so a caller
    // must assert the result before using it.
    std::unique_ptr<juce::AudioPluginInstance> load (double rate = 48000.0, int block = 512)
    {
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, vst3PluginPath());
        if (types.isEmpty())
            return {};

        // Copied out because the array owns its descriptions and deletes them when load returns.
        // Tests read this copy, so it holds nothing useful until load has run.
        description = *types[0];
        juce::String error;
        auto instance = format.createInstanceFromDescription (description, rate, block, error);
        EXPECT_TRUE (error.isEmpty()) << error;
        return instance;
    }

    juce::VST3PluginFormat format;
    juce::PluginDescription description;
};

// Looks only at the samples the buffer reports, so a view of zero samples passes.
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
    // Checked first so that a missing bundle fails with its path rather than as a null plug-in.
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
    // Only the main bus starts enabled. The loop covers indexes 1 to 7, whose names carry the same
    // number: index 3 is "Bus3".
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
    // The bus layout is settled before prepareToPlay, which then prepares all eight buses.
    ASSERT_TRUE (plugin->enableAllBuses());
    for (int bus = 0; bus < 8; ++bus)
        EXPECT_TRUE (plugin->getBus (false, bus)->isEnabled());

    // 4096 is the largest entry in the sizes below, so no block exceeds what was announced here.
    plugin->prepareToPlay (48000.0, 4096);

    const int sizes[] = { 1, 4096, 0, 64, 333, 512 };
    juce::AudioBuffer<float> buffer (16, 4096);
    juce::MidiBuffer midi;

    for (int block = 0; block < 1000; ++block)
    {
        // Sizes repeat every 6 blocks and notes come every 7, so notes meet each size in turn:
        // block 0 has 1 sample, block 7 has 4096, and block 14 has none, leaving its note without
        // a sample to fall on.
        const int n = sizes[block % (int) std::size (sizes)];
        // The view borrows the big buffer's channels and allocates no samples. Clearing it touches
        // just the first n samples.
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 16, n);
        view.clear();
        midi.clear();
        // Notes run from 36 to 75 and no note-off is ever sent. Block 7 plays note 43.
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
    // Both values are normalised, as hosts send them, not in the units of the parameter's range.
    params[2]->setValueNotifyingHost (0.25f);   // master volume
    params[50]->setValueNotifyingHost (0.4f);   // track 1 volume

    juce::MemoryBlock state;
    first->getStateInformation (state);
    EXPECT_GT (state.getSize(), 0u);

    // The first instance is still alive here, so the values must reach the second one through the
    // state block alone.
    auto second = load();
    ASSERT_NE (second, nullptr);
    second->setStateInformation (state.getData(), (int) state.getSize());

    auto restored = ownParameters (*second);
    EXPECT_NEAR (restored[2]->getValue(), 0.25f, 1.0e-6f);
    EXPECT_NEAR (restored[50]->getValue(), 0.4f, 1.0e-6f);
}

TEST_F (PluginHosting, ListsTheOwnParametersWithTheirNamesDefaultsAndTexts)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    const ParamTable table;
    auto params = ownParameters (*plugin);
    ASSERT_EQ (params.size(), ParamTable::numParameters);

    // The host's list must follow the table's order, since index i is used for both.
    for (int i = 0; i < ParamTable::numParameters; ++i)
    {
        auto* param = params[i];
        const auto range = table.getRange (i);
        // The table gives defaults in the range's own units while a host sees 0 to 1, so they are
        // converted before comparing.
        const float normalisedDefault = range.convertTo0to1 (table.getDefault (i));

        EXPECT_EQ (param->getName (128), table.getName (i)) << "index " << i;
        EXPECT_TRUE (param->getLabel().isEmpty()) << "index " << i;
        EXPECT_TRUE (param->isAutomatable()) << "index " << i;
        EXPECT_NEAR (param->getDefaultValue(), normalisedDefault, 1.0e-6f) << "index " << i;
        EXPECT_NEAR (param->getValue(), normalisedDefault, 1.0e-6f) << "index " << i;
        // getValueToText returns a function. It is called with the unconverted default and the
        // same limit of 128 characters.
        EXPECT_EQ (param->getCurrentValueAsText(), table.getValueToText (i) (table.getDefault (i), 128)) << "index " << i;
    }

    // False keeps the search to the top level, so groups nested deeper would not be counted.
    const auto groups = plugin->getParameterTree().getSubgroups (false);
    ASSERT_EQ (groups.size(), 1);
    EXPECT_EQ (groups[0]->getName(), "Global");

    // The trailing space is part of the expected name, as the comparison is exact.
    EXPECT_EQ (params[56]->getName (128), "Step Bank ");
    EXPECT_EQ (params[114]->getName (128), "Master Limix Rel");

    struct TextCase { int index; float normalised; const char* expected; };
    // Mostly range ends and special texts. For index 2, 0.5 is read as a gain: 20 * log10 (0.5) is
    // -6.02 dB, and a gain of 0 has its own text.
    const TextCase texts[] = {
        { 2, 0.5f, "-6.02 dB" },       { 2, 0.0f, "-inf dB" },       { 12, 1.0f, "10.00  :  1" },
        { 14, 1.0f, "1200 ms" },       { 31, 5.0f / 12.0f, "50" },   { 56, 0.0f, "Step Pattern 1" },
        { 56, 1.0f, "Step Pattern 8" }, { 60, 0.0f, "----" },       { 60, 1.0f, "Pattern 32" },
        { 110, 0.0f, "-100%" },        { 110, 1.0f, "100%" },        { 114, 0.7f, "559.1 ms" },
    };

    // getText formats the value it is given without setting the parameter, so the cases don't
    // affect each other.
    for (auto c : texts)
        EXPECT_EQ (params[c.index]->getText (c.normalised, 128), juce::String (c.expected)) << "index " << c.index;
}
