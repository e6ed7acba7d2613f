#include "ui/text_bridge.h"

namespace quilmere::ui {

// Sizes the result first and writes through a pointer: this runs over whole lyric files, where
// appending unit by unit costs more than the encoding itself.

std::u32string to_code_points(const QString& text) {
    std::u32string result(static_cast<std::size_t>(text.size()), U'\0');
    const std::u16string_view units = utf16_view(text);
    const std::size_t size = units.size();
    std::size_t out = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const char16_t unit = units[i];
        if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(units[i + 1])) {
            result[out++] = QChar::surrogateToUcs4(unit, units[i + 1]);
            ++i;
        } else {
            result[out++] = unit;
        }
    }
    result.resize(out);
    return result;
}

}  // namespace quilmere::ui
