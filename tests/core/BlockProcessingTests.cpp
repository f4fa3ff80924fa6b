/*
 * Checks how the processor turns a host block into sound and trigger state. Some tests call
 * handleMidiTriggers directly and read the flags it leaves in MasterData and blockMidiPattern;
 * others go through prepareToPlay and processBlock and compare the output sample by sample. The
 * audio tests share a pattern: fill unit 0 with a ramp, prepare, skip the fade that preparing
 * starts, request a preview, then render. Expected values come from the ramp's formula, so a wrong
 * start, length or gain shows at the exact sample.
 */
#include "core/TembrixAudioProcessor.h"
#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// For a release, velocity is ignored. position is a sample index in the host block and may lie
// beyond the range a test then handles.
struct Note
{
    bool on;
    int note;
    int velocity;
    int position;
};

// A pressed note with velocity 0 stays a note-on message in the buffer, which MIDI treats as a
// release. Events are sorted by position, and those at the same position keep the order of the
// list.
juce::MidiBuffer midiOf (std::initializer_list<Note> notes)
{
    juce::MidiBuffer midi;
    for (auto n : notes)
        midi.addEvent (n.on ? juce::MidiMessage::noteOn (1, n.note, (juce::uint8) n.velocity)
                            : juce::MidiMessage::noteOff (1, n.note),
                       n.position);
    return midi;
}

// Steps a copy of a gain ramp to count its length in samples.
int rampLength (juce::SmoothedValue<float> ramp)
{
    int steps = 0;
    while (ramp.isSmoothing() && steps < 1000000)
    {
        ramp.getNextValue();
        ++steps;
    }
    return steps;
}

// GoogleTest builds a new fixture, and with it a new processor, for each test, so flags and ramps
// don't carry over.
class BlockProcessing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        md.midiPatternTriggerOn = true;
        // The end is exclusive: notes 36 to 67 select patterns 0 to 31. The stop note 35 sits just
        // below, so it can't select a pattern as well.
        md.midiPatternWindow = MasterData::NoteWindow::between (36, 68);
        md.midiStopNote = 35;
        md.midiStopMode = 0;
    }

    // Fills unit 0 with a known ramp so the preview's source samples can be told apart.
    void fillUnitZero (float scale)
    {
        auto unit = processor.unitSamples.newestBlocks()[0];
        for (size_t ch = 0; ch < unit.getNumChannels(); ++ch)
            for (size_t i = 0; i < unit.getNumSamples(); ++i)
                unit.setSample ((int) ch, (int) i, scale * (float) (i + 1) / 512.0f);
    }

    void render (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
    {
        processor.processBlock (buffer, midi);
    }

    TembrixAudioProcessor processor;
    // Must stay declared after processor, because members are initialised in declaration order and
    // this reference reaches into it.
    MasterData& md = *processor.masterData;
};
} // namespace

TEST_F (BlockProcessing, PatternNotesSelectWithinTheWindow)
{
    // An initializer_list doesn't own its elements. Here they live as long as the cases array,
    // which holds only while the lists are written in place.
    struct Case { std::initializer_list<Note> notes; int pattern; };
    const Case cases[] = {
        { { { true, 36, 100, 0 } }, 0 },
        { { { true, 67, 100, 0 } }, 31 },
        { { { true, 68, 100, 0 } }, -1 },
        { { { true, 35, 100, 0 } }, -1 },
        { { { true, 40, 0, 0 } }, -1 },                        // velocity 0 is a note-off
        { { { true, 40, 100, 3 }, { true, 38, 100, 9 } }, 2 },  // the last one wins
    };

    for (const auto& c : cases)
    {
        processor.handleMidiTriggers (midiOf (c.notes), 0, 64);
        // A selection from one case doesn't leak into the next: pattern 31 is followed by -1 for
        // note 68, so each call starts with no pattern.
        EXPECT_EQ (processor.blockMidiPattern, c.pattern);
    }

    // The offset is that of the winning note in the last case: 38 at sample 9 selects 38 - 36 = 2.
    EXPECT_EQ (md.midiPatternNoteOffset.load(), 9);
    EXPECT_TRUE (md.restartRequest);
}

TEST_F (BlockProcessing, TheSettingsPatternNoteGivesTheWholeWindow)
{
    struct Case { int settingsNote; int first; int end; int lastNote; int lastPattern; };
    // The window is 32 notes from the setting, with both ends held within 0 to 128. From 100 it
    // ends at 128 instead of 132, so note 127 is pattern 27. From -40 both ends become 0.
    const Case cases[] = {
        { 36, 36, 68, 67, 31 },
        { 96, 96, 128, 127, 31 },     // the highest C the MIDI map offers keeps all 32 patterns
        { 100, 100, 128, 127, 27 },
        { -40, 0, 0, 0, -1 },         // an empty window selects nothing
    };

    for (const auto& c : cases)
    {
        processor.midiPatternNote = c.settingsNote;
        // Assigning the setting alone doesn't move the window; this call derives it, and
        // handleMidiTriggers then reads the result.
        processor.updateMidiTriggerNotes();

        const auto window = md.midiPatternWindow.load();
        EXPECT_EQ (window.first, c.first) << c.settingsNote;
        EXPECT_EQ (window.end, c.end) << c.settingsNote;

        processor.handleMidiTriggers (midiOf ({ { true, c.lastNote, 100, 0 } }), 0, 64);
        EXPECT_EQ (processor.blockMidiPattern, c.lastPattern) << c.settingsNote;
    }
}

TEST_F (BlockProcessing, StopModesFollowTheirNotes)
{
    md.midiStopMode = 0;
    // The stop and restart requests stay set until something clears them, so the test resets them
    // wherever an earlier step could hide the result.
    md.midiStopRequest = false;
    processor.handleMidiTriggers (midiOf ({ { false, 35, 0, 0 } }), 0, 64);
    EXPECT_FALSE (md.midiStopRequest) << "a stop note's release stops nothing";
    processor.handleMidiTriggers (midiOf ({ { true, 35, 100, 0 } }), 0, 64);
    EXPECT_TRUE (md.midiStopRequest);

    // a pattern note clears the stop, a later stop note in the same block sets it again
    processor.handleMidiTriggers (midiOf ({ { true, 40, 100, 0 }, { true, 35, 100, 5 } }), 0, 64);
    EXPECT_TRUE (md.midiStopRequest);
    EXPECT_EQ (processor.blockMidiPattern, 4);

    md.midiStopMode = 1;
    md.midiStopRequest = false;
    md.restartRequest = false;
    // Note 20 is neither the stop note nor inside the window, so the restart can only come from
    // gate mode.
    processor.handleMidiTriggers (midiOf ({ { true, 20, 100, 0 } }), 0, 64);
    EXPECT_FALSE (md.midiStopRequest);
    EXPECT_TRUE (md.restartRequest) << "gate mode restarts on any note";

    processor.handleMidiTriggers (midiOf ({ { false, 40, 0, 0 } }), 0, 64);
    EXPECT_TRUE (md.midiStopRequest) << "releasing a window note stops in gate mode";
}

TEST_F (BlockProcessing, NothingTriggersWhilePatternTriggeringIsOff)
{
    md.midiPatternTriggerOn = false;
    md.restartRequest = false;
    // Both a window note and the stop note are sent, so the switch is shown to cover stopping as
    // well as pattern selection.
    processor.handleMidiTriggers (midiOf ({ { true, 40, 100, 0 }, { true, 35, 100, 1 } }), 0, 64);
    EXPECT_EQ (processor.blockMidiPattern, -1);
    EXPECT_FALSE (md.restartRequest);
    EXPECT_FALSE (md.midiStopRequest);
}

TEST_F (BlockProcessing, StepEffectNotesHoldUntilReleased)
{
    md.stepFxMidiOn = true;
    // The four effects get notes 72 to 75, above the pattern window. Note 73 therefore belongs to
    // effect 1 and note 75 to effect 3.
    for (size_t k = 0; k < 4; ++k)
        md.stepFxNotes[k] = 72 + (int) k;

    processor.handleMidiTriggers (midiOf ({ { true, 73, 90, 4 } }), 0, 64);
    EXPECT_TRUE (md.stepFxNoteStates[1].held);
    EXPECT_EQ (md.stepFxNoteStates[1].sampleOffset.load(), 4);
    EXPECT_FALSE (md.stepFxNoteStates[0].held);

    // Press and release fall in the same block, so the later event decides: the effect ends up
    // released and its offset is 30, not 2.
    processor.handleMidiTriggers (midiOf ({ { true, 75, 90, 2 }, { false, 75, 0, 30 } }), 0, 64);
    EXPECT_FALSE (md.stepFxNoteStates[3].held);
    EXPECT_EQ (md.stepFxNoteStates[3].sampleOffset.load(), 30);
}

TEST_F (BlockProcessing, ChunkedBlocksSeeTheirOwnEventsAtChunkPositions)
{
    // The last two arguments are the chunk's start and length. An event at sample 70 lies in the
    // chunk from 64 to 127 at offset 70 - 64 = 6, and the chunk from 0 to 63 ignores it.
    processor.handleMidiTriggers (midiOf ({ { true, 40, 100, 70 } }), 64, 64);
    EXPECT_EQ (processor.blockMidiPattern, 4);
    EXPECT_EQ (md.midiPatternNoteOffset.load(), 6);

    processor.handleMidiTriggers (midiOf ({ { true, 40, 100, 70 } }), 0, 64);
    EXPECT_EQ (processor.blockMidiPattern, -1);
}

TEST_F (BlockProcessing, AHostBlockLongerThanPreparedClocksEachChunkFromItsOwnPosition)
{
    // Reports the same position on each call, so any progress between chunks has to come from the
    // processor.
    struct PlayHead : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setIsPlaying (true);
            info.setBpm (120.0);
            info.setPpqPosition (1.0);
            return info;
        }
    } head;

    md.midiPatternTriggerOn = false;
    processor.setPlayHead (&head);
    processor.prepareToPlay (48000.0, 128);

    // 512 samples in chunks of 128: the last chunk starts 384 samples on, and
    // each sample holds the position one sample on. One cycle a bar is
    // 96000 samples of 3840 ticks; beat 1 is a quarter of the way in.
    juce::AudioBuffer<float> buffer (16, 512);
    juce::MidiBuffer midi;
    render (buffer, midi);

    // After the render this holds the clock of the last chunk. Its first tick should be 24385 *
    // 3840 / 96000 = 975.4; without the chunk offset it would be about 960.
    const auto clock = processor.mainEngine->getClockBlock();
    ASSERT_EQ (clock.numSamples, 128);
    EXPECT_NEAR (clock.ticks[0], (24000.0 + 385.0) * 3840.0 / 96000.0, 0.01);
    // The play head is a local that is destroyed before the fixture's processor, so the pointer is
    // cleared first.
    processor.setPlayHead (nullptr);
}

TEST_F (BlockProcessing, RampLengthsFollowTheSampleRate)
{
    struct Case { double rate; int preview; int audition; int fade; };
    // The fade is half a second, 22050 samples at 44.1 kHz. The audition ramp fits 5 ms with the
    // fraction dropped, 220.5 becoming 220, and the preview ramp is just under 10 ms.
    const Case cases[] = { { 44100.0, 440, 220, 22050 }, { 48000.0, 479, 240, 24000 } };

    for (auto c : cases)
    {
        TembrixAudioProcessor p;
        p.prepareToPlay (c.rate, 512);

        // Preparing leaves this fade running, so it can be measured as it is. The other two need a
        // new target before they have steps to count.
        EXPECT_EQ (rampLength (p.restoreFade), c.fade) << c.rate;

        auto preview = p.previewRamp;
        preview.setCurrentAndTargetValue (0.0f);
        preview.setTargetValue (1.0f);
        EXPECT_EQ (rampLength (preview), c.preview) << c.rate;

        auto audition = p.unitSamples.auditionRamp();
        audition.setTargetValue (0.5f);
        EXPECT_EQ (rampLength (audition), c.audition) << c.rate;
    }
}

TEST_F (BlockProcessing, SlicePreviewPlaysItsRangeFadingIn)
{
    fillUnitZero (1.0f);
    processor.prepareToPlay (44100.0, 512);
    // Has to come after prepareToPlay, which starts the fade again. At 1 the fade leaves the
    // output unscaled.
    processor.restoreFade.setCurrentAndTargetValue (1.0f);

    processor.startSlotPreview (0, 0.25f, 0.5f);   // samples 128..255 of 512

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    render (buffer, midi);

    for (int i = 0; i < 128; ++i)
    {
        // The source sample times the fade-in. The slice has 128 samples and the ramp 440 steps,
        // so it ends mid-fade: the last sample is 256 / 512 * 128 / 440, about 0.145.
        const float expected = (float) (128 + i + 1) / 512.0f * (float) (i + 1) / 440.0f;
        ASSERT_NEAR (buffer.getSample (0, i), expected, 1.0e-5f) << "sample " << i;
        ASSERT_NEAR (buffer.getSample (1, i), expected, 1.0e-5f) << "sample " << i;
    }
    for (int i = 128; i < 256; ++i)
        ASSERT_EQ (buffer.getSample (0, i), 0.0f) << "the preview ends after its range";

    EXPECT_EQ (processor.previewUnit, -1);
}

TEST_F (BlockProcessing, PreviewRequestsOutsideTheUnitsOrRangeAreIgnored)
{
    fillUnitZero (1.0f);
    processor.prepareToPlay (44100.0, 256);
    processor.restoreFade.setCurrentAndTargetValue (1.0f);

    // Units 8 and -1 are out of range, 0.5 to 0.5 is empty and 0.6 to 0.2 runs backwards. Unit 0
    // is filled, so a request wrongly played from it would be heard.
    for (auto args : { std::array<float, 3> { 8.0f, 0.1f, 0.2f }, { -1.0f, 0.1f, 0.2f }, { 0.0f, 0.5f, 0.5f },
                       { 0.0f, 0.6f, 0.2f } })
    {
        processor.startSlotPreview ((int) args[0], args[1], args[2]);
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        render (buffer, midi);
        EXPECT_EQ (buffer.getMagnitude (0, 256), 0.0f);
    }
}

TEST_F (BlockProcessing, OutputIsClippedToTwenty)
{
    fillUnitZero (400.0f);
    processor.prepareToPlay (44100.0, 512);
    processor.restoreFade.setCurrentAndTargetValue (1.0f);
    // With zero steps the preview starts at full level. This has to follow prepareToPlay, which
    // sets the ramp's length, and precede the preview request.
    processor.previewRamp.reset (0);
    processor.startSlotPreview (0, 0.0f, 1.0f);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    render (buffer, midi);

    // The ramp passes 20 at sample 25, where 26 * 400 / 512 is about 20.3, and would reach 400 at
    // the end. The first sample, about 0.78, lies below the limit.
    EXPECT_FLOAT_EQ (buffer.getMagnitude (0, 0, 512), 20.0f);
    EXPECT_GT (buffer.getSample (0, 0), 0.0f);
}

TEST_F (BlockProcessing, HostMidiNeverLeavesThePlugin)
{
    processor.prepareToPlay (48000.0, 128);
    // While samples are awaited the block is silenced and its MIDI stays in place, so the flag is
    // cleared to reach the normal path.
    processor.unitSamples.waitingForSamples = false;

    juce::AudioBuffer<float> buffer (2, 128);
    auto midi = midiOf ({ { true, 40, 100, 0 }, { false, 40, 0, 64 } });
    render (buffer, midi);
    EXPECT_TRUE (midi.isEmpty());
}

TEST_F (BlockProcessing, SilentBlocksLeaveHostMidiAlone)
{
    processor.prepareToPlay (48000.0, 128);

    struct Case { const char* what; int samples; bool waiting; };
    const Case cases[] = { { "empty block", 0, false }, { "waiting for samples", 128, true } };

    for (auto c : cases)
    {
        processor.unitSamples.waitingForSamples = c.waiting;
        // At least one sample is allocated even for the empty case, so the marker below has
        // somewhere to go.
        juce::AudioBuffer<float> buffer (2, juce::jmax (1, c.samples));
        buffer.applyGain (0.0f);
        // A non-zero marker, so the silence expected below has to come from the processor and not
        // from the buffer's own clearing.
        buffer.setSample (0, 0, 0.7f);
        // The view shares the buffer's memory and can have zero samples, which is how the empty
        // block is passed on.
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, c.samples);
        auto midi = midiOf ({ { true, 40, 100, 0 } });

        render (view, midi);
        EXPECT_EQ (midi.getNumEvents(), 1) << c.what;
        if (c.samples > 0)
        {
            EXPECT_EQ (buffer.getMagnitude (0, c.samples), 0.0f) << c.what;
        }
    }
}

TEST_F (BlockProcessing, BlocksLongerThanPreparedAreRenderedInChunks)
{
    fillUnitZero (1.0f);
    processor.prepareToPlay (44100.0, 64);
    processor.restoreFade.setCurrentAndTargetValue (1.0f);
    processor.previewRamp.reset (0);
    processor.startSlotPreview (0, 0.0f, 0.5f);

    juce::AudioBuffer<float> buffer (2, 300);
    juce::MidiBuffer midi;
    render (buffer, midi);

    // 300 samples make four chunks of 64 and one of 44. The expected ramp runs on across samples
    // 64, 128 and 192, so a chunk that restarted or skipped source samples would fail here.
    for (int i = 0; i < 255; ++i)
        ASSERT_NEAR (buffer.getSample (1, i), (float) (i + 1) / 512.0f, 1.0e-6f) << "sample " << i;
}

TEST_F (BlockProcessing, MasterVolumeRampsTheOutputGain)
{
    processor.prepareToPlay (48000.0, 64);
    processor.setParameterValue (TembrixAudioProcessor::masterVolumeIndex, 0.5f);

    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    // The gain moves gradually, so 40 blocks of 64 samples, about 53 ms, give it time to arrive. A
    // gain of 0.5 is 20 * log10 (0.5) = -6.02 dB.
    for (int block = 0; block < 40; ++block)
        render (buffer, midi);

    EXPECT_NEAR (juce::Decibels::gainToDecibels (processor.mainEngine->getMasterGain()), -6.0206f, 1.0e-3f);
}

TEST_F (BlockProcessing, DisabledBusesGetNoChannelOffset)
{
    auto offsets = processor.outputBusOffsets (2);
    EXPECT_EQ (offsets[0], 0);
    for (int bus = 1; bus < 8; ++bus)
        EXPECT_EQ (offsets[(size_t) bus], -1) << "bus " << bus << " is disabled by default";

    ASSERT_TRUE (processor.enableAllBuses());
    offsets = processor.outputBusOffsets (16);
    for (int bus = 0; bus < 8; ++bus)
        EXPECT_EQ (offsets[(size_t) bus], 2 * bus);

    // Four channels hold buses 0 and 1. Bus 2 would need channels 4 and 5, so it gets -1 although
    // it is enabled.
    offsets = processor.outputBusOffsets (4);
    EXPECT_EQ (offsets[1], 2);
    EXPECT_EQ (offsets[2], -1) << "a buffer without a bus's channels leaves it out";
}

TEST_F (BlockProcessing, MonoAuditionPlaysOnBothChannelsAtTheBrowserLevel)
{
    // The inner scope destroys the writer, which completes the header and closes the file before
    // the processor opens it. The file's rate equals the prepared rate, so its samples map one to
    // one onto the output.
    auto file = juce::File::createTempFile (".wav");
    {
        juce::AudioBuffer<float> constant (1, 1000);
        for (int i = 0; i < 1000; ++i)
            constant.setSample (0, i, 0.25f);

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::FileOutputStream (file), 44100.0, 1, 24, {}, 0));
        ASSERT_NE (writer, nullptr);
        writer->writeFromAudioSampleBuffer (constant, 0, 1000);
    }

    processor.prepareToPlay (44100.0, 512);
    processor.restoreFade.setCurrentAndTargetValue (1.0f);
    processor.browserVolume = 0.5f;
    processor.unitSamples.setAuditionFile (file.getFullPathName(), true);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    render (buffer, midi);

    const float level = 0.5f * 1.08f;
    // Index 219 is the last step of the 220-sample ramp, where the factor reaches 1. The two later
    // indices check the steady level, 0.25 * 0.54 = 0.135.
    for (int i : { 0, 100, 219, 300, 511 })
    {
        const float ramp = juce::jmin (1.0f, (float) (i + 1) / 220.0f);
        EXPECT_NEAR (buffer.getSample (0, i), 0.25f * level * ramp, 1.0e-5f) << "sample " << i;
        EXPECT_NEAR (buffer.getSample (1, i), 0.25f * level * ramp, 1.0e-5f) << "sample " << i;
    }

    render (buffer, midi);
    // The first block used 512 samples, so 488 remain: index 487 is the last one heard and 488 is
    // silent.
    EXPECT_FALSE (processor.unitSamples.auditionPlaying) << "1000 samples are over after two blocks of 512";
    EXPECT_NEAR (buffer.getSample (0, 487), 0.25f * level, 1.0e-5f);
    EXPECT_EQ (buffer.getSample (0, 488), 0.0f);

    processor.unitSamples.setAuditionFile (file.getFullPathName(), true);
    render (buffer, midi);
    EXPECT_TRUE (processor.unitSamples.auditionPlaying);
    processor.unitSamples.setAuditionFile ({}, false);
    render (buffer, midi);
    EXPECT_EQ (buffer.getMagnitude (0, 512), 0.0f) << "stopping the audition silences it at the next block";

    file.deleteFile();
}

TEST_F (BlockProcessing, TheBlockLoopNeverAllocates)
{
    if (! testhelpers::allocationCountingAvailable())
        GTEST_SKIP() << "sanitizer builds keep their own allocator";

    fillUnitZero (1.0f);
    md.midiFollow = true;
    md.stepFxMidiOn = true;
    processor.prepareToPlay (48000.0, 128);
    processor.startSlotPreview (0, 0.0f, 1.0f);

    // Longer than the prepared 128, so each call also runs the chunk loop, as 128, 128 and 44
    // samples. The release at 250 falls into the second chunk.
    juce::AudioBuffer<float> buffer (2, 300);
    auto midi = midiOf ({ { true, 40, 100, 0 }, { true, 35, 100, 20 }, { true, 72, 100, 40 }, { false, 72, 0, 250 } });
    juce::MidiBuffer hostMidi;
    // Space is reserved before counting starts, so refilling the buffer in the loop needs no
    // allocation of its own.
    hostMidi.ensureSize (4096);

    // Starts at -1 so the final check can't pass unless the thread has stored a count.
    int allocations = -1;
    std::thread audioThread ([&]
    {
        const testhelpers::ScopedAllocationCount counting;
        for (int block = 0; block < 50; ++block)
        {
            // processBlock empties the host's MIDI, so the events are put back for each of the 50
            // blocks.
            hostMidi.clear();
            for (const auto m : midi)
                hostMidi.addEvent (m.data, m.numBytes, m.samplePosition);
            processor.processBlock (buffer, hostMidi);
        }
        allocations = counting.count();
    });
    // Joining before the check makes the thread's write to allocations visible here and keeps the
    // captured locals alive while it runs.
    audioThread.join();

    EXPECT_EQ (allocations, 0);
}
