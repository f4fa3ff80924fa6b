#pragma once

// Counts the heap allocations made by the calling thread while a scope is
// open, to show that audio-thread paths never allocate. The test executable
// replaces the global operator new for this; sanitizer builds (address or
// thread) keep their own allocator, and there counting is not available.
namespace testhelpers
{
bool allocationCountingAvailable() noexcept;

class ScopedAllocationCount
{
public:
    ScopedAllocationCount() noexcept;
    ~ScopedAllocationCount();

    int count() const noexcept;

private:
    int start;
};
} // namespace testhelpers
