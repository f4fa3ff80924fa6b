#pragma once

#include "core/LiveInstanceCount.h"
#include "dsp/CurveTable.h"

#include <array>

// Generators of the shaping curves that effects read through tables: a knob
// value or an oscillator phase x in 0..1 in, the shaped value out. Each is
// pure; the tables below, and the other shared tables that need one of these
// shapes, are filled from them.
namespace curvegen
{
float ringOffsetHz (float x);         // -500..500 Hz with a dead zone around the centre
float ringFrequencyHz (float x);      // 1..10001 Hz
float notePeriodMs (float x);         // period of MIDI note 127x: 122.31 ms down to 0.0797 ms
float identity (float x);
float powerOneThree (float x);        // x^1.3
float powerThreeQuarters (float x);   // x^0.75
float risingSaw (float x);            // wraps at x = 126/127
float fallingSaw (float x);           // wraps at x = 1/127
float triangle (float x);             // -1 at the ends, +1 at 0.5
float sine (float x);                 // sin 2 pi x
float raisedCosinePow09 (float x);    // 1 at 0, 0 at 0.5, exponent 0.9
float squaredTriangle (float x);      // 0 at the ends, 1 at 0.5
float raisedCosine (float x);         // 0 at the ends, 1 at 0.5
float trianglePow15 (float x);
float raisedSinePow07 (float x);
float tankShape (float x);            // |cos pi x|
float quantLevels (float x);          // 2..65536 levels
float quantStep (float x);            // 0.5 down to 2^-16
float halfQuantLevels (float x);      // 1..32768
float fadeWindow (float x);           // 1 almost everywhere, 0 at 0, 0.5 and 1
float sCurve23 (float x);             // 3x^2.3 - 2x^3.3
double sCurve23Precise (double x);   // the same in double precision
float sCurve32 (float x);             // 3x^3.2 - 2x^4.8
float sCurve16 (float x);             // 3x^1.6 - 2x^2.4
float powerFour (float x);
float powerThree (float x);
float sweepWindow (float x);          // 0 at the ends, 1 at 0.5
} // namespace curvegen

// The effects' shaping tables, built once per process from the generators
// above and shared through juce::SharedResourcePointer, so an engine that is
// created on a slot change finds its tables ready instead of filling its own.
// Every table spans 0..1.
class ParamCurveTables : public LiveInstanceCount<ParamCurveTables>
{
public:
    enum Curve
    {
        ringOffset,          // 128 points
        ringFrequency,       // 256
        notePeriod,          // 256
        identity,            // 128
        powerOneThree,       // 128
        powerThreeQuarters,  // 128
        risingSaw,           // 256
        fallingSaw,          // 256
        triangle,            // 256
        sine,                // 256
        coarseSine,          // 128
        raisedCosinePow09,   // 256
        squaredTriangle,     // 128
        raisedCosine,        // 128
        trianglePow15,       // 128
        raisedSinePow07,     // 128
        tankShape,           // 128
        quantLevels,         // 128
        quantStep,           // 128
        halfQuantLevels,     // 128
        expCurve20,          // 128
        fadeWindow,          // 256
        sweepWindow,         // 128
        numCurves
    };

    ParamCurveTables();

    const CurveTable& get (Curve curve) const noexcept
    {
        jassert (curve >= 0 && curve < numCurves);
        return tables[(size_t) curve];
    }

    float read (Curve curve, float x) const noexcept { return get (curve) (x); }

private:
    std::array<CurveTable, numCurves> tables;

    JUCE_DECLARE_NON_COPYABLE (ParamCurveTables)
};
