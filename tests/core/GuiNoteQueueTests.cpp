/*
 * Checks a fixed-capacity queue of note numbers, first by itself and then behind the processor's
 * queueGuiNote. A full queue must refuse further notes, an empty one must report that it has
 * nothing, and neither push nor pop may allocate. The processor test fills the queue, renders
 * until the notes are taken, and proves it by filling the queue again.
 */
#include "AllocationCounter.h"
#include "TestHelpers.h"
#include "core/GuiNoteQueue.h"
#include "core/TembrixAudioProcessor.h"

#include <gtest/gtest.h>

TEST (GuiNoteQueue, KeepsOrderAndDropsWhenFull)
{
    GuiNoteQueue queue;

    // Later rounds can only fill up again if the pops before them gave every place back.
    for (int round = 0; round < 3; ++round)
    {
        for (int i = 0; i < GuiNoteQueue::capacity; ++i)
            ASSERT_TRUE (queue.push (36 + i % 16)) << i;
        // 99 lies outside the 36 to 51 that the loop pushes, so a wrongly stored one would show up
        // in the pops below.
        EXPECT_FALSE (queue.push (99)) << "a full queue drops the note";

        int note = -1;
        for (int i = 0; i < GuiNoteQueue::capacity; ++i)
        {
            ASSERT_TRUE (queue.pop (note));
            EXPECT_EQ (note, 36 + i % 16);
        }
        EXPECT_FALSE (queue.pop (note));
    }
}

TEST (GuiNoteQueue, NeitherEndAllocates)
{
    if (! testhelpers::allocationCountingAvailable())
        GTEST_SKIP() << "sanitizer builds keep their own allocator";

    GuiNoteQueue queue;
    // Counting starts after the queue is built, so only push and pop are measured.
    const testhelpers::ScopedAllocationCount counting;
    for (int i = 0; i < 200; ++i)
    {
        queue.push (i);
        int note;
        // One pop for every three pushes: 200 pushes meet 67 pops, so the backlog keeps growing.
        if (i % 3 == 0)
            queue.pop (note);
    }
    EXPECT_EQ (counting.count(), 0);
}

TEST (GuiNoteQueue, TheProcessorTakesEveryQueuedNoteWithTheNextBlock)
{
    TembrixAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);

    for (int i = 0; i < GuiNoteQueue::capacity; ++i)
        ASSERT_TRUE (processor.queueGuiNote (i % 16));
    EXPECT_FALSE (processor.queueGuiNote (0));

    // The notes wait while the start-up restore settles, then go with the
    // first block that renders. Blocks come until the units have been handed
    // over, however long a busy machine takes for that, and one more renders.
    juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), 256);
    juce::MidiBuffer midi;
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&]
    {
        processor.processBlock (buffer, midi);
        return ! processor.unitSamples.waitingForSamples.load() && ! processor.unitSamples.handOverPending.load();
    }, 10000));
    processor.processBlock (buffer, midi);

    // Every push succeeds only if the blocks emptied the queue completely; one note left behind
    // would make the last push fail.
    for (int i = 0; i < GuiNoteQueue::capacity; ++i)
        EXPECT_TRUE (processor.queueGuiNote (4)) << i;
    processor.releaseResources();
}
