/*
 * Samples seven response formulas over 0..1 at construction, 128 points each, so that later reads
 * are table lookups.
 */
#include "dsp/CurveTables.h"

#include "dsp/ParamCurveTables.h"

#include <cmath>

CurveTables::CurveTables()
{
    table1.build (curvegen::sCurve23, 0.0f, 1.0f, numPoints);
    table2.build (curvegen::powerThree, 0.0f, 1.0f, numPoints);
    table3.build (curvegen::powerFour, 0.0f, 1.0f, numPoints);
    table4.build (curvegen::sCurve16, 0.0f, 1.0f, numPoints);
    table5.build (curvegen::sCurve32, 0.0f, 1.0f, numPoints);
    // Gives 0 at 0, 15 / 255 or about 0.059 at 0.5, and 1 at 1.
    table6.build ([] (float x) { return (std::pow (256.0f, x) - 1.0f) / 255.0f; }, 0.0f, 1.0f, numPoints);
    table7.initialise (curvegen::sCurve23Precise, 0.0, 1.0, numPoints);
}
