#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace quilmere::ui {

// Exact conversions between the editors' UTF-16 and the text core's code points. A lone
// surrogate passes through as its own value both ways, so nothing is ever replaced.
std::u32string to_code_points(const QString& text);
QString from_code_points(std::u32string_view text);

}  // namespace quilmere::ui
