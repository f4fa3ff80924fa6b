#pragma once

#include "core/LiveInstanceCount.h"
#include "dsp/CurveTable.h"

#include <juce_dsp/juce_dsp.h>

// The seven 0..1 response curves that the step-effect engines, the sampler
// voices and the clocks share. One instance exists per process, held through
// juce::SharedResourcePointer<CurveTables>: the first holder builds it, the
// last one frees it. Read-only after construction, so any thread may read it.
class CurveTables : public LiveInstanceCount<CurveTables>
{
public:
    static constexpr size_t numPoints = 128;

    CurveTables();

    // Inputs outside 0..1 (NaN included) read the nearest end.
    float curve1 (float x) const noexcept { return table1 (x); }   // 3x^2.3 - 2x^3.3
    float curve2 (float x) const noexcept { return table2 (x); }   // x^3
    float curve3 (float x) const noexcept { return table3 (x); }   // x^4
    float curve4 (float x) const noexcept { return table4 (x); }   // 3x^1.6 - 2x^2.4
    float curve5 (float x) const noexcept { return table5 (x); }   // 3x^3.2 - 2x^4.8
    float curve6 (float x) const noexcept { return table6 (x); }   // (256^x - 1) / 255

    // 3x^2.3 - 2x^3.3 in double precision.
    double curve7 (double x) const noexcept
    {
        return table7.processSampleUnchecked (x > 0.0 ? (x < 1.0 ? x : 1.0) : 0.0);
    }

    // The curve applied to the magnitude, the sign kept.
    float bipolar1 (float x) const noexcept { return bipolar (table1, x); }
    float bipolar2 (float x) const noexcept { return bipolar (table2, x); }
    float bipolar3 (float x) const noexcept { return bipolar (table3, x); }
    float bipolar4 (float x) const noexcept { return bipolar (table4, x); }
    float bipolar5 (float x) const noexcept { return bipolar (table5, x); }
    float bipolar6 (float x) const noexcept { return bipolar (table6, x); }

private:
    static float bipolar (const CurveTable& table, float x) noexcept
    {
        if (x > 0.0f)
            return table (x);

        return x < 0.0f ? -table (-x) : 0.0f;
    }

    CurveTable table1, table2, table3, table4, table5, table6;
    juce::dsp::LookupTableTransform<double> table7;

    JUCE_DECLARE_NON_COPYABLE (CurveTables)
};
