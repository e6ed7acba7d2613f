#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace quilmere::text {

// The line-end rule for reading a file: every CR LF and lone CR in text[from, end) becomes LF,
// in place. `after_cr` carries a CR at the very end over to the next call, whose first LF then
// belongs to it. Works on bytes and on code units alike.
template <class Text>
void fold_carriage_returns(Text& text, std::size_t from, bool& after_cr) {
    using Char = typename Text::value_type;
    Char* const units = text.data();
    const std::size_t size = text.size();
    std::size_t in = from;
    std::size_t out = from;
    while (in < size) {
        if (after_cr) {
            after_cr = false;
            if (units[in] == Char('\n')) {
                ++in;
                continue;
            }
        }
        std::size_t cr = size;
        if constexpr (sizeof(Char) == 1) {
            const void* found = std::memchr(units + in, '\r', size - in);
            cr = found != nullptr
                     ? static_cast<std::size_t>(static_cast<const Char*>(found) - units)
                     : size;
        } else {
            cr = static_cast<std::size_t>(std::find(units + in, units + size, Char('\r')) - units);
        }
        if (out != in) {
            std::memmove(units + out, units + in, (cr - in) * sizeof(Char));
        }
        out += cr - in;
        in = cr;
        if (in < size) {
            units[out++] = Char('\n');
            ++in;
            after_cr = true;
        }
    }
    text.resize(out);
}

}  // namespace quilmere::text
