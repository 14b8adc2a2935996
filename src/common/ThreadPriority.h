#pragma once

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

// Puts the calling thread, and only it, below the window's thread: on a busy machine
// what the reader waits for comes first. `niceness` counts as nice(1) does: 5 a little
// below, 19 as far as it goes.
inline void lowerThisThread(int niceness)
{
#ifdef __linux__
    setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), niceness);
#endif
}
