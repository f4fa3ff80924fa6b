#pragma once

#include <juce_dsp/juce_dsp.h>

// The seven 0..1 response curves that the step-effect engines, the sampler
// voices and the clocks share. One instance exists per process, held through
// juce::SharedResourcePointer<CurveTables>: the first holder builds it, the
// last one frees it. Read-only after construction, so any thread may read it.
class CurveTables
{
public:
    static constexpr size_t numPoints = 128;

    CurveTables();

    // Inputs outside 0..1 (NaN included) read the nearest end.
    float curve1 (float x) const noexcept { return read (table1, x); }   // 3x^2.3 - 2x^3.3
    float curve2 (float x) const noexcept { return read (table2, x); }   // x^3
    float curve3 (float x) const noexcept { return read (table3, x); }   // x^4
    float curve4 (float x) const noexcept { return read (table4, x); }   // 3x^1.6 - 2x^2.4
    float curve5 (float x) const noexcept { return read (table5, x); }   // 3x^3.2 - 2x^4.8
    float curve6 (float x) const noexcept { return read (table6, x); }   // (256^x - 1) / 255
    double curve7 (double x) const noexcept { return read (table7, x); } // 3x^2.3 - 2x^3.3

    // The curve applied to the magnitude, the sign kept.
    float bipolar1 (float x) const noexcept { return bipolar (table1, x); }
    float bipolar2 (float x) const noexcept { return bipolar (table2, x); }
    float bipolar3 (float x) const noexcept { return bipolar (table3, x); }
    float bipolar4 (float x) const noexcept { return bipolar (table4, x); }
    float bipolar5 (float x) const noexcept { return bipolar (table5, x); }
    float bipolar6 (float x) const noexcept { return bipolar (table6, x); }

private:
    template <typename FloatType>
    static FloatType read (const juce::dsp::LookupTableTransform<FloatType>& table, FloatType x) noexcept
    {
        const auto clamped = x > FloatType (0) ? (x < FloatType (1) ? x : FloatType (1)) : FloatType (0);
        return table.processSampleUnchecked (clamped);
    }

    static float bipolar (const juce::dsp::LookupTableTransform<float>& table, float x) noexcept
    {
        if (x > 0.0f)
            return read (table, x);

        return x < 0.0f ? -read (table, -x) : 0.0f;
    }

    juce::dsp::LookupTableTransform<float> table1, table2, table3, table4, table5, table6;
    juce::dsp::LookupTableTransform<double> table7;

    JUCE_DECLARE_NON_COPYABLE (CurveTables)
};
