#include "text/encoding/utf8_append.h"

namespace quilmere::text::detail {

void append_utf8(std::u16string_view units, std::string& out, Path path) {
#ifdef QUILMERE_SSE2_PATHS
    if (path == Path::sse2) {
        append_utf8<Path::sse2>(units, out);
        return;
    }
#endif
    static_cast<void>(path);
    append_utf8<Path::portable>(units, out);
}

}  // namespace quilmere::text::detail
