#include "core/ModSourceHover.h"

const std::array<const char*, ModSourceHover::numSources>& ModSourceHover::sourceIds() noexcept
{
    static const std::array<const char*, numSources> ids { { "ts1", "ts2", "ts3", "ts4", "lfo1", "lfo2", "2dlfox1",
                                                              "2dlfoy1", "2dlfox2", "2dlfoy2", "sah1", "sah2", "env1",
                                                              "env2" } };
    return ids;
}

int ModSourceHover::indexOf (const juce::String& sourceId) noexcept
{
    const auto& ids = sourceIds();

    for (int i = 0; i < numSources; ++i)
        if (sourceId == ids[(size_t) i])
            return i;

    return numSources;
}

int ModSourceHover::trackSourcePolarity (int i) noexcept
{
    return i == 2 || i == 3 ? 1 : 0;
}

void ModSourceHover::setHovered (const juce::String& sourceId, bool entered)
{
    // The value starts as the number 0, whose text is not empty, so the first
    // entry is taken like every later one.
    if (entered && hoveredModSource.getValue().toString().isNotEmpty())
        hoveredModSource = indexOf (sourceId);
    else
        hoveredModSource = "-1";
}
