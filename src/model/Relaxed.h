#pragma once

#include <atomic>

// A field that one thread writes and another reads while it renders: every
// load and store is a relaxed atomic, so the audio thread sees either the old
// or the new value without a lock. Copying copies the value, which lets the
// records that hold these fields be copied pattern to pattern.
template <typename T>
class Relaxed
{
public:
    constexpr Relaxed() noexcept : value (T {}) {}
    constexpr Relaxed (T initial) noexcept : value (initial) {}
    Relaxed (const Relaxed& other) noexcept : value (other.load()) {}

    Relaxed& operator= (const Relaxed& other) noexcept { store (other.load()); return *this; }
    Relaxed& operator= (T newValue) noexcept { store (newValue); return *this; }

    operator T() const noexcept { return load(); }

    T load() const noexcept { return value.load (std::memory_order_relaxed); }
    void store (T newValue) noexcept { value.store (newValue, std::memory_order_relaxed); }

private:
    static_assert (std::atomic<T>::is_always_lock_free, "the audio thread must never wait on a field");
    std::atomic<T> value;
};
