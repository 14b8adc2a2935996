#pragma once

#ifdef __GLIBC__
#include <malloc.h>
#endif

// Hands the heap's free pages back to the system. The allocator keeps what was freed
// for later use otherwise: a directory of 100 000 rows read once would stay in the
// program's memory as free space.
inline void giveBackFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
