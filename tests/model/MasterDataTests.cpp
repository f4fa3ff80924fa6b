/*
 * Drives the data model of one TembrixAudioProcessor in three ways and checks the records it
 * leaves: single ids passed to parameterChanged, property edits on the model tree, and whole loads
 * through loadModelFromTree. snapshot flattens records for before-and-after comparison, and
 * everyRecordInRange checks limits once odd values have gone in. Some tree edits reach the records
 * at once and others only after a timer, so tests of the latter run the message loop before they
 * read. Tests that expect a pattern switch, or expect none, set restorePhase first, because it
 * decides whether a bank or pattern change schedules one.
 */
#include "core/TembrixAudioProcessor.h"
#include "model/MasterData.h"
#include "model/ModelValues.h"
#include "AllocationCounter.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <new>
#include <thread>


namespace
{
// GoogleTest builds a new fixture for each test, so no edit carries over to the next one. The
// order of the members matters: the two references bind to data inside processor, which must
// therefore be declared, and so constructed, before them.
struct MasterDataFixture : ::testing::Test
{
    TembrixAudioProcessor processor;
    MasterData& md = *processor.masterData;
    StepModeData& stepMode = md.stepMode;

    // Looks the current pattern up on each call, so after a bank or slot change the same call
    // gives a different record. Tests that must stay on one pattern index samplerData.track with a
    // fixed number instead.
    StepTrackData& track (int t) { return stepMode.samplerData.track (t, stepMode.currentPattern()); }
    // A ValueTree is a handle to shared data, so properties set on the returned copy land in the
    // processor's own tree and notify its listeners.
    juce::ValueTree liveTree() { return processor.modelTree.getChildWithName ("stepmodetree"); }
};

// Every value the engines read, in a fixed order, for comparing two states.
std::vector<float> snapshot (const MasterData& md)
{
    // Flags and whole numbers are converted to float so that one vector holds everything and two
    // states compare with a plain ==. A NaN anywhere makes that comparison fail, as NaN is unequal
    // even to itself. A field left out here goes unnoticed by the tests that compare snapshots.
    std::vector<float> v;
    const auto& sm = md.stepMode;

    // The outer index is the track and the inner one the pattern, so a write that lands in a
    // pattern other than the current one shows up as well.
    for (const auto& trackRecords : sm.samplerData.tracks)
        for (const auto& t : trackRecords)
        {
            for (const auto& s : t.steps)
                v.insert (v.end(), { s.end, s.start, s.sliceEnd, s.sliceStart, (float) s.unit });
            for (const auto& on : t.stepOn)
                v.push_back (on);
            v.insert (v.end(), { (float) t.mute, (float) t.solo, (float) t.mono, (float) t.settingD, (float) t.lastStep,
                                 (float) t.settingE, t.ampLevel, t.triggerChance, (float) t.reverseFlag, t.reverseChance,
                                 t.transpose, t.detune, t.pan, (float) t.filterSettingK, t.cutoff, t.resonance, t.drive,
                                 t.attack, t.hold, t.decay, t.sendDelay, t.sendReverb, t.volume });
            for (const auto& lane : t.lanes)
            {
                v.push_back (lane.on);
                // The two values of a step are pushed side by side. values2 holds whole numbers,
                // hence the cast, which the braced list needs because it refuses a narrowing
                // conversion.
                for (size_t i = 0; i < 16; ++i)
                    v.insert (v.end(), { lane.values[i], (float) lane.values2[i] });
            }
            // get() hands out the order as one whole, and its entries are then read from that
            // result.
            for (int o : t.fxData.order.get())
                v.push_back ((float) o);
            v.insert (v.end(), { (float) t.fxData.lofiType, (float) t.fxData.driveType, (float) t.fxData.tiltOn,
                                 t.fxData.comp[0].value, t.fxData.drive[2].value });
        }

    for (const auto& slotRecords : sm.patternTable.slots)
        for (const auto& s : slotRecords)
        {
            for (size_t i = 0; i < 4; ++i)
                v.insert (v.end(), { s.p[i], (float) s.flags[i] });
            v.push_back (s.mix);
            for (const auto& on : s.stepOn)
                v.push_back (on);
        }

    for (const auto& ps : sm.patternTable.patternSettings)
    {
        v.insert (v.end(), { (float) ps.settingB, (float) ps.lastStep, (float) ps.settingC });
        for (const auto& f : ps.trackFlags)
            v.push_back (f);
    }

    // Slot types and track outputs are held once for the whole model, not per pattern, so they are
    // read outside the pattern loops.
    for (const auto& t : sm.patternTable.slotType)
        v.push_back ((float) t);
    for (const auto& o : sm.trackOutputs)
        v.push_back ((float) o);
    for (const auto& l : sm.samplerData.stepLocks)
        v.push_back (l);
    for (size_t i = 0; i < 16; ++i)
        v.insert (v.end(), { (float) sm.chainerPatterns[i], (float) sm.chainerRepeats[i] });

    // currentPattern() is part of the snapshot, so an id that wrongly moved the bank or the slot
    // is caught even if no record changed.
    v.insert (v.end(), { md.masterLevel, (float) md.midiStopMode, (float) md.midiPatternTriggerOn,
                         (float) sm.currentPattern(), (float) sm.clockSpeed, (float) sm.clockType,
                         sm.clockShuffle, sm.sendSettings[0].delayFeedback, sm.masterChain.compThresh,
                         (float) sm.masterChain.clipType });
    return v;
}

// Walks every array the engines index and reports the first value out of range.
::testing::AssertionResult everyRecordInRange (const MasterData& md)
{
    const auto& sm = md.stepMode;
    // The explicit text names the field and its place, as the checks stop at the first failure and
    // a bare false would not tell which of the many records was wrong.
    auto fail = [] (const juce::String& what) { return ::testing::AssertionFailure() << what; };
    // Both ends count as inside. A NaN fails too, since each comparison with it is false.
    auto inRange = [] (auto v, auto lo, auto hi) { return v >= lo && v <= hi; };

    // Runs first and covers values that have no limit of their own further down, such as detune
    // and the send levels: those only have to be finite.
    for (const float v : snapshot (md))
        if (! std::isfinite (v))
            return fail ("a non-finite value");

    for (int t = 0; t < 5; ++t)
        for (int p = 0; p < 32; ++p)
        {
            const auto& r = sm.samplerData.tracks[(size_t) t][(size_t) p];
            const auto where = " track " + juce::String (t) + " pattern " + juce::String (p);

            for (const auto& s : r.steps)
            {
                // Units are numbered 0 to 7, and -1 is the one value allowed outside them. The
                // tests below expect it when a stored unit such as 42 names none.
                if (! inRange (s.unit.load(), -1, 7)) return fail ("unit" + where);
                // A slice edge is either exactly -1 or a position from 0 to 1. Exact float
                // comparison is right here because -1 is a marker and not a computed value. The
                // trim points below have no such marker.
                for (float f : { s.sliceStart.load(), s.sliceEnd.load() })
                    if (f != -1.0f && ! inRange (f, 0.0f, 1.0f)) return fail ("slice" + where);
                if (! inRange (s.start.load(), 0.0f, 1.0f) || ! inRange (s.end.load(), 0.0f, 1.0f)) return fail ("trim" + where);
            }

            // Zero-based: 15 is the sixteenth step. The direction and divide settings that follow
            // start at 1, so a zero in them is already out of range.
            if (! inRange (r.lastStep.load(), 0, 15)) return fail ("last step" + where);
            if (! inRange (r.settingD.load(), 1, 6)) return fail ("direction" + where);
            if (! inRange (r.settingE.load(), 1, 4)) return fail ("divide" + where);
            if (! inRange (r.filterSettingK.load(), 0, 2)) return fail ("filter type" + where);
            if (! inRange (r.volume.load(), 0.0f, 1.0f)) return fail ("volume" + where);
            for (float knob : { r.ampLevel.load(), r.triggerChance.load(), r.reverseChance.load(), r.pan.load(),
                                r.cutoff.load(), r.resonance.load(), r.attack.load(), r.hold.load(), r.decay.load() })
                if (! inRange (knob, 0.0f, 1.0f)) return fail ("track value" + where);
            if (! inRange (r.transpose.load(), -48.0f, 48.0f)) return fail ("transpose" + where);
            if (! inRange (r.fxData.lofiType.load(), 0, 2)) return fail ("lofi type" + where);
            if (! inRange (r.fxData.driveType.load(), 0, 2)) return fail ("drive type" + where);

            // The order must be a permutation of 0 to 3. Entries 3 2 1 0 pass, while 0 0 1 2 fails
            // at its second entry because 0 has been seen.
            bool seen[4] = {};
            for (int o : r.fxData.order.get())
            {
                // The range test has to stand first: the short circuit keeps an entry such as 8
                // from indexing past the four flags.
                if (! inRange (o, 0, 3) || seen[o]) return fail ("effect order" + where);
                seen[o] = true;
            }

            for (size_t s = 0; s < 16; ++s)
            {
                // The same two arrays have different limits in different lanes. In the roll lane,
                // values runs to 16 and values2 to 3, while values2 of the play-effect lane runs
                // to 101, so a limit cannot be moved from one lane to another.
                if (! inRange (r.lanes[StepTrackValues::laneRoll].values[s].load(), 0.0f, 16.0f)) return fail ("rolls" + where);
                if (! inRange (r.lanes[StepTrackValues::laneRoll].values2[s].load(), 0, 3)) return fail ("roll mode" + where);
                if (! inRange (r.lanes[StepTrackValues::lanePlayFx].values2[s].load(), 0, 101)) return fail ("play effect" + where);
            }
        }

    for (int p = 0; p < 32; ++p)
    {
        // These pattern-wide settings have the same limits as their counterparts in each track
        // record: last step 0 to 15, settingB 1 to 6 like settingD, settingC 1 to 4 like settingE.
        const auto& ps = sm.patternTable.patternSettings[(size_t) p];
        if (! inRange (ps.lastStep.load(), 0, 15) || ! inRange (ps.settingB.load(), 1, 6) || ! inRange (ps.settingC.load(), 1, 4))
            return fail ("pattern settings " + juce::String (p));

        for (int k = 0; k < 4; ++k)
            if (! inRange (sm.patternTable.slots[(size_t) k][(size_t) p].mix.load(), 0.0f, 1.0f))
                return fail ("slot mix " + juce::String (k));
    }

    // Slot types start at 1, the type that plays as bypass, so a zero fails here.
    for (const auto& type : sm.patternTable.slotType)
        if (! inRange (type.load(), 1, 18)) return fail ("slot type");
    for (const auto& o : sm.trackOutputs)
        if (! inRange (o.load(), 0, 7)) return fail ("track output");
    // Holds a zero-based pattern number, or -1. The ids carry it one higher, as the routing table
    // below shows with 4 becoming 3.
    for (const auto& c : sm.chainerPatterns)
        if (! inRange (c.load(), -1, 31)) return fail ("chainer pattern");

    if (! inRange (sm.currentPattern(), 0, 31)) return fail ("current pattern");
    if (! inRange (md.midiStopMode.load(), 0, 1)) return fail ("stop mode");
    if (! inRange (sm.clockSpeed.load(), 0, 6) || ! inRange (sm.clockType.load(), 0, 2)) return fail ("clock");

    return ::testing::AssertionSuccess();
}

// Values a tampered state could carry: out of every range, non-numbers, ids
// that name no record.
void setHostileValues (juce::ValueTree tree)
{
    // Mixes several kinds of bad input: numbers beyond either end, text where a number belongs,
    // effect orders with five entries or with repeats, and keys such as B_C_F_Q_c or a99 that
    // match no track or step. Several tests check results for particular entries, so changing a
    // value here means changing those expectations.
    const std::pair<const char*, juce::var> values[] = {
        { "B_C_A_Q_c", 99 }, { "B_C_A_Q_d", -4 }, { "B_C_A_Q_e", 1.0e9 }, { "B_C_B_H_k", 7 },
        { "B_C_A_E_a10", 1.0e6 }, { "B_C_A_E_b10", -9 }, { "B_C_A_D_b11", 5000 }, { "B_C_C_F_a13", 1.0e12 },
        { "B_C_A_R_C_h", 9 }, { "B_C_A_R_D_e", -3 }, { "B_C_A_R_Z_a", "TB:9 9 9 9 9" },
        { "B_C_B_R_Z_a", "TB:1 1 1 1" }, { "B_I_a", 40 }, { "B_I_b", 0 }, { "B_I_c", 77 },
        { "B_C_M_b", 99 }, { "B_C_N_k", -1.0 }, { "B_C_O_k", "nan" }, { "Z_r", 99 }, { "Z_s", -5 },
        { "Z_x", 5 }, { "J_A_a", 7.0 }, { "B_C_F_Q_c", 3 }, { "B_C_A_S_a99", 0 },
        { "B_A_A_100_slu", 42 }, { "B_A_A_100_slp1", 7.5 }, { "B_A_A_100_slp2", -0.5 },
        { "B_B_A_100_a", -2 }, { "B_B_A_100_b", 3 }, { "B_A_B_101_slu", "x" },
        { "B_C_A_A_h", 1.0e30 }, { "B_C_B_F_h", -1.0e9 }, { "B_C_C_I_j", -4 }, { "B_C_D_G_h", "inf" },
    };

    // The tree comes in by value but shares its data with the caller's handle, so the caller sees
    // the edits. The null undo manager keeps them out of the undo history. On the live tree each
    // call also notifies the listeners before it returns; on a detached tree it only stores.
    for (const auto& [key, value] : values)
        tree.setProperty (key, value, nullptr);
}
} // namespace

// Pins the values that later tests take as their starting point, such as a master level of 1.
TEST_F (MasterDataFixture, StartsFromItsDefaults)
{
    EXPECT_FLOAT_EQ (md.hostTempo.load(), 120.0f);
    // The inverse has to agree with the tempo above: 1 / 120 = 0.0083333.
    EXPECT_FLOAT_EQ (md.hostTempoInverse.load(), 0.008333334f);
    // The window spans 68 - 36 = 32 notes, as many as there are patterns.
    EXPECT_EQ (md.midiPatternWindow.load().first, 36);
    EXPECT_EQ (md.midiPatternWindow.load().end, 68);
    EXPECT_FLOAT_EQ (md.masterLevel.load(), 1.0f);
    // -1 lies outside the track and pattern numbers and so means that none is focused or selected.
    EXPECT_EQ (md.focusedGridTrack.load(), -1);
    EXPECT_EQ (md.midiSelectedPattern.load(), -1);
    EXPECT_TRUE (stepMode.clockOn.load());
    EXPECT_FLOAT_EQ (stepMode.sendSettings[0].delayFeedback.load(), 0.41666666f);
    EXPECT_FLOAT_EQ (stepMode.masterChain.limitThresh.load(), 0.84f);
}

// Sends one id at a time straight to parameterChanged and reads back the one field it should
// reach. Besides the target, the table pins the conversions: truncation, clamping, flags and
// one-based numbers.
TEST_F (MasterDataFixture, EachRoutingBranchWritesItsField)
{
    // Bank 1 and slot 2 give pattern 1 * 8 + 2 = 10. A pattern other than 0 is used so that a
    // write that ignored the current pattern would be noticed.
    stepMode.setCurrentBank (1);
    stepMode.setCurrentSlot (2);
    const int p = 10;
    auto& sampler = stepMode.samplerData;
    auto& table = stepMode.patternTable;

    // read is a function because the field must be looked up after the id has been routed, not
    // when the table is built.
    struct Case { const char* id; float value; std::function<float()> read; float expected; };
    // Lane suffixes count steps from 10, so a10 is step 0 and b25 is step 15; the B_B keys count
    // from 100, so 104 is step 4. Whole-number fields drop the fraction: 2.7 becomes 2. Outputs
    // are sent one higher and clamped after the subtraction: Z_r 9 gives 8, held at 7, and Z_v 0
    // gives -1, held at 0. Flags do not share one threshold: 0.2 clears B_C_A_S_a10 but leaves
    // B_H_C_v set.
    const Case cases[] = {
        { "B_C_A_A_h", 0.3f, [&] { return (float) sampler.track (0, p).ampLevel; }, 0.3f },
        { "B_C_A_A_y", 1.0f, [&] { return (float) sampler.track (0, p).lanes[1].on; }, 1.0f },
        { "B_C_A_A_a10", 0.25f, [&] { return (float) sampler.track (0, p).lanes[1].values[0]; }, 0.25f },
        { "B_C_A_C_b25", 2.7f, [&] { return (float) sampler.track (0, p).lanes[3].values2[15]; }, 2.0f },
        { "B_C_B_C_i", 1.0f, [&] { return (float) sampler.track (1, p).reverseFlag; }, 1.0f },
        { "B_C_A_D_y", 1.0f, [&] { return (float) sampler.track (0, p).lanes[4].on; }, 1.0f },
        { "B_C_C_E_a12", 3.6f, [&] { return (float) sampler.track (2, p).lanes[5].values[2]; }, 3.0f },
        { "B_C_C_F_i", -20.0f, [&] { return (float) sampler.track (2, p).detune; }, -20.0f },
        { "B_C_D_H_k", 2.0f, [&] { return (float) sampler.track (3, p).filterSettingK; }, 2.0f },
        { "B_C_D_H_j", 0.4f, [&] { return (float) sampler.track (3, p).drive; }, 0.4f },
        { "B_C_E_I_j", 0.1f, [&] { return (float) sampler.track (4, p).decay; }, 0.1f },
        { "B_C_E_K_h", 0.6f, [&] { return (float) sampler.track (4, p).sendReverb; }, 0.6f },
        { "B_C_E_Q_c", 7.0f, [&] { return (float) sampler.track (4, p).lastStep; }, 7.0f },
        { "B_C_E_Q_d", 3.0f, [&] { return (float) sampler.track (4, p).settingD; }, 3.0f },
        { "B_C_E_Q_f", 0.0f, [&] { return (float) sampler.track (4, p).mono; }, 0.0f },
        { "B_C_B_R_B_b", 0.6f, [&] { return (float) sampler.track (1, p).fxData.comp[0].value; }, 0.6f },
        { "B_C_B_R_C_h", 2.0f, [&] { return (float) sampler.track (1, p).fxData.lofiType; }, 2.0f },
        { "B_C_B_R_D_d", 0.2f, [&] { return (float) sampler.track (1, p).fxData.drive[2].value; }, 0.2f },
        { "B_C_A_S_a10", 0.2f, [&] { return (float) sampler.track (0, p).stepOn[0]; }, 0.0f },
        { "B_C_N_g", 0.7f, [&] { return (float) table.slots[1][p].p[0]; }, 0.7f },
        { "B_C_O_f", 1.0f, [&] { return (float) table.slots[2][p].flags[3]; }, 1.0f },
        { "B_C_P_k", 0.4f, [&] { return (float) table.slots[3][p].mix; }, 0.4f },
        { "B_C_M_b", 12.0f, [&] { return (float) table.slotType[0]; }, 12.0f },
        { "B_C_M_l13", 1.0f, [&] { return (float) table.slots[0][p].stepOn[3]; }, 1.0f },
        { "B_B_C_104_a", 0.3f, [&] { return (float) sampler.track (2, p).steps[4].start; }, 0.3f },
        { "B_B_C_104_b", 0.9f, [&] { return (float) sampler.track (2, p).steps[4].end; }, 0.9f },
        { "B_G_a12", 1.0f, [&] { return (float) sampler.stepLocks[2]; }, 1.0f },
        { "B_H_C_v", 0.2f, [&] { return (float) table.patternSettings[p].trackFlags[2]; }, 1.0f },
        { "B_I_a", 9.0f, [&] { return (float) table.patternSettings[p].lastStep; }, 9.0f },
        { "B_I_c", 3.0f, [&] { return (float) table.patternSettings[p].settingC; }, 3.0f },
        { "B_Z_c", 2.0f, [&] { return (float) stepMode.clockSpeed; }, 2.0f },
        { "B_Z_f", 0.25f, [&] { return (float) stepMode.clockShuffle; }, 0.25f },
        { "F_C_i", 0.9f, [&] { return (float) stepMode.sendSettings[0].delayFeedback; }, 0.9f },
        { "F_C_l", 0.3f, [&] { return (float) stepMode.sendSettings[0].delayDrive; }, 0.3f },
        { "F_D_k", 0.2f, [&] { return (float) stepMode.sendSettings[0].reverbDuckRelease; }, 0.2f },
        { "I_A_e", 0.1f, [&] { return (float) stepMode.masterChain.eqLoFreq; }, 0.1f },
        { "I_B_h", 1.0f, [&] { return (float) stepMode.masterChain.compMakeup; }, 1.0f },
        { "I_C_b", 2.0f, [&] { return (float) stepMode.masterChain.clipType; }, 2.0f },
        { "I_D_d", 0.3f, [&] { return (float) stepMode.masterChain.limitRelease; }, 0.3f },
        { "H_D_b", 0.5f, [&] { return (float) md.gridMasterChain.limitThresh; }, 0.5f },
        { "J_C_a", 0.4f, [&] { return (float) sampler.track (2, p).volume; }, 0.4f },
        { "W_p", 1.0f, [&] { return (float) stepMode.chainerOn; }, 1.0f },
        { "W_s12", 4.0f, [&] { return (float) stepMode.chainerPatterns[2]; }, 3.0f },
        { "W_t25", 5.0f, [&] { return (float) stepMode.chainerRepeats[15]; }, 5.0f },
        { "Z_d", 0.5f, [&] { return (float) md.masterLevel; }, 0.5f },
        { "Z_x", 5.0f, [&] { return (float) md.midiStopMode; }, 1.0f },
        { "Z_x", -3.0f, [&] { return (float) md.midiStopMode; }, 0.0f },
        { "Z_r", 9.0f, [&] { return (float) stepMode.trackOutputs[0]; }, 7.0f },
        { "Z_t", 3.0f, [&] { return (float) stepMode.trackOutputs[2]; }, 2.0f },
        { "Z_v", 0.0f, [&] { return (float) stepMode.trackOutputs[4]; }, 0.0f },
        { "Z_y", 1.0f, [&] { return (float) md.stepFxMidiOn; }, 1.0f },
    };

    for (const auto& c : cases)
    {
        // The cases share one model and run in table order, without a reset between them. That is
        // why the two Z_x rows can test the upper and then the lower limit of the same field.
        md.parameterChanged (c.id, c.value);
        EXPECT_FLOAT_EQ (c.read(), c.expected) << c.id;
    }

    // Nothing of another pattern moved.
    EXPECT_FLOAT_EQ (sampler.track (0, 0).ampLevel.load(), 1.0f);
}

// Lanes D and E have step values and a flag but no value for the whole track. A suffix that sets
// such a value in another lane must therefore find no target here, rather than fall through to a
// neighbouring field.
TEST_F (MasterDataFixture, LaneKeysWithoutATrackValueChangeNothingButTheirFlag)
{
    const auto before = snapshot (md);
    md.parameterChanged ("B_C_A_D_h", 0.3f);
    md.parameterChanged ("B_C_A_E_i", 0.3f);
    EXPECT_EQ (snapshot (md), before);
}

// Clamping would be wrong for an index taken from an id: a30 would then overwrite step 15. The
// list sits close to the edges, with a26 just past a25, a09 just below a10, track F after E, slots
// L and Q around M to P, and ids that are empty, too short or too long.
TEST_F (MasterDataFixture, IgnoresIdsOutsideTheArraysInsteadOfClampingThem)
{
    const auto before = snapshot (md);

    for (const char* id : { "B_C_F_Q_c", "B_C_Z_A_h", "B_C_A_S_a26", "B_C_A_S_a09", "B_C_A_A_a30", "B_C_A_A_b9",
                            "B_C_Q_g", "B_C_L_k", "B_C_Q_l10", "B_C_M_l26", "B_B_A_116_a", "B_B_F_100_a",
                            "B_A_A_120_slu", "B_G_a26", "B_H_F_v", "J_F_a", "J_A_b", "W_s26", "W_t09", "W_s1",
                            "Z_m", "V_a", "Z", "B", "", "F_C_a", "F_D_a", "F_D_l", "I_E_a", "I_A_h",
                            "B_C_A_R_E_b", "B_C_A_R_A_e", "B_C_A_R_B_i", "Z_dd", "W_kk" })
        md.parameterChanged (id, 0.123f);

    EXPECT_EQ (snapshot (md), before);
}

// Clamping cannot be relied on for these, since comparisons with NaN are false, so the value must
// be dropped before it reaches a field. Both a quiet NaN and an infinity have to leave the old
// value standing.
TEST_F (MasterDataFixture, DropsNonFiniteValues)
{
    const auto before = snapshot (md);
    md.parameterChanged ("Z_d", std::numeric_limits<float>::quiet_NaN());
    md.parameterChanged ("B_C_A_A_h", std::numeric_limits<float>::infinity());
    EXPECT_EQ (snapshot (md), before);
}

// Suspension also holds back the bank id, which selects a pattern rather than writing to a record.
// The level is sent again after updates resume because the first send left it at 1.
TEST_F (MasterDataFixture, DropsEveryIdWhileUpdatesAreSuspended)
{
    md.setSuspendParameterUpdates (true);
    md.parameterChanged ("Z_d", 0.2f);
    md.parameterChanged ("W_k", 2.0f);
    EXPECT_FLOAT_EQ (md.masterLevel.load(), 1.0f);
    EXPECT_EQ (stepMode.currentBank(), 0);

    md.setSuspendParameterUpdates (false);
    md.parameterChanged ("Z_d", 0.2f);
    EXPECT_FLOAT_EQ (md.masterLevel.load(), 0.2f);
}

// The selection is set by hand to 12 so that the -1 afterwards can only come from switching the
// trigger off. The value 0.4 also shows that a nonzero value can still mean off.
TEST_F (MasterDataFixture, SwitchingMidiTriggerOffForgetsTheSelectedPattern)
{
    md.parameterChanged ("Z_o", 1.0f);
    md.midiSelectedPattern = 12;
    md.parameterChanged ("Z_o", 0.4f);
    EXPECT_FALSE (md.midiPatternTriggerOn.load());
    EXPECT_EQ (md.midiSelectedPattern.load(), -1);
}

TEST_F (MasterDataFixture, BankAndPatternChangesClampAndKeepThePatternBeforeTheFirst)
{
    // With the restore phase on, the bank change would schedule no switch and the expectations on
    // patternSwitchPending would fail.
    processor.restorePhase = false;
    stepMode.setCurrentBank (0);
    stepMode.setCurrentSlot (3);
    stepMode.livePattern = 3;   // as if pattern 3 had been switched to

    // Two changes arrive before the switch runs. The bank clamps to 3 and the slot to 0, so the
    // selection passes through pattern 3 * 8 + 3 = 27 on its way to 24. livePattern must stay 3
    // throughout, or the live tree's contents would be taken for those of pattern 27.
    md.parameterChanged ("W_k", 9.0f);
    md.parameterChanged ("W_l", -4.0f);

    EXPECT_EQ (stepMode.currentBank(), 3);
    EXPECT_EQ (stepMode.currentSlot(), 0);
    EXPECT_EQ (stepMode.livePattern.load(), 3) << "the live tree still holds the pattern before the first change";
    EXPECT_TRUE (md.patternSwitchPending.load());
    EXPECT_TRUE (stepMode.samplerData.stepDataChanged.load());

    // The switch takes the change over; the next change starts from the new pattern.
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return ! md.patternSwitchPending.load(); }, 10000));
    // The switch has finished, so the live tree now belongs to pattern 24. The next change selects
    // 25 and livePattern reads 24, not the old 3.
    md.parameterChanged ("W_l", 1.0f);
    EXPECT_EQ (stepMode.livePattern.load(), 24);
}

// The bank number itself is still taken over during a restore; only the switch that would normally
// follow is left out.
TEST_F (MasterDataFixture, BankChangeDuringARestoreSchedulesNoSwitch)
{
    processor.restorePhase = true;
    md.parameterChanged ("W_k", 2.0f);
    EXPECT_EQ (stepMode.currentBank(), 2);
    EXPECT_FALSE (md.patternSwitchPending.load());
}

TEST_F (MasterDataFixture, HostAutomationRoutesWithoutAllocating)
{
    // Lets the bank and pattern ids take their full path, including the scheduling of a switch, so
    // that this path is measured too.
    processor.restorePhase = false;
    // The ids are gathered before counting starts, so building the list does not add to the count.
    juce::StringArray ids;
    for (int i = 0; i < processor.parameterIds.size(); ++i)
        ids.add (processor.parameterIds[i]);

    if (! testhelpers::allocationCountingAvailable())
        GTEST_SKIP() << "sanitizer builds keep their own allocator";

    // Starts at -1, so the test cannot pass unless the thread really stored its count.
    int allocations = -1;
    // Runs on a thread of its own, as a host may deliver automation outside the message thread.
    // The counter is created inside the thread function, after the thread has started.
    std::thread audioThread ([&]
    {
        const testhelpers::ScopedAllocationCount counting;
        // The three rounds send 0, 0.6 and 1.2, which gives the ids a low value, a middle one and
        // one above 1.
        for (int round = 0; round < 3; ++round)
            for (auto& id : ids)
                md.parameterChanged (id, 0.6f * (float) round);
        allocations = counting.count();
    });
    // The join must come before the count is read: it ends the thread's writes and makes them
    // visible here.
    audioThread.join();

    EXPECT_EQ (allocations, 0);
}

//==============================================================================
TEST_F (MasterDataFixture, TreeRoutingKeepsGridRangesOrdered)
{
    // The b key sets the upper end and the a key the lower. The end written last wins and pushes
    // the other along: a low of 0.8 lifts the high from 0.5 to 0.8, and a high of 0.2 then pulls
    // the low down to 0.2. The records follow at once, so no message loop is needed.
    auto grid = processor.modelTree.getChildWithName ("gridtree");
    grid.setProperty ("F_C_b", 0.5, nullptr);
    grid.setProperty ("F_C_a", 0.8, nullptr);
    EXPECT_FLOAT_EQ (md.gridTracks[2].rangeLow.load(), 0.8f);
    EXPECT_FLOAT_EQ (md.gridTracks[2].rangeHigh.load(), 0.8f);

    grid.setProperty ("F_C_b", 0.2, nullptr);
    EXPECT_FLOAT_EQ (md.gridTracks[2].rangeLow.load(), 0.2f);
    EXPECT_FLOAT_EQ (md.gridTracks[2].rangeHigh.load(), 0.2f);

    // These two edits have no expectation of their own; they only pass a track letter beyond the
    // grid and a text value through the routing.
    grid.setProperty ("F_Q_a", 0.9, nullptr);   // no grid track "Q"
    grid.setProperty ("E_0_fname", "/tmp/x.wav", nullptr);
}

// The letter in the key picks the track. Z lies beyond the sixteenth letter and is held at 15,
// while the character 0 sorts before A and is held at 0. The focus follows later on the message
// loop, hence the waits.
TEST_F (MasterDataFixture, TreeRoutingFocusesAClampedGridTrack)
{
    processor.modelTree.setProperty ("D_Z_x", 1, nullptr);
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return md.focusedGridTrack.load() == 15; }, 10000));

    processor.modelTree.setProperty ("D_0_x", 1, nullptr);
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return md.focusedGridTrack.load() == 0; }, 10000));
}

TEST_F (MasterDataFixture, TreeRoutingAppliesEveryEffectOrderKeyOfABurst)
{
    auto live = liveTree();
    // The order text is one-based and the records zero-based, so TB:2 1 4 3 becomes 1 0 3 2. The
    // wait watches only the second edit; the first must have been applied by then, which would
    // fail if a pending key were replaced by the next one.
    live.setProperty ("B_C_A_R_Z_a", "TB:4 3 2 1", nullptr);
    live.setProperty ("B_C_B_R_Z_a", "TB:2 1 4 3", nullptr);

    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return track (1).fxData.order[0] == 1; }, 10000));
    EXPECT_EQ (track (1).fxData.getOrderText(), "TB:2 1 4 3");
    EXPECT_EQ (track (0).fxData.getOrderText(), "TB:4 3 2 1") << "an edit just before another track's is kept";
}

TEST_F (MasterDataFixture, TreeRoutingRereadsAChangedStepSample)
{
    auto live = liveTree();
    // Key 103 on track B is step 3 of track 1. The unit and both slice edges arrive as separate
    // edits but are read back together, so once the unit shows 5 the edges can be checked without
    // another wait.
    live.setProperty ("B_A_B_103_slu", 5, nullptr);
    live.setProperty ("B_A_B_103_slp1", 0.1, nullptr);
    live.setProperty ("B_A_B_103_slp2", 0.3, nullptr);

    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return track (1).steps[3].unit.load() == 5; }, 10000));
    EXPECT_FLOAT_EQ (track (1).steps[3].sliceStart.load(), 0.1f);
    EXPECT_FLOAT_EQ (track (1).steps[3].sliceEnd.load(), 0.3f);
    EXPECT_TRUE (stepMode.samplerData.stepDataChanged.load());
}

TEST_F (MasterDataFixture, TreeRoutingRereadsEveryStepSampleWrittenInOneBurst)
{
    // A paste or a move writes several steps within the re-read delay.
    auto live = liveTree();
    // Cleared first because start-up may have left it set, and the wait below would then end
    // before the re-read. The three edits cover two tracks and two steps of one track, so
    // remembering only the last changed step or track would fail.
    stepMode.samplerData.stepDataChanged = false;
    live.setProperty ("B_A_B_103_slu", 5, nullptr);
    live.setProperty ("B_A_C_107_slu", 2, nullptr);
    live.setProperty ("B_A_B_104_slu", 6, nullptr);

    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return stepMode.samplerData.stepDataChanged.load(); }, 10000));
    EXPECT_EQ (track (1).steps[3].unit.load(), 5);
    EXPECT_EQ (track (2).steps[7].unit.load(), 2);
    EXPECT_EQ (track (1).steps[4].unit.load(), 6);
}

TEST_F (MasterDataFixture, TreeRoutingSetsAGridTrackOrderFromItsText)
{
    // This key sits on the root of the model tree, not on a child, and takes effect before
    // setProperty returns. The text starts with 3, which is stored as 2.
    processor.modelTree.setProperty ("A_C_Z_a", "TB:3 4 1 2", nullptr);
    EXPECT_EQ (md.gridTracks[2].fxData.order[0], 2);
}

//==============================================================================
TEST_F (MasterDataFixture, LoadFromAnEmptyTreeGivesTheDefaults)
{
    // Make every record differ from its load default first.
    for (int p = 0; p < 32; ++p)
        for (int t = 0; t < 5; ++t)
        {
            auto& r = stepMode.samplerData.track (t, p);
            r.lastStep = 3;
            r.pan = 0.9f;
            r.lanes[StepTrackValues::laneAmp].values[0] = 0.2f;
            r.lanes[StepTrackValues::laneHold].values[0] = 0.2f;
            r.lanes[StepTrackValues::laneRoll].values2[0] = 3;
            r.fxData.setFxOrder ("TB:4 3 2 1");
            r.fxData.comp[0].value = 0.1f;
        }
    stepMode.patternTable.slotType[2] = 9;
    stepMode.patternTable.slots[1][6].mix = 0.3f;
    stepMode.trackOutputs[1] = 4;

    // With the child gone the load finds no stored step values at all, so whatever the records
    // hold afterwards must come from the load defaults and not from what they held before.
    processor.modelTree.removeChild (processor.modelTree.getChildWithName ("stepmodetree"), nullptr);
    md.loadModelFromTree();

    for (int p = 0; p < 32; ++p)
        for (int t = 0; t < 5; ++t)
        {
            const auto& r = stepMode.samplerData.track (t, p);
            EXPECT_EQ (r.lastStep.load(), 15);
            EXPECT_FLOAT_EQ (r.pan.load(), 0.5f) << "centred, as a fresh track plays";
            EXPECT_FLOAT_EQ (r.attack.load(), 0.0f);
            EXPECT_FLOAT_EQ (r.lanes[StepTrackValues::laneAmp].values[0].load(), 0.6667f);
            EXPECT_FLOAT_EQ (r.lanes[StepTrackValues::laneHold].values[0].load(), 1.0f);
            EXPECT_EQ (r.lanes[StepTrackValues::laneRoll].values2[0].load(), 1);
            EXPECT_EQ (r.lanes[StepTrackValues::lanePlayFx].values2[0].load(), 1);
            EXPECT_EQ (r.fxData.order[0], 0);
            EXPECT_FLOAT_EQ (r.fxData.comp[0].value.load(), 0.8728f);
            EXPECT_FLOAT_EQ (r.volume.load(), 0.7f);
            EXPECT_TRUE (r.mono.load());
        }

    EXPECT_FLOAT_EQ (stepMode.patternTable.slots[1][6].mix.load(), 1.0f);
    EXPECT_EQ (stepMode.patternTable.patternSettings[7].lastStep.load(), 15);
    EXPECT_TRUE (stepMode.patternTable.patternSettings[7].trackFlags[4].load());
    // Only slot 2 was given another type above, but after a load the changed flag must be up on
    // all four slots.
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ (stepMode.patternTable.slotType[(size_t) k].load(), 1);
        EXPECT_TRUE (stepMode.patternTable.slotTypeChanged[(size_t) k].load());
    }
    EXPECT_EQ (stepMode.trackOutputs[1].load(), 0);
}

TEST_F (MasterDataFixture, LoadReadsStoredPatternsAndTheCurrentOneFromParameters)
{
    auto live = liveTree();
    // The child's name carries the pattern number, so these values belong to pattern 3, while
    // pattern 0 remains current.
    juce::ValueTree stored ("ptrn3");
    live.appendChild (stored, nullptr);

    live.setProperty ("B_C_M_g", 0.4, nullptr);
    live.setProperty ("J_A_a", 0.1, nullptr);
    live.setProperty ("B_C_A_Q_a", 1, nullptr);
    live.setProperty ("Z_r", 8, nullptr);
    live.setProperty ("Z_o", 0.9, nullptr);
    stored.setProperty ("J_A_a", 0.3, nullptr);
    stored.setProperty ("B_C_A_Q_a", 1, nullptr);
    // Stored values are converted like routed ones: 7.9 loads as last step 7 and 2.6 as 2 rolls,
    // while the play-effect value keeps its 0.6. The text "0.25" further down must load as a
    // number.
    stored.setProperty ("B_I_a", 7.9, nullptr);
    stored.setProperty ("B_C_A_E_a12", 2.6, nullptr);
    stored.setProperty ("B_C_A_D_a12", 0.6, nullptr);
    stored.setProperty ("B_C_A_R_Z_a", "TB:3 1 4 2", nullptr);
    stored.setProperty ("B_H_B_v", 0.5, nullptr);
    stored.setProperty ("B_C_B_H_h", "0.25", nullptr);

    // Has to differ from the 0.1 in the live tree, so that the volume found in pattern 0 tells
    // which of the two sources was used.
    processor.setParameterValue (50, 0.55f);
    md.loadModelFromTree();

    const auto& r3 = stepMode.samplerData.track (0, 3);
    // Pattern 3 stores no value for this slot, so the live tree's is used. The amp lane on the
    // next line is missing as well but gets its default of 0.6667 instead.
    EXPECT_FLOAT_EQ (stepMode.patternTable.slots[0][3].p[0].load(), 0.4f);   // taken from the live tree
    EXPECT_FLOAT_EQ (r3.lanes[StepTrackValues::laneAmp].values[0].load(), 0.6667f);
    EXPECT_FLOAT_EQ (r3.volume.load(), 0.3f);
    EXPECT_TRUE (r3.mute.load());
    EXPECT_EQ (stepMode.patternTable.patternSettings[3].lastStep.load(), 7);
    EXPECT_FLOAT_EQ (r3.lanes[StepTrackValues::laneRoll].values[2].load(), 2.0f);
    EXPECT_FLOAT_EQ (r3.lanes[StepTrackValues::lanePlayFx].values[2].load(), 0.6f);
    EXPECT_EQ (r3.fxData.order[0], 2);
    EXPECT_EQ (r3.fxData.order[3], 1);
    EXPECT_FALSE (stepMode.patternTable.patternSettings[3].trackFlags[1].load());
    EXPECT_FLOAT_EQ (stepMode.samplerData.track (1, 3).cutoff.load(), 0.25f);

    // The current pattern's volume and mute come from the parameters.
    const auto& r0 = stepMode.samplerData.track (0, 0);
    EXPECT_FLOAT_EQ (r0.volume.load(), 0.55f);
    EXPECT_FALSE (r0.mute.load());
    // The live tree holds 8, which is stored one lower as 7. The 0.9 for Z_o loads as off, since
    // the load does not round it up to 1.
    EXPECT_EQ (stepMode.trackOutputs[0].load(), 7);
    EXPECT_FALSE (md.midiPatternTriggerOn.load());
}

TEST_F (MasterDataFixture, HostileStateLeavesEveryArrayInRange)
{
    // Both trees are filled while detached, so the edits reach no listener. The values get into
    // the model only through the copy and the loads below, once as live values and once as stored
    // pattern 4.
    juce::ValueTree hostile ("stepmodetree");
    juce::ValueTree stored ("ptrn4");
    hostile.appendChild (stored, nullptr);

    setHostileValues (hostile);
    setHostileValues (stored);

    // Clamps to bank 3 and slot 7, which is pattern 3 * 8 + 7 = 31, the last one. The load must
    // keep that selection.
    md.parameterChanged ("W_k", 9.0f);
    md.parameterChanged ("W_l", 100.0f);

    juce::ValueTree root ("mastertree");
    root.appendChild (hostile, nullptr);
    // Copies into the existing tree instead of replacing the handle, so the processor's listeners
    // stay attached and react to the new contents.
    processor.modelTree.copyPropertiesAndChildrenFrom (root, nullptr);
    md.loadModelFromTree();
    stepMode.samplerData.rebuildFromTree();
    // The replaced tree starts the model's deferred re-reads, all on short
    // timers: the records are checked after they have run too.
    ASSERT_TRUE (testhelpers::runUntilEarlierTimersFired (100));

    EXPECT_TRUE (everyRecordInRange (md));
    EXPECT_EQ (stepMode.currentPattern(), 31);
    // Bad values do not all end at the nearest limit. Unit 42 names nothing and becomes -1, the
    // slice start 7.5 is clamped to 1, and the slot mix of -1 gives 1, its load default, rather
    // than 0.
    EXPECT_EQ (stepMode.samplerData.track (0, 4).steps[0].unit.load(), -1);
    EXPECT_FLOAT_EQ (stepMode.samplerData.track (0, 4).steps[0].sliceStart.load(), 1.0f);
    EXPECT_FLOAT_EQ (stepMode.patternTable.slots[1][4].mix.load(), 1.0f);
}

// The baseline for the two range tests around it: limits that a fresh model did not meet would
// make their results meaningless.
TEST_F (MasterDataFixture, FreshModelIsInRange)
{
    EXPECT_TRUE (everyRecordInRange (md));
}

TEST_F (MasterDataFixture, HostileTreeEditsLeaveEveryArrayInRange)
{
    // The step samples are read again last, after the deferred effect
    // orders; the check waits for that re-read, however late it comes.
    auto live = liveTree();
    setHostileValues (live);
    // Cleared after the edits and before the message loop runs, so that only the deferred re-read
    // can raise it again.
    stepMode.samplerData.stepDataChanged = false;
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return stepMode.samplerData.stepDataChanged.load(); }, 10000));

    EXPECT_TRUE (everyRecordInRange (md));
    // The same values arrive here as single edits instead of a load: unit 42 becomes -1 and last
    // step 99 is clamped to 15.
    EXPECT_EQ (track (0).steps[0].unit.load(), -1);
    EXPECT_EQ (track (0).lastStep.load(), 15);
    EXPECT_EQ (md.stepMode.patternTable.slotType[0].load(), 1) << "an unknown effect code plays as bypass";
}

TEST_F (MasterDataFixture, SuspendedUpdatesStillApplyGridKeysFromTheTree)
{
    // Suspension holds back only the step-mode keys. Grid keys on the root tree, both a range
    // value and an effect order, still reach their records.
    md.setSuspendParameterUpdates (true);
    liveTree().setProperty ("B_C_A_A_h", 0.2, nullptr);
    processor.modelTree.setProperty ("F_B_a", 0.4, nullptr);
    processor.modelTree.setProperty ("A_B_Z_a", "TB:2 1 3 4", nullptr);
    md.setSuspendParameterUpdates (false);

    // Read after updates have resumed, so this also shows that the held-back edit is not applied
    // late: the level stays at 1, not 0.2.
    EXPECT_FLOAT_EQ (track (0).ampLevel.load(), 1.0f);
    EXPECT_FLOAT_EQ (md.gridTracks[1].rangeLow.load(), 0.4f);
    EXPECT_EQ (md.gridTracks[1].fxData.order[0], 1);
}
