#include "ui/memory_reuse.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace quilmere::ui {

void keep_freed_memory_for_reuse() {
#if defined(__GLIBC__) && defined(M_MMAP_THRESHOLD)
    // The largest threshold that mallopt accepts on 64-bit systems; larger buffers are still
    // mapped on their own.
    constexpr int largest_mmap_threshold = 32 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, largest_mmap_threshold);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
}

}  // namespace quilmere::ui
