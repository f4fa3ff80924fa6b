/*
 * Samples seven response curves into 128-point tables once, at construction, so that a later read
 * costs a table lookup with linear interpolation instead of a pow call.
 */
#include "effects/CurveTables.h"

#include <cmath>

namespace
{
    template <typename FloatType>
    FloatType sCurve (FloatType x, FloatType lowPower, FloatType highPower)
    {
        // With lowPower below highPower, x = 0 gives 0 and x = 1 gives 3 - 2 = 1 whatever the
        // exponents are.
        return FloatType (3) * std::pow (x, lowPower) - FloatType (2) * std::pow (x, highPower);
    }
}

CurveTables::CurveTables()
{
    table1.initialise ([] (float x) { return sCurve (x, 2.3f, 3.3f); }, 0.0f, 1.0f, numPoints);
    table2.initialise ([] (float x) { return x * x * x; }, 0.0f, 1.0f, numPoints);
    table3.initialise ([] (float x) { return x * x * x * x; }, 0.0f, 1.0f, numPoints);
    table4.initialise ([] (float x) { return sCurve (x, 1.6f, 2.4f); }, 0.0f, 1.0f, numPoints);
    table5.initialise ([] (float x) { return sCurve (x, 3.2f, 4.8f); }, 0.0f, 1.0f, numPoints);
    table6.initialise ([] (float x) { return (std::pow (256.0f, x) - 1.0f) / 255.0f; }, 0.0f, 1.0f, numPoints);
    table7.initialise ([] (double x) { return sCurve (x, 2.3, 3.3); }, 0.0, 1.0, numPoints);
}
