/*
 * Turns raw parameter values into the strings a host displays. Stepped values become names or
 * counts, while continuous ones run through an exponential, power or straight-line curve into
 * their unit, are cut or rounded to a display step and get a suffix. The compressor's attack,
 * release and ratio take the shared taper table by reference; the other public functions leave the
 * host's length limit unused. No call changes anything a later call reads.
 */
#include "core/ParamTable.h"
#include "core/ValueTextHelpers.h"
#include "dsp/ExpTaper.h"

#include <cmath>

// What a host shows for each parameter. Every number is rounded down to the
// step the readout shows before it is printed, and each function computes in
// the precision noted: single and double precision round differently at the
// step boundaries, and the readouts must match the panels to the character.
namespace HostParamText
{
namespace
{
    using ValueTextHelpers::plusAbove;
    using ValueTextHelpers::truncated;

    // A name's position is the parameter value that selects it, so the order is fixed: 3 shows
    // 1/16 here but 1/8 in clockSpeedNames.
    const char* const syncNames[] = { "1/128", "1/64", "1/32", "1/16", "1/8", "1/4", "1/2", "1/1" };
    const char* const clockSpeedNames[] = { "1/1", "1/2", "1/4", "1/8", "1/16", "1/32", "1/64" };
    const char* const clockTypeNames[] = { "Normal", "Triplet", "Dotted" };

    // The array's size is deduced from the argument, so the upper limit follows the table when a
    // name is added. A value outside it shows the first or last name instead of reading past the
    // array.
    template <size_t size>
    juce::String nameAt (const char* const (&names)[size], float value)
    {
        return names[juce::jlimit (0, (int) size - 1, truncated (value))];
    }

    // Single precision: b^value as exp (value * ln b) with ln b rounded to float.
    float powerOf (double base, float value)
    {
        return std::exp (value * static_cast<float> (std::log (base)));
    }

    // Single-precision results are widened to double only here, after their rounding down is done.
    juce::String general (double number)
    {
        return juce::String (number);
    }

    // Hertz below 1 kHz in tenths, kilohertz above in hundredths (single).
    juce::String filterFrequencyText (float low, float high, float value)
    {
        // Equal steps of value multiply the frequency by equal factors. For 20.05 to 1200 Hz,
        // value 0.5 gives about 155.11 Hz and prints as 155.1.
        const float lowLog = std::log (low);
        const float f = std::exp (lowLog + value * (std::log (high) - lowLog));

        if (f < 1000.0f)
            return general (std::floor (f * 10.0f) * 0.1f) + " Hz";

        // The limits passed in lie slightly above the round figures, so a small error in exp does
        // not drop a step: 20001 Hz becomes 2000.1, then 2000, then 20 kHz.
        return general (std::floor (f * 0.1f) * 0.01f) + " kHz";
    }

    // The master EQ's frequency curve, 20 Hz to 20 kHz (double).
    double eqFrequency (float value)
    {
        const double lowLog = std::log (20.01);
        return std::exp (lowLog + value * (std::log (20000.05) - lowLog));
    }

    // Hundredths below 100, tenths above (double).
    double eqHertz (double f)
    {
        // Rounds down, not to nearest: 155.57 becomes 155.5.
        return f < 100.0 ? std::floor (f * 100.0) * 0.01 : std::floor (f * 10.0) * 0.1;
    }

    // Hundredths below 100 ms, tenths below 1000 ms, whole milliseconds above,
    // in the precision of the argument.
    template <typename Number>
    Number milliseconds (Number t)
    {
        // The casts keep float arguments in float arithmetic; a plain 0.01 would widen the product
        // to double and could change the last digit.
        if (t < Number (100))
            return std::floor (t * Number (100)) * Number (0.01);

        if (t < Number (1000))
            return std::floor (t * Number (10)) * Number (0.1);

        return std::floor (t);
    }
}

//==============================================================================
juce::String onOffText (float value, int)
{
    return value > 0.5f ? "ON" : "Off";
}

juce::String countFromOneText (float value, int)
{
    return juce::String (truncated (value) + 1);
}

juce::String wholeNumberText (float value, int)
{
    return general (std::floor (value));
}

juce::String bankText (float value, int)
{
    return "Bank" + juce::String (truncated (value) + 1);
}

juce::String bankPatternText (float value, int)
{
    return "Step Pattern " + juce::String (truncated (value) + 1);
}

juce::String stepIncrementText (float value, int)
{
    // The count is 2 to the power value + 4, so 0 gives 16 pulses and 2 gives 64.
    return "Every " + juce::String (truncated (std::pow (2.0f, value + 4.0f))) + " pulses";
}

juce::String chainPatternText (float value, int)
{
    // Zero stands for no pattern, so the numbers after it are printed without the added one that
    // bankPatternText uses.
    if (value == 0.0f)
        return "----";

    return "Pattern " + juce::String (truncated (value));
}

juce::String repeatText (float value, int)
{
    return "x " + juce::String (truncated (value) + 1);
}

juce::String syncTimeText (float value, int)
{
    return nameAt (syncNames, value);
}

juce::String clockSpeedText (float value, int)
{
    return nameAt (clockSpeedNames, value);
}

juce::String clockTypeText (float value, int)
{
    return nameAt (clockTypeNames, value);
}

//==============================================================================
juce::String masterVolumeText (float value, int)
{
    if (value == 0.0f)
        return "-inf dB";

    float dB = value > 0.0f ? 20.0f * std::log10 (value) : -100.0f;

    // Written as a negated comparison so that a NaN also ends up at the floor. Tiny positive
    // values stop there too: anything below 0.00001 prints -100.00 dB.
    if (! (dB >= -100.0f))
        dB = -100.0f;

    return juce::String (dB, 2) + " dB";
}

juce::String trackVolumeText (float value, int)
{
    if (value == 0.0f)
        return "-inf dB";

    // Unity sits at 0.7; the top 0.3 of the fader adds up to +6 dB.
    const float gain = value <= 0.7f ? value * 1.429f : (value - 0.7f) / 0.3f + 1.0f;
    // A value of 0.85 gives a gain of 1.5 and prints 3.5 dB; 0.7 gives 1.0003, which still prints
    // 0.0 dB.
    float dB = gain > 0.0f ? 20.0f * std::log10 (gain) : -100.0f;

    if (! (dB >= -100.0f))
        dB = -100.0f;

    return juce::String (dB, 1) + " dB";
}

juce::String eqGainText (float value, int)
{
    const double dB = value * 24.0 - 12.0;
    // The prefix depends on the raw value and not on the printed number, so 0.501 counts as above
    // the middle although its 0.024 dB reads 0.0.
    return plusAbove (value > 0.5f) + juce::String (dB, 1) + " dB";
}

juce::String gainDbText (float value, int)
{
    // Works in hundredths of a dB from -12 to +12. Rounding down moves negative numbers away from
    // zero: 0.4999 gives -0.24 hundredths and prints -0.01 dB.
    return general (std::floor (value * 2400.0 - 1200.0) * 0.01) + " dB";
}

juce::String limiterGainText (float value, int)
{
    const float dB = std::floor (value * 240.0f - 120.0f) * 0.1f;
    return plusAbove (value > 0.5f) + general (dB) + " dB";
}

juce::String limiterThresholdText (float value, int)
{
    // Counts tenths of a dB, so the range is -6 to 0 dB and 0.5 prints -3 dB.
    return general (std::floor (value * 60.0f - 60.0f) * 0.1f) + " dB";
}

juce::String compThresholdText (float value, int)
{
    // The power curve runs from -60 dB at 0 to +6 dB at 1; 0.5 gives -1937.2 hundredths, rounded
    // down to -19.38 dB.
    return general (std::floor (std::pow ((double) value, 0.7) * 6600.0 - 6000.0) * 0.01) + " dB";
}

//==============================================================================
juce::String mixPercentText (float value, int)
{
    // Halves go to the even neighbour.
    return juce::String (truncated (std::nearbyint (value * 100.0))) + " %";
}

juce::String percentText (float value, int)
{
    return general (std::floor (value * 100.0f)) + "%";
}

juce::String hundredScaleText (float value, int)
{
    return general (std::floor (value * 100.0f));
}

juce::String feedbackText (float value, int)
{
    return general (std::floor (value * 120.0f));
}

juce::String timeOffsetText (float value, int)
{
    const float percent = value * 60.0f - 30.0f;
    return plusAbove (value > 0.5f) + juce::String (percent, 1) + "%";
}

//==============================================================================
juce::String eqLowFreqText (float value, int)
{
    return general (eqHertz (eqFrequency (value))) + " Hz";
}

juce::String eqFreqText (float value, int)
{
    const double f = eqFrequency (value);

    if (f < 1000.0)
        return general (eqHertz (f)) + " Hz";

    // One multiplication scales to hundredths of a kilohertz before the cut: 1234.5 Hz becomes
    // 123.45, then 123, then 1.23 kHz.
    return general (std::floor (f * 0.1) * 0.01) + " kHz";
}

juce::String highPassText (float value, int)
{
    return filterFrequencyText (20.05f, 1200.0f, value);
}

juce::String lowPassText (float value, int)
{
    return filterFrequencyText (500.05f, 20001.0f, value);
}

juce::String modRateText (float value, int)
{
    // Subtracting 1 and dividing by 299 maps the power onto 0 to 1, and the added 5 makes the
    // lowest rate 0.05. At 0.5 the sum is about 113.9, so rateText receives 1.13.
    const float rate = std::floor ((powerOf (300.0, value) - 1.0f) / 299.0f * 1996.0f + 5.0f) * 0.01f;
    return ValueTextHelpers::rateText (rate);
}

//==============================================================================
juce::String delayTimeText (float value, int)
{
    // The added 1 keeps the shortest time at 1 ms when the curve gives 0; a curve output of 0.5
    // gives 501.25 and prints 501 ms.
    return general (std::floor (expCurve20 (value) * 1000.5f + 1.0f)) + " ms";
}

juce::String preDelayText (float value, int)
{
    return general (std::floor (expCurve20 (value) * 500.5f + 1.0f)) + " ms";
}

juce::String duckReleaseText (float value, int)
{
    // The curve is worked out in seconds: 0.5 gives about 0.14205, which the first branch prints
    // as 142ms.
    const float seconds = (powerOf (124.0, value) - 1.0f) / 123.0f * 1.4799f + 0.0201f;

    if (seconds < 1.0f)
        return general (std::floor (seconds * 10000.0f) * 0.1f) + "ms";

    return general (std::floor (seconds * 100.0f) * 0.01f) + "s";
}

juce::String compAttackText (float value, const ParamTaperTable& taper)
{
    // The sum is double, so milliseconds also rounds in double here: a taper output of 0.3 gives
    // 150.88 and prints 150.8 ms.
    return general (milliseconds (taper (value) * 499.6 + 1.0)) + " ms";
}

juce::String compReleaseText (float value, const ParamTaperTable& taper)
{
    return general (milliseconds (taper (value) * 1191.5 + 10.0)) + " ms";
}

juce::String limiterReleaseText (float value, int)
{
    // Stays in single precision into milliseconds: at 0.5 the power is 16, so 15 / 255 of the span
    // plus 0.1 is about 176.62, printed as 176.6 ms.
    const float ms = (powerOf (256.0, value) - 1.0f) / 255.0f * 3000.9f + 0.1f;
    return general (milliseconds (ms)) + " ms";
}

juce::String compRatioText (float value, const ParamTaperTable& taper)
{
    return juce::String (taper (value) * 9.01 + 1.0, 2) + "  :  1";
}
} // namespace HostParamText
