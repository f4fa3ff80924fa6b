#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The editor's one colour table, shared process-wide through
// juce::SharedResourcePointer<KelGuiPalette>: built by the first holder,
// deleted with the last, never written in between. Panels name a colour by its
// position.
class KelGuiPalette
{
public:
    static constexpr int numColours = 62;
    static constexpr int firstUnitColour = 34;   // slicer units 0..7 at 34..41
    static constexpr int firstSlotColour = 42;   // step-effect slots 0..3 at 42..45

    KelGuiPalette();

    // The colour at a position; a position outside the table reads as
    // transparent black, like the unset positions inside it.
    juce::Colour operator[] (int position) const noexcept;

    // Timer period of the hover fades: 1000 / whole frames per second, or 0
    // (no animation) when the rate is below one frame per second.
    int fadeTimerIntervalMs() const noexcept;

    std::array<juce::Colour, numColours> colours {};
    float frameRate = 40.0f;
};
