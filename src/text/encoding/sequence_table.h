#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "text/sse2_paths.h"

struct UConverter;

namespace quilmere::text {

// ICU's answers for the one- and two-byte sequences of a stateless multi-byte encoding (CP932,
// EUC-JP, GB18030, Big5, CP949), each asked of the converter once and kept, so that the bulk of
// a file, ASCII tags and two-byte characters, is decoded by looking them up: ICU's converters
// spend several times as long per byte as a lookup does. What the table cannot answer (a longer
// sequence, or one that ICU gives more than one character for) is left to the converter itself.
class SequenceTable {
  public:
    // The table of the ICU converter of that name, made on first use and kept for the rest of
    // the run (it never changes once made, so any thread may read it); nothing when the
    // converter's ASCII bytes do not all stand for themselves.
    static const SequenceTable* of(std::string_view converter_name);
    // Big5 as the WHATWG Encoding Standard reads it (Big5 with the Hong Kong characters of
    // HKSCS, as browsers read it), from its index; made on first use and kept like the others.
    static const SequenceTable* big5();

    struct Result {
        std::size_t taken = 0;  // bytes decoded from the front
        bool fault = false;     // the sequence at `taken` is invalid or unmappable
    };
    // Decodes from the front of `bytes`, which must start at a character, appending UTF-16 to
    // `text`; stops at the end, at a fault, or before a sequence the table leaves to ICU
    // (taken short of the end and no fault).
    Result decode(std::string_view bytes, std::u16string& text) const;
    // The same with UTF-8 out.
    Result decode(std::string_view bytes, std::string& text) const;
    // The same by one path named, SSE2 or portable, for tests that set the two side by side.
    Result decode(std::string_view bytes, std::u16string& text, detail::Path path) const;
    Result decode(std::string_view bytes, std::string& text, detail::Path path) const;

  private:
    SequenceTable() = default;
    template <detail::Path path, class Text>
    Result decode_to(std::string_view bytes, Text& text) const;
    // decode_to on the path named at run time.
    template <class Text>
    Result decode_on(std::string_view bytes, Text& text, detail::Path path) const;
    // Asks the converter about every one- and two-byte sequence; false when ASCII is not
    // itself (after undoing the rotation of control codes, where the converter has one).
    bool fill(UConverter* converter, bool rotated_controls);
    void fill_big5();

    std::array<char32_t, 256> singles_{};
    std::vector<std::array<char32_t, 2>> doubles_;  // sequences that stand for two code points
    std::array<std::unique_ptr<std::array<char32_t, 256>>, 256> pairs_;  // for lead bytes only
};

}  // namespace quilmere::text
