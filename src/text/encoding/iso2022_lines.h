#pragma once

#include <cstddef>
#include <string_view>

namespace quilmere::text {

// ISO-2022-JP must end each line in a one-byte set (RFC 1468, and the WHATWG decoder refuses a
// line break in any other). ICU's converter quietly goes back to ASCII at CR and LF, so that
// the line after one met in a two-byte set reads as ASCII: "ESC $ B 0 ! LF 0 !" would give 亜,
// a line break and "0!". This finds such a break, for the decoder to refuse the text there.
class Iso2022JpLines {
  public:
    // Offset in `bytes` of the first CR or LF met in JIS X 0208 or in katakana (or of the half
    // character before it), or npos. The bytes come in order, each call going on from the state
    // the last one left.
    std::size_t first_fault(std::string_view bytes);

  private:
    enum class Set { one_byte, two_byte, katakana };
    Set set_ = Set::one_byte;
    bool half_ = false;  // a two-byte set's first byte without its second
};

}  // namespace quilmere::text
