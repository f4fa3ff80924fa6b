#pragma once

// VST3 component states as a host hands them back to the plug-in: the
// plug-in's own state, then the tail that the framework's VST3 wrapper writes
// for itself (a zero int64, its private tree holding the bypass, the tree's
// size as an int64 and the text "JUCEPrivateData"). Built from any saved
// state of the plug-in: the tails the wrapper writes, and hostile ones whose
// size or tree lies. The host test hands them to the built VST3; the seed
// writer gives them to the VST3 state fuzzer.

#include <juce_data_structures/juce_data_structures.h>

#include <optional>
#include <vector>

namespace vst3state
{
constexpr char privateDataId[] = "JUCEPrivateData";
constexpr size_t privateDataIdSize = sizeof (privateDataId) - 1;

inline juce::MemoryBlock int64Bytes (juce::uint64 value)
{
    juce::MemoryOutputStream out;
    out.writeInt64 ((juce::int64) value);
    return out.getMemoryBlock();
}

inline juce::MemoryBlock withTail (const juce::MemoryBlock& pluginPart, const juce::MemoryBlock& privateData,
                                   std::optional<juce::uint64> sizeField = {})
{
    juce::MemoryBlock state (pluginPart);
    for (const auto& part : { int64Bytes (0), privateData,
                              int64Bytes (sizeField.value_or ((juce::uint64) privateData.getSize())),
                              juce::MemoryBlock (privateDataId, privateDataIdSize) })
        state.append (part.getData(), part.getSize());
    return state;
}

// The private tree as the wrapper writes it.
inline juce::MemoryBlock bypassTree (bool bypassed)
{
    juce::ValueTree tree (privateDataId);
    tree.setProperty ("Bypass", bypassed, nullptr);
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return out.getMemoryBlock();
}

// A tree of the wrapper's type whose "Bypass" holds a value written by hand:
// the size it claims, then its marker and bytes.
inline juce::MemoryBlock treeWithValue (int claimedSize, std::initializer_list<juce::uint8> markerAndBytes)
{
    juce::MemoryOutputStream out;
    out.writeString (privateDataId);
    out.writeCompressedInt (1);
    out.writeString ("Bypass");
    out.writeCompressedInt (claimedSize);
    for (auto b : markerAndBytes)
        out.writeByte ((char) b);
    out.writeCompressedInt (0);
    return out.getMemoryBlock();
}

// A tree of the wrapper's type claiming `claimedChildren`, followed by
// `levels` trees nested one in the next.
inline juce::MemoryBlock treeWithChildren (int claimedChildren, int levels)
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

// The plug-in's own part of a component state: "VC2!", the text's length and
// the text.
inline juce::MemoryBlock pluginPartOf (const juce::MemoryBlock& componentState)
{
    if (componentState.getSize() < 8)
        return {};
    const auto length = juce::ByteOrder::littleEndianInt (componentState.begin() + 4);
    return { componentState.getData(), juce::jmin ((size_t) 8 + length, componentState.getSize()) };
}

// States the wrapper restores; bypassAfter is empty where the bypass stays.
struct ValidState { const char* name; juce::MemoryBlock state; std::optional<bool> bypassAfter; };

inline std::vector<ValidState> validStates (const juce::MemoryBlock& pluginPart)
{
    return {
        { "valid-tail-bypass-off", withTail (pluginPart, bypassTree (false)), false },
        { "valid-tail-bypass-on", withTail (pluginPart, bypassTree (true)), true },
        { "older-wrapper-empty-private-data", withTail (pluginPart, {}), std::nullopt },
    };
}

// States the wrapper must refuse whole. `nestedLevels` is the depth of the
// deep tree: enough to overflow a stack read by recursion, or a seed's few.
struct HostileState { const char* name; juce::MemoryBlock state; };

inline std::vector<HostileState> hostileStates (const juce::MemoryBlock& pluginPart, int nestedLevels)
{
    // The plug-in's part claims 8 MB of text, and the tail's size makes what
    // is left over wrap to 16 MB past the state's end.
    auto claiming = pluginPart;
    const auto claimedLength = juce::ByteOrder::swapIfBigEndian ((juce::uint32) (8u << 20));
    claiming.copyFrom (&claimedLength, 4, 4);
    const auto wrapping = (juce::uint64) 0 - (16u << 20) - privateDataIdSize - 8;

    // One byte more than the whole state holds before the size field.
    const auto tree = bypassTree (true);
    const auto oneOver = (juce::uint64) (pluginPart.getSize() + 8 + tree.getSize() + 1);

    return {
        { "size-wraps", withTail (claiming, juce::MemoryBlock (16, true), wrapping) },
        { "size-one-over", withTail (pluginPart, tree, oneOver) },
        { "deep-tree", withTail (pluginPart, treeWithChildren (1, nestedLevels)) },
        { "many-children", withTail (pluginPart, treeWithChildren (0x7fffffff, 0)) },
        { "tree-with-a-child", withTail (pluginPart, treeWithChildren (1, 1)) },
        { "bypass-array", withTail (pluginPart, treeWithValue (3, { 7, 1, 0 })) },
        { "bypass-binary-2gb", withTail (pluginPart, treeWithValue (0x7fffffff, { 8 })) },
        { "bypass-past-the-tree", withTail (pluginPart, treeWithValue (5, { 1, 1 })) },
    };
}
} // namespace vst3state
