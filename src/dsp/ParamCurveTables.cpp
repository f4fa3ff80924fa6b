/*
 * Defines control curves and waveform shapes as plain functions of a position from 0 to 1, and
 * samples a set of them into lookup tables once, at construction. Readers then pick a table by its
 * curve index and pass a position, as the bit crusher does for its levels and step. Each table has
 * its own point count, 128 or 256.
 */
#include "dsp/ParamCurveTables.h"

#include "dsp/ExpTaper.h"

#include <cmath>

namespace
{
constexpr float twoPi = juce::MathConstants<float>::twoPi;

// Stays within 0 to 1 for negative input as well: -0.25 gives 0.75.
float frac (float v) { return v - std::floor (v); }

// Whole bit counts from 1 at x = 0 through 8 at 0.5 to 16 at 1, so the curves built on it are
// staircases.
float quantBits (float x) { return std::floor (15.5f * x + 1.0f); }
} // namespace

namespace curvegen
{
float ringOffsetHz (float x)
{
    // A small dead zone makes the centre exactly zero. Outside it the offset grows exponentially
    // to -500 at x = 0 and 500 at x = 1; x = 0.25 gives about -37.7.
    if (x > 0.495f && x < 0.505f)
        return 0.0f;

    const float magnitude = (std::pow (150.0f, std::abs (2.0f * x - 1.0f)) - 1.0f) / 149.0f * 500.0f;
    return x < 0.5f ? -magnitude : magnitude;
}

// Subtracting 1 and dividing by 7499 pins the ends to 1 and 10001 Hz; the middle lies near 115 Hz.
float ringFrequencyHz (float x) { return (std::pow (7500.0f, x) - 1.0f) / 7499.0f * 10000.0f + 1.0f; }

// x spans note numbers 0 to 127, with 69 at 440 Hz, so the period falls from about 122.3 ms as x
// rises.
float notePeriodMs (float x) { return 1000.0f / (440.0f * std::pow (2.0f, (127.0f * x - 69.0f) / 12.0f)); }

float identity (float x) { return x; }
float powerOneThree (float x) { return std::pow (x, 1.3f); }
float powerThreeQuarters (float x) { return std::pow (x, 0.75f); }

// The offset moves the jump to x = 0.992126, so both ends read about -0.984 and the cycle joins
// up.
float risingSaw (float x) { return 1.0f - 2.0f * frac (1.992126f - x); }
// Here the jump up to 1 comes just after x = 0.007874, and both ends again read about -0.984.
float fallingSaw (float x) { return 1.0f - 2.0f * frac (x + 0.992126f); }

float triangle (float x) { return 1.0f - 4.0f * std::abs (x - 0.5f); }
float sine (float x) { return std::sin (twoPi * x); }
float raisedCosinePow09 (float x) { return std::pow (0.5f * std::sin (twoPi * (x + 0.25f)) + 0.5f, 0.9f); }

float squaredTriangle (float x)
{
    const float t = 1.0f - 2.0f * std::abs (x - 0.5f);
    return t * t;
}

float raisedCosine (float x) { return 0.5f * std::sin (twoPi * (x + 0.75f)) + 0.5f; }
float trianglePow15 (float x) { return std::pow (x <= 0.5f ? 2.0f * x : 2.0f - 2.0f * x, 1.5f); }
float raisedSinePow07 (float x) { return std::pow (0.5f * std::sin (twoPi * x) + 0.5f, 0.7f); }
// Reduces to |cos (pi x)|: 1 at both ends and 0 in the middle.
float tankShape (float x) { return 1.0f - (1.0f - std::abs (std::cos (juce::MathConstants<float>::pi * x))); }

float quantLevels (float x) { return std::pow (2.0f, quantBits (x)); }
float quantStep (float x) { return std::pow (0.5f, quantBits (x)); }
float halfQuantLevels (float x) { return std::pow (2.0f, quantBits (x) - 1.0f); }

// Two humps, with zeros at x = 0, 0.5 and 1. The 25th power keeps them flat and the edges steep: x
// = 0.01 already gives about 0.64 and x = 0.05 about 0.996.
float fadeWindow (float x)
{
    const float a = 2.0f * frac (x + 0.5f) - 1.0f;
    return 1.0f - std::pow (std::abs (2.0f * std::abs (a) - 1.0f), 25.0f);
}

float sCurve23 (float x) { return 3.0f * std::pow (x, 2.3f) - 2.0f * std::pow (x, 3.3f); }
double sCurve23Precise (double x) { return 3.0 * std::pow (x, 2.3) - 2.0 * std::pow (x, 3.3); }
float sCurve32 (float x) { return 3.0f * std::pow (x, 3.2f) - 2.0f * std::pow (x, 4.8f); }
float sCurve16 (float x) { return 3.0f * std::pow (x, 1.6f) - 2.0f * std::pow (x, 2.4f); }
float powerFour (float x) { return x * x * x * x; }
float powerThree (float x) { return x * x * x; }

// Rises from 0 at the ends to 1 at the centre, passing 0.42 at x = 0.25.
float sweepWindow (float x) { return 0.46f - 0.5f * std::cos (twoPi * x) + 0.04f * std::cos (2.0f * twoPi * x); }
} // namespace curvegen

ParamCurveTables::ParamCurveTables()
{
    struct Row { Curve curve; float (*generator) (float); size_t points; };

    const Row rows[] = {
        { ringOffset,         curvegen::ringOffsetHz,       128 },
        { ringFrequency,      curvegen::ringFrequencyHz,    256 },
        { notePeriod,         curvegen::notePeriodMs,       256 },
        { identity,           curvegen::identity,           128 },
        { powerOneThree,      curvegen::powerOneThree,      128 },
        { powerThreeQuarters, curvegen::powerThreeQuarters, 128 },
        { risingSaw,          curvegen::risingSaw,          256 },
        { fallingSaw,         curvegen::fallingSaw,         256 },
        { triangle,           curvegen::triangle,           256 },
        { sine,               curvegen::sine,               256 },
        { coarseSine,         curvegen::sine,               128 },
        { raisedCosinePow09,  curvegen::raisedCosinePow09,  256 },
        { squaredTriangle,    curvegen::squaredTriangle,    128 },
        { raisedCosine,       curvegen::raisedCosine,       128 },
        { trianglePow15,      curvegen::trianglePow15,      128 },
        { raisedSinePow07,    curvegen::raisedSinePow07,    128 },
        { tankShape,          curvegen::tankShape,          128 },
        { quantLevels,        curvegen::quantLevels,        128 },
        { quantStep,          curvegen::quantStep,          128 },
        { halfQuantLevels,    curvegen::halfQuantLevels,    128 },
        { expCurve20,         ::expCurve20,                 128 },
        { fadeWindow,         curvegen::fadeWindow,         256 },
        { sweepWindow,        curvegen::sweepWindow,        128 },
    };

    // Catches a curve added without a row, but only by count: a curve listed twice in place of
    // another would pass and leave that other table unbuilt. Row order is free, because each row
    // names its own slot.
    static_assert (std::size (rows) == (size_t) numCurves);

    for (const auto& row : rows)
        tables[(size_t) row.curve].build (row.generator, 0.0f, 1.0f, row.points);
}
