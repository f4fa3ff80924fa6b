// The tail of a VST3 component state, which the framework's VST3 wrapper reads
// as its own private data (the bypass) before our processor sees the rest: the
// built VST3 is loaded as a host loads it and handed each state through
// IComponent::setState.
#include "TestHelpers.h"
#include "host/HostTestHelpers.h"
#include "core/ParamTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <optional>

namespace
{
// The tail the wrapper writes after the plug-in's own state: a zero int64, the
// private tree, the tree's size as an int64 and this identifier.
constexpr char privateDataId[] = "JUCEPrivateData";
constexpr size_t privateDataIdSize = sizeof (privateDataId) - 1;

juce::MemoryBlock bytes (std::initializer_list<juce::MemoryBlock> parts)
{
    juce::MemoryBlock all;
    for (const auto& part : parts)
        all.append (part.getData(), part.getSize());
    return all;
}

juce::MemoryBlock int64Bytes (juce::uint64 value)
{
    juce::MemoryOutputStream out;
    out.writeInt64 ((juce::int64) value);
    return out.getMemoryBlock();
}

juce::MemoryBlock withTail (const juce::MemoryBlock& pluginPart, const juce::MemoryBlock& privateData,
                            std::optional<juce::uint64> sizeField = {})
{
    return bytes ({ pluginPart, int64Bytes (0), privateData,
                    int64Bytes (sizeField.value_or ((juce::uint64) privateData.getSize())),
                    { privateDataId, privateDataIdSize } });
}

// The private tree as the wrapper writes it.
juce::MemoryBlock bypassTree (bool bypassed)
{
    juce::ValueTree tree (privateDataId);
    tree.setProperty ("Bypass", bypassed, nullptr);
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return out.getMemoryBlock();
}

// A tree of the wrapper's type whose "Bypass" holds a value written by hand:
// its size as a compressed int, then the value's marker and bytes.
juce::MemoryBlock treeWithValue (int valueSize, std::initializer_list<juce::uint8> markerAndBytes)
{
    juce::MemoryOutputStream out;
    out.writeString (privateDataId);
    out.writeCompressedInt (1);
    out.writeString ("Bypass");
    out.writeCompressedInt (valueSize);
    for (auto b : markerAndBytes)
        out.writeByte ((char) b);
    out.writeCompressedInt (0);
    return out.getMemoryBlock();
}

// A tree of the wrapper's type with children: `levels` nested one in the
// next, or one level claiming `claimedChildren`.
juce::MemoryBlock treeWithChildren (int levels, int claimedChildren)
{
    juce::MemoryOutputStream out;
    out.writeString (privateDataId);
    out.writeCompressedInt (0);
    out.writeCompressedInt (claimedChildren);
    for (int i = 0; i < levels; ++i)
    {
        out.writeString ("a");
        out.writeCompressedInt (0);
        out.writeCompressedInt (i + 1 < levels ? 1 : 0);
    }
    return out.getMemoryBlock();
}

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

// The plug-in's own part of a component state: "VC2!", the text's length and
// the text.
juce::MemoryBlock pluginPartOf (const juce::MemoryBlock& componentState)
{
    if (componentState.getSize() < 8)
        return {};
    const auto length = juce::ByteOrder::littleEndianInt (componentState.begin() + 4);
    return { componentState.getData(), juce::jmin ((size_t) 8 + length, componentState.getSize()) };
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
    struct ValidCase { const char* name; juce::MemoryBlock state; std::optional<bool> bypassAfter; };
    const ValidCase cases[] = {
        { "bypass off", withTail (restored, bypassTree (false)), false },
        { "bypass on", withTail (restored, bypassTree (true)), true },
        { "an older wrapper's empty private data", withTail (restored, {}), std::nullopt },
    };

    for (const auto& c : cases)
    {
        for (const bool bypassBefore : { false, true })
        {
            SCOPED_TRACE (juce::String (c.name) + (bypassBefore ? ", bypassed before" : ", not bypassed before"));
            setComponentState (withTail (before, bypassTree (bypassBefore)));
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
    // The plug-in's part claims 8 MB of text, and the tail's size makes the
    // size left over wrap to 16 MB past the state's end.
    auto claiming = restored;
    const auto claimedLength = juce::ByteOrder::swapIfBigEndian ((juce::uint32) (8u << 20));
    claiming.copyFrom (&claimedLength, 4, 4);
    const auto wrapping = (juce::uint64) 0 - (16u << 20) - privateDataIdSize - 8;

    const auto tree = bypassTree (false);
    const auto oneOver = (juce::uint64) (restored.getSize() + 8 + tree.getSize() + 1);

    struct HostileCase { const char* name; juce::MemoryBlock state; };
    const HostileCase cases[] = {
        { "size wraps past the state", withTail (claiming, juce::MemoryBlock (16, true), wrapping) },
        { "size one byte more than the state holds", withTail (restored, tree, oneOver) },
        { "tree nested 200,000 levels", withTail (restored, treeWithChildren (200000, 1)) },
        { "tree claiming 2^31 - 1 children", withTail (restored, treeWithChildren (0, 0x7fffffff)) },
        { "tree with a child", withTail (restored, treeWithChildren (1, 1)) },
        { "bypass as an array", withTail (restored, treeWithValue (3, { 7, 1, 0 })) },
        { "bypass as 2 GB of binary", withTail (restored, treeWithValue (0x7fffffff, { 8 })) },
        { "bypass claiming more bytes than the tree holds", withTail (restored, treeWithValue (5, { 1, 1 })) },
    };

    for (const auto& c : cases)
    {
        for (const bool bypassBefore : { false, true })
        {
            SCOPED_TRACE (juce::String (c.name) + (bypassBefore ? ", bypassed before" : ", not bypassed before"));
            setComponentState (withTail (before, bypassTree (bypassBefore)));
            const auto stateBefore = pluginPartOf (componentStateOf (*plugin));
            ASSERT_EQ (bypassed(), bypassBefore);
            ASSERT_EQ (trackOneVolumeIn (stateBefore), trackOneVolumeIn (before));

            setComponentState (c.state);

            EXPECT_EQ (bypassed(), bypassBefore);
            EXPECT_TRUE (pluginPartOf (componentStateOf (*plugin)) == stateBefore);
        }
    }
}
