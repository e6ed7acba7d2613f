#pragma once

// Lyric files for the window's benchmarks: a text written in Windows' Shift_JIS, and bytes
// written to a file.

#include <unicode/ucnv.h>
#include <QFile>
#include <QString>
#include <cstdio>
#include <string>

#include "text/encoding/text_encoding.h"

namespace quilmere::bench {

// The bytes of UTF-8 `text` in Windows' Shift_JIS, as ICU writes them.
inline std::string to_shift_jis(const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    std::string out(text.size() * 2 + 16, '\0');
    const int32_t size =
        ucnv_convert(std::string(text::encoding_info(text::Encoding::shift_jis).converter).c_str(),
                     "UTF-8", out.data(), static_cast<int32_t>(out.size()), text.data(),
                     static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status)) {
        std::fprintf(stderr, "cannot write the text in Shift_JIS: %s\n", u_errorName(status));
        return {};
    }
    out.resize(static_cast<std::size_t>(size));
    return out;
}

inline bool write_bytes(const QString& path, const std::string& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
               static_cast<qint64>(bytes.size());
}

}  // namespace quilmere::bench
