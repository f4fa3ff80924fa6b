#pragma once

// The processor time of the calling thread, for bounds on how much work a
// step does: unlike the wall clock it stands still while other programs
// hold the machine, so such a bound holds however busy the machine is.
// (MinGW-w64's thread library provides the same clock on Windows.)

#include <ctime>

namespace testhelpers
{
inline double threadCpuMs()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec * 1000.0 + (double) now.tv_nsec / 1.0e6;
}
} // namespace testhelpers
