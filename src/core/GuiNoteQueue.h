#pragma once

#include <juce_core/juce_core.h>

#include <array>

// Notes the editor queues for the next block: one writer (the message thread),
// one reader (the audio thread), no lock, no allocation. A full queue drops
// the note rather than wait.
class GuiNoteQueue
{
public:
    static constexpr int capacity = 64;

    bool push (int note) noexcept
    {
        const auto scope = fifo.write (1);
        if (scope.blockSize1 + scope.blockSize2 == 0)
            return false;

        notes[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)] = note;
        return true;
    }

    bool pop (int& note) noexcept
    {
        const auto scope = fifo.read (1);
        if (scope.blockSize1 + scope.blockSize2 == 0)
            return false;

        note = notes[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)];
        return true;
    }

private:
    // The framework's FIFO keeps one slot free to tell full from empty.
    juce::AbstractFifo fifo { capacity + 1 };
    std::array<int, capacity + 1> notes {};
};
