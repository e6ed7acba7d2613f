/*
 * Detection's trial decodes, failed ones included, land in the same map that later lookups read.
 */
#include "text/encoding/file_text.h"

namespace quilmere::text {

const DecodedText& FileText::in(Encoding encoding) {
    auto found = decoded_.find(encoding);
    if (found == decoded_.end()) {
        found = decoded_.emplace(encoding, decode_as(bytes_, encoding)).first;
    }
    // Map nodes stay put, so this reference survives later insertions.
    return found->second;
}

Detection FileText::detect() {
    return detect_encoding(bytes_, [this](Encoding encoding) { return in(encoding).ok; });
}

}  // namespace quilmere::text
