#pragma once

#include <atomic>

// Counts the live objects of a class. The process-wide tables use it so that
// "built once, freed with the last holder" can be checked from outside.
template <typename Owner>
class LiveInstanceCount
{
public:
    static int getLiveCount() noexcept { return counter().load (std::memory_order_relaxed); }

protected:
    LiveInstanceCount() noexcept { counter().fetch_add (1, std::memory_order_relaxed); }
    LiveInstanceCount (const LiveInstanceCount&) noexcept { counter().fetch_add (1, std::memory_order_relaxed); }
    LiveInstanceCount& operator= (const LiveInstanceCount&) noexcept = default;
    ~LiveInstanceCount() { counter().fetch_sub (1, std::memory_order_relaxed); }

private:
    static std::atomic<int>& counter() noexcept
    {
        static std::atomic<int> live { 0 };
        return live;
    }
};
