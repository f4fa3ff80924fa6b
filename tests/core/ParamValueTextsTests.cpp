/*
 * Checks the texts that a host shows for parameter values, mainly through a table of values and
 * expected texts. Two overloaded adapters hide the difference between text functions that need the
 * shared taper table and those that don't, so a single loop can compare every row. Further tests
 * sweep a range to catch what single rows can miss, such as the switch from milliseconds to
 * seconds and the padding of a number. The last test goes through the parameter table itself and
 * feeds NaN and infinities to each parameter's text function.
 */
#include "core/ParamTable.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>

namespace
{
using HostText = std::function<juce::String (float)>;

// Turns a text function that needs no taper into a callable of the value alone by passing 0 as its
// second argument. Overload resolution on the function's signature picks this version or the
// tapered one, so a table row needn't say which kind it has.
HostText host (ParamTable::PlainText f)
{
    return [f] (float value) { return f (value, 0); };
}

HostText host (ParamTable::TaperedText f)
{
    // The closure holds its own SharedResourcePointer, which keeps the shared taper table alive
    // for as long as the row exists. A captured raw pointer would dangle once the last shared
    // pointer had gone.
    return [f, taper = juce::SharedResourcePointer<ParamTaperTable>()] (float value) { return f (value, taper.get()); };
}

// One row of the table: text applied to value must give exactly expected, spaces and signs
// included. The compressor ratio, for instance, has two spaces on both sides of its colon.
struct HostTextCase
{
    const char* function;
    HostText text;
    // Raw parameter value, not confined to 0 to 1 or to the valid choices: the sync time is also
    // asked for 9 and -1, which must give the same texts as 7 and 0.
    float value;
    // For a linear text this follows from the ends of its scale: an EQ gain of 0.75 lies halfway
    // between 0 dB at 0.5 and +12 dB at 1, which gives "+6.0 dB".
    const char* expected;
};

// Expands to two initialisers, the function's name as a string and its adapted callable, so a
// failure message can't name a different function from the one that ran.
#define HOST_TEXT(name) #name, host (HostParamText::name)

// Several rows only come out right in the precision each text computes in: the
// single-precision percentages and feedback (0.29 and the 5/12 default), the
// duck release at 1 (just under 1.5 s in single precision), the tapered
// compressor texts whose curve ends at 0.99896, and the ties of the mix.
const HostTextCase hostTextCases[] = {
    { HOST_TEXT (onOffText), 0.0f, "Off" },
    { HOST_TEXT (onOffText), 0.5f, "Off" },
    { HOST_TEXT (onOffText), 0.5001f, "ON" },
    { HOST_TEXT (onOffText), 1.0f, "ON" },
    { HOST_TEXT (countFromOneText), 0.0f, "1" },
    { HOST_TEXT (countFromOneText), 7.0f, "8" },
    { HOST_TEXT (countFromOneText), 15.0f, "16" },
    { HOST_TEXT (wholeNumberText), 0.0f, "0" },
    { HOST_TEXT (wholeNumberText), 2.7f, "2" },
    { HOST_TEXT (wholeNumberText), 3.0f, "3" },
    { HOST_TEXT (bankText), 0.0f, "Bank1" },
    { HOST_TEXT (bankText), 3.0f, "Bank4" },
    { HOST_TEXT (bankPatternText), 0.0f, "Step Pattern 1" },
    { HOST_TEXT (bankPatternText), 7.0f, "Step Pattern 8" },
    { HOST_TEXT (stepIncrementText), 0.0f, "Every 16 pulses" },
    { HOST_TEXT (stepIncrementText), 1.0f, "Every 32 pulses" },
    { HOST_TEXT (stepIncrementText), 2.0f, "Every 64 pulses" },
    { HOST_TEXT (stepIncrementText), 3.0f, "Every 128 pulses" },
    { HOST_TEXT (chainPatternText), 0.0f, "----" },
    { HOST_TEXT (chainPatternText), 1.0f, "Pattern 1" },
    { HOST_TEXT (chainPatternText), 32.0f, "Pattern 32" },
    { HOST_TEXT (repeatText), 0.0f, "x 1" },
    { HOST_TEXT (repeatText), 7.0f, "x 8" },
    { HOST_TEXT (syncTimeText), 0.0f, "1/128" },
    { HOST_TEXT (syncTimeText), 4.0f, "1/8" },
    { HOST_TEXT (syncTimeText), 7.0f, "1/1" },
    { HOST_TEXT (syncTimeText), 9.0f, "1/1" },
    { HOST_TEXT (syncTimeText), -1.0f, "1/128" },
    { HOST_TEXT (clockSpeedText), 0.0f, "1/1" },
    { HOST_TEXT (clockSpeedText), 4.0f, "1/16" },
    { HOST_TEXT (clockSpeedText), 6.0f, "1/64" },
    { HOST_TEXT (clockTypeText), 0.0f, "Normal" },
    { HOST_TEXT (clockTypeText), 1.0f, "Triplet" },
    { HOST_TEXT (clockTypeText), 2.0f, "Dotted" },

    { HOST_TEXT (masterVolumeText), 0.0f, "-inf dB" },
    { HOST_TEXT (masterVolumeText), 1.0f, "0.00 dB" },
    { HOST_TEXT (masterVolumeText), 0.5f, "-6.02 dB" },
    { HOST_TEXT (masterVolumeText), 0.00001f, "-100.00 dB" },
    { HOST_TEXT (masterVolumeText), 1.0e-9f, "-100.00 dB" },
    { HOST_TEXT (masterVolumeText), -0.5f, "-100.00 dB" },
    { HOST_TEXT (trackVolumeText), 0.0f, "-inf dB" },
    { HOST_TEXT (trackVolumeText), 0.7f, "0.0 dB" },
    { HOST_TEXT (trackVolumeText), 1.0f, "6.0 dB" },
    { HOST_TEXT (trackVolumeText), 0.35f, "-6.0 dB" },
    { HOST_TEXT (trackVolumeText), 1.0e-7f, "-100.0 dB" },
    { HOST_TEXT (trackVolumeText), -0.5f, "-100.0 dB" },
    { HOST_TEXT (eqGainText), 0.0f, "-12.0 dB" },
    { HOST_TEXT (eqGainText), 0.5f, "0.0 dB" },
    { HOST_TEXT (eqGainText), 0.75f, "+6.0 dB" },
    { HOST_TEXT (eqGainText), 1.0f, "+12.0 dB" },
    { HOST_TEXT (gainDbText), 0.0f, "-12 dB" },
    { HOST_TEXT (gainDbText), 0.25f, "-6 dB" },
    { HOST_TEXT (gainDbText), 0.5f, "0 dB" },
    { HOST_TEXT (gainDbText), 1.0f, "12 dB" },
    { HOST_TEXT (limiterGainText), 0.0f, "-12 dB" },
    { HOST_TEXT (limiterGainText), 0.5f, "0 dB" },
    { HOST_TEXT (limiterGainText), 1.0f, "+12 dB" },
    { HOST_TEXT (limiterThresholdText), 0.0f, "-6 dB" },
    { HOST_TEXT (limiterThresholdText), 0.84f, "-1 dB" },
    { HOST_TEXT (limiterThresholdText), 1.0f, "0 dB" },
    { HOST_TEXT (compThresholdText), 0.0f, "-60 dB" },
    { HOST_TEXT (compThresholdText), 0.8728f, "0 dB" },
    { HOST_TEXT (compThresholdText), 1.0f, "6 dB" },

    { HOST_TEXT (mixPercentText), 0.0f, "0 %" },
    { HOST_TEXT (mixPercentText), 0.125f, "12 %" },
    { HOST_TEXT (mixPercentText), 0.375f, "38 %" },
    { HOST_TEXT (mixPercentText), 1.0f, "100 %" },
    { HOST_TEXT (percentText), -1.0f, "-100%" },
    { HOST_TEXT (percentText), 0.0f, "0%" },
    { HOST_TEXT (percentText), 0.29f, "29%" },
    { HOST_TEXT (percentText), 1.0f, "100%" },
    { HOST_TEXT (hundredScaleText), 0.0f, "0" },
    { HOST_TEXT (hundredScaleText), 0.29f, "29" },
    { HOST_TEXT (hundredScaleText), 1.0f, "100" },
    { HOST_TEXT (feedbackText), 0.0f, "0" },
    { HOST_TEXT (feedbackText), 0.41666666f, "50" },
    { HOST_TEXT (feedbackText), 1.0f, "120" },
    { HOST_TEXT (timeOffsetText), 0.0f, "-30.0%" },
    { HOST_TEXT (timeOffsetText), 0.5f, "0.0%" },
    { HOST_TEXT (timeOffsetText), 0.75f, "+15.0%" },
    { HOST_TEXT (timeOffsetText), 1.0f, "+30.0%" },

    { HOST_TEXT (eqLowFreqText), 0.25f, "112.5 Hz" },
    { HOST_TEXT (eqLowFreqText), 1.0f, "20000 Hz" },
    { HOST_TEXT (eqFreqText), 0.5f, "632.6 Hz" },
    { HOST_TEXT (eqFreqText), 0.75f, "3.55 kHz" },
    { HOST_TEXT (eqFreqText), 1.0f, "20 kHz" },
    { HOST_TEXT (highPassText), 0.0f, "20 Hz" },
    { HOST_TEXT (highPassText), 0.5f, "155.1 Hz" },
    { HOST_TEXT (highPassText), 1.0f, "1.2 kHz" },
    { HOST_TEXT (lowPassText), 0.0f, "500 Hz" },
    { HOST_TEXT (lowPassText), 0.5f, "3.16 kHz" },
    { HOST_TEXT (lowPassText), 1.0f, "20 kHz" },
    { HOST_TEXT (modRateText), 0.0f, "0.05 Hz" },
    { HOST_TEXT (modRateText), 0.3f, "0.35 Hz" },
    { HOST_TEXT (modRateText), 1.0f, "20.01Hz" },

    { HOST_TEXT (delayTimeText), 0.0f, "1 ms" },
    { HOST_TEXT (delayTimeText), 0.5f, "183 ms" },
    { HOST_TEXT (delayTimeText), 1.0f, "1000 ms" },
    { HOST_TEXT (preDelayText), 0.0f, "1 ms" },
    { HOST_TEXT (preDelayText), 0.5f, "92 ms" },
    { HOST_TEXT (preDelayText), 1.0f, "500 ms" },
    { HOST_TEXT (duckReleaseText), 0.5f, "142ms" },
    { HOST_TEXT (duckReleaseText), 1.0f, "1.49s" },
    { HOST_TEXT (compAttackText), 0.0f, "1 ms" },
    { HOST_TEXT (compAttackText), 0.15f, "15.91 ms" },
    { HOST_TEXT (compAttackText), 1.0f, "500 ms" },
    { HOST_TEXT (compReleaseText), 0.0f, "10 ms" },
    { HOST_TEXT (compReleaseText), 0.43f, "174.7 ms" },
    { HOST_TEXT (compReleaseText), 1.0f, "1200 ms" },
    { HOST_TEXT (limiterReleaseText), 0.0f, "0.1 ms" },
    { HOST_TEXT (limiterReleaseText), 0.7f, "559.1 ms" },
    { HOST_TEXT (limiterReleaseText), 1.0f, "3001 ms" },
    { HOST_TEXT (compRatioText), 0.0f, "1.00  :  1" },
    { HOST_TEXT (compRatioText), 0.552f, "3.00  :  1" },
    { HOST_TEXT (compRatioText), 1.0f, "10.00  :  1" },
};

#undef HOST_TEXT
} // namespace

TEST (HostParamText, MatchesTheHostDisplay)
{
    // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run reports all the
    // rows that differ.
    for (const auto& c : hostTextCases)
        EXPECT_EQ (c.text (c.value), juce::String (c.expected)) << c.function << " at " << c.value;
}

TEST (HostParamText, EveryFunctionIsCovered)
{
    // Strings rather than char pointers, as a set of pointers would compare addresses and could
    // count equal names twice.
    std::set<std::string> covered;
    for (const auto& c : hostTextCases)
        covered.insert (c.function);

    // Several rows of one function collapse into one name. The first row for a further function
    // raises the count to 36, and this number has to follow.
    EXPECT_EQ (covered.size(), 35u);
}

// Walks the whole range in steps of 0.001 and requires one change of unit, from ms to s, with no
// way back.
TEST (HostParamText, DuckReleaseSwitchesToSecondsAtOneSecond)
{
    const ParamTable::PlainText text = HostParamText::duckReleaseText;
    // Stays negative until the first text in seconds is seen, then holds the value that gave it.
    float firstInSeconds = -1.0f;

    for (int i = 0; i <= 1000; ++i)
    {
        const float value = (float) i / 1000.0f;
        const auto shown = text (value, 0);

        // This check has to come first, because a text ending in "ms" also ends in "s".
        if (shown.endsWith ("ms"))
        {
            EXPECT_LT (firstInSeconds, 0.0f) << "milliseconds again at " << value;
            // Looks at the number as shown, after rounding, so "1000ms" just below the switch
            // would fail too.
            EXPECT_LT (shown.getDoubleValue(), 1000.0) << shown;
        }
        else if (firstInSeconds < 0.0f)
        {
            firstInSeconds = value;
            EXPECT_TRUE (shown.endsWith ("s")) << shown;
            // The steps are fine enough that the first text in seconds must still read exactly 1.
            EXPECT_EQ (shown.getDoubleValue(), 1.0) << shown;
        }
    }

    // Fails both when seconds are never reached and when value 0 is already shown in seconds.
    EXPECT_GT (firstInSeconds, 0.0f);
}

// "0.05 Hz" is four characters and one space of padding, while "20.01Hz" fills the five characters
// itself and has no space.
TEST (HostParamText, ModRatePadsTheNumberToFiveCharacters)
{
    for (int i = 0; i <= 100; ++i)
    {
        const auto shown = HostParamText::modRateText ((float) i / 100.0f, 0);
        const auto number = shown.upToFirstOccurrenceOf ("Hz", false, false);
        // upToFirstOccurrenceOf gives back the whole text when the unit is missing, so the length
        // below means something only once this holds.
        ASSERT_TRUE (shown.endsWith ("Hz")) << shown;
        EXPECT_EQ (number.length(), juce::jmax (5, number.trimEnd().length())) << shown;
    }
}

TEST (HostParamText, NonFiniteValuesStillGiveAText)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    ParamTable table;

    // Asks just for some text, whatever its wording. Converting NaN or infinity to an integer is
    // undefined in C++, so a text function has to deal with them before such a step.
    for (int i = 0; i < ParamTable::numParameters; ++i)
        for (auto value : { nan, inf, -inf })
            EXPECT_TRUE (table.getValueToText (i) (value, 0).isNotEmpty()) << "parameter " << i;
}
