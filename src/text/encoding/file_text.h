#pragma once

#include <map>
#include <string>
#include <string_view>

#include "text/encoding/encoding_detection.h"
#include "text/encoding/strict_decoder.h"
#include "text/encoding/text_encoding.h"

namespace quilmere::text {

// A file's bytes, read once, and the text they give in each encoding asked for, decoded at most
// once: the detector's strict conversions, the previews of the encodings and the text that is
// finally opened all come from here. A decode that fails keeps no text.
class FileText {
  public:
    explicit FileText(std::string bytes) : bytes_(std::move(bytes)) {}

    std::string_view bytes() const { return bytes_; }

    // The whole text in `encoding` (UTF-16, CR LF and CR made LF), decoded on the first call.
    const DecodedText& in(Encoding encoding);

    // detect_encoding over the bytes, its conversions kept for in().
    Detection detect();

  private:
    std::string bytes_;
    std::map<Encoding, DecodedText> decoded_;
};

}  // namespace quilmere::text
