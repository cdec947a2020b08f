#pragma once

#include <ctime>

namespace tq370 {

// The processor time the calling thread has used, in milliseconds (for measurements).
inline double threadCpuTimeMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace tq370
