// Drives one processor the way a busy host does, everything at once: an
// audio thread renders with a running transport and MIDI, a host thread
// automates every parameter (bank and pattern included), a state thread saves
// and restores, and the message thread runs its timers and loads samples.
// TEMBRIX_STRESS_SECONDS sets how long (3 s by default); the sanitizer builds
// run it longer.
#include "AllocationCounter.h"
#include "TestHelpers.h"
#include "core/TembrixAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

namespace
{
int stressSeconds()
{
    if (const char* text = std::getenv ("TEMBRIX_STRESS_SECONDS"))
        return juce::jlimit (1, 600, juce::String (text).getIntValue());

    return 3;
}

// A transport that plays at 120 BPM from the start, looping a bar now and then.
class RunningPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        const auto samples = (juce::int64) samplePosition.load();
        info.setTimeInSamples (samples);
        info.setTimeInSeconds ((double) samples / 48000.0);
        info.setBpm (120.0);
        info.setPpqPosition ((double) samples / 24000.0);
        info.setIsPlaying (true);
        info.setIsLooping (looping.load());
        info.setLoopPoints (LoopPoints { 0.0, 4.0 });
        info.setTimeSignature (TimeSignature { 4, 4 });
        return info;
    }

    std::atomic<double> samplePosition { 0.0 };
    std::atomic<bool> looping { false };
};

juce::File writeWav (const juce::File& folder, int index, double rate, int length)
{
    juce::AudioBuffer<float> buffer (2, length);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < length; ++i)
            buffer.setSample (c, i, (float) (0.4 * std::sin (0.01 * (index + 1) * (c + 1) * i)) * (i % 3000 < 300 ? 1.0f : 0.2f));

    auto file = folder.getChildFile ("stress" + juce::String (index) + ".wav");
    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
        new juce::FileOutputStream (file), rate, 2, 16, {}, 0));
    writer->writeFromAudioSampleBuffer (buffer, 0, length);
    return file;
}

// The state to restore as number `mark`: the saved state with every unit
// naming a file of that number (none exists, so the reload silences them).
juce::MemoryBlock markedState (const juce::XmlElement& base, int mark)
{
    juce::XmlElement xml (base);
    if (auto* slicer = xml.getChildByName ("mastertree")->getChildByName ("slicertree"))
        for (auto* unit : slicer->getChildIterator())
            unit->setAttribute ("E_0_fname", "gone-" + juce::String (mark) + ".wav");

    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

// The mark a saved state carries, "" for none, "torn" when the units disagree
// and "broken" when it does not parse.
juce::String markOf (const juce::MemoryBlock& block)
{
    auto xml = TembrixAudioProcessor::parseStateBlob (block.getData(), (int) block.getSize());
    if (xml == nullptr || xml->getNumAttributes() != 3 + 115 || xml->getChildByName ("mastertree") == nullptr)
        return "broken";

    juce::StringArray marks;
    if (auto* slicer = xml->getChildByName ("mastertree")->getChildByName ("slicertree"))
        for (auto* unit : slicer->getChildIterator())
            marks.addIfNotAlreadyThere (unit->getStringAttribute ("E_0_fname"));

    if (marks.size() != 1)
        return "torn";

    return marks[0];
}
} // namespace

TEST (HostStress, RenderingAutomatingSavingAndLoadingAtOnceStaysWholeAndFinite)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("tembrix-stress-" + juce::Uuid().toString());
    ASSERT_TRUE (folder.createDirectory().wasOk());

    std::vector<juce::File> files;
    for (int i = 0; i < 4; ++i)
        files.push_back (writeWav (folder, i, i % 2 == 0 ? 44100.0 : 48000.0, 6000 + 2000 * i));

    TembrixAudioProcessor processor;
    // Under a sanitizer the message thread can be slow; the host threads here
    // must never fall back on an older state.
    processor.stateWaitTimeoutMs = 120000;
    processor.enableAllBuses();
    RunningPlayHead playHead;
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (48000.0, 256);
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());

    juce::MemoryBlock initial;
    processor.getStateInformation (initial);
    const auto base = TembrixAudioProcessor::parseStateBlob (initial.getData(), (int) initial.getSize());
    ASSERT_NE (base, nullptr);

    std::atomic<bool> running { true };
    std::atomic<int> threadsDone { 0 };
    std::atomic<int> blocks { 0 }, nonFiniteBlocks { 0 }, audioAllocations { 0 };
    std::atomic<int> parameterChanges { 0 }, saves { 0 }, restores { 0 };
    std::atomic<int> brokenSaves { 0 }, incompleteRestores { 0 };

    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (16, 256);
        juce::MidiBuffer midi;
        std::mt19937 random (1);
        const int noteChoices[] = { 36, 40, 51, 67, 68, 35, 72, 73, 74, 75, 20 };

        while (running.load())
        {
            midi.clear();
            for (int e = 0; e < (int) (random() % 3); ++e)
            {
                const int note = noteChoices[random() % std::size (noteChoices)];
                const int position = (int) (random() % 256);
                midi.addEvent (random() % 3 == 0 ? juce::MidiMessage::noteOff (1, note)
                                                 : juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), position);
            }

            buffer.clear();
            {
                const testhelpers::ScopedAllocationCount count;
                processor.processBlock (buffer, midi);
                audioAllocations += count.count();
            }

            for (int c = 0; c < buffer.getNumChannels(); ++c)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    if (! std::isfinite (buffer.getSample (c, i)))
                    {
                        ++nonFiniteBlocks;
                        c = buffer.getNumChannels();
                        break;
                    }

            playHead.samplePosition = playHead.samplePosition.load() + 256.0;
            playHead.looping = (blocks.load() / 200) % 2 == 1;
            // Blocks come faster than in real time, but leave the other
            // threads some of the machine.
            if (++blocks % 4 == 0)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
        ++threadsDone;
    });

    std::thread automation ([&] {
        std::mt19937 random (2);
        const auto& parameters = processor.getParameters();
        auto* bank = processor.valueTreeState.getParameter ("W_k");
        auto* pattern = processor.valueTreeState.getParameter ("W_l");

        while (running.load())
        {
            auto* parameter = random() % 4 == 0 ? (random() % 2 == 0 ? bank : pattern)
                                                : parameters[(int) (random() % (unsigned) parameters.size())];
            parameter->setValueNotifyingHost ((float) (random() % 1001) / 1000.0f);
            ++parameterChanges;

            if (parameterChanges.load() % 16 == 0)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
        ++threadsDone;
    });

    std::thread state ([&] {
        for (int round = 1; running.load(); ++round)
        {
            juce::MemoryBlock saved;
            processor.getStateInformation (saved);
            ++saves;
            const auto mark = markOf (saved);
            if (mark == "broken" || mark == "torn")
                ++brokenSaves;

            if (round % 4 == 0)
            {
                const auto block = markedState (*base, round);
                processor.setStateInformation (block.getData(), (int) block.getSize());
                ++restores;

                juce::MemoryBlock readBack;
                processor.getStateInformation (readBack);
                ++saves;
                if (markOf (readBack) != "gone-" + juce::String (round) + ".wav")
                    ++incompleteRestores;
            }

            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
        ++threadsDone;
    });

    // The message thread: timers, the handed-over saves and restores, and the
    // editor's sample loads and auditions. It runs for the time asked and on
    // until every thread has done enough to count (a sanitizer build is
    // slower), within a limit that only a stuck thread reaches.
    constexpr int minBlocks = 200, minParameterChanges = 1000, minRestores = 8;
    const auto enough = [&] { return blocks.load() >= minBlocks && parameterChanges.load() >= minParameterChanges
                                     && restores.load() >= minRestores; };

    std::mt19937 random (3);
    const auto start = juce::Time::getMillisecondCounter();
    const auto minimumEnd = start + (juce::uint32) (stressSeconds() * 1000);
    const auto limit = minimumEnd + 300000u;

    // The end is decided off the message thread: under a sanitizer the bound
    // controls' updates can arrive faster than it handles them, and its
    // dispatch only returns once the queue runs dry, that is once the other
    // threads stop.
    std::thread stopper ([&] {
        for (auto now = start; now < limit && (now < minimumEnd || ! enough()); now = juce::Time::getMillisecondCounter())
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
        running = false;
    });

    while (running.load())
    {
        testhelpers::runMessageLoopFor (5);

        const auto& file = files[random() % files.size()];
        switch (random() % 4)
        {
            case 0: processor.unitSamples.loadSlicerSample (file.getFullPathName(), (int) (random() % 8), random() % 2 == 0); break;
            case 1: processor.unitSamples.setAuditionFile (file.getFullPathName(), true); break;
            default: break;
        }
    }

    stopper.join();
    // The state thread may still wait for the message thread.
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return threadsDone.load() == 3; }, 120000));
    audio.join();
    automation.join();
    state.join();
    editor.reset();
    processor.setPlayHead (nullptr);
    folder.deleteRecursively();

    std::printf ("host stress: %d blocks, %d parameter changes, %d saves, %d restores\n",
                 blocks.load(), parameterChanges.load(), saves.load(), restores.load());

    EXPECT_GE (blocks.load(), minBlocks);
    EXPECT_GE (parameterChanges.load(), minParameterChanges);
    EXPECT_GE (restores.load(), minRestores);
    EXPECT_EQ (brokenSaves.load(), 0) << "of " << saves.load() << " saves";
    EXPECT_EQ (incompleteRestores.load(), 0) << "of " << restores.load() << " restores";
    EXPECT_EQ (nonFiniteBlocks.load(), 0);

    if (testhelpers::allocationCountingAvailable())
    {
        EXPECT_EQ (audioAllocations.load(), 0);
    }
}
