#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// What the two step rows (switches and value bars) do alike with their cells:
// lay them out at a fixed pitch, disable the steps beyond the lane's last one,
// and reset the unlocked steps for the dice.
namespace steprow
{
// The horizontal line the row's own mouse handling hits the cells on.
struct HitLine
{
    int y = 0, left = 0, right = 0;
};

// Cell i takes [pitch × i, pitch × (i + 1)) in `cellRects` and shows one
// pixel less on its left, so neighbouring cells stand apart.
template <typename Cells>
HitLine layOut (Cells& cells, int pitch, int height, std::vector<juce::Rectangle<int>>& cellRects)
{
    cellRects.clear();

    for (int i = 0; i < (int) cells.size(); ++i)
    {
        cellRects.emplace_back (pitch * i, 0, pitch, height);

        auto& cell = cells[(size_t) i];
        cell.setBounds (pitch * i + 1, 0, pitch - 1, height);

        if (i > 0)
            cell.setVisible (true);
    }

    return { height / 2, cellRects.front().getX() + 1, cellRects.back().getRight() - 1 };
}

// Holds `step` to the row and disables the cells beyond it; returns the held step.
template <typename Cells>
int setLastStep (Cells& cells, int step)
{
    const auto lastStep = juce::jlimit (0, (int) cells.size() - 1, step);

    for (int i = 0; i < (int) cells.size(); ++i)
        cells[(size_t) i].setEnabled (i <= lastStep);

    return lastStep;
}

// `locked` holds at least lastStep + 1 flags, or is null for none.
inline bool isLocked (const bool* locked, int step) noexcept
{
    return locked != nullptr && locked[step];
}

// Calls `reset` on every cell up to the last step that is not locked.
template <typename Cells, typename Reset>
void resetUnlocked (Cells& cells, int lastStep, const bool* locked, Reset&& reset)
{
    for (int i = 0; i <= lastStep; ++i)
        if (! isLocked (locked, i))
            reset (cells[(size_t) i]);
}
} // namespace steprow
