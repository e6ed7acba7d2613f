#pragma once

// Songs with planted stanzas, to measure how well a threshold drawn from a song's own pauses
// finds them: 4 to 12 stanzas of 2 to 6 lines at a tempo of 60 to 200 beats a minute, every
// pause inside a stanza at least `ratio` times shorter than every pause between stanzas, and in
// half of the songs one instrumental pause of 30 to 60 s between two stanzas. A seed gives the
// same song with every standard library.

#include <cstdint>
#include <string>
#include <vector>

#include "text/lyrics/tags/tag_form.h"

namespace quilmere::testdata {

struct PlantedSong {
    std::string text;  // UTF-8, one line a lyric line (after header lines in the LRC form)
    // The figure after each lyric line but the last, as the form measures it: a pause, or in
    // the LRC form for a line without an end, the interval to the next start.
    std::vector<text::Milliseconds> figures;
    // The lines a stanza ends after, as indices into line_pauses(text, form).
    std::vector<std::size_t> breaks;
};

// `ratio`: the shortest pause between stanzas over the longest inside one, 2 as promised;
// below 2 the two groups come closer, below 1 they may overlap. In the LRC form the lines end
// in an end stamp, in a word tag or not at all (then the figure after them is an interval),
// and header lines come first.
PlantedSong planted_song(std::uint32_t seed, text::TagForm form, double ratio = 2.0);

}  // namespace quilmere::testdata
