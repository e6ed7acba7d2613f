#pragma once

// The fuzz target's checks of the rewrites (the shift and the conversions) and of what is read
// from the pauses and times of a text (balanced pages, the suggested threshold, the timing
// model). Each gives the promise that broke, or nothing when all hold.

#include <cstdint>
#include <string>
#include <string_view>

#include "text/lyrics/tags/tag_form.h"
#include "text/lyrics/tags/time_tags.h"

namespace quilmere::fuzz {

// In both forms and both encodings: UTF-8 and UTF-16 give the same shift, and a shift and its
// opposite give the text in plain shape back. `amount` is in milliseconds, cut to centiseconds
// for the standard form.
std::string check_shift(std::u32string_view text, text::Milliseconds amount);

// The conversions read UTF-8 and UTF-16 alike on any text; convert_to_lrc never refuses.
std::string check_conversions(std::u32string_view text);

// A standard text in plain shape without prefixes, made from `bytes` (each picks a piece: a
// character of a word, white space, a line break or a tag), goes to LRC and comes back byte for
// byte, in both encodings.
std::string check_conversion_round_trip(std::string_view bytes);

// Balanced pages in both forms keep their promises (balance_checks.h).
std::string check_balanced_pages(std::u32string_view text, text::Centiseconds threshold,
                                 text::LineCount line_count);

// The threshold suggestion reads UTF-8 and UTF-16 alike, in both forms; the threshold it gives
// lies in the gap it names and reads back from the form the window and the tool write it in.
std::string check_threshold_suggestion(std::u32string_view text);

// read_timing reads UTF-8 and UTF-16 alike, in both forms, and keeps the promises of a timing
// (timing_promises.h).
std::string check_timing(std::u32string_view text, text::Milliseconds lead);

}  // namespace quilmere::fuzz
