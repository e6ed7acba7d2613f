#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format_options.h"
#include "output_sink.h"
#include "text/encoding/file_codec.h"
#include "text/lyrics/formatting/format_request.h"

namespace quilmere::format_tool {

// The transform that the options ask for, applied to UTF-8 bytes fed block by block: checked,
// cut after the last line break of what has come so far and handed on as UTF-8 to the text
// core's StreamingFormat (or to the removal of blank lines), so that the kept lines go to the
// sink as the very bytes of the input, with no decoding and encoding in between. Only a line
// that is still incomplete is held here, never the whole text, but where times are shifted (a
// refusal anywhere keeps back every byte); the format itself holds the whole text where it needs
// it, and a conversion holds the whole output.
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
    std::optional<text::Milliseconds> shift_;
    std::optional<text::TagForm> convert_;
    text::TagForm form_;  // that the input is read in, for the shift
    text::StreamingFormat format_;
    OutputSink& sink_;
    text::Utf8Checker checker_;  // only checks
    std::string bytes_;          // checked and not yet transformed
    bool wrote_line_ = false;    // for the LF between the lines of two parts
    std::string formatted_;      // the output to convert, held whole
    std::vector<std::string> refusal_;
    std::vector<std::string> notes_;
};

}  // namespace quilmere::format_tool
