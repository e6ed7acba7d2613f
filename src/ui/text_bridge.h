#pragma once

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

namespace quilmere::ui {

// The two conversions between the editors' QString and the core's text, beside the view that
// needs none.

// Exact conversion of the editors' UTF-16 to code points. A lone surrogate passes through as
// its own value, so nothing is ever replaced.
std::u32string to_code_points(const QString& text);

// The text's UTF-16 code units, without a copy.
inline std::u16string_view utf16_view(QStringView text) {
    return {reinterpret_cast<const char16_t*>(text.data()), static_cast<std::size_t>(text.size())};
}

// The core's UTF-16 as the editors' text, unit for unit.
inline QString to_qstring(std::u16string_view units) {
    return QString(reinterpret_cast<const QChar*>(units.data()),
                   static_cast<qsizetype>(units.size()));
}

}  // namespace quilmere::ui
