/*
 * Turns effect knob positions from 0 to 1 into the text of their readouts, and holds a table that
 * pairs each knob of each effect type with a default name and one of these text functions. A
 * caller asks defaultKnob for the entry of a type and knob, then passes the knob's position to the
 * function found there. Each function repeats a parameter curve in readable units, so a changed
 * curve needs its text changed too. Nothing here is modified after start-up.
 */
#include "core/EffectParamTexts.h"

#include "core/ValueTextHelpers.h"
#include "dsp/ExpTaper.h"

#include <cmath>

// Knob values arrive as doubles and every text computes in double precision;
// numbers are rounded down to the step the readout shows before printing.
namespace EffectParamText
{
namespace
{
    using ValueTextHelpers::plusAbove;
    using ValueTextHelpers::truncated;

    // No number of decimals is given, so callers must round to the wanted step first.
    juce::String general (double number)
    {
        return juce::String (number);
    }

    // Tenths of a hertz below 1 kHz (hundredths below 100 Hz when asked), and
    // hundredths of a kilohertz from 1 kHz on.
    juce::String frequencyText (double f, bool hundredthsBelow100)
    {
        // The steps are cut, not rounded to nearest: 440.56 reads 440.5 Hz and 1239 reads 1.23
        // kHz.
        if (f < 100.0 && hundredthsBelow100)
            return general (std::floor (f * 100.0) * 0.01) + " Hz";

        if (f < 1000.0)
            return general (std::floor (f * 10.0) * 0.1) + " Hz";

        return general (std::floor (f * 0.1) * 0.01) + " kHz";
    }
}

juce::String percentText (double x)
{
    return general (std::floor (100.0 * x));
}

juce::String offsetPercentText (double x)
{
    // The range is -30 to +30. Rounding goes down, not towards zero, so 0.49 gives -0.6 and reads
    // -1%.
    return plusAbove (x > 0.5) + general (std::floor (60.0 * x - 30.0)) + "%";
}

juce::String bipolarPercentText (double x)
{
    return plusAbove (x > 0.5) + general (std::floor (200.0 * x - 100.0)) + "%";
}

juce::String gainDbText (double x)
{
    // The tenth is the float 0.1, as the gain stages use it.
    return plusAbove (x > 0.5) + general (std::floor (240.0 * x - 120.0) * (double) 0.1f) + " dB";
}

juce::String chorusRateText (double x)
{
    // The exponential part runs from 0 to 1, giving 10 to 501 hundredths. At 0.5 it is 7 / 63,
    // which gives 64 hundredths, or 0.64.
    return ValueTextHelpers::rateText (std::floor ((std::pow (64.0, x) - 1.0) / 63.0 * 491.0 + 10.0) * 0.01);
}

juce::String flangerRateText (double x)
{
    return ValueTextHelpers::rateText (std::floor ((std::pow (300.0, x) - 1.0) / 299.0 * 996.0 + 5.0) * 0.01);
}

juce::String tiltToneText (double x)
{
    // Only the exact centre is neutral; a position just beside it already reads HP 0 or LP 0.
    if (x == 0.5)
        return "-";

    if (x > 0.5)
        return "HP " + general (std::floor ((x - 0.5) * 200.0));

    return "LP " + general (std::floor (100.0 - 200.0 * x));
}

juce::String svfMorphText (double x)
{
    if (x < 0.5)
    {
        const double lowPass = std::floor ((1.0 - 2.0 * x) * 100.0);
        // The second share is taken from the rounded first one, so the two always add up to 100.
        return "LP" + general (lowPass) + "|BP" + general (100.0 - lowPass);
    }

    const double highPass = std::floor ((x - 0.5) * 200.0);
    return "HP " + general (highPass) + "|BP " + general (100.0 - highPass);
}

juce::String formantVowelText (double x)
{
    const char* const vowels[] = { "A", "E", "I", "O", "U" };
    // At 1 the product is 5, one past the last vowel; the limit keeps it at U.
    return vowels[juce::jlimit (0, 4, truncated (5.0 * x))];
}

juce::String formantCharText (double x)
{
    const char* const voices[] = { "Men", "Women", "Children" };
    return voices[juce::jlimit (0, 2, truncated (3.0 * x))];
}

juce::String bitDepthText (double x)
{
    // Full travel gives 16.5, cut to 16, so the top step is about half as wide as the others.
    return general (std::floor (15.5 * x + 1.0)) + " Bit";
}

juce::String sampleRateText (double x)
{
    const double lowLog = std::log (100.0);
    // Equal knob travel multiplies the rate equally: 0.5 gives about 2100 Hz, the geometric mean
    // of the ends. The top of 44101 still reads 44.1 kHz if the exponential comes back slightly
    // low.
    return frequencyText (std::exp ((std::log (44101.0) - lowLog) * x + lowLog), true);
}

juce::String ringFreqText (double x)
{
    return frequencyText ((std::pow (7500.0, x) - 1.0) / 7499.0 * 10000.0 + 1.0, false);
}

juce::String freqShiftText (double x)
{
    if (x == 0.5)
        return "0 Hz";

    const juce::String sign = x > 0.5 ? "+" : "-";
    // The distance from the centre sets the size and the side sets only the sign, so both halves
    // mirror each other and round towards zero.
    const double f = expTaper20 (std::abs (2.0 * x - 1.0)) * 1000.1 + 1.0;

    if (f < 100.0)
        return sign + general (std::floor (f * 100.0) * 0.01) + "Hz";

    if (f < 1000.0)
        return sign + general (std::floor (f * 10.0) * 0.1) + "Hz";

    return sign + general (std::floor (f * 0.1) * 0.01) + "kHz";
}

juce::String freqShiftFineText (double x)
{
    if (x == 0.5)
        return "0 Hz";

    return (x > 0.5 ? "+" : "-") + general (std::floor (std::abs (2.0 * x - 1.0) * 50.15)) + " Hz";
}

juce::String playSpeedText (double x)
{
    if (x == 0.5)
        return "x1.0";

    if (x > 0.5)
        return "x" + general (std::floor ((x - 0.5) * 600.0 + 100.0) * 0.01);

    // The lower half spans 0.25 to 1 and the upper half 1 to 4, so they meet at the centre; 0.25
    // gives 62.5, which reads x0.62.
    return "x" + general (std::floor (150.0 * x + 25.0) * 0.01);
}

//==============================================================================
namespace
{
    // Must stay above the table, whose entries copy it during initialisation.
    const KnobDefault unusedKnob { "--", percentText };

    // Rows follow the type code and columns the knob number, both less one, so reordering rows
    // gives effects the wrong names and texts.
    const KnobDefault knobDefaults[numEffectTypes][numKnobs] = {
        /*  1 */ { unusedKnob, unusedKnob, unusedKnob, unusedKnob },
        /*  2 */ { { "Time", percentText }, { "Offset", offsetPercentText }, { "FDBK", percentText }, { "Tone", tiltToneText } },
        /*  3 */ { { "Rate", chorusRateText }, { "Depth", percentText }, { "Stereo", percentText }, { "Tone", tiltToneText } },
        /*  4 */ { { "Rate", flangerRateText }, { "Depth", percentText }, { "Stereo", percentText }, { "FDBK", percentText } },
        /*  5 */ { { "Delay1", percentText }, { "Delay2", percentText }, { "FDBK", percentText }, { "Tone", tiltToneText } },
        /*  6 */ { { "Rate", percentText }, { "Depath", percentText }, { "Stereo", percentText }, { "Gain", gainDbText } },
        /*  7 */ { { "CF", percentText }, { "Reso", percentText }, { "Morph", svfMorphText }, { "Drive", percentText } },
        /*  8 */ { { "Vowel", formantVowelText }, { "Char", formantCharText }, { "Smooth", percentText }, { "Gain", percentText } },
        /*  9 */ { { "Bit", bitDepthText }, { "SR", sampleRateText }, { "Mode", percentText }, { "Tone", tiltToneText } },
        /* 10 */ { { "Drive", percentText }, { "Gain", gainDbText }, unusedKnob, { "Tone", tiltToneText } },
        /* 11 */ { { "PW", percentText }, { "Train", percentText }, { "Amp", percentText }, { "Gain", tiltToneText } },
        /* 12 */ { { "Freq", ringFreqText }, { "Fine", bipolarPercentText }, { "Gain", percentText }, unusedKnob },
        /* 13 */ { { "Freq", freqShiftText }, { "Fine", freqShiftFineText }, { "LR Offset", bipolarPercentText }, unusedKnob },
        /* 14 */ { { "Pre", percentText }, { "Decay", percentText }, { "Dump", percentText }, { "Gain", gainDbText } },
        /* 15 */ { { "Time", percentText }, unusedKnob, unusedKnob, unusedKnob },
        /* 16 */ { { "Duration", percentText }, { "Play Spd", playSpeedText }, { "Vol", percentText }, { "Tone", tiltToneText } },
        /* 17 */ { { "Duration", percentText }, { "Play Spd", playSpeedText }, { "Vol", percentText }, { "Tone", tiltToneText } },
        /* 18 */ { unusedKnob, unusedKnob, unusedKnob, { "Vol", percentText } },
    };
}

const KnobDefault& defaultKnob (int typeCode, int knob) noexcept
{
    // Codes and knobs count from one; anything outside gets the placeholder, so the returned
    // reference is always valid.
    if (typeCode < 1 || typeCode > numEffectTypes || knob < 1 || knob > numKnobs)
        return unusedKnob;

    return knobDefaults[typeCode - 1][knob - 1];
}
} // namespace EffectParamText
