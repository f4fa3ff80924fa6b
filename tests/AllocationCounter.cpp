/*
 * Replaces the plain global operator new and delete so that an allocation made while a scope is
 * open raises a counter belonging to the calling thread. A ScopedAllocationCount notes that
 * counter when it opens and reports the difference, so nested scopes each see their own span. A
 * scope must close on the thread that opened it.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The sanitizers replace operator new themselves.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define TEMBRIX_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  #define TEMBRIX_COUNT_ALLOCATIONS 0
 #endif
#endif

#ifndef TEMBRIX_COUNT_ALLOCATIONS
 #define TEMBRIX_COUNT_ALLOCATIONS 1
#endif

namespace
{
thread_local int openScopes = 0;
thread_local int allocations = 0;
} // namespace

#if TEMBRIX_COUNT_ALLOCATIONS
void* operator new (std::size_t size)
{
    if (openScopes > 0)
        ++allocations;

    // malloc may return null for zero bytes, which would look like a failure here, so an empty
    // request asks for one byte.
    if (void* p = std::malloc (size != 0 ? size : 1))
        return p;

    throw std::bad_alloc();
}

void* operator new[] (std::size_t size)
{
    return operator new (size);
}

void operator delete (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
#endif

namespace testhelpers
{
bool allocationCountingAvailable() noexcept { return TEMBRIX_COUNT_ALLOCATIONS != 0; }

ScopedAllocationCount::ScopedAllocationCount() noexcept : start (allocations) { ++openScopes; }
ScopedAllocationCount::~ScopedAllocationCount() { --openScopes; }
int ScopedAllocationCount::count() const noexcept { return allocations - start; }
} // namespace testhelpers
