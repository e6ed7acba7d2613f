#pragma once

// Internal to the text core. Where a text's ruby lines ("@Ruby1=base,reading,from,until") put
// their readings, for WebVTT: on each occurrence of the base that lies inside one segment whose
// start is within the ruby's range; where several apply to one place, the first ruby line wins.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/lyrics/lines/ruby_lines.h"
#include "text/lyrics/tags/tag_form.h"
#include "text/lyrics/timing/timing_model.h"

namespace quilmere::text::detail {

struct RubyPlace {
    std::size_t start = 0;  // offsets of the base in the text
    std::size_t end = 0;
    std::size_t ruby = 0;  // which of the usable ruby lines, in the order of the text
};

class RubyPlaces {
  public:
    // The ruby lines of `text`, their range fields read in `form` and moved by -`offset` as the
    // timing model moves every time.
    RubyPlaces(std::string_view text, TagForm form, Milliseconds offset);

    // Ruby lines without a base or a reading, or with a range field that is neither empty nor
    // one tag: they are ignored.
    std::size_t ignored() const { return ignored_; }

    // The places inside `segment`, in the order of the text, into `places` (cleared first).
    void find(std::string_view text, const TimedSegment& segment,
              std::vector<RubyPlace>& places) const;

    // The reading of a place's ruby, without its tags, escaped for WebVTT.
    const std::string& reading(const RubyPlace& place) const { return rubies_[place.ruby].reading; }

  private:
    struct Ruby {
        std::string_view base;
        RangeField from;
        RangeField until;
        std::string reading;
    };
    void add(std::string_view line, TagForm form, Milliseconds offset);

    std::vector<Ruby> rubies_;
    std::size_t ignored_ = 0;
};

}  // namespace quilmere::text::detail
