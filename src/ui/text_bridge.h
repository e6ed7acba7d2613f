#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace quilmere::ui {

// Exact conversions between the editors' UTF-16 and the text core's code points. A lone
// surrogate passes through as its own value both ways, so nothing is ever replaced.
std::u32string to_code_points(const QString& text);
QString from_code_points(std::u32string_view text);

// The text's UTF-16 code units, without a copy.
inline std::u16string_view utf16_view(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.constData()),
            static_cast<std::size_t>(text.size())};
}

}  // namespace quilmere::ui
