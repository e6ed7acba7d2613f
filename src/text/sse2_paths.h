#pragma once

// Internal to the text core. The one switch for its SSE2 paths: on where the processor has SSE2
// (every x86-64 one) unless the build defines QUILMERE_NO_SSE2 (configured with
// -DQUILMERE_SSE2=OFF), which leaves the portable code that every other processor runs. Each
// SSE2 path has a portable twin that stays callable either way, so that tests can set the two
// side by side.

#if (defined(__SSE2__) || defined(_M_X64)) && !defined(QUILMERE_NO_SSE2)
#include <emmintrin.h>
#define QUILMERE_SSE2_PATHS 1
#endif

namespace quilmere::text::detail {

// Which of the twins a caller wants.
enum class Path { portable, sse2 };

#ifdef QUILMERE_SSE2_PATHS
inline constexpr Path FASTEST_PATH = Path::sse2;
#else
inline constexpr Path FASTEST_PATH = Path::portable;
#endif

}  // namespace quilmere::text::detail
