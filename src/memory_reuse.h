#pragma once

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace quilmere {

// Opening and formatting a long lyric text allocates and frees buffers of tens of megabytes. By
// default glibc hands such buffers back to the system and maps fresh pages for the next one, and
// faulting those in costs more than the formatting itself. This keeps freed memory in the heap,
// so that later texts reuse pages that are already mapped. It sets process-wide allocator
// policy, so the program's `main` calls it once, before anything allocates (and the window
// benchmark does the same, to measure what the program does).
inline void keep_freed_memory_for_reuse() {
#if defined(__GLIBC__) && defined(M_MMAP_THRESHOLD)
    // The largest threshold that mallopt accepts on 64-bit systems; larger buffers are still
    // mapped on their own.
    constexpr int largest_mmap_threshold = 32 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, largest_mmap_threshold);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
}

}  // namespace quilmere
