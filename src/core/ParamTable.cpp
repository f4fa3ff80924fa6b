/*
 * Holds the fixed list of host parameters and unpacks it, once per ParamTable, into parallel lists
 * read by the same index. The constructor walks the rows in order, so a row's place in the list is
 * its parameter index. Each row also names the function that turns a value into text, and these
 * come in two kinds: plain ones are stored as they are, while tapered ones are wrapped together
 * with a handle to the ParamTaperTable they need. That table answers from precomputed points of
 * expTaper20 instead of calling it for each value.
 */
#include "core/ParamTable.h"

#include "dsp/ExpTaper.h"

namespace
{
// Either kind of text function, so that every entry below names its function
// the same way.
struct EntryText
{
    // The conversion has to stay implicit: each row gives a bare function name, and the function's
    // own signature picks this constructor or the next. With explicit constructors the rows would
    // no longer compile.
    EntryText (ParamTable::PlainText f) : plain (f) {}
    EntryText (ParamTable::TaperedText f) : tapered (f) {}

    // A row sets one of these two and leaves the other null. The ParamTable constructor tests
    // tapered and otherwise takes plain unchecked, so a third kind of function would need its own
    // branch there.
    ParamTable::PlainText plain = nullptr;
    ParamTable::TaperedText tapered = nullptr;
};

// One row of the list, an aggregate filled by position. The range and the default are four floats
// in a row, so swapping two of them still compiles and shows up only as wrong behaviour.
struct Entry
{
    // The id tells rows apart; the name cannot, since two rows share one. The chainer's ids end in
    // the step number plus 9, so step 1 is W_s10 and step 16 is W_s25.
    const char* id;
    const char* name;
    // An interval of 0 leaves the range continuous, while 1 snaps values to whole numbers. Both
    // ends count, so 0 to 32 in steps of 1 gives 33 choices.
    float start, end, interval;
    // Given in the range's own units, not as a 0 to 1 position: a default of 4 in a range of 0 to
    // 7 sits at 4/7, about 0.571, once normalised.
    float defaultValue;
    // Set by hand beside the interval, with no check between the two. In the rows below it is true
    // exactly where the interval is 1 and false where it is 0, and a new row has to keep them in
    // step.
    bool discrete;
    EntryText text;
};

// A row put in the middle moves the index of every row after it. The number of rows has to match
// numParameters: the compiler rejects a surplus row, and a missing one too, because EntryText has
// no default constructor to fill the gap.
const Entry entries[ParamTable::numParameters] = {
    { "Z_a", "Slicer Unit", 0.0f, 7.0f, 1.0f, 0.0f, true, HostParamText::countFromOneText },
    { "Z_e", "Step Master Panel", 0.0f, 3.0f, 1.0f, 0.0f, true, HostParamText::countFromOneText },
    { "Z_d", "Master Volume", 0.0f, 1.0f, 0.0f, 1.0f, false, HostParamText::masterVolumeText },
    { "I_A_a", "Master EQ On/Off", 0.0f, 1.0f, 1.0f, 0.0f, true, HostParamText::onOffText },
    { "I_A_b", "Master EQ Lo Gain", 0.0f, 1.0f, 0.0f, 0.5f, false, HostParamText::eqGainText },
    { "I_A_c", "Master EQ Mid Gain", 0.0f, 1.0f, 0.0f, 0.5f, false, HostParamText::eqGainText },
    { "I_A_d", "Master EQ Hi Gain", 0.0f, 1.0f, 0.0f, 0.5f, false, HostParamText::eqGainText },
    { "I_A_e", "Master EQ Lo Freq", 0.0f, 1.0f, 0.0f, 0.25f, false, HostParamText::eqLowFreqText },
    { "I_A_f", "Master EQ Mid Freq", 0.0f, 1.0f, 0.0f, 0.5f, false, HostParamText::eqFreqText },
    { "I_A_g", "Master EQ Hi Freq", 0.0f, 1.0f, 0.0f, 0.75f, false, HostParamText::eqFreqText },
    { "I_B_a", "Master Comp On/Off", 0.0f, 1.0f, 1.0f, 0.0f, true, HostParamText::onOffText },
    { "I_B_b", "Master Comp Thresh", 0.0f, 1.0f, 0.0f, 0.8728f, false, HostParamText::compThresholdText },
    { "I_B_c", "Master Comp Ratio", 0.0f, 1.0f, 0.0f, 0.552f, false, HostParamText::compRatioText },
    { "I_B_d", "Master Comp Atk", 0.0f, 1.0f, 0.0f, 0.15f, false, HostParamText::compAttackText },
    { "I_B_e", "Master Comp Rel", 0.0f, 1.0f, 0.0f, 0.43f, false, HostParamText::compReleaseText },
    { "I_B_f", "Master Comp Gain", 0.0f, 1.0f, 0.0f, 0.5f, false, HostParamText::gainDbText },
    { "I_B_g", "Master Comp Mix", 0.0f, 1.0f, 0.0f, 1.0f, false, HostParamText::mixPercentText },
    { "I_B_h", "Master Comp Makeup", 0.0f, 1.0f, 1.0f, 0.0f, true, HostParamText::onOffText },
    { "I_C_a", "Master Clip On/Off", 0.0f, 1.0f, 1.0f, 0.0f, true, HostParamText::onOffText },
    { "I_C_b", "Master Clip Type", 0.0f, 3.0f, 1.0f, 0.0f, true, HostParamText::wholeNumberText },
    { "I_C_c", "Master Clip Drive", 0.0f, 1.0f, 0.0f, 0.0f, false, HostParamText::hundredScaleText },
    { "I_C_d", "Master Clip Color", 0.0f, 1.0f, 0.0f, 1.0f, false, HostParamText::hundredScaleText },
    { "I_C_e", "Master Clip Mix", 0.0f, 1.0f, 0.0f, 1.0f, false, HostParamText::mixPercentText },
    { "F_C_a", "Unused", 0.0f, 1.0f, 1.0f, 0.0f, true, HostParamText::onOffText },
    { "F_C_b", "STEP SndDelay Sync", 0.0f, 1.0f, 1.0f, 1.0f, true, HostParamText::onOffText },
    { "F_C_c", "STEP SndDelay SyncType", 0.0f, 2.0f, 1.0f, 2.0f, true, HostParamText::countFromOneText },
    { "F_C_d", "STEP SndDelay PPong", 0.0f, 1.0f, 1.0f, 0.0f, true, HostParamText::onOffText },
    { "F_C_e", "STEP SndDelay Reverse", 0.0f, 1.0f, 1.0f, 0.0f, true, HostParamText::onOffText },
    { "F_C_f", "STEP SndDelay Free Time", 0.0f, 1.0f, 0.0f, 0.5f, false, HostParamText::delayTimeText },
    { "F_C_g", "STEP SndDelay Sync Time", 0.0f, 7.0f, 1.0f, 4.0f, true, HostParamText::syncTimeText },
    { "F_C_h", "STEP SndDelay Time Offset", 0.0f, 1.0f, 0.0f, 0.5f, false, HostParamText::timeOffsetText },
    { "F_C_i", "STEP SndDelay Feedback", 0.0f, 1.0f, 0.0f, 0.41666666f, false, HostParamText::feedbackText },
    { "F_C_j", "STEP SndDelay HP", 0.0f, 1.0f, 0.0f, 0.0f, false, HostParamText::highPassText },
    { "F_C_k", "STEP SndDelay LP", 0.0f, 1.0f, 0.0f, 1.0f, false, HostParamText::lowPassText },
    { "F_C_l", "STEP SndDelay Drive", 0.0f, 1.0f, 0.0f, 0.0f, false, HostParamText::hundredScaleText },
    { "F_C_m", "STEP SndDelay Mod Rate", 0.0f, 1.0f, 0.0f, 0.3f, false, HostParamText::modRateText },
    { "F_C_n", "STEP SndDelay Mod Dep", 0.0f, 1.0f, 0.0f, 0.0f, false, HostParamText::percentText },
    { "F_C_o", "STEP SndDelay Duck Sens", 0.0f, 1.0f, 0.0f, 0.0f, false, HostParamText::hundredScaleText },
    { "F_C_p", "STEP SndDelay Duck Release", 0.0f, 1.0f, 0.0f, 0.5f, false, HostParamText::duckReleaseText },
    { "F_D_a", "Unused", 0.0f, 1.0f, 1.0f, 0.0f, true, HostParamText::onOffText },
    { "F_D_b", "Step SndRvrb PreDelay", 0.0f, 1.0f, 0.0f, 0.0f, false, HostParamText::preDelayText },
    { "F_D_c", "Step SndRvrb Damp", 0.0f, 1.0f, 0.0f, 0.5f, false, HostParamText::hundredScaleText },
    { "F_D_d", "Step SndRvrb Decay", 0.0f, 1.0f, 0.0f, 0.3f, false, HostParamText::hundredScaleText },
    { "F_D_e", "Step SndRvrb HP", 0.0f, 1.0f, 0.0f, 0.0f, false, HostParamText::highPassText },
    { "F_D_f", "Step SndRvrb LP", 0.0f, 1.0f, 0.0f, 1.0f, false, HostParamText::lowPassText },
    { "F_D_g", "Step SndRvrb Mod Rate", 0.0f, 1.0f, 0.0f, 0.3f, false, HostParamText::modRateText },
    { "F_D_h", "Step SndRvrb Mod Dep", 0.0f, 1.0f, 0.0f, 0.0f, false, HostParamText::percentText },
    { "F_D_i", "Step SndRvrb Gain", 0.0f, 1.0f, 0.0f, 0.5f, false, HostParamText::gainDbText },
    { "F_D_j", "Step SndRvrb Duck Sens", 0.0f, 1.0f, 0.0f, 0.0f, false, HostParamText::hundredScaleText },
    { "F_D_k", "Step SndRvrb Duck Release", 0.0f, 1.0f, 0.0f, 0.5f, false, HostParamText::duckReleaseText },
    { "J_A_a", "StepTrk1 Vol", 0.0f, 1.0f, 0.0f, 0.7f, false, HostParamText::trackVolumeText },
    { "J_B_a", "StepTrk2 Vol", 0.0f, 1.0f, 0.0f, 0.7f, false, HostParamText::trackVolumeText },
    { "J_C_a", "StepTrk3 Vol", 0.0f, 1.0f, 0.0f, 0.7f, false, HostParamText::trackVolumeText },
    { "J_D_a", "StepTrk4 Vol", 0.0f, 1.0f, 0.0f, 0.7f, false, HostParamText::trackVolumeText },
    { "J_E_a", "StepTrk5 Vol", 0.0f, 1.0f, 0.0f, 0.7f, false, HostParamText::trackVolumeText },
    { "W_k", "Step Pattern Bank", 0.0f, 3.0f, 1.0f, 0.0f, true, HostParamText::bankText },
    { "W_l", "Step Bank ", 0.0f, 7.0f, 1.0f, 0.0f, true, HostParamText::bankPatternText },
    { "W_p", "Step Chainer On/Off", 0.0f, 1.0f, 1.0f, 0.0f, true, HostParamText::onOffText },
    { "W_q", "Step Chainer Step Inc", 0.0f, 3.0f, 1.0f, 0.0f, true, HostParamText::stepIncrementText },
    { "W_r", "Step Chainer Step size", 0.0f, 15.0f, 1.0f, 3.0f, true, HostParamText::countFromOneText },
    { "W_s10", "Step Chainer Step1 Ptrn", 0.0f, 32.0f, 1.0f, 0.0f, true, HostParamText::chainPatternText },
    { "W_s11", "Step Chainer Step2 Ptrn", 0.0f, 32.0f, 1.0f, 0.0f, true, HostParamText::chainPatternText },
    { "W_s12", "Step Chainer Step3 Ptrn", 0.0f, 32.0f, 1.0f, 0.0f, true, HostParamText::chainPatternText },
    { "W_s13", "Step Chainer Step4 Ptrn", 0.0f, 32.0f, 1.0f, 0.0f, true, HostParamText::chainPatternText },
    { "W_s14", "Step Chainer Step5 Ptrn", 0.0f, 32.0f, 1.0f, 0.0f, true, HostParamText::chainPatternText },
    { "W_s15", "Step Chainer Step6 Ptrn", 0.0f, 32.0f, 1.0f, 0.0f, true, HostParamText::chainPatternText },
    { "W_s16", "Step Chainer Step7 Ptrn", 0.0f, 32.0f, 1.0f, 0.0f, true, HostParamText::chainPatternText },
    { "W_s17", "Step Chainer Step8 Ptrn", 0.0f, 32.0f, 1.0f, 0.0f, true, HostParamText::chainPatternText },
    { "W_s18", "Step Chainer Step9 Ptrn", 0.0f, 32.0f, 1.0f, 0.0f, true, HostParamText::chainPatternText },
    { "W_s19", "Step Chainer Step10 Ptrn", 0.0f, 32.0f, 1.0f, 0.0f, true, HostParamText::chainPatternText },
    { "W_s20", "Step Chainer Step11 Ptrn", 0.0f, 32.0f, 1.0f, 0.0f, true, HostParamText::chainPatternText },
    { "W_s21", "Step Chainer Step12 Ptrn", 0.0f, 32.0f, 1.0f, 0.0f, true, HostParamText::chainPatternText },
    { "W_s22", "Step Chainer Step13 Ptrn", 0.0f, 32.0f, 1.0f, 0.0f, true, HostParamText::chainPatternText },
    { "W_s23", "Step Chainer Step14 Ptrn", 0.0f, 32.0f, 1.0f, 0.0f, true, HostParamText::chainPatternText },
    { "W_s24", "Step Chainer Step15 Ptrn", 0.0f, 32.0f, 1.0f, 0.0f, true, HostParamText::chainPatternText },
    { "W_s25", "Step Chainer Step16 Ptrn", 0.0f, 32.0f, 1.0f, 0.0f, true, HostParamText::chainPatternText },
    { "W_t10", "Step Chainer Step1 Repeat", 0.0f, 7.0f, 1.0f, 0.0f, true, HostParamText::repeatText },
    { "W_t11", "Step Chainer Step2 Repeat", 0.0f, 7.0f, 1.0f, 0.0f, true, HostParamText::repeatText },
    { "W_t12", "Step Chainer Step3 Repeat", 0.0f, 7.0f, 1.0f, 0.0f, true, HostParamText::repeatText },
    { "W_t13", "Step Chainer Step4 Repeat", 0.0f, 7.0f, 1.0f, 0.0f, true, HostParamText::repeatText },
    { "W_t14", "Step Chainer Step5 Repeat", 0.0f, 7.0f, 1.0f, 0.0f, true, HostParamText::repeatText },
    { "W_t15", "Step Chainer Step6 Repeat", 0.0f, 7.0f, 1.0f, 0.0f, true, HostParamText::repeatText },
    { "W_t16", "Step Chainer Step7 Repeat", 0.0f, 7.0f, 1.0f, 0.0f, true, HostParamText::repeatText },
    { "W_t17", "Step Chainer Step8 Repeat", 0.0f, 7.0f, 1.0f, 0.0f, true, HostParamText::repeatText },
    { "W_t18", "Step Chainer Step9 Repeat", 0.0f, 7.0f, 1.0f, 0.0f, true, HostParamText::repeatText },
    { "W_t19", "Step Chainer Step10 Repeat", 0.0f, 7.0f, 1.0f, 0.0f, true, HostParamText::repeatText },
    { "W_t20", "Step Chainer Step11 Repeat", 0.0f, 7.0f, 1.0f, 0.0f, true, HostParamText::repeatText },
    { "W_t21", "Step Chainer Step12 Repeat", 0.0f, 7.0f, 1.0f, 0.0f, true, HostParamText::repeatText },
    { "W_t22", "Step Chainer Step13 Repeat", 0.0f, 7.0f, 1.0f, 0.0f, true, HostParamText::repeatText },
    { "W_t23", "Step Chainer Step14 Repeat", 0.0f, 7.0f, 1.0f, 0.0f, true, HostParamText::repeatText },
    { "W_t24", "Step Chainer Step15 Repeat", 0.0f, 7.0f, 1.0f, 0.0f, true, HostParamText::repeatText },
    { "W_t25", "Step Chainer Step16 Repeat", 0.0f, 7.0f, 1.0f, 0.0f, true, HostParamText::repeatText },
    { "B_C_A_Q_f", "Track1 Mono", 0.0f, 1.0f, 1.0f, 1.0f, true, HostParamText::onOffText },
    { "B_C_B_Q_f", "Track2 Mono", 0.0f, 1.0f, 1.0f, 1.0f, true, HostParamText::onOffText },
    { "B_C_C_Q_f", "Track3 Mono", 0.0f, 1.0f, 1.0f, 1.0f, true, HostParamText::onOffText },
    { "B_C_D_Q_f", "Track4 Mono", 0.0f, 1.0f, 1.0f, 1.0f, true, HostParamText::onOffText },
    { "B_C_E_Q_f", "Track5 Mono", 0.0f, 1.0f, 1.0f, 1.0f, true, HostParamText::onOffText },
    { "B_C_A_Q_a", "Track1 Mute", 0.0f, 1.0f, 1.0f, 0.0f, true, HostParamText::onOffText },
    { "B_C_B_Q_a", "Track2 Mute", 0.0f, 1.0f, 1.0f, 0.0f, true, HostParamText::onOffText },
    { "B_C_C_Q_a", "Track3 Mute", 0.0f, 1.0f, 1.0f, 0.0f, true, HostParamText::onOffText },
    { "B_C_D_Q_a", "Track4 Mute", 0.0f, 1.0f, 1.0f, 0.0f, true, HostParamText::onOffText },
    { "B_C_E_Q_a", "Track5 Mute", 0.0f, 1.0f, 1.0f, 0.0f, true, HostParamText::onOffText },
    { "B_C_A_Q_b", "Track1 Solo", 0.0f, 1.0f, 1.0f, 0.0f, true, HostParamText::onOffText },
    { "B_C_B_Q_b", "Track2 Solo", 0.0f, 1.0f, 1.0f, 0.0f, true, HostParamText::onOffText },
    { "B_C_C_Q_b", "Track3 Solo", 0.0f, 1.0f, 1.0f, 0.0f, true, HostParamText::onOffText },
    { "B_C_D_Q_b", "Track4 Solo", 0.0f, 1.0f, 1.0f, 0.0f, true, HostParamText::onOffText },
    { "B_C_E_Q_b", "Track5 Solo", 0.0f, 1.0f, 1.0f, 0.0f, true, HostParamText::onOffText },
    { "B_Z_a", "Master Clock Power", 0.0f, 1.0f, 1.0f, 1.0f, true, HostParamText::onOffText },
    { "B_Z_c", "Master Clock Speed", 0.0f, 6.0f, 1.0f, 4.0f, true, HostParamText::clockSpeedText },
    { "B_Z_d", "Master Clock Type", 0.0f, 2.0f, 1.0f, 0.0f, true, HostParamText::clockTypeText },
    { "B_Z_f", "Master Clock Shuffle", -1.0f, 1.0f, 0.0f, 0.0f, false, HostParamText::percentText },
    { "I_D_a", "Master Limit On/Off", 0.0f, 1.0f, 1.0f, 0.0f, true, HostParamText::onOffText },
    { "I_D_b", "Master Limit Thresh", 0.0f, 1.0f, 0.0f, 0.84f, false, HostParamText::limiterThresholdText },
    { "I_D_c", "Master Limit InGain", 0.0f, 1.0f, 0.0f, 0.5f, false, HostParamText::limiterGainText },
    { "I_D_d", "Master Limix Rel", 0.0f, 1.0f, 0.0f, 0.7f, false, HostParamText::limiterReleaseText },
};
} // namespace

// Samples the taper at 128 evenly spaced points, both ends included, so neighbours lie 1/127 apart
// and later reads interpolate linearly between them. An input of 0.5 falls at position 63.5 and
// gives the mean of points 63 and 64. Another point count would slightly change the values in
// between.
ParamTaperTable::ParamTaperTable()
    : table ([] (double x) { return expTaper20 (x); }, 0.0, 1.0, 128)
{
}

double ParamTaperTable::operator() (double x) const noexcept
{
    // processSample limits its input to the table's 0 to 1, so 1.2 reads as 1 and -0.3 as 0. A NaN
    // would pass through that limit and turn into a meaningless table position, hence the test
    // first. Infinities fail the same test, so positive infinity gives the value at 0, not the one
    // at 1.
    return table.processSample (std::isfinite (x) ? x : 0.0);
}

ParamTable::ParamTable()
{
    for (int i = 0; i < numParameters; ++i)
    {
        const auto& e = entries[i];
        ids.add (e.id);
        names.add (e.name);
        // An empty label is still added for each row, so that labels stays as long as ids and
        // names and one index fits them all.
        labels.add ({});
        // The range expects start below end and asserts it in debug builds. B_Z_f is the one row
        // that starts below zero: it runs from -1 to 1, so its default of 0 falls at the
        // normalised middle, 0.5.
        ranges[(size_t) i] = juce::NormalisableRange<float> (e.start, e.end, e.interval);
        defaults[(size_t) i] = e.defaultValue;

        // A tapered function wants the table as its second argument, so a lambda adapts it to the
        // stored signature. The lambda holds its own copies of the taperTable handle and the
        // function pointer and does not capture this, so it never reaches back into the
        // ParamTable.
        if (e.text.tapered != nullptr)
            valueToText[(size_t) i] = [taper = taperTable, f = e.text.tapered] (float value, int)
            {
                // The lambda's int argument is ignored, so whatever a caller passes there has no
                // effect on a tapered text.
                return f (value, taper.get());
            };
        else
            valueToText[(size_t) i] = e.text.plain;

        // Keeps indices, not flags, and adds them in ascending order because the loop counts
        // upward. The list begins 0, 1, 3, since row 2, the master volume, is continuous.
        if (e.discrete)
            discreteIndices.add (i);
    }
}
