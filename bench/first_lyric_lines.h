#pragma once

// The first lines of the benchmarks' made-up lyrics, in the editors' UTF-16, for the benchmarks
// that measure a count of lines rather than a size of text.

#include <cstddef>
#include <string>
#include <string_view>

#include "lyric_generator.h"
#include "text/lyrics/tags/tag_form.h"
#include "transform_checks.h"
#include "utf8_model.h"

namespace quilmere::bench {

// The first `count` lines of made-up lyrics in `form`, each of which ends in "\n".
inline std::u16string first_lyric_lines(std::size_t count,
                                        text::TagForm form = text::TagForm::standard) {
    for (std::size_t size = count * 64;; size *= 2) {
        const std::string bytes = form == text::TagForm::lrc
                                      ? quilmere::testdata::make_lrc_lyrics(size, 1)
                                      : quilmere::testdata::make_lyrics(size, 1);
        std::size_t end = 0;
        std::size_t lines = 0;
        while (lines < count && (end = bytes.find('\n', end)) != std::string::npos) {
            ++end;
            ++lines;
        }
        if (lines == count) {
            return text::checks::to_utf16(
                       text::checks::model_decode(std::string_view(bytes).substr(0, end)))
                .first;
        }
    }
}

}  // namespace quilmere::bench
