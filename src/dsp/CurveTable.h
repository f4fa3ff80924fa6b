#pragma once

#include <juce_dsp/juce_dsp.h>

#include <functional>

// A response curve sampled once at equal steps over [low, high] and read with
// linear interpolation, so the audio thread pays one lookup instead of a power
// or a cosine. The input is limited to the range; NaN reads the low end rather
// than indexing outside the table.
class CurveTable
{
public:
    void build (const std::function<float (float)>& curve, float lowInput, float highInput, size_t numPoints)
    {
        low = lowInput;
        high = highInput;
        table.initialise (curve, lowInput, highInput, numPoints);
    }

    float operator() (float x) const noexcept
    {
        return table.processSampleUnchecked (x > low ? (x < high ? x : high) : low);
    }

    float getLowInput() const noexcept { return low; }
    float getHighInput() const noexcept { return high; }

private:
    juce::dsp::LookupTableTransform<float> table;
    float low = 0.0f, high = 1.0f;
};
