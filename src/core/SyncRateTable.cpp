/*
 * Samples shaping formulas into lookup tables when a SyncRateTable is constructed and gathers
 * pointers to them in one array, together with three curves borrowed from effectCurves. The
 * note-length names are filled in the same constructor and read back by index and variant. The
 * tempo-synced rate is worked out on each call from index, variant and tempo, and uses no table.
 * The spiral orders are plain constants.
 */
#include "core/SyncRateTable.h"

#include "dsp/ExpTaper.h"

#include <cmath>

namespace
{
// Triplets and dotted notes as the rest of the program counts them.
constexpr float tripletFactor = 0.666667f;
constexpr float dottedFactor = 1.5f;

// Runs from 0 to 1 with most of the rise near the end: 0.5 gives about 0.055. The rows below scale
// and offset it to their own range.
float exp300 (float x) { return (std::pow (300.0f, x) - 1.0f) / 299.0f; }
float exp600 (float x) { return (std::pow (600.0f, x) - 1.0f) / 599.0f; }

// riseSlow and riseFast mirror each other, riseFast (x) = 1 - riseSlow (1 - x): at 0.5 they give
// about 0.14 and 0.86.
float riseSlow (float x) { return (std::pow (2.0f, 5.3f * x) - 1.0f) / (std::pow (2.0f, 5.3f) - 1.0f); }
float riseFast (float x) { return (std::pow (2.0f, -5.3f * x) - 1.0f) / (std::pow (2.0f, -5.3f) - 1.0f); }

// A raised cosine, 0 at both ends and 1 in the middle. An exponent below 1 widens the top, one
// above 1 narrows it: at 0.25, 0.3 gives about 0.81 and 1.9 about 0.27.
float rollWindow (float x, float exponent)
{
    return std::pow ((1.0f - std::cos (juce::MathConstants<float>::twoPi * x)) * 0.5f, exponent);
}

float gridLevel (float x)
{
    if (x < 0.0001f)
        return 0.0f;

    return x <= 0.7f ? 1.429f * x : 1.0f + (x - 0.7f) / 0.3f;
}

// Falls from 1.333 to 0.67 at the middle and climbs back, but not symmetrically: 0.25 gives about
// 1.25, 0.75 about 0.75.
float dip (float x)
{
    const float t = 2.0f * x;
    return x < 0.5f ? 0.67f + 0.6633333f * (1.0f - t * t * t)
                    : 0.67f + 0.6633333f * (t - 1.0f) * (t - 1.0f) * (t - 1.0f);
}

float edgeFade (float x)
{
    constexpr float pi = juce::MathConstants<float>::pi;

    if (x < 0.1f)
        return (std::cos (pi * (x / 0.1f - 1.0f)) + 1.0f) * 0.5f;

    if (x < 0.9f)
        return 1.0f;

    return (std::cos (pi * (x / 0.1f - 1.6666666f)) + 1.0f) * 0.5f;
}

float endFade (float x)
{
    if (x < 0.9f)
        return 1.0f;

    // Drops in steps of 0.04 per 1/256 of x: 0.95 truncates to 243, 13 steps past 230, giving
    // 0.48. At 1.0 the sum would be -0.04, hence the outer clamp.
    return std::max (0.0f, 1.0f - 0.04f * std::max (0.0f, std::trunc (256.0f * x) - 230.0f));
}

// Equal steps of x are equal frequency ratios, so 0.5 gives the geometric mean of 20 and 22000,
// about 663 Hz.
float cutoffHz (float x)
{
    const float lowLog = std::log (20.0f);
    return std::exp ((std::log (22000.0f) - lowLog) * x + lowLog);
}

// Unity gain sits at about 0.7; the top reaches 1.995, which is +6 dB.
float level (float x)
{
    if (x < 0.001f)
        return 0.0f;

    return x <= 0.7f ? 1.429f * x : 1.0f + (x - 0.7f) * 0.995262f / 0.3f;
}
} // namespace

float tempoSyncRate (int index, int variant, float tempo) noexcept
{
    if (index < 0 || index > 14)
        return 1.0f;

    // Whole notes: 128 for index 0, halving down to 1/128 for index 14.
    const float length = std::ldexp (128.0f, -index);
    const float factor = variant == 1 ? tripletFactor : (variant == 2 ? dottedFactor : 1.0f);
    // 240 / tempo is the seconds in a whole note of four beats. At 120, index 9 (a quarter) lasts
    // 0.5 s, so the rate is 2 Hz, 3 Hz as a triplet and 1.33 Hz dotted.
    const float rate = 1.0f / ((240.0f / tempo) * length * factor);

    // A host that reports no tempo (0, negative or garbage) stops the
    // modulation rather than running it backwards or at infinite speed.
    return tempo > 0.0f && std::isfinite (rate) ? rate : 0.0f;
}

SyncRateTable::SyncRateTable()
{
    using Fn = float (*) (float);
    // curveFn is a plain function pointer, so a row's lambda cannot capture anything.
    struct Row { Curve curve; Fn curveFn; size_t points; };

    const Row rows[] = {
        { freeRateCurve,       [] (float x) { return exp300 (x) * 19.99f + 0.01f; },        128 },
        { freeRate10Curve,     [] (float x) { return exp300 (x) * 9.99f + 0.01f; },         128 },
        { freeRate64Curve,     [] (float x) { return exp300 (x) * 63.99f + 0.01f; },        128 },
        { shortTimeCurve,      [] (float x) { return exp600 (x) * 0.4999f + 0.0001f; },     128 },
        { longTimeCurve,       [] (float x) { return exp600 (x) * 0.995f + 0.005f; },       128 },
        { fallingLineCurve,    [] (float x) { return 1.0f - x; },                           128 },
        { fallingFastCurve,    [] (float x) { return 1.0f - riseFast (x); },                128 },
        { fallingSlowCurve,    [] (float x) { return 1.0f - riseSlow (x); },                128 },
        { risingSlowCurve,     riseSlow,                                                    128 },
        { risingFastCurve,     riseFast,                                                    128 },
        { squareRootCurve,     [] (float x) { return std::sqrt (x); },                      128 },
        { dipCurve,            dip,                                                         128 },
        { delayMixCurve,       [] (float x) { return std::pow (x, 1.8f); },                 128 },
        { smoothStepCurve,     [] (float x) { return 3.0f * x * x - 2.0f * x * x * x; },    128 },
        { exp300Curve,         exp300,                                                      128 },
        { slewTimeCurve,       [] (float x) { return (std::pow (6.0f, x) - 1.0f) / 5.0f * 0.375f + 0.005f; }, 128 },
        { gridLevelCurve,      gridLevel,                                                   128 },
        { cutoffCurve,         cutoffHz,                                                    256 },
        { resonanceCurve,      [] (float x) { return juce::jlimit (0.0f, 0.99998f, 3.0f * std::pow (x, 1.27f) - 2.0f * std::pow (x, 1.98f)); }, 128 },
        { edgeFadeCurve,       edgeFade,                                                    256 },
        { endFadeCurve,        endFade,                                                     256 },
        { gridRollWindowCurve, [] (float x) { return rollWindow (x, 1.9f); },               256 },
        { rollWindowCurve,     [] (float x) { return rollWindow (x, 0.3f); },               256 },
        { lofiRateCurve,       [] (float x) { return expCurve20 (x) * 44000.0f + 100.0f; }, 128 },
        { levelCurve,          level,                                                       128 },
    };

    for (const auto& row : rows)
    {
        ownCurves[(size_t) row.curve].build (row.curveFn, 0.0f, 1.0f, row.points);
        // Points into ownCurves, whose elements must therefore stay where they are.
        curves[(size_t) row.curve] = &ownCurves[(size_t) row.curve];
    }

    // Built apart from the rows because its input runs from -1 to 1: -1 gives 0, 0 gives 0.5, 0.5
    // gives 0.625.
    ownCurves[shuffleCurve].build ([] (float x) { return (x * std::abs (x) + 1.0f) * 0.5f; }, -1.0f, 1.0f, 128);
    curves[shuffleCurve] = &ownCurves[shuffleCurve];

    curves[identityCurve] = &effectCurves->get (ParamCurveTables::identity);
    curves[exp20Curve] = &effectCurves->get (ParamCurveTables::expCurve20);
    curves[lofiStepsCurve] = &effectCurves->get (ParamCurveTables::quantLevels);

    // A new Curve value needs a row or an assignment above, or its pointer trips this check in
    // debug builds.
    for (auto* curve : curves)
        jassertquiet (curve != nullptr);

    const char* rateNames[] = { "128/1", "64/1", "32/1", "16/1", "8/1", "4/1", "2/1",
                                "1/1", "1/2", "1/4", "1/8", "1/16", "1/32", "1/64" };
    for (size_t i = 0; i < names.size(); ++i)
        names[i] = rateNames[i];
}

juce::String SyncRateTable::getSyncName (int index, int variant) const
{
    // Out-of-range indices take the nearest end's name, whereas tempoSyncRate answers 1.0 for
    // them.
    const auto& name = names[(size_t) juce::jlimit (0, numSyncRates - 1, index)];

    if (variant == 1)
        return name + "T";

    if (variant == 2)
        return name + "D";

    return name;
}

// Each order visits all 16 cells of a 4x4 grid, numbered row by row, once, from a top corner
// inwards: the first two set off along the top row, the last two down a side.
SpiralOrderTable::SpiralOrderTable()
    : orders { { { 0, 1, 2, 3, 7, 11, 15, 14, 13, 12, 8, 4, 5, 6, 10, 9 },
                 { 3, 2, 1, 0, 4, 8, 12, 13, 14, 15, 11, 7, 6, 5, 9, 10 },
                 { 0, 4, 8, 12, 13, 14, 15, 11, 7, 3, 2, 1, 5, 9, 10, 6 },
                 { 3, 7, 11, 15, 14, 13, 12, 8, 4, 0, 1, 2, 6, 10, 9, 5 } } }
{
}
