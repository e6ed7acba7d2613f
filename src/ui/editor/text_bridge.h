#pragma once

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

namespace quilmere::ui {

// Exact conversion of the editors' UTF-16 to code points. A lone surrogate passes through as
// its own value, so nothing is ever replaced.
std::u32string to_code_points(const QString& text);

// The text's UTF-16 code units, without a copy.
inline std::u16string_view utf16_view(QStringView text) {
    return {reinterpret_cast<const char16_t*>(text.data()), static_cast<std::size_t>(text.size())};
}

}  // namespace quilmere::ui
