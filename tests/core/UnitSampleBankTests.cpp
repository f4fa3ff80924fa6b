/*
 * Drives the processor's sample bank with real audio files and preset archives written to a
 * temporary folder, and checks what each load, refusal, reload and audition leaves behind. A load
 * decodes a file at the prepared rate into the newest unit blocks; the next processed block takes
 * them over as the live blocks and into the engine's step table; a later hand-over on the message
 * loop updates the engine's grid table. The tests therefore prepare first, load next, and run a
 * block or the message loop before they look at the live or engine side. Smaller helpers build
 * clicks, WAV headers and encoded seed files, and the last test runs loading and playback on two
 * threads at once.
 */
#include "core/TembrixAudioProcessor.h"
#include "AllocationCounter.h"
#include "TestHelpers.h"
#include "core/AudioFileTestHelpers.h"
#include "core/ThreadCpuTime.h"
#include "core/XmlTestTexts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <thread>

   #if ! JUCE_WINDOWS
 #include <sys/stat.h>
   #endif

namespace
{
using namespace testhelpers;
using Result = UnitSampleBank::LoadResult;

// A decaying 1 kHz burst at each click, silence elsewhere.
juce::AudioBuffer<float> clickBuffer (int length, double rate, const std::vector<int>& clicks)
{
    // Both channels get the same signal. A later click overwrites the tail of an earlier one
    // instead of adding to it, so clicks closer than 50 ms cut each other short.
    juce::AudioBuffer<float> buffer (2, length);
    buffer.clear();
    // Each burst lasts 50 ms, 2205 samples at 44.1 kHz, and stops early at the end of the buffer,
    // so a click near the end cannot write past it.
    for (int click : clicks)
        for (int i = 0; i < (int) (rate * 0.05) && click + i < length; ++i)
        {
            const double t = i / rate;
            // The phase of 0.5 makes the burst start at 0.8 * sin (0.5), about 0.38, so the onset
            // falls on the click's own sample rather than ramping up from zero. After 50 ms the
            // envelope is down to exp (-8.3), about 0.0002, so the cut-off makes no second onset.
            const auto v = (float) (0.8 * std::exp (-t / 0.006) * std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * t + 0.5));
            buffer.setSample (0, click + i, v);
            buffer.setSample (1, click + i, v);
        }
    return buffer;
}

// GoogleTest builds a new fixture for each test, so every test starts with an unprepared
// processor, empty units and its own folder. Nothing a test stores in the model tree or the bank
// reaches another test.
struct UnitSamples : ::testing::Test
{
    void SetUp() override
    {
        // The random name keeps test programs that run side by side from writing into each other's
        // files.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("tembrix-units-" + juce::Uuid().toString());
        // A fatal failure here makes GoogleTest skip the test's body, so no test goes on without a
        // folder to write to.
        ASSERT_TRUE (folder.createDirectory().wasOk());
    }

    // Runs while the processor still exists, since the fixture's members are destroyed after it. A
    // test must therefore have stopped its own threads before its body ends.
    void TearDown() override { folder.deleteRecursively(); }

    // Returns the path even when writing fails. The failure is then reported under the file's
    // name, and the load that follows will usually fail as well.
    juce::File write (const juce::String& name, Format format, double rate, const juce::AudioBuffer<float>& content)
    {
        auto file = folder.getChildFile (name);
        EXPECT_TRUE (writeAudio (file, format, rate, content)) << name;
        return file;
    }

    // The channels of a stereo sine differ from each other, which lets a test tell a stereo unit
    // from a mono file copied to both sides.
    juce::File writeSine (const juce::String& name, double rate, int length, int numChannels = 2, Format format = Format::wavFloat)
    {
        return write (name, format, rate, sineBuffer (numChannels, length, rate));
    }

    // Processes one block of 64 samples on the calling thread. Whatever the block loop takes over
    // has been taken when this returns, so the caller can check the live side directly, without
    // waiting.
    void runBlock()
    {
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    // Units count from 0 here but from 1 in the tree: unit 2 lives in "unit3tree". A missing tree
    // is created even when a test only wants to read it. The returned ValueTree is a handle to
    // shared data, so setting a property on it changes the processor's own state.
    juce::ValueTree unitTree (int unit)
    {
        return processor.modelTree.getOrCreateChildWithName ("slicertree", nullptr)
            .getOrCreateChildWithName ("unit" + juce::String (unit + 1) + "tree", nullptr);
    }

    // The properties "E_slp1", "E_slp2" and so on each hold a slice position as a fraction of the
    // unit's length, not as a sample number.
    juce::ValueTree slicePoints (int unit) { return unitTree (unit).getOrCreateChildWithName ("sliceptree", nullptr); }

    // The length of the audio loaded last, whether or not a block has taken it over yet.
    int length (int unit) const { return (int) processor.unitSamples.newestBlocks()[(size_t) unit].getNumSamples(); }
    // The length the block loop plays from. It differs from length() between a load and the next
    // processed block, and the hand-over tests rest on that gap.
    int liveLength (int unit) const { return (int) processor.unitSamples.liveBlocks()[(size_t) unit].getNumSamples(); }

    // Constructed before SetUp runs, and not prepared: until a test calls prepareToPlay, units
    // decode at the placeholder rate of 2000 Hz.
    TembrixAudioProcessor processor;
    juce::File folder;
};
} // namespace

//==============================================================================
TEST (UnitSampleDecode, PlansTheLengthOrRefuses)
{
    // For a refusal, `decoded` is the 0 that planDecode must write itself, not merely a value it
    // leaves alone.
    struct Case { const char* what; juce::int64 length; double fileRate, targetRate; Result result; int decoded; };
    // The planned length is the file's length divided by (file rate / target rate), cut to a whole
    // number: 1001 samples from 48 kHz to 44.1 kHz give 919.7, so 919. Ten samples at 2000 Hz give
    // 0.45, so 0, which is refused as too short. The overflow case asks for 300 s at 1e9 Hz, 3e11
    // samples, more than an int can count. NaN compares false with every limit, so a check has to
    // be worded to catch it.
    const Case cases[] = {
        { "equal rates keep the length", 44100, 44100.0, 44100.0, Result::loaded, 44100 },
        // trunc (L / (48000 / 44100)): the ratio is inexact, so not quite 44100.
        { "48 kHz into 44.1 kHz", 48000, 48000.0, 44100.0, Result::loaded, 44099 },
        { "44.1 kHz into 48 kHz", 44100, 44100.0, 48000.0, Result::loaded, 48000 },
        { "truncated, not rounded", 1001, 48000.0, 44100.0, Result::loaded, 919 },
        { "placeholder rate before prepare", 44100, 44100.0, 2000.0, Result::loaded, 2000 },
        { "exactly 300 s", 300 * 44100, 44100.0, 44100.0, Result::loaded, 300 * 44100 },
        { "one sample over 300 s", 300 * 44100 + 1, 44100.0, 44100.0, Result::tooLong, 0 },
        { "no samples", 0, 44100.0, 44100.0, Result::tooShort, 0 },
        { "shrinks to nothing", 10, 44100.0, 2000.0, Result::tooShort, 0 },
        { "lowest rate", 300, 1.0, 1.0, Result::loaded, 300 },
        { "below 1 Hz", 10, 0.5, 44100.0, Result::unsupportedRate, 0 },
        { "rate 0", 10, 0.0, 44100.0, Result::unsupportedRate, 0 },
        { "highest rate", 768000, 768000.0, 48000.0, Result::loaded, 48000 },
        { "above 768 kHz", 768001, 768001.0, 48000.0, Result::unsupportedRate, 0 },
        { "no processing rate", 1000, 44100.0, 0.0, Result::unsupportedRate, 0 },
        { "NaN processing rate", 1000, 44100.0, std::nan (""), Result::unsupportedRate, 0 },
        { "buffer would overflow", 300, 1.0, 1.0e9, Result::tooLarge, 0 },
    };

    for (const auto& c : cases)
    {
        // Starts at -1, which no case expects, so a path that returns without setting the length
        // fails the second check.
        int decoded = -1;
        EXPECT_EQ (UnitSampleBank::planDecode (c.length, c.fileRate, c.targetRate, 300.0f, decoded), c.result) << c.what;
        EXPECT_EQ (decoded, c.decoded) << c.what;
    }
}

//==============================================================================
TEST_F (UnitSamples, LoadsEveryFormatAtTheProcessingRate)
{
    // `expected` repeats the decoder's own arithmetic, division by the rate ratio and then
    // truncation, so both meet the same rounding. The 12345 samples of "odd.flac" come to 11341.97
    // and are expected as 11341; a rounded length would be one too many.
    struct Case { const char* name; Format format; double fileRate; int length; int numChannels; double processRate; int expected; };
    const Case cases[] = {
        { "equal.wav", Format::wavFloat, 44100.0, 10000, 2, 44100.0, 10000 },
        { "down.wav", Format::wav16, 48000.0, 48000, 2, 44100.0, (int) (48000 / (48000.0 / 44100.0)) },
        { "up.aiff", Format::aiff24, 22050.0, 5000, 2, 44100.0, 10000 },
        { "mono.flac", Format::flac24, 44100.0, 7000, 1, 44100.0, 7000 },
        { "odd.flac", Format::flac24, 48000.0, 12345, 2, 44100.0, (int) (12345 / (48000.0 / 44100.0)) },
        { "vorbis.ogg", Format::ogg, 44100.0, 20000, 2, 96000.0, (int) (20000 / (44100.0 / 96000.0)) },
    };

    // Each file goes into the next unit, so a result cannot be left over from the case before.
    int unit = 0;
    for (const auto& c : cases)
    {
        // The rate changes between cases, and each load must use the rate of the latest prepare.
        processor.prepareToPlay (c.processRate, 256);
        const auto file = writeSine (c.name, c.fileRate, c.length, c.numChannels, c.format);

        // The last argument chooses automatic slicing: false leaves the unit's stored slice points
        // alone, true replaces them.
        ASSERT_EQ (processor.unitSamples.loadSlicerSample (file.getFullPathName(), unit, false), Result::loaded) << c.name;
        EXPECT_EQ (length (unit), c.expected) << c.name;
        EXPECT_EQ (processor.unitSamples.newestBlocks()[(size_t) unit].getNumChannels(), 2u) << c.name;

        double rate = 0.0;
        juce::AudioBuffer<float> copy;
        ASSERT_TRUE (processor.unitSamples.copyUnitAudio (unit, copy, rate));
        // The rate reported with the copy is the rate the audio was decoded at, not the rate of
        // the file.
        EXPECT_EQ (rate, c.processRate) << c.name;
        EXPECT_EQ (copy.getNumSamples(), c.expected) << c.name;
        // Only the level is compared, because Vorbis is lossy and most of the cases are resampled.
        // The check tells decoded audio from silence of the right length.
        EXPECT_GT (copy.getMagnitude (0, 0, copy.getNumSamples()), 0.3f) << c.name;

        // A mono file fills both channels of its unit, and the two must match bit for bit,
        // whatever the format.
        if (c.numChannels == 1)
        {
            for (int i = 0; i < copy.getNumSamples(); ++i)
                ASSERT_EQ (copy.getSample (0, i), copy.getSample (1, i)) << c.name << " sample " << i;
        }

        // The waveform has to be complete when the load returns; the message loop has not run in
        // between.
        EXPECT_TRUE (processor.unitSamples.thumbnail (unit).isFullyLoaded()) << c.name;
        EXPECT_EQ (processor.unitSamples.thumbnail (unit).getNumChannels(), 2) << c.name;
        ++unit;
    }
}

TEST_F (UnitSamples, EqualRatesKeepTheSamplesAndExtraChannelsAreDropped)
{
    // The same rate as the file, so no resampling takes place and samples can be compared exactly.
    processor.prepareToPlay (48000.0, 256);

    // The first channel is a ramp whose values all differ, so a shift by a single sample shows.
    // The third is a constant 0.75, which would show up in the other two if the file were mixed
    // down instead of cut to two channels.
    juce::AudioBuffer<float> content (3, 3000);
    for (int i = 0; i < 3000; ++i)
    {
        content.setSample (0, i, (float) i / 3000.0f);
        content.setSample (1, i, -0.25f);
        content.setSample (2, i, 0.75f);
    }
    const auto file = write ("three.wav", Format::wavFloat, 48000.0, content);

    ASSERT_EQ (processor.unitSamples.loadSlicerSample (file.getFullPathName(), 2, false), Result::loaded);

    double rate = 0.0;
    juce::AudioBuffer<float> copy;
    ASSERT_TRUE (processor.unitSamples.copyUnitAudio (2, copy, rate));
    ASSERT_EQ (copy.getNumChannels(), 2);
    ASSERT_EQ (copy.getNumSamples(), 3000);
    // Exact comparison holds because the file stores the floats themselves, and -0.25 has an exact
    // binary form.
    for (int i = 0; i < 3000; ++i)
    {
        ASSERT_EQ (copy.getSample (0, i), content.getSample (0, i)) << i;
        ASSERT_EQ (copy.getSample (1, i), -0.25f) << i;
    }
}

// The framework's WAV reader numbers the channels its mask leaves unnamed in
// a type with room for 128: a file with more is refused before the reader
// sees it, and one at that limit loads its first two channels.
TEST_F (UnitSamples, AWavWithMoreChannelsThanTheReaderCanLayOutIsRefused)
{
    processor.prepareToPlay (8000.0, 256);
    // The ramp reaches 100 * 299 = 29900 in the longer file and so stays within 16 bits. Channel 1
    // is -8192 / 32768 = -0.25, and the channels after it hold 0.5, which would show if the wrong
    // pair were loaded.
    const auto sample = [] (int channel, int frame)
    {
        return (juce::int16) (channel == 0 ? 100 * frame : channel == 1 ? -8192 : 16384);
    };

    const auto writeWav = [this] (const char* name, const juce::MemoryBlock& bytes)
    {
        const auto file = folder.getChildFile (name);
        EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize())) << name;
        return file;
    };
    // One file sits at the limit and the other one channel above it. They also differ in length,
    // 300 and 200 frames, so the unit's length tells which of them it holds.
    const auto atLimit = writeWav ("128.wav", extensibleWav (128, 0, 300, sample));
    const auto beyond = writeWav ("129.wav", extensibleWav (129, 0, 200, sample));

    ASSERT_EQ (processor.unitSamples.loadSlicerSample (atLimit.getFullPathName(), 3, false), Result::loaded);
    double rate = 0.0;
    juce::AudioBuffer<float> copy;
    ASSERT_TRUE (processor.unitSamples.copyUnitAudio (3, copy, rate));
    ASSERT_EQ (copy.getNumSamples(), 300);
    for (int i = 0; i < 300; ++i)
    {
        // A 16-bit sample becomes a float by division by 32768, so frame 3 reads as 300 / 32768.
        ASSERT_FLOAT_EQ (copy.getSample (0, i), (float) (100 * i) / 32768.0f) << i;
        ASSERT_FLOAT_EQ (copy.getSample (1, i), -0.25f) << i;
    }

    // Starts as `loaded`, so a refusal that does not fill in its reason fails the next check.
    UnitSampleBank::LoadResult reason = Result::loaded;
    EXPECT_FALSE (processor.unitSamples.acceptsAudioFile (beyond, &reason));
    EXPECT_EQ (reason, Result::unreadable);
    EXPECT_EQ (processor.unitSamples.loadSlicerSample (beyond.getFullPathName(), 3, false), Result::unreadable);
    EXPECT_EQ (length (3), 300) << "the unit keeps what it had";
}

TEST_F (UnitSamples, NonFiniteSamplesLoadAsSilence)
{
    // With equal rates a sample keeps its index, and no interpolation spreads a NaN into its
    // neighbours before the checks look at it.
    processor.prepareToPlay (44100.0, 256);

    juce::AudioBuffer<float> content (2, 100);
    content.clear();
    content.setSample (0, 10, std::numeric_limits<float>::quiet_NaN());
    content.setSample (1, 20, std::numeric_limits<float>::infinity());
    content.setSample (0, 30, -std::numeric_limits<float>::infinity());
    // A finite sample in the same channel as the broken ones: it must survive, so the cleaning
    // works sample by sample and does not silence the file.
    content.setSample (0, 40, 0.5f);
    const auto file = write ("broken-floats.wav", Format::wavFloat, 44100.0, content);

    ASSERT_EQ (processor.unitSamples.loadSlicerSample (file.getFullPathName(), 0, false), Result::loaded);

    // Read straight from the newest blocks, since no block has to run for a load to be visible
    // there.
    const auto& unit = processor.unitSamples.newestBlocks()[0];
    EXPECT_EQ (unit.getSample (0, 10), 0.0f);
    EXPECT_EQ (unit.getSample (1, 20), 0.0f);
    EXPECT_EQ (unit.getSample (0, 30), 0.0f);
    EXPECT_EQ (unit.getSample (0, 40), 0.5f);
}

TEST_F (UnitSamples, ResamplingKeepsThePitch)
{
    // One small step down, one step up by more than double, and one step down by more than four.
    struct Case { double fileRate, processRate; };
    const Case cases[] = { { 48000.0, 44100.0 }, { 44100.0, 96000.0 }, { 96000.0, 22050.0 } };

    for (auto c : cases)
    {
        processor.prepareToPlay (c.processRate, 256);
        // The sine lasts exactly one second at the file's rate, so the number of its cycles does
        // not depend on the rate it is decoded to.
        const auto file = write ("pitch.wav", Format::wavFloat, c.fileRate, sineBuffer (1, (int) c.fileRate, c.fileRate, 1000.0));
        ASSERT_EQ (processor.unitSamples.loadSlicerSample (file.getFullPathName(), 0, false), Result::loaded);

        // One second of a 1 kHz sine crosses zero upwards a thousand times.
        const auto block = processor.unitSamples.newestBlocks()[0];
        // Counting cycles catches a change of length without resampling: the 48 kHz file simply
        // cut off at 44100 samples would show about 919 instead of 1000.
        int rising = 0;
        for (size_t i = 1; i < block.getNumSamples(); ++i)
            if (block.getSample (0, (int) i - 1) < 0.0f && block.getSample (0, (int) i) >= 0.0f)
                ++rising;

        // One crossing may be lost or gained at the ends, as the loop needs a sample before the
        // crossing and the last cycle may be cut.
        EXPECT_NEAR (rising, 1000, 1) << c.fileRate << " -> " << c.processRate;
    }
}

TEST_F (UnitSamples, DecodesAtThePlaceholderRateBeforePrepare)
{
    // No prepareToPlay comes before this, so one second of audio becomes 2000 samples instead of
    // 44100.
    EXPECT_EQ (processor.unitSamples.loadSlicerSample (writeSine ("second.wav", 44100.0, 44100).getFullPathName(), 1, true), Result::loaded);
    EXPECT_EQ (length (1), 2000);

    // Ten samples at 44.1 kHz shrink to nothing at 2000 Hz: refused, not an empty unit.
    EXPECT_EQ (processor.unitSamples.loadSlicerSample (writeSine ("tiny.wav", 44100.0, 10).getFullPathName(), 1, true), Result::tooShort);
    // The refused file leaves the unit with the audio of the load before it.
    EXPECT_EQ (length (1), 2000);
}

TEST_F (UnitSamples, ASampleLoadedBeforeTheFirstPrepareIsReadAgainAtThePreparedRate)
{
    // As the editor loads a file: the unit's file name is stored with it.
    const auto file = writeSine ("early.wav", 44100.0, 44100);
    ASSERT_EQ (processor.unitSamples.loadSlicerSample (file.getFullPathName(), 1, true), Result::loaded);
    // The later prepare finds the file through this property. The load above does not stand in for
    // it, so the test stores it as the editor would.
    unitTree (1).setProperty ("E_0_fname", file.getFullPathName(), nullptr);
    ASSERT_EQ (length (1), 2000);
    // The flag must still be up here, since it has to survive a load that comes before the first
    // prepare.
    ASSERT_TRUE (processor.firstRestorePending);

    // The unit grows from 2000 to 48000 samples, a length that comes from reading the file again
    // at the new rate.
    processor.prepareToPlay (48000.0, 256);
    EXPECT_EQ (length (1), 48000);
    EXPECT_EQ (processor.unitSamples.newestBlocks()[0].getNumSamples(), 512u) << "an empty unit is not read";

    // At the rate the units already have, a prepare reads nothing again.
    const auto* before = processor.unitSamples.newestBlocks()[1].getChannelPointer (0);
    // Only the block size changes. An unchanged channel pointer shows that the unit still uses the
    // same storage, where a second read would have put in a new buffer.
    processor.prepareToPlay (48000.0, 512);
    EXPECT_EQ (processor.unitSamples.newestBlocks()[1].getChannelPointer (0), before);
}

TEST_F (UnitSamples, RefusalsLeaveTheUnitAsItWas)
{
    // A low processing rate keeps the limit files small: 300 s are just 300000 samples.
    processor.prepareToPlay (1000.0, 256);
    const auto good = writeSine ("good.wav", 1000.0, 1500);
    ASSERT_EQ (processor.unitSamples.loadSlicerSample (good.getFullPathName(), 4, false), Result::loaded);
    // The slice point and the waveform's length are recorded next to the audio, because a refusal
    // has to leave all three alone.
    slicePoints (4).setProperty ("E_slp1", 0.5, nullptr);
    const double waveformSeconds = processor.unitSamples.thumbnail (4).getTotalLength();

    auto garbage = folder.getChildFile ("garbage.wav");
    garbage.replaceWithText ("this is no audio file at all");
    auto windowsMedia = folder.getChildFile ("clip.wma");
    // The content is WAV data under a .wma name, and the load must refuse it all the same, so the
    // name counts as well as the bytes.
    writeAudio (windowsMedia, Format::wavFloat, 1000.0, sineBuffer (2, 500, 1000.0));

    auto rateZero = folder.getChildFile ("rate0.wav");
    writeAudio (rateZero, Format::wavFloat, 0.0, sineBuffer (2, 500, 1000.0));

    struct Case { const char* what; juce::String path; Result result; };
    // Each result names the stage that refuses: `noFile` for a path that is no regular file,
    // `unreadable` when no reader takes the content, and the others for a file that opens but
    // whose length or rate does not suit a unit.
    const Case cases[] = {
        { "one sample over 300 s", writeSine ("long.wav", 1000.0, 300001, 1).getFullPathName(), Result::tooLong },
        { "rate above 768 kHz", writeSine ("fast.wav", 800000.0, 1000).getFullPathName(), Result::unsupportedRate },
        { "rate 0, which the reader itself refuses", rateZero.getFullPathName(), Result::unreadable },
        { "no samples", writeSine ("empty.wav", 1000.0, 0).getFullPathName(), Result::tooShort },
        { "not audio", garbage.getFullPathName(), Result::unreadable },
        { "Windows Media", windowsMedia.getFullPathName(), Result::unreadable },
        { "missing", folder.getChildFile ("missing.wav").getFullPathName(), Result::noFile },
        { "a folder", folder.getFullPathName(), Result::noFile },
        { "empty path", {}, Result::noFile },
    };

    for (const auto& c : cases)
    {
        // Automatic slicing is asked for, so a load that cleared the slice points before it had
        // checked the file would lose the 0.5 tested below.
        EXPECT_EQ (processor.unitSamples.loadSlicerSample (c.path, 4, true), c.result) << c.what;
        EXPECT_EQ (length (4), 1500) << c.what;
        EXPECT_EQ (processor.unitSamples.thumbnail (4).getTotalLength(), waveformSeconds) << c.what;
        EXPECT_EQ ((double) slicePoints (4).getProperty ("E_slp1"), 0.5) << c.what;
    }

   #if ! JUCE_WINDOWS
    // A pipe passes for an existing file, but opening it would wait for a
    // writer that never comes.
    const auto pipe = folder.getChildFile ("pipe.wav");
    // Made with read and write access for the owner, so it is not a lack of permission that keeps
    // the load from opening it. If the load did open the pipe, this test would hang rather than
    // fail.
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_EQ (processor.unitSamples.loadSlicerSample (pipe.getFullPathName(), 4, true), Result::noFile);
    EXPECT_EQ (length (4), 1500);
   #endif

    // Valid units are 0 to 7, so 8 is the first number past the end. On the other side -1 stands
    // for the selected unit, which makes -2 the first negative number that is refused.
    EXPECT_EQ (processor.unitSamples.loadSlicerSample (good.getFullPathName(), 8, true), Result::noUnit);
    EXPECT_EQ (processor.unitSamples.loadSlicerSample (good.getFullPathName(), -2, true), Result::noUnit);
}

TEST_F (UnitSamples, ExactlyThreeHundredSecondsLoads)
{
    processor.prepareToPlay (1000.0, 256);
    // The limit is inclusive: 300000 samples at 1000 Hz are exactly 300 s and load, while the
    // refusal test turns away 300001. Mono with 16 bits keeps the file near 600 KB.
    const auto file = writeSine ("limit.wav", 1000.0, 300000, 1, Format::wav16);

    EXPECT_EQ (processor.unitSamples.loadSlicerSample (file.getFullPathName(), 0, false), Result::loaded);
    EXPECT_EQ (length (0), 300000);
}

TEST_F (UnitSamples, Rx2LoadsAsSilenceAndOnlyClearsTheSlicePoints)
{
    processor.prepareToPlay (44100.0, 256);
    auto file = folder.getChildFile ("loop.rx2");
    file.replaceWithText ("REX2 data this program cannot read");
    // An old slice point, so that the check at the end has something to see removed.
    slicePoints (3).setProperty ("E_slp1", 0.25, nullptr);

    // Slicing is requested, but silence yields no slices, so the load only takes the old points
    // away. The text in the file is no audio, and the result is still `loaded`.
    ASSERT_EQ (processor.unitSamples.loadSlicerSample (file.getFullPathName(), 3, true), Result::loaded);

    EXPECT_EQ (length (3), 1000);
    // An empty range means that the lowest and highest samples are both 0.
    EXPECT_EQ (processor.unitSamples.newestBlocks()[3].findMinAndMax(), juce::Range<float>());
    EXPECT_EQ (slicePoints (3).getNumProperties(), 0);
}

TEST_F (UnitSamples, UnitMinusOneLoadsIntoTheSelectedSlicerUnit)
{
    processor.prepareToPlay (44100.0, 256);
    // Parameter 0 holds the selected unit, counted from 0, so 5 is the sixth unit.
    processor.setParameterValue (0, 5.0f);

    ASSERT_EQ (processor.unitSamples.loadSlicerSample (writeSine ("five.wav", 44100.0, 777).getFullPathName(), -1, false), Result::loaded);

    // The other units must still have the 512 samples they start with; a load that also wrote to
    // unit 0, for example, would show here.
    for (int unit = 0; unit < TembrixAudioProcessor::numUnits; ++unit)
        EXPECT_EQ (length (unit), unit == 5 ? 777 : 512) << "unit " << unit;
}

TEST_F (UnitSamples, AutomaticSlicingReplacesTheSlicePoints)
{
    // More old points than the new loop has slices: without a clean-up, "E_slp5" to "E_slp21"
    // would stay behind next to the four new ones.
    processor.prepareToPlay (44100.0, 256);
    for (int k = 1; k <= 20; ++k)
        slicePoints (6).setProperty ("E_slp" + juce::String (k), k / 21.0, nullptr);
    slicePoints (6).setProperty ("E_slp21", 0.99, nullptr);

    // Positions in samples within a loop of two seconds. They lie far enough apart for each burst
    // to die away before the next one.
    const std::vector<int> clicks { 2000, 30000, 61000, 75000 };
    const auto file = write ("loop.wav", Format::wavFloat, 44100.0, clickBuffer (88200, 44100.0, clicks));

    ASSERT_EQ (processor.unitSamples.loadSlicerSample (file.getFullPathName(), 6, true), Result::loaded);

    const auto points = slicePoints (6);
    // An exact count finds both missed clicks and points left over from before.
    ASSERT_EQ (points.getNumProperties(), (int) clicks.size());
    for (int k = 0; k < (int) clicks.size(); ++k)
    {
        const auto name = "E_slp" + juce::String (k + 1);
        ASSERT_TRUE (points.hasProperty (name)) << name;
        const double fraction = points.getProperty (name);
        // The stored fraction times the loop's length gives the sample: a click at 2000 is stored
        // as about 0.0227. The detector may be off by 512 samples, about 12 ms.
        EXPECT_NEAR (fraction * 88200.0, clicks[(size_t) k], 512.0) << name;
        if (k > 0)
        {
            // Names count from 1 and k from 0, so "E_slp" with k is the point before the current
            // one. The points must rise strictly, with no two in the same place.
            EXPECT_GT (fraction, (double) points.getProperty ("E_slp" + juce::String (k)));
        }
    }

    // A reload keeps the stored slice points.
    ASSERT_EQ (processor.unitSamples.loadSlicerSample (writeSine ("plain.wav", 44100.0, 5000).getFullPathName(), 6, false), Result::loaded);
    // The new file is shorter and has no clicks, yet the four points stay, since fractions do not
    // depend on the length.
    EXPECT_EQ (slicePoints (6).getNumProperties(), (int) clicks.size());
}

//==============================================================================
TEST_F (UnitSamples, TheBlockLoopSwapsInTheNewAudioAndTheEngineGetsIt)
{
    processor.prepareToPlay (44100.0, 256);
    ASSERT_EQ (processor.unitSamples.loadSlicerSample (writeSine ("a.wav", 44100.0, 4000).getFullPathName(), 2, false), Result::loaded);

    EXPECT_EQ (length (2), 4000);
    // Until a block runs, playback still has the 512 samples the unit started with.
    EXPECT_EQ (liveLength (2), 512);

    // Asks for a preview of the unit just loaded. The block takes the request and sets the field
    // back to -1, so it is played once and not again with every block.
    processor.previewUnit = 2;
    runBlock();

    EXPECT_EQ (liveLength (2), 4000);
    // Equal pointers mean that newest, live and engine tables share one buffer: the block loop
    // takes a unit over without copying its audio.
    EXPECT_EQ (processor.unitSamples.liveBlocks()[2].getChannelPointer (0), processor.unitSamples.newestBlocks()[2].getChannelPointer (0));
    EXPECT_EQ (processor.mainEngine->getStepUnitBlocks()[2].getChannelPointer (0), processor.unitSamples.newestBlocks()[2].getChannelPointer (0));
    EXPECT_EQ (processor.previewUnit, -1);

    // The grid's table follows at the hand-over, 300 ms later.
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] {
        // The limit of ten seconds is far above the 300 ms needed, so a slow machine does not fail
        // the test, and the wait ends as soon as the table has changed.
        return processor.mainEngine->getUnitBlocks()[2].getNumSamples() == 4000;
    }, 10000));
}

TEST_F (UnitSamples, QuickLoadsIntoDifferentUnitsKeepTheirOwnAudio)
{
    // Two loads wait here before any block has run, and two more fail after them. The first block
    // must take both good ones, and the failures must neither cancel nor replace them.
    processor.prepareToPlay (44100.0, 256);
    ASSERT_EQ (processor.unitSamples.loadSlicerSample (writeSine ("a.wav", 44100.0, 3000).getFullPathName(), 0, false), Result::loaded);
    ASSERT_EQ (processor.unitSamples.loadSlicerSample (writeSine ("b.wav", 44100.0, 6000, 1).getFullPathName(), 1, false), Result::loaded);
    EXPECT_EQ (processor.unitSamples.loadSlicerSample (folder.getChildFile ("nothing.wav").getFullPathName(), 2, false), Result::noFile);
    auto garbage = folder.getChildFile ("c.wav");
    garbage.replaceWithText ("not audio");
    EXPECT_EQ (processor.unitSamples.loadSlicerSample (garbage.getFullPathName(), 3, false), Result::unreadable);

    runBlock();

    // The units whose loads failed stay at 512 samples, just like those that were not touched.
    const int expected[] = { 3000, 6000, 512, 512, 512, 512, 512, 512 };
    for (int unit = 0; unit < TembrixAudioProcessor::numUnits; ++unit)
        EXPECT_EQ (liveLength (unit), expected[unit]) << "unit " << unit;

    // Unit 1's mono file plays on both channels; unit 0 holds two different ones.
    const auto& one = processor.unitSamples.liveBlocks()[1];
    const auto& zero = processor.unitSamples.liveBlocks()[0];
    // One sample position is enough here: the copied mono file matches exactly, and the stereo
    // sine has different values in its two channels at that place.
    EXPECT_EQ (one.getSample (0, 100), one.getSample (1, 100));
    EXPECT_NE (zero.getSample (0, 100), zero.getSample (1, 100));
    EXPECT_EQ (processor.unitSamples.liveBlocks()[3].findMinAndMax(), juce::Range<float>());
}

TEST_F (UnitSamples, ALaterLoadIntoTheSameUnitReplacesAnUntakenOne)
{
    // The first load is still waiting when the second arrives. One block must be enough to reach
    // 5000 samples, without passing through the older audio first.
    processor.prepareToPlay (44100.0, 256);
    ASSERT_EQ (processor.unitSamples.loadSlicerSample (writeSine ("a.wav", 44100.0, 3000).getFullPathName(), 0, false), Result::loaded);
    ASSERT_EQ (processor.unitSamples.loadSlicerSample (writeSine ("b.wav", 44100.0, 5000).getFullPathName(), 0, false), Result::loaded);

    runBlock();
    EXPECT_EQ (liveLength (0), 5000);
}

//==============================================================================
TEST_F (UnitSamples, ReloadReadsEachUnitFromItsFile)
{
    processor.prepareToPlay (44100.0, 256);
    // Unit 3 gets real audio first, so that the missing file set for it below has something to
    // silence.
    ASSERT_EQ (processor.unitSamples.loadSlicerSample (writeSine ("before.wav", 44100.0, 2500).getFullPathName(), 3, true), Result::loaded);
    // A reload decodes without slicing, so this point must come through unchanged.
    slicePoints (0).setProperty ("E_slp1", 0.3, nullptr);

    unitTree (0).setProperty ("E_0_fname", writeSine ("u1.wav", 44100.0, 1111).getFullPathName(), nullptr);
    // A file at another rate: 4800 samples at 48 kHz become 4410 at 44.1 kHz.
    unitTree (2).setProperty ("E_0_fname", writeSine ("u3.flac", 48000.0, 4800, 2, Format::flac24).getFullPathName(), nullptr);
    unitTree (3).setProperty ("E_0_fname", folder.getChildFile ("gone.wav").getFullPathName(), nullptr);
    auto garbage = folder.getChildFile ("broken.wav");
    garbage.replaceWithText ("no audio");
    unitTree (4).setProperty ("E_0_fname", garbage.getFullPathName(), nullptr);
   #if ! JUCE_WINDOWS
    const auto pipe = folder.getChildFile ("pipe.wav");
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    unitTree (6).setProperty ("E_0_fname", pipe.getFullPathName(), nullptr);
   #endif

    // A relative path counts from the working directory.
    writeSine ("relative.wav", 44100.0, 2222);
    // The working directory belongs to the whole process. It is put back right after the reload,
    // and no check that could leave the test early stands between the two changes.
    const auto previousDirectory = juce::File::getCurrentWorkingDirectory();
    folder.setAsCurrentWorkingDirectory();
    unitTree (5).setProperty ("E_0_fname", "relative.wav", nullptr);

    // Raised by hand, so that there is a flag for the reload to lower.
    processor.unitSamples.waitingForSamples = true;
    processor.unitSamples.reloadUnitSamples();
    previousDirectory.setAsCurrentWorkingDirectory();

    EXPECT_EQ (length (0), 1111);
    EXPECT_EQ (length (2), 4410);
    EXPECT_EQ (length (5), 2222);
    EXPECT_EQ ((double) slicePoints (0).getProperty ("E_slp1"), 0.3);

    // A missing or unreadable file, or a pipe, leaves the unit silent at its
    // length, with an empty waveform.
    for (int unit : { 3, 4, 6 })
    {
        // Unit 3 keeps the length of the audio it had, 2500, but the samples are replaced by
        // zeros. The other two held nothing and stay at 512.
        EXPECT_EQ (length (unit), unit == 3 ? 2500 : 512) << "unit " << unit;
        EXPECT_EQ (processor.unitSamples.newestBlocks()[(size_t) unit].findMinAndMax(), juce::Range<float>()) << "unit " << unit;
        EXPECT_EQ (processor.unitSamples.thumbnail (unit).getNumChannels(), 0) << "unit " << unit;
    }

    // The reload leaves two marks: the hand-over is still to come, while the wait for samples is
    // over as soon as the files have been read.
    EXPECT_TRUE (processor.unitSamples.handOverPending);
    EXPECT_FALSE (processor.unitSamples.waitingForSamples);

    // The block loop takes the units over and the hand-over ends the silence.
    runBlock();
    // The message loop has to run here, because the hand-over is started by a timer on the message
    // thread.
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return ! processor.unitSamples.handOverPending.load(); }, 10000));
    for (int unit = 0; unit < TembrixAudioProcessor::numUnits; ++unit)
        EXPECT_EQ (processor.mainEngine->getUnitBlocks()[(size_t) unit].getNumSamples(), (size_t) length (unit));
}

// A host may not call process at all while it loads a project: the hand-over
// must not wait for blocks that take the units.
TEST_F (UnitSamples, HandOverEndsBeforeAnyBlockAndTheNextBlockTakesTheUnits)
{
    processor.prepareToPlay (44100.0, 256);
    unitTree (0).setProperty ("E_0_fname", writeSine ("u1.wav", 44100.0, 1111).getFullPathName(), nullptr);
    processor.unitSamples.reloadUnitSamples();

    // Called directly instead of through its timer, so neither a block nor the message loop has
    // run when the checks follow.
    processor.handOverUnitBuffers();
    EXPECT_FALSE (processor.unitSamples.handOverPending);
    EXPECT_EQ (processor.mainEngine->getUnitBlocks()[0].getNumSamples(), 1111u);
    // The grid table already has the new unit while the block loop still holds the old one. Both
    // lengths are valid at this point, and the next block brings them together.
    EXPECT_EQ (liveLength (0), 512);

    runBlock();
    EXPECT_EQ (liveLength (0), 1111);
}

// While a hand-over is pending every block asks for the short hand-over
// timer; blocks that come faster than its interval must not keep pushing it
// back.
TEST_F (UnitSamples, AHandOverAskedForByEveryBlockRunsWhileBlocksKeepComing)
{
    // A block of 128 samples at 48 kHz lasts under 3 ms, and the loop below sends blocks about
    // that fast.
    processor.prepareToPlay (48000.0, 128);
    // Set by hand without a reload, so that the blocks alone have to bring the hand-over about.
    processor.unitSamples.handOverPending = true;

    // The counter is unsigned, so the difference taken below stays right even if it wraps around
    // during the test.
    const auto start = juce::Time::getMillisecondCounter();
    while (processor.unitSamples.handOverPending.load() && juce::Time::getMillisecondCounter() - start < 10000)
    {
        runBlock();
        // Gives the message thread a moment between blocks for its timers. If each block started
        // the interval anew, the timer would not fire and the loop would run into its limit of ten
        // seconds.
        testhelpers::runMessageLoopFor (1);
    }

    EXPECT_FALSE (processor.unitSamples.handOverPending);
}

TEST_F (UnitSamples, ReloadReadsUnitsFromThePresetArchive)
{
    processor.prepareToPlay (44100.0, 256);
    // Units 3 and 4 hold audio of different lengths, so that it can be seen afterwards whether
    // their entries changed anything.
    ASSERT_EQ (processor.unitSamples.loadSlicerSample (writeSine ("keep.wav", 44100.0, 3333).getFullPathName(), 3, false), Result::loaded);
    ASSERT_EQ (processor.unitSamples.loadSlicerSample (writeSine ("keep2.wav", 44100.0, 4444).getFullPathName(), 4, false), Result::loaded);

    juce::MemoryBlock garbage;
    garbage.append ("not audio", 9);

    // Entry names count from 1, so "unit1" fills unit 0. The FLAC entry shrinks from 9600 to 8820
    // samples on the way to 44.1 kHz, and the entry at 800 kHz can be read but lies above the
    // highest rate a unit accepts.
    const auto archive = writeArchive (folder.getChildFile ("preset.zip"), {
        { "preset.xml", textBlock ("<TEMBRIX/>") },
        { "unit1", contentsOf (writeSine ("e1.wav", 44100.0, 1000)) },
        { "unit2", contentsOf (writeSine ("e2.flac", 48000.0, 9600, 1, Format::flac24)) },
        { "unit4", garbage },
        { "unit5", contentsOf (writeSine ("e5.wav", 800000.0, 100)) },
        { "Unit6", contentsOf (writeSine ("e6.wav", 44100.0, 6666)) },
    });

    // The third unit has no entry and comes from its file.
    unitTree (2).setProperty ("E_0_fname", writeSine ("third.wav", 44100.0, 2222).getFullPathName(), nullptr);

    // The reload takes the archive into account once the state says it carries samples and the
    // path is set, so both come before the call.
    processor.unitSamples.stateHasSamples = true;
    processor.unitSamples.sampleArchivePath.set (archive.getFullPathName());
    processor.unitSamples.reloadUnitSamples();

    EXPECT_EQ (length (0), 1000);
    EXPECT_EQ (length (1), 8820);
    // A missing entry sends a unit to its file name, so one reload can draw on both sources.
    EXPECT_EQ (length (2), 2222);

    // Unreadable entry: empty waveform, the unit keeps its audio.
    EXPECT_EQ (length (3), 3333);
    // The waveform and the audio part ways here: the display is emptied while playback keeps its
    // 3333 samples. With an unreadable plain file the audio is silenced too.
    EXPECT_EQ (processor.unitSamples.thumbnail (3).getNumChannels(), 0);

    // Entry that a unit refuses: nothing changes.
    EXPECT_EQ (length (4), 4444);
    EXPECT_EQ (processor.unitSamples.thumbnail (4).getNumChannels(), 2);

    // Entry names match exactly; unit 6 has none and no file either.
    EXPECT_EQ (length (5), 512);
}

TEST_F (UnitSamples, ArchiveBombsAreRefusedWithoutReadingThemIn)
{
    processor.prepareToPlay (44100.0, 256);
    ASSERT_EQ (processor.unitSamples.loadSlicerSample (writeSine ("keep.wav", 44100.0, 3333).getFullPathName(), 0, false), Result::loaded);
    ASSERT_EQ (processor.unitSamples.loadSlicerSample (writeSine ("keep2.wav", 44100.0, 4444).getFullPathName(), 1, false), Result::loaded);

    // 32 MB of silence that inflates from a few kilobytes: far too long for a
    // unit, and a plain run of zeros that no format reads.
    juce::MemoryBlock silentWav;
    {
        // The writer owns the stream and completes the WAV header when it is destroyed. The inner
        // scope ends before the data is used for that reason; inside it the header would be
        // unfinished.
        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
            new juce::MemoryOutputStream (silentWav, false), 44100.0, 1, 16, {}, 0));
        // 65536 frames written 256 times are 16.8 million frames, about 380 s at 44.1 kHz and so
        // above the limit of 300 s.
        juce::AudioBuffer<float> silence (1, 1 << 16);
        silence.clear();
        for (int i = 0; i < 256; ++i)
            writer->writeFromAudioSampleBuffer (silence, 0, silence.getNumSamples());
    }
    juce::MemoryBlock zeros (32 << 20, true);

    const auto archive = writeArchive (folder.getChildFile ("bomb.zip"), {
        { "preset.xml", textBlock ("<TEMBRIX/>") },
        { "unit1", silentWav },
        { "unit2", zeros },
    });
    // Confirms that the archive really is small, under 1 MB for 64 MB of content; otherwise the
    // test would not try out strong compression.
    ASSERT_LT (archive.getSize(), 1 << 20);

    processor.unitSamples.stateHasSamples = true;
    processor.unitSamples.sampleArchivePath.set (archive.getFullPathName());
    processor.unitSamples.reloadUnitSamples();

    // Both units keep the audio they had, although one entry is a proper WAV file and the other is
    // no audio.
    EXPECT_EQ (length (0), 3333);
    EXPECT_EQ (length (1), 4444);
}

namespace
{
// Inputs the unit-sample and preset fuzzers found (kept as their seeds too).
// AIFF headers claiming 32256 and 15106 channels of 24 bits: the framework's
// reader never finishes reading a frame that large.
const char* const manyChannelsAiff =
    "Rk9STQAACY5BSUZGQ09NTQAAABJ+AAAAC5AAGEAOrEQAAAAAAABTU078AAAAAH0yLi4uLi4uLi4uLi5mocmWocn6VK4CVq5mbXQg"
    "sEA0SXNtcGxvAAAAAAAAAAAAAAAAvH5mMjIyMjJpMjIyMjIzOjIyMjK8fmY+MjIyMjI=";

const char* const otherManyChannelsAiff =
    "Rk9STQAACY5BSUZGQ09NTQAAABI7AgAABZAAGEAOrEQAAAAAAABTU078AAAAABIAAgAABZAAGEAOrEQAAAAAAABTU05PUk0AocmW"
    "oclmPjIyMjIy";

// An AIFF header claiming two channels of 36888 bits each.
const char* const hugeSampleBitsAiff =
    "Rk9STQAACY5BSUZGQ09NTQAAABIAAgAAAQCQGEAOrEQAAAAA+wAAAAAAAFNORAAACWgAAAAAAAAAAGZmZmZmZqHJlqHJllauAlau"
    "ArBANLBANElfb0lfb7x+Zrx+Zj4b1j4b1sbbccbbcTSS7DSS7M+hMc+hMSyAuyyAu9cOLtcOLiWrvSWrAAAAAAAAAAAAAAAAAAAA"
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAABXZvcmJpcwAAAAAAAAAA"
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAABvWxttxxttxM5LsNJLsz6Exz6ExLIC7LIC71w4u1w4u"
    "Jau9Jau93VdV3VdVH+PB6uM/4qly4qlyGv4KGv4K5yp05yp0Ftk5Ftk56vp06vp0E1dCE1dC7jSe7jSeEF8mEF8m8O/08O/0Ddu7"
    "Ddu78z/t8z/tC7sXC7sX9TUF9TUFCe4PCe4P9t0w9t0wvAhnzwhnz/hEPfhEPQcddwcdd/l0K/l0KwYF1gYF1vp1cPp1cAUZIwUZ"
    "I/tPN/tPNwRQxgRQxvwHjvwHjgOnLAOnLPyjmfyjmQMXmwMXm/0nr/0nrwKeFAKeFP1yf/2XfwI3NQI3Nf32JAAAAAAAAAAAAAAA"
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA==";

// Preset archives whose second entry (stored, read as FLAC) has its data
// start or end past the end of the archive: the entry reads as nothing while
// it claims more.
const char* const entryPastTheEndArchive =
    "UEsDBAoAAAgAAABgIViDxWl20QAAANEAAAAMAAAAU3RvcmVkLnRtYngyPD94bWwgdmVyc2lvbj0iMC4wIiBlbmNvZGluZz0iVVRG"
    "LTgiPz4NCjxURU1CUklYIHBsdWdpblZlcnNpb249IjEuMTIiIHByZXNldE5hbWU9IlN0b3JlZCIgV19rPSIxIiBXX2w9IjEiPjxt"
    "YXN0ZXJ0cmVlIFZfYT0iMSI+PHNsaWNlcnRyZWU+PHVuaXQxdHJlZSBFXzBfZm5hbWU9InVuaXQud2F2Ii8+PC9zbGljZXJ0cmVl"
    "PjwvbWFzdGVydHJlZT48L1RFTUJSSVg+DQpQSwMECgAACAAAAGAhWDCvDWD4AQAA+AEAAAUBAAAAAAAAAFJJRkbwAQAAV0FWRUpV"
    "Tks0AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAGZtdCAQAAAAAQABACJWAABE"
    "rAAAAgAQAGRhdGGQAQAAZmbJoa5WQLBfSX68Gz7bxpI0oc+ALA7XqyVX3eMfqeL+Girn2Rb66lcTNO5fEO/w2w0/87sLNfXuCd32"
    "ZwhE+B0HdPkFBnX6GQVP+1AEB/ynA6P8FwMn/Z4Cl/03Avb94AFG/pZTdDl0eXBlX2luZm8AHf/QAED/sABd/5UAdv8AAAAAAAAA"
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAABmZsmhrlZAsF9J"
    "frwbPtvGkjShz4AsDterJVfd4x+p4v4aKufZFvrqVxM07l8Q7/DbDT/zuws19e4J3fZnCET4HQd0+QUGdfoZBU/7UAQH/KcDo/wX"
    "Ayf9ngKX/TcC9v3gAUb+lgGK/lgBw/4jAfT+9gAd/9AAQP+wAF3/lQB2/wAAAAAAAAAAAAAAAAAQAAAAAAAAAAAAAAAAAAAAAAAA"
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAFBLAQIUAAoAAAgAAABgIViDxWl20QAAANEAAAAMAAAAAAAA"
    "AAAAAAAAAAAAAABTdG9yZWQudG1ieDJQSwECFAAKAAAIAAAAYCFYMK8NYPgBAAD4AQAABQAAAAAAAAAAAAAAAAD7AAAAdW5pdDFQ"
    "SwUGAAAAAAIAAgBtAAAAFgMAAAAA";

const char* const otherEntryPastTheEndArchive =
    "UEsDBAoAAAgAAABgIViDxWl20QAAANEAAAAMAAAAU3RvcmVkLnRtYngyPD94bWwgdmVyc2lvbj0iMS4wIiBlbmNvZGluZz0tOCI/"
    "Pg0KPFRFTUJSSVggcGx1Z2luVmVyc2lvbj0iMS4xMiIgcHJlc2V0TmFtZT0iU3RvcmVkIiBXX2s9IjEiIFdfbD0iMiI+PG1hc3Rl"
    "cnRyZWUgVl9hPSIxIj48c2xpY2VydHJlZT48dW5pdDB0cmVlIEUwX19mbmFtZT0idW5pdC53YXYiLz48LwAAAPxzbGljZXJ0cmVl"
    "PjwvbWFzdGVydHJlZT48L1RFTUJSSVg+DQpQSwMECgAACAAAAGAhWDCvDWD4AQAA+AEAAAUAAAB1bml0MVJJRkbwAQAAV0FWRUpV"
    "Tks0AADwAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAGZtdCAQAAAAAQABACJWAABE"
    "rAAAAgAQAGRhdGGQAQAAZmbJoa5WQLBfSX68Gz7bxpIyoc+ALA7XqyVX3eMfqeL+Girn2Rb66lcTNO5fEO/w2w0/87sLNfXuCd32"
    "ZwhE+B0HdPkFBnX6GQVP+1AEB/ynA6P8FwMn/Z4Cl/03Avb94AFG/pZTdDl0eXBlX2luZm8AHf/QAED/sABd/5UAdv8AAAAAAAAA"
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAABmZsmhrlZAsF9J"
    "frwbPtvGkjShz4AsDiZU2qjd4x+p4v4aKufZFvrqVxM07l8Q7/DbDT/zuws19e4J3fZnCET4HQd0+QUGdfoZBU/7UAQH/KcDo/wX"
    "Ayf9ngKX/TcC9v3gAUb+lgGK/lgBw/4jAfT+9gAd/9AAQP+wAF3/lQB2/wAAAAAAAAAAAAAAAAAQAAAAAAAAAAAAAAAAAAAAAAAA"
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAFBLAQIUAAoAAAgAAABgIViDxWl20QAAANEAAAAMAAAAAAAA"
    "AAAAAAAAAAAAAABTdG9yZWQudG1ieDJQSwECFAAKAAAIAAAAYCFYMK8NYPgDAAD4AQAABQAAAAAAAAAAAAAAAAD7AAAAdW5pdDFQ"
    "SwUGAAAAAAIAAgBtAAAAFgMAAAAA";

// Text that does not decode is reported as a failure of the calling test, which still gets the
// bytes decoded so far.
juce::MemoryBlock fromBase64 (const char* text)
{
    juce::MemoryOutputStream decoded;
    EXPECT_TRUE (juce::Base64::convertFromBase64 (decoded, text));
    return decoded.getMemoryBlock();
}

// A WAV header for 16-bit frames of `numChannels` channels and ten frames of
// silence.
// A 16-bit PCM WAV whose header claims `claimedFrames` while it holds
// `presentFrames` of silence.
juce::MemoryBlock pcmWav (int numChannels, int rate, juce::uint32 claimedFrames, int presentFrames)
{
    // Two bytes for each channel's sample, so a stereo frame takes 4 bytes and one with 3000
    // channels takes 6000.
    const int frameBytes = 2 * numChannels;
    // Multiplied in 64 bits, because a large claim times the frame size can exceed 32 bits. For
    // example, 200 s at 768 kHz in stereo are 153.6 million frames, or 614.4 million bytes.
    const auto claimedBytes = (int) juce::jmin ((juce::uint64) claimedFrames * (juce::uint64) frameBytes, (juce::uint64) 0x7fffffff);
    juce::MemoryOutputStream out;
    out.write ("RIFF", 4);
    // A RIFF length counts what follows it: 4 bytes of "WAVE", 24 for the format chunk and 8 for
    // the data chunk's header make 36, and the samples come on top. It follows the claim, as the
    // data length below does, so the two lengths agree with each other.
    out.writeInt (36 + claimedBytes);
    out.write ("WAVEfmt ", 8);
    // The length of the format chunk's body, followed by format 1, plain PCM. This short form has
    // no channel mask, unlike the extensible header used for the 129-channel file.
    out.writeInt (16);
    out.writeShort (1);
    out.writeShort ((short) numChannels);
    out.writeInt (rate);
    out.writeInt (rate * frameBytes);
    out.writeShort ((short) frameBytes);
    out.writeShort (16);
    out.write ("data", 4);
    out.writeInt (claimedBytes);
    // Writes the frames that are present, not those claimed, so the file ends early whenever the
    // claim is larger.
    out.writeRepeatedByte (0, (size_t) (presentFrames * frameBytes));
    return out.getMemoryBlock();
}

// Claims exactly the ten frames it holds, so if such a file is refused, the channel count must be
// the reason.
juce::MemoryBlock wavWithChannels (int numChannels)
{
    return pcmWav (numChannels, 44100, 10, 10);
}
} // namespace

TEST_F (UnitSamples, FilesClaimingFramesBeyondAnyRealOneAreRefusedBeforeTheirSamplesAreRead)
{
    processor.prepareToPlay (44100.0, 256);
    ASSERT_EQ (processor.unitSamples.loadSlicerSample (writeSine ("keep.wav", 44100.0, 3333).getFullPathName(), 0, false), Result::loaded);

    struct Case { const char* name; juce::MemoryBlock data; Result expected; };
    // The case that loads has to stay last: it puts 10 samples into unit 0, and a refusal after it
    // would no longer find the 3333 of the first load. It has more channels than the refused
    // 129-channel WAV, but its header has no channel mask to lay out.
    const Case cases[] = {
        { "many-channels.aiff", fromBase64 (manyChannelsAiff), Result::unreadable },
        { "other-many-channels.aiff", fromBase64 (otherManyChannelsAiff), Result::unreadable },
        { "huge-sample-bits.aiff", fromBase64 (hugeSampleBitsAiff), Result::unreadable },
        { "3000-channels.wav", wavWithChannels (3000), Result::unreadable },
        { "256-channels.wav", wavWithChannels (256), Result::loaded },   // the first two channels load
    };

    for (const auto& c : cases)
    {
        const auto file = folder.getChildFile (c.name);
        ASSERT_TRUE (file.replaceWithData (c.data.getData(), c.data.getSize()));
        // The quick check for a drop must agree with the load itself, so a file that is accepted
        // there does not fail afterwards.
        EXPECT_EQ (processor.unitSamples.acceptsAudioFile (file), c.expected == Result::loaded) << c.name;
        EXPECT_EQ (processor.unitSamples.loadSlicerSample (file.getFullPathName(), 0, true), c.expected) << c.name;
        EXPECT_EQ (length (0), c.expected == Result::loaded ? 10 : 3333) << c.name;
    }
}

// The framework's WAV reader parses "iXML" metadata as it is made, with the
// framework's XML reader: text it loops on, and text nesting far deeper than
// it looks, must not reach it.
TEST_F (UnitSamples, AWavWhoseMetadataTheReaderCannotReadSafelyIsRefusedAndTheUnitKeepsItsAudio)
{
    processor.prepareToPlay (44100.0, 256);
    ASSERT_EQ (processor.unitSamples.loadSlicerSample (writeSine ("keep.wav", 44100.0, 3333).getFullPathName(), 0, false), Result::loaded);

    struct Case { const char* what; juce::String metadata; };
    // Both texts sit in a WAV file whose audio part is sound, so the refusal can only come from
    // the metadata.
    const Case cases[] = {
        { "an instruction followed by text", "<a><?x?>b</a>" },
        { "broken references nesting deep", "<BWFXML>" + xmltexts::brokenReferenceNesting (100000) + "</BWFXML>" },
    };

    for (const auto& c : cases)
    {
        juce::MemoryOutputStream wav;
        wav << pcmWav (2, 44100, 10, 10);
        wav.write ("iXML", 4);
        // The length field gives the text alone; the padding byte below is not counted.
        wav.writeInt ((int) c.metadata.getNumBytesAsUTF8());
        wav << c.metadata;
        // RIFF chunks start at even offsets. The first text has 13 bytes, so it gets one byte of
        // padding.
        if (c.metadata.getNumBytesAsUTF8() % 2 != 0)
            wav.writeByte (0);
        juce::MemoryBlock bytes (wav.getData(), wav.getDataSize());
        // pcmWav wrote a RIFF length that ends with the audio data. It is replaced by the full
        // size less the 8 bytes of the RIFF header, in little-endian order, so that the added
        // chunk lies inside the file's stated length.
        const auto riffLength = juce::ByteOrder::swapIfBigEndian ((juce::uint32) bytes.getSize() - 8);
        bytes.copyFrom (&riffLength, 4, 4);

        const auto file = folder.getChildFile ("unsafe metadata.wav");
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize())) << c.what;

        UnitSampleBank::LoadResult reason = Result::loaded;
        EXPECT_FALSE (processor.unitSamples.acceptsAudioFile (file, &reason)) << c.what;
        EXPECT_EQ (reason, Result::unreadable) << c.what;
        EXPECT_EQ (processor.unitSamples.loadSlicerSample (file.getFullPathName(), 0, false), Result::unreadable) << c.what;
        EXPECT_EQ (length (0), 3333) << c.what << ": the unit keeps what it had";
    }
}

TEST_F (UnitSamples, AnUncompressedFileLoadsNoMoreFramesThanItHolds)
{
    processor.prepareToPlay (44100.0, 256);

    // A header of a few bytes may claim minutes at a high rate; only the
    // frames the file's bytes can hold are read (the bound counts the 44
    // header bytes as 11 more frames), and memory is taken for them alone.
    struct Case { const char* name; int rate; juce::uint32 claimed; int present; int expectedLength; };
    // Stereo frames of 16 bits take 4 bytes, so the truncated file of 4044 bytes is bounded at
    // 1011 frames. In the last case the bound is 7691 frames at 768 kHz, which come to 441.6 and
    // are cut to 441, so the 11 extra frames do not show there.
    const Case cases[] = {
        { "honest.wav", 44100, 1000, 1000, 1000 },
        { "truncated.wav", 44100, 4000, 1000, 1011 },
        { "boastful.wav", 768000, 200u * 768000u, 7680, 441 },   // 10 ms at the file's rate
    };

    for (const auto& c : cases)
    {
        const auto file = folder.getChildFile (c.name);
        const auto data = pcmWav (2, c.rate, c.claimed, c.present);
        ASSERT_TRUE (file.replaceWithData (data.getData(), data.getSize()));
        // A header that claims too much is no reason for refusal: the file is accepted and its
        // length is limited instead.
        EXPECT_TRUE (processor.unitSamples.acceptsAudioFile (file)) << c.name;
        EXPECT_EQ (processor.unitSamples.loadSlicerSample (file.getFullPathName(), 0, false), Result::loaded) << c.name;
        EXPECT_EQ (length (0), c.expectedLength) << c.name;
    }
}

TEST_F (UnitSamples, AnArchiveEntryThatRunsPastTheArchiveEndsWithIt)
{
    processor.prepareToPlay (44100.0, 256);

    // Both archives are written to the same path in turn, so the second reload has to open the new
    // content and not rely on anything kept from the first.
    for (const auto* encoded : { entryPastTheEndArchive, otherEntryPastTheEndArchive })
    {
        const auto archive = folder.getChildFile ("past the end.zip");
        const auto data = fromBase64 (encoded);
        ASSERT_TRUE (archive.replaceWithData (data.getData(), data.getSize()));

        processor.unitSamples.stateHasSamples = true;
        processor.unitSamples.sampleArchivePath.set (archive.getFullPathName());
        processor.unitSamples.reloadUnitSamples();

        // The reload comes back, and the entry, read as no audio, leaves its
        // unit as it was.
        EXPECT_TRUE (processor.unitSamples.handOverPending);
        // Unit 0 was not loaded before, so 512 is the length it started with.
        EXPECT_EQ (length (0), 512);
    }
}

// An entry inflates to no more than its archive can hold, whatever its
// directory claims: a claim of gigabytes had the Ogg reader step back from the
// claimed end 64 KB at a time, a third of a second on the message thread for
// a 13 KB preset. The bound must still let the most compressible entry load
// whole: silence, deflated about a thousand times.
TEST_F (UnitSamples, AnArchiveEntryLoadsWholeButNoLongerThanItsArchiveCanHold)
{
    processor.prepareToPlay (44100.0, 256);

    // The sizes in the central directory, where the framework's zip reader
    // takes them from.
    const auto claimGigabytes = [] (juce::MemoryBlock zip)
    {
        // Points into the function's own copy of the archive. The writes below replace bytes in
        // place and do not resize the block, so the pointer stays valid through the loop.
        const auto* bytes = static_cast<const char*> (zip.getData());
        // 46 bytes is the fixed part of a central directory record, so a match always has both
        // size fields inside the data.
        for (size_t i = 0; i + 46 <= zip.getSize(); ++i)
            if (std::memcmp (bytes + i, "PK\x01\x02", 4) == 0)
                for (const size_t field : { i + 20, i + 24 })
                    zip.copyFrom ("\xf0\xff\xff\xff", (int) field, 4);
        return zip;
    };

    struct Case { const char* what; Format format; int length; bool lyingSizes; };
    // The two cases pull in opposite directions: a bound that is too tight would cut the minute of
    // silence short, and one that trusts the directory would believe the four gigabytes.
    const Case cases[] = {
        { "a minute of silence, deflated about a thousand times", Format::wav16, 60 * 44100, false },
        { "an Ogg entry claiming four gigabytes", Format::ogg, 4410, true },
    };

    for (const auto& c : cases)
    {
        juce::AudioBuffer<float> silence (2, c.length);
        silence.clear();
        const auto source = c.format == Format::ogg ? writeSine ("entry.ogg", 44100.0, c.length, 2, Format::ogg)
                                                    : write ("entry.wav", c.format, 44100.0, silence);
        juce::ZipFile::Builder builder;
        // Level 9 is the strongest compression, and the last argument is the name inside the
        // archive, which sends the file to unit 0. The silent WAV is about 10.6 MB before it is
        // packed.
        builder.addFile (source, 9, "unit1");
        juce::MemoryOutputStream zipped;
        ASSERT_TRUE (builder.writeToStream (zipped, nullptr)) << c.what;

        const auto data = c.lyingSizes ? claimGigabytes (zipped.getMemoryBlock()) : zipped.getMemoryBlock();
        const auto archive = folder.getChildFile ("entry.zip");
        ASSERT_TRUE (archive.replaceWithData (data.getData(), data.getSize())) << c.what;
        // Checks through the framework's own reader that the changed sizes are the ones it sees.
        // Without this, a patch that missed its place would let the test pass for nothing.
        ASSERT_EQ (juce::ZipFile (archive).getEntry (0)->uncompressedSize, c.lyingSizes ? 0xfffffff0 : source.getSize()) << c.what;

        processor.unitSamples.stateHasSamples = true;
        processor.unitSamples.sampleArchivePath.set (archive.getFullPathName());
        processor.unitSamples.reloadUnitSamples();

        // The rates are equal, so the unit must have exactly the source's length: 2646000 samples
        // for the minute of silence.
        EXPECT_EQ (length (0), c.length) << c.what;
    }
}

// Every path that reads an audio file (a drop's check, a load, the audition,
// a reload from the state's files or from a preset archive) refuses a file
// whose metadata claims more than it holds before the framework parses it:
// at once and with a handful of allocations, where the framework's reader
// took seconds, hundreds of thousands of allocations or gigabytes.
TEST_F (UnitSamples, FilesWhoseMetadataClaimsMoreThanTheyHoldAreRefusedQuicklyAndSmall)
{
    processor.prepareToPlay (44100.0, 256);
    ASSERT_EQ (processor.unitSamples.loadSlicerSample (writeSine ("keep.wav", 44100.0, 3333).getFullPathName(), 0, false), Result::loaded);

    // Built before the clock is read, so making the test data does not count towards the time
    // limit.
    const auto findings = fuzzedCueChunkWavs();
    std::vector<ArchiveEntry> entries { { "preset.xml", textBlock ("<TEMBRIX/>") } };
    const auto started = testhelpers::threadCpuMs();

    for (size_t i = 0; i < findings.size(); ++i)
    {
        const auto file = folder.getChildFile ("cue " + juce::String ((int) i) + ".wav");
        ASSERT_TRUE (file.replaceWithData (findings[i].getData(), findings[i].getSize()));
        const auto path = file.getFullPathName();
        // Set before counting starts. What is counted below is the drop check, the load and the
        // audition, not the writing of the file or the handling of its path.
        processor.unitSamples.auditionFile.set (path);

        const testhelpers::ScopedAllocationCount allocations;
        EXPECT_FALSE (processor.unitSamples.acceptsAudioFile (file)) << i;
        EXPECT_EQ (processor.unitSamples.loadSlicerSample (path, 0, true), Result::unreadable) << i;
        EXPECT_EQ (processor.unitSamples.loadAuditionFile(), Result::unreadable) << i;
        // Where allocations cannot be counted, the refusals and the time limit are still checked.
        if (testhelpers::allocationCountingAvailable())
        {
            // The limit covers all three calls together.
            EXPECT_LT (allocations.count(), 200) << i;
        }

        EXPECT_EQ (length (0), 3333) << i;

        // The first two files are named for units 1 and 2. Unit 0 gets no file name, as it holds
        // the audio that has to survive to the end.
        if (i < 2)
            unitTree ((int) i + 1).setProperty ("E_0_fname", path, nullptr);
        // There are eight units, so at most eight entries can be matched to one; any further files
        // are tested by the direct calls above.
        if (i < 8)
            entries.push_back ({ UnitSampleBank::archiveEntryName ((int) i), findings[i] });
    }

    // The state names two of them as unit files; an archive carries eight.
    processor.unitSamples.reloadUnitSamples();
    // Neither unit held audio before, so a refused file leaves them silent at their first length
    // of 512.
    EXPECT_EQ (length (1), 512);
    EXPECT_EQ (length (2), 512);

    // The second reload takes the same files from an archive, which is a separate path into the
    // decoder and has to refuse them too.
    processor.unitSamples.stateHasSamples = true;
    processor.unitSamples.sampleArchivePath.set (writeArchive (folder.getChildFile ("cue.zip"), entries).getFullPathName());
    processor.unitSamples.reloadUnitSamples();
    EXPECT_EQ (length (0), 3333);

    // The work done, as processor time of this thread, which other load on
    // the machine does not stretch; the framework's reader alone took 2 s
    // on the smallest of them.
    EXPECT_LT (testhelpers::threadCpuMs() - started, 10000.0);
}

TEST_F (UnitSamples, AnArchiveThatCannotBeOpenedFallsBackToTheFiles)
{
    processor.prepareToPlay (44100.0, 256);
    auto archive = folder.getChildFile ("broken.zip");
    archive.replaceWithText ("no zip");
    // The state names a file for the unit as well, and that is what the reload can fall back on.
    unitTree (0).setProperty ("E_0_fname", writeSine ("u1.wav", 44100.0, 1234).getFullPathName(), nullptr);

    processor.unitSamples.stateHasSamples = true;
    processor.unitSamples.sampleArchivePath.set (archive.getFullPathName());
    processor.unitSamples.reloadUnitSamples();

    EXPECT_EQ (length (0), 1234);
}

TEST_F (UnitSamples, AReloadFromAnotherThreadRunsOnTheMessageThread)
{
    processor.prepareToPlay (44100.0, 256);
    unitTree (0).setProperty ("E_0_fname", writeSine ("u1.wav", 44100.0, 1234).getFullPathName(), nullptr);

    // Joined before the message loop runs, so the calling thread has finished while the reading
    // has not begun. That makes the checks below exact rather than a matter of timing.
    std::thread host ([&] { processor.unitSamples.reloadUnitSamples(); });
    host.join();

    // The flag goes up during the call itself, on the other thread, so the processor knows at once
    // that samples are on their way.
    EXPECT_TRUE (processor.unitSamples.waitingForSamples);
    EXPECT_EQ (length (0), 512);
    // The files are read when the message loop gets to run, and the flag is down again once they
    // are in.
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return length (0) == 1234; }, 10000));
    EXPECT_FALSE (processor.unitSamples.waitingForSamples);
}

//==============================================================================
TEST_F (UnitSamples, CopyUnitAudioReportsTheUnitsRate)
{
    double rate = 0.0;
    juce::AudioBuffer<float> copy;

    // A unit that has not been loaded still gives a copy: 512 samples at the placeholder rate,
    // since this test does not prepare the processor.
    ASSERT_TRUE (processor.unitSamples.copyUnitAudio (7, copy, rate));
    EXPECT_EQ (rate, 2000.0);
    EXPECT_EQ (copy.getNumChannels(), 2);
    EXPECT_EQ (copy.getNumSamples(), 512);

    EXPECT_FALSE (processor.unitSamples.copyUnitAudio (8, copy, rate));
    // Here -1 is out of range; it stands for the selected unit when loading, but not when copying.
    EXPECT_FALSE (processor.unitSamples.copyUnitAudio (-1, copy, rate));
}

TEST_F (UnitSamples, TheAuditionIsDecodedAheadAndStartedByTheBlockLoop)
{
    processor.prepareToPlay (44100.0, 256);

    processor.unitSamples.auditionFile.set (writeSine ("listen.ogg", 44100.0, 8000, 1, Format::ogg).getFullPathName());
    // The file is decoded inside this call. Playing starts with the next block, so the block loop
    // does not have to read files.
    ASSERT_EQ (processor.unitSamples.loadAuditionFile(), Result::loaded);
    EXPECT_FALSE (processor.unitSamples.auditionPlaying);

    runBlock();
    EXPECT_TRUE (processor.unitSamples.auditionPlaying);
    // A mono file at the processing rate, so the audition is as long as the file.
    EXPECT_EQ (processor.unitSamples.auditionBlock().getNumSamples(), 8000u);
    EXPECT_EQ (processor.unitSamples.auditionPosition(), 64) << "the block that starts the audition plays its start";

    // A file that fails to decode stops the audition.
    auto garbage = folder.getChildFile ("bad.wav");
    garbage.replaceWithText ("not audio");
    processor.unitSamples.auditionFile.set (garbage.getFullPathName());
    // The failed decode does not stop the sound by itself; the following block does that, as the
    // state of playing belongs to the block loop.
    EXPECT_EQ (processor.unitSamples.loadAuditionFile(), Result::unreadable);
    runBlock();
    EXPECT_FALSE (processor.unitSamples.auditionPlaying);

    // A missing file is ignored.
    processor.unitSamples.auditionFile.set (folder.getChildFile ("missing.wav").getFullPathName());
    EXPECT_EQ (processor.unitSamples.loadAuditionFile(), Result::noFile);
    // No request is left behind that a later block could act on.
    EXPECT_FALSE (processor.unitSamples.auditionRequested);
}

TEST_F (UnitSamples, TheAuditionWaitsForAPendingHandOver)
{
    processor.prepareToPlay (44100.0, 256);
    // The message loop does not run in this test, so no timer can lower the flag before the test
    // does.
    processor.unitSamples.handOverPending = true;

    processor.unitSamples.auditionFile.set (writeSine ("listen.wav", 44100.0, 8000).getFullPathName());
    ASSERT_EQ (processor.unitSamples.loadAuditionFile(), Result::loaded);

    runBlock();
    // The block leaves the request waiting instead of dropping it: the second block below starts
    // the audition without another load.
    EXPECT_FALSE (processor.unitSamples.auditionPlaying);

    processor.unitSamples.handOverPending = false;
    runBlock();
    EXPECT_TRUE (processor.unitSamples.auditionPlaying);
}

//==============================================================================
// The block loop runs on its own thread and reads every sample of every unit
// it plays while the message thread keeps loading, replacing and freeing
// units and auditions. Under AddressSanitizer any read of freed storage fails.
TEST_F (UnitSamples, LoadingWhileTheBlockLoopRunsNeverReadsFreedAudio)
{
    processor.prepareToPlay (44100.0, 64);

    // Different lengths, rates and formats, so successive loads replace buffers of different sizes
    // instead of fitting into the same storage.
    const juce::File files[] = {
        writeSine ("s1.wav", 44100.0, 600),
        writeSine ("s2.wav", 48000.0, 3000, 1),
        write ("s3.wav", Format::wavFloat, 44100.0, clickBuffer (9000, 44100.0, { 100, 4000 })),
        writeSine ("s4.flac", 22050.0, 2000, 2, Format::flac24),
    };
    auto garbage = folder.getChildFile ("bad.wav");
    garbage.replaceWithText ("not audio");

    // These three are the test's own link between the threads. The message thread clears
    // `running`, and the audio thread writes the other two.
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::atomic<double> checksum { 0.0 };

    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;

        while (running.load())
        {
            processor.processBlock (buffer, midi);

            // Adding the samples up makes the thread touch every one of them, so a buffer that was
            // freed too early is actually read.
            double sum = 0.0;
            // Both tables are read right after the block, on the thread that swaps them. They are
            // fetched again in each round, so no pointer is kept from one block to the next.
            const Tembrix_MainEngine::UnitBlocks* tables[] = { &processor.unitSamples.liveBlocks(), &processor.mainEngine->getStepUnitBlocks() };
            for (const auto* table : tables)
                for (const auto& unit : *table)
                    for (size_t ch = 0; ch < unit.getNumChannels(); ++ch)
                        for (size_t i = 0; i < unit.getNumSamples(); ++i)
                            sum += unit.getChannelPointer (ch)[i];

            for (size_t i = 0; i < processor.unitSamples.auditionBlock().getNumSamples(); ++i)
                sum += processor.unitSamples.auditionBlock().getChannelPointer (0)[i];

            // A separate load and store is enough here, because this thread is the only one that
            // writes the sum.
            checksum = checksum.load() + sum;
            // Raised after the reads, so a higher count means that a block and a full pass over
            // its units are done.
            ++blocks;
        }
    });

    // A fixed seed gives the same order of files and units in every run; what still varies is how
    // the two threads interleave.
    std::mt19937 random (7);
    for (int round = 0; round < 300; ++round)
    {
        const int unit = (int) (random() % TembrixAudioProcessor::numUnits);
        const auto& file = random() % 10 == 0 ? garbage : files[random() % std::size (files)];
        // The result is not checked, since about one load in ten gets the broken file and is
        // expected to fail. Every seventh round also slices, which changes the model tree while
        // blocks are running.
        processor.unitSamples.loadSlicerSample (file.getFullPathName(), unit, round % 7 == 0);

        // Auditions are replaced less often than units, so some are still playing when units
        // change under them.
        if (round % 11 == 0)
        {
            processor.unitSamples.auditionFile.set (files[random() % std::size (files)].getFullPathName());
            processor.unitSamples.loadAuditionFile();
        }

        // Six times in the 300 rounds, at 25, 75 and so on, all eight units are reloaded at once
        // on top of the single loads still waiting.
        if (round % 50 == 25)
        {
            for (int u = 0; u < TembrixAudioProcessor::numUnits; ++u)
                unitTree (u).setProperty ("E_0_fname", files[(size_t) u % std::size (files)].getFullPathName(), nullptr);
            processor.unitSamples.reloadUnitSamples();
        }

        // Timers and hand-overs run in every third round only, so several loads can pile up
        // between two of them.
        if (round % 3 == 0)
            testhelpers::runMessageLoopFor (1);
    }

    // Let the block loop take over what is still waiting, then stop it.
    const int seen = blocks.load();
    // Twenty more blocks and no load left waiting mean that the block loop has caught up. This is
    // an EXPECT and not an ASSERT, so the thread is stopped and joined even on failure; destroying
    // a std::thread that can still be joined ends the program.
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return blocks.load() > seen + 20 && ! processor.unitSamples.isUnitLoadPending(); }, 10000));
    running = false;
    // The live tables belong to the audio thread while it runs, so the comparisons below have to
    // wait until it is joined.
    audio.join();

    // A sum that is infinite or NaN would mean that some block read samples that no load had
    // produced.
    EXPECT_TRUE (std::isfinite (checksum.load()));
    for (int unit = 0; unit < TembrixAudioProcessor::numUnits; ++unit)
    {
        // After all the replacements each unit must end on the newest buffer, on the live side and
        // in the engine. Comparing pointers shows this even where two files have the same length.
        EXPECT_EQ (processor.unitSamples.liveBlocks()[(size_t) unit].getChannelPointer (0),
                   processor.unitSamples.newestBlocks()[(size_t) unit].getChannelPointer (0)) << "unit " << unit;
        EXPECT_EQ (processor.mainEngine->getStepUnitBlocks()[(size_t) unit].getChannelPointer (0),
                   processor.unitSamples.newestBlocks()[(size_t) unit].getChannelPointer (0)) << "unit " << unit;
    }
}
