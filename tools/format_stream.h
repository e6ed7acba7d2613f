#pragma once

#include <string>
#include <string_view>

#include "format_options.h"
#include "output_sink.h"
#include "text/file_codec.h"
#include "text/stanza_formatter.h"

namespace quilmere::format_tool {

// The transform that the options ask for, applied to UTF-8 bytes fed block by block: decoded,
// cut after the last line break of what has come so far, transformed and handed to the sink.
// Only a line that is still incomplete is held, never the whole text.
//
// Every kept line of the output is a stretch of the input, so its bytes are copied from the
// input instead of being encoded again; only the line breaks between lines are written anew.
// For that the decoder keeps CR as it is: a code point then always stands for its own bytes,
// and CR LF or CR still end a line as LF does.
class FormatStream {
  public:
    FormatStream(const Options& options, OutputSink& sink);

    // False once the bytes turn out not to be valid UTF-8.
    bool feed(std::string_view bytes);
    // Transforms the rest after the last block. False when the bytes end inside a sequence.
    bool finish();

  private:
    // Transforms text_[0, end) and drops it, and its bytes, afterwards.
    void transform(std::size_t end);
    void add_piece(std::u32string_view part, std::u32string_view piece);
    // Moves the cursor to code point `to` of text_, counting the bytes on the way.
    void advance(std::size_t to);

    bool remove_blank_lines_;
    text::StanzaEmitter emitter_;
    OutputSink& sink_;
    std::string bytes_;    // the input from the start of text_ on
    std::u32string text_;  // decoded and not yet transformed
    text::Utf8StreamDecoder decoder_{text_, text::LineEnds::keep};
    std::size_t cursor_ = 0;       // a code point of text_
    std::size_t byte_cursor_ = 0;  // where it starts in bytes_
    bool wrote_line_ = false;      // for the LF between the lines of two parts
};

}  // namespace quilmere::format_tool
