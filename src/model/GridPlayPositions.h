#pragma once

#include <array>
#include <atomic>
#include <cstddef>

// The step each grid track is playing, handed from the grid playback (audio
// thread) to the block grid's step lights (message thread). The writer stores
// the steps first and then raises the flag with release order; the reader
// takes the flag down with acquire order before it copies the steps, so a
// copy never holds steps older than the flag it consumed.
struct GridPlayPositions
{
    static constexpr int numTracks = 16;

    // Audio thread: a track's step, 0..31, or negative while it plays none.
    void publish (int track, int step) noexcept
    {
        if (track >= 0 && track < numTracks)
            steps[(std::size_t) track].store (step, std::memory_order_relaxed);
    }

    void markChanged() noexcept { changed.store (true, std::memory_order_release); }

    // Message thread: true, with the sixteen steps copied, when something
    // was published since the last take.
    bool take (std::array<int, numTracks>& out) noexcept
    {
        if (! changed.exchange (false, std::memory_order_acquire))
            return false;

        for (std::size_t t = 0; t < out.size(); ++t)
            out[t] = steps[t].load (std::memory_order_relaxed);

        return true;
    }

private:
    std::array<std::atomic<int>, numTracks> steps { { { -1 }, { -1 }, { -1 }, { -1 }, { -1 }, { -1 }, { -1 }, { -1 },
                                                      { -1 }, { -1 }, { -1 }, { -1 }, { -1 }, { -1 }, { -1 }, { -1 } } };
    std::atomic<bool> changed { false };
};
