// The tail of a VST3 component state, which the framework's VST3 wrapper reads
// as its own private data (the bypass) before our processor sees the rest: the
// built VST3 is loaded as a host loads it and handed each state through
// IComponent::setState.
#include "TestHelpers.h"
#include "host/HostTestHelpers.h"
#include "host/Vst3ComponentState.h"
#include "core/ParamTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

namespace
{
using vst3state::pluginPartOf;

// The component state a host saves for the plug-in: JUCE's host keeps it
// base64 in the IComponent entry of its own wrapper.
juce::MemoryBlock componentStateOf (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock hostState;
    plugin.getStateInformation (hostState);
    juce::MemoryBlock state;
    if (auto wrapper = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (auto* component = wrapper->getChildByName ("IComponent"))
            state.fromBase64Encoding (component->getAllSubText());
    return state;
}

class Vst3StateTail : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, hosttest::vst3PluginPath());
        ASSERT_FALSE (types.isEmpty()) << hosttest::vst3PluginPath();

        juce::String error;
        plugin = format.createInstanceFromDescription (*types[0], 48000.0, 512, error);
        ASSERT_NE (plugin, nullptr) << error;
        ASSERT_NE (plugin->getBypassParameter(), nullptr);

        // Two states of the plug-in told apart by the first track's volume.
        auto* trackOneVolume = hosttest::ownParameters (*plugin)[trackOneVolumeIndex];
        trackOneVolume->setValueNotifyingHost (0.25f);
        before = pluginPartOf (componentStateOf (*plugin));
        trackOneVolume->setValueNotifyingHost (0.75f);
        restored = pluginPartOf (componentStateOf (*plugin));
        ASSERT_NE (trackOneVolumeIn (before), trackOneVolumeIn (restored));
    }

    void setComponentState (const juce::MemoryBlock& state)
    {
        const auto hostState = hosttest::hostStateOf (state);
        plugin->setStateInformation (hostState.getData(), (int) hostState.getSize());
    }

    bool bypassed() const { return plugin->getBypassParameter()->getValue() >= 0.5f; }

    static double trackOneVolumeIn (const juce::MemoryBlock& pluginPart)
    {
        const auto xml = juce::AudioProcessor::getXmlFromBinary (pluginPart.getData(), (int) pluginPart.getSize());
        return xml != nullptr ? xml->getDoubleAttribute (ParamTable().getId (trackOneVolumeIndex), -1.0) : -1.0;
    }

    static constexpr int trackOneVolumeIndex = 50;

    juce::VST3PluginFormat format;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::MemoryBlock before, restored;
};
} // namespace

TEST_F (Vst3StateTail, AStateWithTheWrappersOwnTailRestoresWithItsBypass)
{
    for (const auto& c : vst3state::validStates (restored))
    {
        for (const bool bypassBefore : { false, true })
        {
            SCOPED_TRACE (juce::String (c.name) + (bypassBefore ? ", bypassed before" : ", not bypassed before"));
            setComponentState (vst3state::withTail (before, vst3state::bypassTree (bypassBefore)));
            ASSERT_EQ (bypassed(), bypassBefore);
            ASSERT_EQ (trackOneVolumeIn (pluginPartOf (componentStateOf (*plugin))), trackOneVolumeIn (before));

            setComponentState (c.state);

            EXPECT_EQ (bypassed(), c.bypassAfter.value_or (bypassBefore));
            EXPECT_EQ (trackOneVolumeIn (pluginPartOf (componentStateOf (*plugin))), trackOneVolumeIn (restored));
        }
    }
}

TEST_F (Vst3StateTail, AStateWithAHostileTailIsRefusedWholeAndChangesNothing)
{
    // Deep enough to overflow the stack of a reader that recurses per level.
    for (const auto& c : vst3state::hostileStates (restored, 200000))
    {
        for (const bool bypassBefore : { false, true })
        {
            SCOPED_TRACE (juce::String (c.name) + (bypassBefore ? ", bypassed before" : ", not bypassed before"));
            setComponentState (vst3state::withTail (before, vst3state::bypassTree (bypassBefore)));
            const auto stateBefore = pluginPartOf (componentStateOf (*plugin));
            ASSERT_EQ (bypassed(), bypassBefore);
            ASSERT_EQ (trackOneVolumeIn (stateBefore), trackOneVolumeIn (before));

            setComponentState (c.state);

            EXPECT_EQ (bypassed(), bypassBefore);
            EXPECT_TRUE (pluginPartOf (componentStateOf (*plugin)) == stateBefore);
        }
    }
}
