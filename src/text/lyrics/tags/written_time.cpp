#include "text/lyrics/tags/written_time.h"

#include <algorithm>

#include "text/lyrics/tags/tag_writing.h"

namespace quilmere::text {

std::u16string written_time(Milliseconds time, TagForm form) {
    std::u16string out;
    if (form == TagForm::standard) {
        detail::append_standard_time(out, time / 10);
    } else {
        detail::append_lrc_time(out, time, '.', std::max(2, detail::fraction_digits_needed(time)));
    }
    return out;
}

}  // namespace quilmere::text
