#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <array>

// The grid voices' fourteen modulation sources as the editor names them, and
// which one's drag handle the pointer rests on. The modulation slots listen to
// `hoveredModSource` and blink while it names their source; `modRefresh` is a
// value they listen to so that the sources' look can be refreshed at once.
// Message thread only.
class ModSourceHover
{
public:
    static constexpr int numSources = 14;

    // The drag identifiers of sources 1..14, in source order.
    static const std::array<const char*, numSources>& sourceIds() noexcept;

    // The index 0..13 of a drag identifier, numSources when it names none.
    static int indexOf (const juce::String& sourceId) noexcept;

    // Whether track source i (0 velocity, 1 random 1, 2 random 2, 3
    // alternate) swings both ways: 1 bipolar, 0 unipolar; 0 outside 0..3.
    static int trackSourcePolarity (int i) noexcept;

    // The pointer entered (or left) the handle of sourceId: the index of the
    // source while over one, the text "-1" once it has left.
    void setHovered (const juce::String& sourceId, bool entered);

    juce::Value hoveredModSource { juce::var (0) };
    juce::Value modRefresh { juce::var (0) };
};
