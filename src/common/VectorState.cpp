#include "common/VectorState.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

namespace {

__attribute__((target("avx"))) void zeroUpper()
{
    _mm256_zeroupper();
}

bool hasAvx()
{
    // Checks that the system saves the wide registers too, not only that the CPU has them.
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx"));
    return has;
}

}  // namespace

void vectorstate::clearUpperHalves()
{
    if (hasAvx())
        zeroUpper();
}

#else

void vectorstate::clearUpperHalves()
{
}

#endif
