#pragma once

#include "core/LiveInstanceCount.h"
#include "dsp/CurveTable.h"
#include "dsp/ParamCurveTables.h"

#include <array>

// Rate in Hz of tempo-sync index 0..14 (128 bars down to a 1/128 note) at the
// given tempo; variant 1 is the triplet, 2 the dotted length. An index outside
// the list gives 1 Hz; a tempo that is not positive gives 0 Hz.
float tempoSyncRate (int index, int variant, float tempo) noexcept;

// The tempo-sync rate names and the response curves that engines, voices,
// the clock and panels use to map a 0..1 control onto a gain, a time, a
// frequency or a shape. Built once per process (juce::SharedResourcePointer);
// read-only afterwards, so any thread reads it without a lock.
class SyncRateTable : public LiveInstanceCount<SyncRateTable>
{
public:
    // Tables span 0..1, except shuffleCurve which spans -1..1.
    enum Curve
    {
        freeRateCurve,        // 0.01..20 Hz
        freeRate10Curve,      // 0.01..10 Hz
        freeRate64Curve,      // 0.01..64 Hz
        shortTimeCurve,       // 0.0001..0.5
        longTimeCurve,        // 0.005..1
        fallingLineCurve,     // 1 - x
        fallingFastCurve,
        fallingSlowCurve,
        identityCurve,
        risingSlowCurve,
        risingFastCurve,
        shuffleCurve,         // (x|x| + 1) / 2 over -1..1
        squareRootCurve,
        dipCurve,             // 1.3333 at the ends, 0.67 in the middle
        delayMixCurve,        // x^1.8
        smoothStepCurve,      // 3x^2 - 2x^3
        exp300Curve,          // (300^x - 1) / 299
        exp20Curve,           // expCurve20
        slewTimeCurve,        // 0.005..0.38
        gridLevelCurve,       // 0, then 1.429x to 0.7, up to 2 at 1
        cutoffCurve,          // 20..22000 Hz, 256 points
        resonanceCurve,       // 0..0.99998
        edgeFadeCurve,        // 256 points
        endFadeCurve,         // end of a step voice's region, 256 points
        gridRollWindowCurve,  // ((1 - cos 2 pi x) / 2)^1.9, 256 points
        rollWindowCurve,      // ((1 - cos 2 pi x) / 2)^0.3, 256 points
        lofiStepsCurve,       // 2..65536 levels
        lofiRateCurve,        // 100..44100 Hz
        levelCurve,           // track volume and send scale, up to 1.995 at 1
        numCurves
    };

    static constexpr int numSyncRates = 14;

    SyncRateTable();

    const CurveTable& getCurve (Curve curve) const noexcept
    {
        jassert (curve >= 0 && curve < numCurves);
        return *curves[(size_t) curve];
    }

    float read (Curve curve, float x) const noexcept { return getCurve (curve) (x); }

    // The name of the sync index (limited to 0..13) with "T" for variant 1
    // (triplet) and "D" for variant 2 (dotted).
    juce::String getSyncName (int index, int variant) const;

private:
    // Curves that the effects' tables already hold are read from there, not
    // built a second time.
    juce::SharedResourcePointer<ParamCurveTables> effectCurves;
    std::array<CurveTable, numCurves> ownCurves;
    std::array<const CurveTable*, numCurves> curves {};
    std::array<juce::String, numSyncRates> names;

    JUCE_DECLARE_NON_COPYABLE (SyncRateTable)
};

// Four walks through the sixteen steps seen as a 4 x 4 grid (step = row * 4 +
// column): clockwise and counter-clockwise spirals from the top corners.
// Shared like SyncRateTable.
class SpiralOrderTable : public LiveInstanceCount<SpiralOrderTable>
{
public:
    static constexpr int numOrders = 4, numSteps = 16;

    SpiralOrderTable();

    // The step played at position 0..15 of walk 0..3; out-of-range arguments
    // are limited to the nearest walk and position.
    int getStep (int order, int position) const noexcept
    {
        return orders[(size_t) juce::jlimit (0, numOrders - 1, order)][(size_t) juce::jlimit (0, numSteps - 1, position)];
    }

private:
    std::array<std::array<int, numSteps>, numOrders> orders {};

    JUCE_DECLARE_NON_COPYABLE (SpiralOrderTable)
};
