/*
 * Renders triggered steps of the sampler offline and compares the audio, sample by sample, with
 * reads worked out by hand. Unit 0 is a ramp whose sample values equal their index, so an output
 * value tells which position was read; the right channel holds the negated ramp. A test typically
 * sets up a track or step, renders a trigger, lists the positions it expects, runs that list
 * through filtered() and compares outside the attack and the end fade. Settings written to the rig
 * stay until overwritten, so loops over cases set again whatever they vary.
 */
#include "engine/sampler/SamplerTestRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace samplertest;

namespace
{
// Unit 0 holds 4001 samples, so its length in steps is 4000 and the slice
// 0.25..0.75 is the region 1000..3000.
constexpr int unitSamples = 4001;
// 3 ms is 144 samples at 48 kHz, so comparisons that start here have 56 samples to spare after the
// attack.
constexpr int attackSamples = 200;   // past the shortest attack (3 ms at 48 kHz)

// googletest builds a new fixture for each test, so track settings and playing voices do not leak
// between tests, though they do carry over between the cases inside one test.
struct SamplerVoiceTest : ::testing::Test
{
    Rig rig;

    SamplerVoiceTest()
    {
        rig.setRampUnit (0, unitSamples);
        rig.setStep (0, 0, 0.25f, 0.75f);
    }

    // Expected reads: from `start`, `count` steps of `increment`, forwards
    // from the region's start or backwards from its end.
    static std::vector<double> reads (double from, double increment, int count, bool backwards)
    {
        std::vector<double> r;
        double position = 0.0;
        for (int i = 0; i < count; ++i)
        {
            // The offset grows from zero and is added or subtracted, so a reverse read from 3000
            // gives 3000, 2999, 2998 and so on.
            r.push_back (backwards ? from - position : from + position);
            // The increment is rounded to float first and then summed in double. For a ratio of
            // 1.0293022366 the rounding is at most 6e-8 per step, about 1e-4 of a sample after
            // 2000 steps.
            position += (double) (float) increment;
        }
        return r;
    }

    // Largest difference between the left track output and the expected
    // filtered reads over [from, to).
    static float worstError (const Render& out, const std::vector<float>& expected, int from, int to)
    {
        // The index is not checked against the vector, so `to` must not exceed the number of
        // expected reads or of rendered samples.
        float worst = 0.0f;
        for (int i = from; i < to; ++i)
            worst = juce::jmax (worst, std::abs (out.track (0)[i] - expected[(size_t) i]));
        return worst;
    }
};

struct ReadCase
{
    const char* name;
    int tuneController;   // -1: not sent
    float detune;
    bool reverse;
    // Unit samples advanced per output sample. Controller values 36 and 12 lie an octave either
    // side of 24, giving 2.0 and 0.5; a detune of 1 gives 2^(1/24), half a semitone.
    double ratio;
};

TEST_F (SamplerVoiceTest, ReadsTheRegionAtThePitchItIsTold)
{
    const ReadCase cases[] = {
        { "forward",           -1, 0.0f, false, 1.0 },
        { "reverse",           -1, 0.0f, true,  1.0 },
        { "up an octave",      36, 0.0f, false, 2.0 },
        { "down an octave",    12, 0.0f, false, 0.5 },
        { "detune",            -1, 1.0f, false, 1.0293022366 },
        { "reverse, up",       36, 0.0f, true,  2.0 },
    };

    for (const auto& c : cases)
    {
        // Both settings are written in every case, including the neutral ones, because the rig
        // still holds those of the case before.
        rig.track (0).detune = c.detune;
        rig.track (0).reverseFlag = c.reverse;

        Trigger trigger { 0, 0, 0 };
        if (c.tuneController >= 0)
            trigger.controllers.push_back ({ StepMode_SamplerVoice::tuneSlot, c.tuneController });

        // Number of output samples whose read offset is still below 2000. At the detuned ratio
        // 2000 / 1.0293 is 1943.06, so 1944 samples play and the last is read at offset 1999.93.
        // The small subtraction keeps a quotient that should be whole from being rounded up to one
        // sample more.
        const int played = (int) std::ceil (2000.0 / c.ratio - 1.0e-9);
        const auto out = rig.render (played + 500, { trigger });
        // A reverse read begins on the region's end, 3000, and stops at 1001; a forward read
        // covers 1000 to 2999. Either way 2000 positions are read at ratio 1.
        const auto expected = filtered (reads (c.reverse ? 3000.0 : 1000.0, c.ratio, played, c.reverse), rig.rate);

        // The comparison stops at nine tenths of the note because the end fade lowers the output
        // from there on.
        EXPECT_LT (worstError (out, expected, attackSamples, (int) (0.9 * played)), 0.05f) << c.name;

        // The right channel reads the unit's own right channel.
        EXPECT_NEAR (out.track (0, 1)[played / 2], -out.track (0)[played / 2], 0.01f) << c.name;

        // The region's last sample still sounds (through the end fade), the
        // next one is silence.
        EXPECT_EQ (out.lastSounding (0), played - 1) << c.name;
        EXPECT_EQ (rig.activeVoices (0), 0) << c.name;
    }
}

TEST_F (SamplerVoiceTest, PlaysThePartOfTheSliceThatTheStartAndEndTrimMark)
{
    // The trim applies to the slice's length, and the start moves by that
    // trimmed length times the start fraction.
    struct Case { float start, end; double regionStart, regionEnd; };
    // Second case: the slice is 2000 long and the trim keeps 0.5 of it, so 1000. The start moves
    // by 1000 x 0.25 to 1250 and the end is 2250. Taking the fractions from the slice itself would
    // give 1500..2500 instead, and 2000..3000 for the first case.
    const Case cases[] = { { 0.5f, 1.0f, 1500.0, 2500.0 }, { 0.25f, 0.75f, 1250.0, 2250.0 }, { 0.0f, 0.5f, 1000.0, 2000.0 } };

    for (const auto& c : cases)
    {
        rig.setStep (0, 0, 0.25f, 0.75f, 0, c.start, c.end);
        const int played = (int) (c.regionEnd - c.regionStart);
        const auto out = rig.render (played + 200, { { 0, 0, 0 } });
        const auto expected = filtered (reads (c.regionStart, 1.0, played, false), rig.rate);

        EXPECT_LT (worstError (out, expected, attackSamples, (int) (0.9 * played)), 0.05f) << c.start << ".." << c.end;
        EXPECT_EQ (out.lastSounding (0), played - 1) << c.start << ".." << c.end;
    }
}

TEST_F (SamplerVoiceTest, EndFadeShapesTheLastTenthOfTheRegion)
{
    const auto out = rig.render (2100, { { 0, 0, 0 } });
    const auto expected = filtered (reads (1000.0, 1.0, 2000, false), rig.rate);
    const juce::SharedResourcePointer<SyncRateTable> table;

    // Divided by the 2000 samples of the note, these are the fractions 0.85 to 0.995: one before
    // the fade, one on its start at 0.9 and four inside it.
    for (int i : { 1700, 1800, 1850, 1900, 1950, 1990 })
    {
        const float fade = table->read (SyncRateTable::endFadeCurve, (float) i / 2000.0f);
        EXPECT_NEAR (out.track (0)[i], expected[(size_t) i] * fade, 0.05f) << "sample " << i;
    }

    // The loop takes its factor from the curve table. These two bounds do not use it: full level
    // at 0.85 of the note and less than a quarter at 0.995.
    EXPECT_NEAR (out.track (0)[1700], expected[1700], 0.05f);
    EXPECT_LT (std::abs (out.track (0)[1990]), 0.25f * std::abs (expected[1990]));
}

TEST_F (SamplerVoiceTest, RollsRepeatTheFirstPartOfTheRegionThroughTheRollWindow)
{
    // Three rolls: the first quarter of the region, four times.
    // Rising rolls (mode value 2) start at 0.3 of the level.
    const auto out = rig.render (2300, { { 0, 0, 0, { { StepMode_SamplerVoice::rollCountSlot, 3 }, { StepMode_SamplerVoice::rollModeSlot, 2 } } } });

    // Three repeats split the 2000 samples into 2000 / (3 + 1) = 500 each, so the positions run
    // 1000..1499 four times. They are filtered as one list, which lets the jump back from 1499 to
    // 1000 pass through the filter as it does in the voice.
    std::vector<double> r;
    for (int i = 0; i < 2000; ++i)
        r.push_back (1000.0 + i % 500);
    const auto expected = filtered (r, rig.rate);
    const juce::SharedResourcePointer<SyncRateTable> table;

    for (int i = attackSamples; i < 500; ++i)
    {
        // The window starts at zero and peaks halfway through the roll. This loop stays in the
        // first roll, where the rising factor is still 0.3.
        const float window = table->read (SyncRateTable::rollWindowCurve, (float) (i % 500) / 500.0f);
        ASSERT_NEAR (out.track (0)[i], expected[(size_t) i] * window * 0.3f, 0.05f) << "sample " << i;
    }

    EXPECT_EQ (out.lastSounding (0), 1999);
}

TEST_F (SamplerVoiceTest, RollCountsAboveSevenPlaySevenRolls)
{
    const auto out = rig.render (2100, { { 0, 0, 0, { { StepMode_SamplerVoice::rollCountSlot, 20 }, { StepMode_SamplerVoice::rollModeSlot, 1 } } } });

    // A count of 20 is held at 7, which makes eight parts of 2000 / 8 = 250 samples. Without the
    // limit there would be 21 parts of about 95 samples.
    std::vector<double> r;
    for (int i = 0; i < 2000; ++i)
        r.push_back (1000.0 + i % 250);
    const auto expected = filtered (r, rig.rate);
    const juce::SharedResourcePointer<SyncRateTable> table;

    // The loop goes on to the very end, past 0.9 of the note. The last roll peaks at sample 1875,
    // where an end fade would show, so the test also holds that rolls are shaped by their window
    // alone.
    for (int i = attackSamples; i < 2000; ++i)
    {
        const float window = table->read (SyncRateTable::rollWindowCurve, (float) (i % 250) / 250.0f);
        ASSERT_NEAR (out.track (0)[i], expected[(size_t) i] * window, 0.05f) << "sample " << i;
    }
}

TEST_F (SamplerVoiceTest, RisingAndFallingRollsScaleEachRollByTheirFactor)
{
    const auto renderRolls = [this] (int mode)
    {
        return rig.render (2100, { { 0, 0, 0, { { StepMode_SamplerVoice::rollCountSlot, 3 }, { StepMode_SamplerVoice::rollModeSlot, mode } } } });
    };

    // Dividing by this render cancels the ramp, the filter, the envelope and the roll window,
    // which leaves the factor of the roll. Mode 0 serves as the flat reference.
    const auto flat = renderRolls (0);
    const auto rising = renderRolls (2);   // mode values 1 flat, 2 rising, 3 falling
    const auto falling = renderRolls (3);

    // Rising multiplies by 1.49 per roll and reaches 0.3 x 1.49^3 = 0.992 in the fourth; falling
    // multiplies by 0.67 and ends at 0.301.
    const float risingGain[] = { 0.3f, 0.3f * 1.49f, 0.3f * 1.49f * 1.49f, 0.3f * 1.49f * 1.49f * 1.49f };
    const float fallingGain[] = { 1.0f, 0.67f, 0.67f * 0.67f, 0.67f * 0.67f * 0.67f };

    for (int roll = 0; roll < 4; ++roll)
    {
        // 300 samples into a roll is past the attack even in the first one, and close to the
        // window's peak at 250, so the division is not by a value near zero.
        const int i = roll * 500 + 300;
        EXPECT_NEAR (rising.track (0)[i] / flat.track (0)[i], risingGain[roll], 1.0e-3f) << "roll " << roll;
        EXPECT_NEAR (falling.track (0)[i] / flat.track (0)[i], fallingGain[roll], 1.0e-3f) << "roll " << roll;
    }
}

TEST_F (SamplerVoiceTest, PlayEffectBendsTheReadButNotTheLength)
{
    auto& lane = rig.track (0).lanes[(size_t) StepTrackValues::lanePlayFx];
    lane.on = true;
    // The lane's first value is the chance that the effect applies; the second, set below, selects
    // the effect.
    lane.values[0] = 1.0f;
    const juce::SharedResourcePointer<TimeWarpTables> warp;

    struct Case { int effect; int table; };
    // Effect numbers are one above their table: effect 13 reads table 12.
    const Case cases[] = { { 13, 12 }, { 15, 14 }, { 6, 5 }, { 1, 0 }, { 60, 59 } };

    for (const auto& c : cases)
    {
        lane.values2[0] = c.effect;
        const auto out = rig.render (2100, { { 0, 0, 0 } });

        // The warp turns the played fraction of the note into a fraction of the region. With table
        // 12, sample 500 is fraction 0.25, which reads 0.5 and so position 1000 + 0.5 x 2000 =
        // 2000. Table 0 is taken as the plain sample count. The fraction is held just inside 0..1.
        std::vector<double> r;
        for (int i = 0; i < 2000; ++i)
            r.push_back (1000.0 + (c.table == 0 ? (double) i
                                                : warp->read (c.table, juce::jlimit (1.0e-8, 0.99999999, i / 2000.0)) * 2000.0));
        const auto expected = filtered (r, rig.rate);

        EXPECT_LT (worstError (out, expected, attackSamples, 1800), 0.05f) << "effect " << c.effect;
        EXPECT_EQ (out.lastSounding (0), 1999) << "effect " << c.effect;
    }

    // Effect 13 runs to the region's end at half the note and back.
    lane.values2[0] = 13;
    const auto out = rig.render (2100, { { 0, 0, 0 } });
    // Written out as numbers, these two checks would notice a change in the warp table that the
    // loop above would simply follow.
    EXPECT_NEAR (out.track (0)[1000], 3000.0f, 25.0f);
    EXPECT_NEAR (out.track (0)[1500], 2000.0f, 10.0f);
}

TEST_F (SamplerVoiceTest, PlayEffectChanceZeroPlaysStraight)
{
    auto& lane = rig.track (0).lanes[(size_t) StepTrackValues::lanePlayFx];
    lane.on = true;
    // The lane stays on with effect 13 selected, so a straight read can come from nothing but the
    // zero chance.
    lane.values[0] = 0.0f;
    lane.values2[0] = 13;

    const auto out = rig.render (2100, { { 0, 0, 0 } });
    const auto expected = filtered (reads (1000.0, 1.0, 2000, false), rig.rate);
    EXPECT_LT (worstError (out, expected, attackSamples, 1800), 0.05f);
}

TEST_F (SamplerVoiceTest, HoldControllerSetsWhereTheEnvelopeLetsGo)
{
    // Hold 0: attack (3 ms), four samples of hold, then the decay over
    // E(0.5) of the note's span: about 806 samples in all at 48 kHz.
    const auto shortHold = rig.render (2100, { { 0, 0, 0, { { StepMode_SamplerVoice::holdSlot, 0 } } } });
    const int end = shortHold.lastSounding (0);
    EXPECT_GT (end, 780);
    EXPECT_LT (end, 830);

    // Full hold outlasts the region.
    const auto fullHold = rig.render (2100, { { 0, 0, 0, { { StepMode_SamplerVoice::holdSlot, 127 } } } });
    EXPECT_EQ (fullHold.lastSounding (0), 1999);
}

TEST_F (SamplerVoiceTest, PanControllerPlacesAMonoUnitByTheBalancedLaw)
{
    rig.setRampUnit (0, unitSamples, 1);
    const auto expected = filtered (reads (1000.0, 1.0, 2000, false), rig.rate);

    struct Case { int value; float left, right; };
    // Values run from 0 to 100 with the centre at 50, where both sides keep full gain. Moving off
    // centre lowers the far side linearly: at 75 the left gain is (100 - 75) / 50 = 0.5 and the
    // right stays at 1.
    const Case cases[] = { { 0, 1.0f, 0.0f }, { 50, 1.0f, 1.0f }, { 75, 0.5f, 1.0f }, { 100, 0.0f, 1.0f } };

    for (const auto& c : cases)
    {
        const auto out = rig.render (2100, { { 0, 0, 0, { { StepMode_SamplerVoice::panSlot, c.value } } } });
        const int i = 1000;
        EXPECT_NEAR (out.track (0, 0)[i], expected[i] * c.left, 0.05f) << "pan " << c.value;
        EXPECT_NEAR (out.track (0, 1)[i], expected[i] * c.right, 0.05f) << "pan " << c.value;
    }
}

TEST_F (SamplerVoiceTest, LevelControllerScalesByOneAndAHalfAndNeverReachesSilence)
{
    const auto expected = filtered (reads (1000.0, 1.0, 2000, false), rig.rate);

    struct Case { int value; float gain; };
    // The controller's fraction of 127 is held between 1e-7 and 0.99999988 before the factor 1.5,
    // so 64 gives 0.756 and 0 gives 1.5e-7.
    const Case cases[] = { { 127, 1.5f * 0.99999988f }, { 64, 1.5f * 64.0f / 127.0f }, { 0, 1.5e-7f } };

    for (const auto& c : cases)
    {
        const auto out = rig.render (2100, { { 0, 0, 0, { { StepMode_SamplerVoice::levelSlot, c.value } } } });
        // The tolerance is a thousandth of the gain itself. A fixed one would let true silence
        // pass for the level of 1.5e-7.
        EXPECT_NEAR (out.track (0)[1000] / expected[1000], c.gain, c.gain * 1.0e-3f) << "level " << c.value;
    }
}

TEST_F (SamplerVoiceTest, TriggerChanceMuteAndSoloDecideWhetherTheStepSounds)
{
    struct Case
    {
        const char* name;
        int chanceController;   // -1: not sent
        float trackChance;
        bool mute, solo, otherSolo;
        bool sounds;
    };
    // The second case shows that a chance sent with the step replaces the track's own chance,
    // since it sounds although the track's is 0.
    const Case cases[] = {
        { "chance controller 0",  0,  1.0f, false, false, false, false },
        { "chance controller 100", 100, 0.0f, false, false, false, true },
        { "track chance 0",      -1,  0.0f, false, false, false, false },
        { "track chance 1",      -1,  1.0f, false, false, false, true },
        { "muted",               -1,  1.0f, true,  false, false, false },
        { "other track soloed",  -1,  1.0f, false, false, true,  false },
        { "both soloed",         -1,  1.0f, false, true,  true,  true },
        { "muted wins over solo", -1, 1.0f, true,  true,  false, false },
    };

    for (const auto& c : cases)
    {
        rig.track (0).triggerChance = c.trackChance;
        rig.track (0).mute = c.mute;
        rig.track (0).solo = c.solo;
        rig.track (3).solo = c.otherSolo;

        // A note lasts 2000 samples and each case renders 400, so the voice of a sounding case
        // would otherwise still be heard in the next one.
        rig.engine->stopAllVoices();
        Trigger trigger { 10, 0, 0 };
        if (c.chanceController >= 0)
            trigger.controllers.push_back ({ StepMode_SamplerVoice::chanceSlot, c.chanceController });

        const auto out = rig.render (400, { trigger });
        EXPECT_EQ (out.lastSounding (0) >= 0, c.sounds) << c.name;

        // A lost chance ends the voice before its first sample.
        if (c.chanceController == 0 || (c.chanceController < 0 && c.trackChance == 0.0f))
        {
            EXPECT_EQ (rig.activeVoices (0), 0) << c.name;
        }
    }
}

TEST_F (SamplerVoiceTest, SendsCarryTheVoiceScaledByTheStepAndTheTrackVolume)
{
    rig.track (0).volume = 0.5f;   // send scale 0.5 x 1.429
    // The send gain is (send x scale)^1.1 with scale 0.7145. A full send gives 0.691, and 64 gives
    // (0.504 x 0.7145)^1.1 = 0.325.
    const float scale = 0.5f * 1.429f;
    const auto out = rig.render (2100, { { 0, 0, 0, { { StepMode_SamplerVoice::delaySendSlot, 127 },
                                                      { StepMode_SamplerVoice::reverbSendSlot, 64 } } } });
    const int i = 1000;
    const float dry = out.track (0)[i];
    EXPECT_NEAR (out.scratch (0)[i] / dry, std::pow (scale, 1.1f), 2.0e-3f);
    EXPECT_NEAR (out.scratch (2)[i] / dry, std::pow (64.0f / 127.0f * scale, 1.1f), 2.0e-3f);
    EXPECT_NEAR (out.scratch (3)[i] / out.track (0, 1)[i], std::pow (64.0f / 127.0f * scale, 1.1f), 2.0e-3f);

    // Without controllers the track's sends apply, ramped in over 20 ms.
    rig.track (0).sendDelay = 0.5f;
    const auto trackSends = rig.render (2100, { { 0, 0, 0 } });
    // The 20 ms ramp is 960 samples at 48 kHz, so sample 1000 is just past it. The first note
    // ended within its own render and adds nothing here.
    EXPECT_NEAR (trackSends.scratch (0)[i] / trackSends.track (0)[i], std::pow (0.5f * scale, 1.1f), 2.0e-3f);
    EXPECT_EQ (trackSends.lastSounding (12), -1);
}

TEST_F (SamplerVoiceTest, HostileRegionValuesNeverReadOutsideTheUnit)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    struct Case { float sliceStart, sliceEnd, start, end; int unit; };
    // Unlimited, the first slice would span -4000..8000 in a unit of 4001 samples. The slice from
    // 0.9 to 0.1 ends before it starts, and 0.999..1 leaves about four samples, which seven rolls
    // cut into parts of half a sample.
    const Case cases[] = {
        { -1.0f, 2.0f, 0.0f, 1.0f, 0 },
        { 0.0f, 1.0f, -3.0f, 5.0f, 0 },
        { nan, 1.0f, 0.0f, nan, 0 },
        { 0.5f, inf, -inf, 1.0f, 0 },
        { 0.9f, 0.1f, 0.0f, 1.0f, 0 },
        { 0.0f, 1.0f, 0.0f, 1.0f, 42 },
        { 0.0f, 1.0f, 0.0f, 1.0f, -7 },
        { 0.999f, 1.0f, 0.0f, 1.0f, 0 },
        { 0.0f, 1.0f, 0.0f, 1.0f, 5 },   // an empty unit
        { 0.0f, 1.0f, 0.0f, 1.0f, 6 },   // a unit of one sample
    };

    rig.units[5] = {};
    rig.setRampUnit (6, 1);
    rig.setRampUnit (7, unitSamples);

    auto& lane = rig.track (0).lanes[(size_t) StepTrackValues::lanePlayFx];
    lane.on = true;
    lane.values[0] = 1.0f;

    // Every combination of reverse, warps that reach the region's ends and
    // roll counts up to the largest a controller can carry.
    for (const auto& c : cases)
        for (const bool reverse : { false, true })
            for (const int effect : { 1, 11, 15, 21 })
                for (const int rolls : { 0, 1, 7, 127 })
                {
                    // The fields are assigned directly, so NaN and infinity stand in the step data
                    // exactly as listed.
                    auto& entry = rig.track (0).steps[0];
                    entry.sliceStart = c.sliceStart;
                    entry.sliceEnd = c.sliceEnd;
                    entry.start = c.start;
                    entry.end = c.end;
                    entry.unit = c.unit;
                    rig.track (0).reverseFlag = reverse;
                    lane.values2[0] = effect;

                    // 4500 samples outlast the longest possible region, 4000 steps at normal
                    // pitch, so the voice must have ended by the check below.
                    const auto out = rig.render (4500, { { 0, 0, 0, { { StepMode_SamplerVoice::rollCountSlot, rolls },
                                                                    { StepMode_SamplerVoice::rollModeSlot, 2 } } } });
                    // The ramp never exceeds 4000, so the bound is wide: it is there to catch
                    // stray memory contents and non-finite results, not wrong levels.
                    ASSERT_TRUE (out.allFiniteAndBelow (1.0e5f))
                        << c.sliceStart << " " << c.sliceEnd << " " << c.start << " " << c.end << " unit " << c.unit
                        << " reverse " << reverse << " effect " << effect << " rolls " << rolls;
                    ASSERT_EQ (rig.activeVoices (0), 0);
                }
}

TEST_F (SamplerVoiceTest, UnitReplacedByAShorterOneEndsTheNote)
{
    rig.render (500, { { 0, 0, 0 } });
    ASSERT_EQ (rig.activeVoices (0), 1);

    // A shorter unit slipped in without a stop (as an empty one would be).
    rig.units[0] = rig.viewOf (0, 1500);
    rig.engine->setUnitBlocks (rig.units);

    // No trigger is passed, so any sound could come only from the voice that was already playing.
    const auto out = rig.render (300);
    EXPECT_EQ (out.lastSounding (0), -1);
    EXPECT_EQ (rig.activeVoices (0), 0);
}

TEST (StepSamplerLongUnit, AddressesTheLastSampleOfAFiveMinuteUnitAt96kHz)
{
    // 300 s at 96 kHz (and one more sample, so the unit's length in steps is
    // a round number): far past what a float counts one by one. Each sample
    // holds its index modulo 4096, so every read is exact.
    Rig rig (96000.0, 512);
    constexpr int length = 300 * 96000 + 1;
    auto& buffer = rig.unitBuffers[0];
    buffer.setSize (1, length);
    auto* data = buffer.getWritePointer (0);
    // Float steps by 2 at these indices, so storing k itself would merge neighbouring samples. The
    // remainder stays below 4096 and is exact.
    for (int k = 0; k < length; ++k)
        data[k] = (float) (k % 4096);
    rig.units[0] = juce::dsp::AudioBlock<float> (buffer);
    rig.engine->setUnitBlocks (rig.units);

    // The last 1/512 of the unit: region 28743750 .. 28800000, its end the
    // unit's last sample.
    rig.setStep (0, 0, 1.0f - 1.0f / 512.0f, 1.0f);
    // One 512th of 28800000 is 56250, and 28800000 - 56250 = 28743750. A read position kept in
    // float could not advance by 1 here.
    constexpr int regionStart = 28743750, played = 56250;

    const auto out = rig.render (played + 1000, { { 0, 0, 0 } });

    std::vector<double> reads;
    for (int i = 0; i < played; ++i)
        reads.push_back ((double) ((regionStart + i) % 4096));
    const auto expected = filtered (reads, rig.rate);

    float worst = 0.0f;
    // At 96 kHz the 3 ms attack takes 288 samples, so 1000 is past it; the upper limit keeps clear
    // of the end fade.
    for (int i = 1000; i < (int) (0.9 * played); ++i)
        worst = juce::jmax (worst, std::abs (out.track (0)[i] - expected[(size_t) i]));

    EXPECT_LT (worst, 0.05f);
    EXPECT_EQ (out.lastSounding (0), played - 1);
}
} // namespace
