#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format_options.h"
#include "output_sink.h"
#include "text/encoding/file_codec.h"
#include "text/lyrics/formatting/stanza_formatter.h"

namespace quilmere::format_tool {

// The transform that the options ask for, applied to UTF-8 bytes fed block by block: checked,
// cut after the last line break of what has come so far and transformed as UTF-8, so that the
// kept lines go to the sink as the very bytes of the input, with no decoding and encoding in
// between. Only a line that is still incomplete is held, never the whole text, but where repeat
// lines are expanded (their copies are sorted among the other lines, which takes them all) and
// where times are shifted or tags converted (a refusal anywhere keeps back every byte).
class FormatStream {
  public:
    FormatStream(const Options& options, OutputSink& sink);

    // False once the bytes turn out not to be valid UTF-8.
    bool feed(std::string_view bytes);
    // Transforms the rest after the last block. False when the bytes end inside a sequence.
    bool finish();

    // Why the shift or the conversion was refused, line by line; nothing was written then.
    const std::vector<std::string>& refusal() const { return refusal_; }
    // What the conversion had to leave out, for standard error.
    const std::vector<std::string>& notes() const { return notes_; }

  private:
    // Transforms bytes_[0, end) and drops it.
    void transform(std::size_t end);
    void emit(std::string_view piece);

    bool remove_blank_lines_;
    text::Centiseconds threshold_;
    bool expand_repeats_;
    std::optional<text::Milliseconds> shift_;
    std::optional<text::TagForm> convert_;
    text::TagForm form_;
    bool balance_;  // pages of even sizes
    // Expanding repeat lines, shifting, converting and balancing need the whole text first.
    bool hold_whole_;
    text::StanzaEmitter emitter_;
    OutputSink& sink_;
    text::Utf8Checker checker_;  // only checks
    std::string bytes_;          // checked and not yet transformed
    bool wrote_line_ = false;    // for the LF between the lines of two parts
    std::string formatted_;      // the output to convert, held whole
    std::vector<std::string> refusal_;
    std::vector<std::string> notes_;
};

}  // namespace quilmere::format_tool
