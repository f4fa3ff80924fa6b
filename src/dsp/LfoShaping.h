#pragma once

#include "dsp/CurveTable.h"

#include <juce_dsp/juce_dsp.h>

// Turns a block of oscillator phases (the first two channels) into shaped
// values scaled by a depth ramp; the ramp steps once per sample, shared by
// both channels.
inline void shapeAndScale (juce::dsp::AudioBlock<float> phases, const CurveTable& shape,
                           juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>& depth) noexcept
{
    auto* left = phases.getChannelPointer (0);
    auto* right = phases.getNumChannels() > 1 ? phases.getChannelPointer (1) : nullptr;

    for (size_t i = 0; i < phases.getNumSamples(); ++i)
    {
        const auto scale = depth.getNextValue();
        left[i] = shape (left[i]) * scale;

        if (right != nullptr)
            right[i] = shape (right[i]) * scale;
    }
}
