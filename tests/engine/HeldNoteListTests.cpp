/*
 * Checks how step events turn into MIDI: a clock handler fills an event list, HeldNoteList writes
 * it into a buffer, and the tests compare the bytes as text. Notes are numbered 36 + 16 * track +
 * step on channel 1, while lane values go out as controllers counted from 20 + 16 * track, with
 * the step number as the channel nibble. playStep runs that path in order; the last test hands the
 * list a set of events made by hand.
 */
#include "engine/ClockHandlerTestHelpers.h"
#include "engine/HeldNoteList.h"

#include <gtest/gtest.h>

#include <string>

using namespace enginetest;

namespace
{
// Every message of a buffer as "sample: hex bytes".
std::vector<std::string> messagesOf (const juce::MidiBuffer& midi)
{
    std::vector<std::string> out;
    for (const auto m : midi)
    {
        juce::String text (m.samplePosition);
        text << ":";
        // Bytes are padded to two upper-case digits, so the expected strings can be compared as
        // they stand.
        for (int i = 0; i < m.numBytes; ++i)
            text << " " << juce::String::toHexString ((int) m.data[i]).paddedLeft ('0', 2).toUpperCase();
        out.push_back (text.toStdString());
    }
    return out;
}

struct HeldNotes : ::testing::Test, ClockHandlerFixture
{
    HeldNoteList list;
    juce::MidiBuffer midi;

    HeldNotes() { list.prepare (64); }

    // Plays one block that enters step `step` at sample 9.
    std::vector<std::string> playStep (int step)
    {
        // At 10 ticks a sample, the start lies 165 ticks before the step and the first 8 samples
        // leave 85 to go. The second block passes the step at sample 9, where -85 + 90 = 5.
        ticksPerSample = 10.0;
        moveTo (step * 240.0 - 165.0);
        block (8);   // still in the step before
        // Events queued by the lead-in block must go, or update would write them along with those
        // of the block under test.
        events.clear();
        midi.clear();
        block (24);
        list.update (midi, events, 24);
        list.countDown (24);
        return messagesOf (midi);
    }
};
} // namespace

TEST_F (HeldNotes, StepOfTrackCSendsItsNoteAndTheLanesThatAreOn)
{
    auto& lanes = track (2).lanes;
    lanes[StepTrackValues::laneAmp].on = true;
    lanes[StepTrackValues::laneAmp].values[5] = 0.5f;
    lanes[StepTrackValues::lanePan].on = true;
    lanes[StepTrackValues::lanePan].values[5] = 0.0f;
    // Steps start out on, so the other four tracks would add notes of their own.
    for (int t : { 0, 1, 3, 4 })
        track (t).stepOn[5] = false;

    const auto messages = playStep (5);

    // Note 49 hex is 36 + 16 * 2 + 5 = 73. Amp 0.5 gives 63.5 of 127, rounded to 64 (40 hex), and
    // pan 0 lands on 50 (32 hex), halfway up its 0 to 100 range.
    const std::vector<std::string> expected = { "9: 90 49 7F", "9: B5 34 40", "9: B5 3B 32" };
    EXPECT_EQ (messages, expected);
    EXPECT_EQ (list.size(), 0) << "a one-shot leaves the list in the block that played it";
}

TEST_F (HeldNotes, EveryLaneMapsToItsController)
{
    auto& lanes = track (0).lanes;
    // value2 reaches the MIDI output as the mode of the reverse and roll lanes.
    const auto set = [&] (int lane, float value, int value2 = 0)
    {
        lanes[(size_t) lane].on = true;
        lanes[(size_t) lane].values[3] = value;
        lanes[(size_t) lane].values2[3] = value2;
    };

    set (StepTrackValues::laneAmp, 0.0f);            // a value of 0 is sent
    set (StepTrackValues::laneChance, 1.0f);
    set (StepTrackValues::laneReverse, 0.25f, 2);
    set (StepTrackValues::lanePlayFx, 0.9f, 3);      // never sent
    set (StepTrackValues::laneRoll, 3.0f, 1);
    set (StepTrackValues::laneTune, -12.0f);
    set (StepTrackValues::lanePan, 100.0f);
    set (StepTrackValues::laneCutoff, 1.0f);
    set (StepTrackValues::laneHold, 0.5f);
    set (StepTrackValues::laneDelay, 0.25f);
    set (StepTrackValues::laneReverb, 0.75f);
    for (int t = 1; t < 5; ++t)
        track (t).stepOn[3] = false;

    // The order counts too: reverse sends its mode before its probability, roll its count before
    // its mode.
    const std::vector<std::string> expected = {
        "9: 90 27 7F",
        "9: B3 14 00",   // level 0
        "9: B3 15 64",   // chance 100
        "9: B3 16 02",   // reverse mode
        "9: B3 17 19",   // reverse probability 25
        "9: B3 18 03",   // roll count
        "9: B3 19 01",   // roll mode
        "9: B3 1A 0C",   // tune -12 sent as 12
        "9: B3 1B 64",   // pan +100 sent as 100
        "9: B3 1C 7F",   // cutoff
        "9: B3 1D 40",   // amp hold, 0.5 rounds to 64
        "9: B3 1F 20",   // send delay, 31.75 rounds to 32
        "9: B3 20 5F",   // send reverb, 95.25 rounds to 95
    };
    EXPECT_EQ (playStep (3), expected);
}

TEST_F (HeldNotes, TuneMapsAroundTheCentre)
{
    struct Case { float semitones; const char* message; };
    // Tune is sent as semitones + 24, so -12, 12 and 0 become 12, 36 and 24.
    const Case cases[] = { { -12.0f, "9: B1 1A 0C" }, { 12.0f, "9: B1 1A 24" }, { 0.0f, "9: B1 1A 18" } };

    for (int t = 1; t < 5; ++t)
        track (t).stepOn[1] = false;
    track (0).lanes[StepTrackValues::laneTune].on = true;

    for (const auto& c : cases)
    {
        track (0).lanes[StepTrackValues::laneTune].values[1] = c.semitones;
        // Each case plays step 1 again, which moves the clock back, so the handler starts afresh.
        handler.reset();
        const auto messages = playStep (1);
        ASSERT_EQ (messages.size(), 2u);
        EXPECT_EQ (messages[1], c.message) << c.semitones;
    }
}

TEST_F (HeldNotes, FiveTracksInOneBlockGiveFiveNotesAndNoNoteOff)
{
    const auto messages = playStep (7);

    std::vector<std::string> expected;
    for (int t = 0; t < 5; ++t)
        expected.push_back ("9: 90 " + juce::String::toHexString (36 + 16 * t + 7).toUpperCase().toStdString() + " 7F");
    EXPECT_EQ (messages, expected);

    // The next step ends nothing either: the voices end their notes.
    const auto next = playStep (8);
    // A note-off status byte begins with 8, right after the colon and space.
    for (const auto& m : next)
        EXPECT_EQ (m.find (": 8"), std::string::npos) << m;
    EXPECT_EQ (list.size(), 0);
}

TEST_F (HeldNotes, NotesOutsideTheStepRangeAreDropped)
{
    // Note 115 is track 4 at step 15 (36 + 64 + 15), the top of the range; 35 and 116 lie one
    // outside on either side. Its level uses controller 84 (54 hex).
    StepEventList list2;
    list2.reserve (4);
    StepEvent low, high, ok;
    low.note = 35;
    high.note = 116;
    ok.note = 115;
    ok.track = 4;
    ok.level = 1.0f;
    list2.add (low);
    list2.add (high);
    list2.add (ok);

    list.update (midi, list2, 64);
    EXPECT_EQ (messagesOf (midi), (std::vector<std::string> { "0: 90 73 7F", "0: BF 54 7F" }));
}
