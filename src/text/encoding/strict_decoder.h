#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "text/encoding/iso2022_lines.h"
#include "text/encoding/sequence_table.h"
#include "text/encoding/text_encoding.h"
#include "text/encoding/utf8_append.h"

struct UConverter;

namespace quilmere::text {

// Decodes bytes in one encoding strictly with ICU: the first invalid or unmappable sequence (or
// one cut off at the end) stops it, and nothing is ever replaced by U+FFFD or anything else.
// CP932's control codes 0x1A, 0x1C and 0x7F read as themselves, as in Windows, where ICU's
// converter rotates them.
// The bytes may come in pieces of any size. The text is UTF-16, with CR LF and each lone CR
// made LF, as the window reads a UTF-8 file. A UTF-8 file's byte-order mark at the start stays,
// as U+FEFF; that of UTF-16 and UTF-32 is left out: it is their signature, not text.
class StrictDecoder {
  public:
    explicit StrictDecoder(Encoding encoding);
    ~StrictDecoder();
    StrictDecoder(const StrictDecoder&) = delete;
    StrictDecoder& operator=(const StrictDecoder&) = delete;

    // Appends the text of `bytes` to `text`. False once a bad sequence has been seen; the
    // text then holds what came before it, and later calls take nothing.
    bool feed(std::string_view bytes, std::u16string& text);
    // Call after the last piece: false when the bytes end inside a sequence.
    bool finish(std::u16string& text);
    // The same text as UTF-8. One decoder gives one form only.
    bool feed(std::string_view bytes, std::string& text);
    bool finish(std::string& text);

    bool failed() const { return failed_; }
    // Byte offset, from the start of the first piece, of the first bad sequence.
    std::size_t error_offset() const { return error_offset_; }

  private:
    template <class Text>
    bool feed_to(std::string_view bytes, Text& text);
    template <class Text>
    bool finish_to(Text& text);
    template <class Text>
    bool convert(std::string_view bytes, bool last, Text& text);
    // convert's two ways: by the table, which hands a sequence it cannot answer to the
    // converter; by the converter alone.
    template <class Text>
    bool convert_by_table(std::string_view bytes, Text& text);
    template <class Text>
    bool convert_by_icu(std::string_view bytes, bool last, Text& text);
    // Where the converter's own UTF-16 goes: the text itself, or a buffer on its way to UTF-8.
    std::u16string& icu_units(std::u16string& text) { return text; }
    std::u16string& icu_units(std::string&) { return icu_units_; }
    // Whether the code unit at byte i is LF or CR, and where the first or the last of them
    // ends (from `start`, at unit boundaries).
    bool is_break_at(std::string_view bytes, std::size_t i) const;
    std::size_t first_break_end(std::string_view bytes, std::size_t start) const;
    std::size_t last_break_end(std::string_view bytes) const;

    std::size_t unit_;  // bytes per code unit
    bool big_endian_;
    bool rotated_controls_;  // ICU's CP932 rotates three control codes; they are put back
    UConverter* converter_ = nullptr;
    const SequenceTable* table_ = nullptr;  // for the stateless multi-byte encodings
    std::optional<Iso2022JpLines> iso_2022_jp_lines_;
    std::string carry_;         // the start of a line, not yet given to the converter
    std::u16string icu_units_;  // the converter's UTF-16 on its way to UTF-8
    std::size_t consumed_ = 0;  // bytes given to the converter
    std::size_t error_offset_ = 0;
    bool failed_ = false;
    bool signature_pending_;  // no text yet, in an encoding whose mark is its signature
    bool after_cr_ = false;   // an LF right after a CR belongs to it
};

// The same decoder with UTF-8 out, for the batch tool, which formats UTF-8.
class StrictUtf8Decoder {
  public:
    explicit StrictUtf8Decoder(Encoding encoding) : decoder_(encoding) {}

    // Appends the UTF-8 of `bytes` to `text`; false once a bad sequence has been seen.
    bool feed(std::string_view bytes, std::string& text);
    bool finish(std::string& text);

    bool failed() const { return decoder_.failed(); }
    std::size_t error_offset() const { return decoder_.error_offset(); }

  private:
    StrictDecoder decoder_;
};

// Outcome of decoding a whole file's bytes in one encoding.
struct DecodedText {
    std::u16string text;           // empty when !ok
    bool ok = true;                // false: not valid in the encoding
    std::size_t error_offset = 0;  // byte offset of the first bad sequence when !ok
};

// Decodes the whole of `bytes` with StrictDecoder. UTF-8 too goes through ICU here and judges
// exactly as Utf8Checker does.
DecodedText decode_as(std::string_view bytes, Encoding encoding);

// Whether the whole of `bytes` is valid in the encoding; `error_offset`, when given, gets the
// offset of the first bad sequence. Keeps no text.
bool is_valid_in(std::string_view bytes, Encoding encoding, std::size_t* error_offset = nullptr);

// How many decodes of a whole input (decode_as, is_valid_in) have run to its end in this
// process: what shows that a file is decoded once on its way into the window.
std::size_t whole_decodes();

}  // namespace quilmere::text
