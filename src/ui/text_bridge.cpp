/*
 * Converts between QString's UTF-16 and UTF-32 in one pass, joining surrogate pairs in one
 * direction and splitting them in the other.
 */
#include "ui/text_bridge.h"

namespace quilmere::ui {

std::u32string to_code_points(const QString& text) {
    std::u32string result;
    result.reserve(static_cast<std::size_t>(text.size()));
    const QChar* units = text.constData();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = units[i].unicode();
        // The bound is tested before the next unit is read, as a high surrogate may end the text.
        // D83D DE00 becomes 1F600; D83D alone goes to the other branch unchanged.
        if (QChar::isHighSurrogate(unit) && i + 1 < size && units[i + 1].isLowSurrogate()) {
            result.push_back(QChar::surrogateToUcs4(unit, units[i + 1].unicode()));
            ++i;
        } else {
            result.push_back(unit);
        }
    }
    return result;
}

QString from_code_points(std::u32string_view text) {
    QString result;
    result.reserve(static_cast<qsizetype>(text.size()));
    for (const char32_t c : text) {
        if (QChar::requiresSurrogates(c)) {
            result.append(QChar(QChar::highSurrogate(c)));
            result.append(QChar(QChar::lowSurrogate(c)));
        } else {
            result.append(QChar(static_cast<char16_t>(c)));
        }
    }
    return result;
}

}  // namespace quilmere::ui
