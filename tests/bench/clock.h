// The Unix clock as the benchmark's processes read it, so that tools/bench can put their
// moments beside its own: now, and when the system created this process.
#pragma once

#include <windows.h>
#include <stdio.h>

namespace bench {

inline unsigned long long UnixNanoseconds(const FILETIME& time)
{
    unsigned long long ticks = (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return (ticks - 116444736000000000ULL) * 100;
}

inline unsigned long long NowUnixNanoseconds()
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return UnixNanoseconds(now);
}

inline unsigned long long CreatedUnixNanoseconds()
{
    FILETIME created, ended, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
    return UnixNanoseconds(created);
}

// "READY ready created entered": the process is ready; it was created; its code was entered.
inline void PrintReady(unsigned long long ready, unsigned long long entered)
{
    printf("READY\t%llu\t%llu\t%llu\n", ready, CreatedUnixNanoseconds(), entered);
    fflush(stdout);
}

}  // namespace bench
