#pragma once

namespace quilmere::ui {

// Opening and formatting a long lyric text allocates and frees buffers of tens of megabytes.
// By default glibc hands such buffers back to the system and maps fresh pages for the next
// one; faulting those in costs more than the formatting itself (measured: a 10 MB text opened
// and formatted in about 0.7 s instead of 1.2 s). Keeping freed memory in the heap lets later
// texts reuse pages that are already mapped. Call once, at start-up.
void keep_freed_memory_for_reuse();

}  // namespace quilmere::ui
