#pragma once

#if defined(__x86_64__)
#include <cpuid.h>
#endif

// What the processor tracks of the wide vector registers (see common/VectorState.h).
namespace vectorregisters {

#if defined(__x86_64__)

// Whether this processor tells if their upper halves are in use.
inline bool observable()
{
    unsigned a, b, c, d;
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_OSXSAVE) || !(c & bit_AVX))
        return false;
    return __get_cpuid_count(0xd, 1, &a, &b, &c, &d) && (a & (1u << 2));  // XGETBV with ECX=1
}

inline bool upperHalvesInUse()
{
    unsigned lo, hi;
    asm volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(1));
    return lo & (1u << 2);
}

// Leaves them in use, as some of the toolkit's drawing code does.
inline void leaveInUse()
{
    asm volatile("vpcmpeqd %%ymm0, %%ymm0, %%ymm0" ::: "xmm0");
}

#else

inline bool observable()
{
    return false;
}
inline bool upperHalvesInUse()
{
    return false;
}
inline void leaveInUse()
{
}

#endif

}  // namespace vectorregisters
