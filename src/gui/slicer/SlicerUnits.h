#pragma once

#include "gui/slicer/MyAudioThumbnail.h"
#include "gui/widgets/KelGuiPalette.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>

// What the slicer panels share about the eight units: their thumbnails, their
// colours and their trees. A unit number reaches the panels from the state
// and from drags, so it is checked here, once, before anything is indexed
// with it: outside 0..7 it is no unit at all.
namespace slicerunits
{
constexpr int numUnits = 8;

using Thumbnails = std::array<MyAudioThumbnail*, numUnits>;

inline bool isUnit (int unit) noexcept { return juce::isPositiveAndBelow (unit, numUnits); }

// The unit's thumbnail, or nullptr for no unit (or an editor built without
// thumbnails).
inline MyAudioThumbnail* thumbnailOf (const Thumbnails& thumbnails, int unit) noexcept
{
    return isUnit (unit) ? thumbnails[(size_t) unit] : nullptr;
}

// The unit's accent colour; grey for no unit.
inline juce::Colour colourOf (const KelGuiPalette& palette, int unit) noexcept
{
    return isUnit (unit) ? palette[KelGuiPalette::firstUnitColour + unit] : juce::Colour (0xff808080);
}

// Each of red, green and blue scaled by `factor` and truncated; alpha kept.
inline juce::Colour scaled (juce::Colour c, float factor) noexcept
{
    const auto channel = [factor] (juce::uint8 v) { return (juce::uint8) ((float) v * factor); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

// Each of red, green and blue moved towards white: c becomes
// 255 - (255 - c) * keep, truncated; alpha kept.
inline juce::Colour towardsWhite (juce::Colour c, float keep) noexcept
{
    const auto channel = [keep] (juce::uint8 v) { return (juce::uint8) (255.0f - (255.0f - (float) v) * keep); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

// "unit1tree" .. "unit8tree" under "slicertree"; invalid for no unit or when
// the model lacks it.
juce::ValueTree unitTree (const juce::ValueTree& model, int unit);

// The same, made where it is missing (for a write the user asked for).
juce::ValueTree unitTreeForWriting (juce::ValueTree model, int unit);

// A stored number: finite, or the default (a text that is no number, NaN
// and infinity alike).
double readFinite (const juce::var& value, double defaultValue);
} // namespace slicerunits
