#include "planted_songs.h"

#include <cmath>
#include <cstdio>
#include <random>

namespace quilmere::testdata {

namespace {

using text::Milliseconds;

class Draw {
  public:
    explicit Draw(std::uint32_t seed) : engine_(seed) {}
    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(engine_() % n); }
    // In [0, 1), from the raw output of the engine alone.
    double unit() { return static_cast<double>(engine_()) / 4294967296.0; }
    double between(double low, double high) { return low + (high - low) * unit(); }
    // Spread evenly on the log scale.
    double log_between(double low, double high) {
        return std::exp(between(std::log(low), std::log(high)));
    }

  private:
    std::mt19937 engine_;
};

// "[mm:ss:SS]" or "[mm:ss.xx]" ("[mm:ss.xxx]" where the time is no whole centisecond), or the
// same between "<" and ">".
void append_tag(std::string& out, Milliseconds time, text::TagForm form, bool word = false) {
    char tag[40];
    const long long minutes = time / 60000;
    const long long seconds = time / 1000 % 60;
    const long long thousandths = time % 1000;
    if (form == text::TagForm::standard) {
        std::snprintf(tag, sizeof tag, "[%02lld:%02lld:%02lld]", minutes, seconds,
                      thousandths / 10);
    } else if (thousandths % 10 == 0) {
        std::snprintf(tag, sizeof tag, "%c%02lld:%02lld.%02lld%c", word ? '<' : '[', minutes,
                      seconds, thousandths / 10, word ? '>' : ']');
    } else {
        std::snprintf(tag, sizeof tag, "%c%02lld:%02lld.%03lld%c", word ? '<' : '[', minutes,
                      seconds, thousandths, word ? '>' : ']');
    }
    out += tag;
}

}  // namespace

PlantedSong planted_song(std::uint32_t seed, text::TagForm form, double ratio) {
    Draw draw(seed);
    // The form's unit: whole centiseconds in the standard form, milliseconds in the LRC form.
    const Milliseconds unit = form == text::TagForm::standard ? 10 : 1;
    const auto down = [unit](double ms) { return static_cast<Milliseconds>(ms) / unit * unit; };
    const auto up = [unit](double ms) {
        return (static_cast<Milliseconds>(std::ceil(ms)) + unit - 1) / unit * unit;
    };

    const std::uint32_t stanzas = 4 + draw.below(9);
    std::vector<std::uint32_t> sizes;
    std::size_t lines = 0;
    for (std::uint32_t s = 0; s < stanzas; ++s) {
        sizes.push_back(2 + draw.below(5));
        lines += sizes.back();
    }
    const double beat = draw.log_between(300, 1000);
    // Inside a stanza: up to a beat and a half, spread over up to a factor of ten.
    const double inside_top = beat * draw.between(0.5, 1.5);
    const double inside_bottom = inside_top / draw.log_between(1, 10);
    std::vector<Milliseconds> inside;
    Milliseconds longest_inside = 0;
    for (std::size_t k = 0; k < lines - stanzas; ++k) {
        inside.push_back(std::max(unit, down(draw.log_between(inside_bottom, inside_top))));
        longest_inside = std::max(longest_inside, inside.back());
    }
    // Between stanzas: from `ratio` times the longest pause inside one to up to four times that.
    const double between_bottom = static_cast<double>(longest_inside) * ratio;
    const double between_top = between_bottom * draw.log_between(1, 4);
    const bool instrumental = draw.below(2) == 0;
    const std::uint32_t instrumental_after = draw.below(stanzas - 1);

    PlantedSong song;
    std::size_t first_line = 0;
    if (form == text::TagForm::lrc) {
        song.text += "[ti:Planted]\n[ar:Generator]\n";
        first_line = 2;
    }
    std::size_t next_inside = 0;
    Milliseconds start = up(draw.between(1000, 20000));
    for (std::uint32_t s = 0; s < stanzas; ++s) {
        for (std::uint32_t k = 0; k < sizes[s]; ++k) {
            const bool last_of_stanza = k + 1 == sizes[s];
            const bool last = last_of_stanza && s + 1 == stanzas;
            Milliseconds figure = 0;
            if (!last) {
                if (!last_of_stanza) {
                    figure = inside[next_inside++];
                } else {
                    song.breaks.push_back(first_line + song.figures.size());
                    figure = instrumental && s == instrumental_after
                                 ? up(draw.between(30000, 60000))
                                 : std::max(up(between_bottom),
                                            up(draw.log_between(between_bottom, between_top)));
                }
                song.figures.push_back(figure);
            }
            // A sung line lasts two to eight beats.
            const Milliseconds sung = up(beat * draw.between(2, 8));
            const std::uint32_t shape = form == text::TagForm::lrc ? draw.below(3) : 0;
            append_tag(song.text, start, form);
            if (shape == 2) {
                // No end: the figure after it is the interval to the next start.
                song.text += "歌の行";
                start += figure;
            } else {
                if (shape == 1) {
                    append_tag(song.text, start, form, true);
                    song.text += "歌の ";
                    append_tag(song.text, start + sung / 2, form, true);
                    song.text += "行";
                    append_tag(song.text, start + sung, form, true);
                } else {
                    song.text += "歌の行";
                    append_tag(song.text, start + sung, form);
                }
                start += sung + figure;
            }
            song.text += '\n';
        }
    }
    return song;
}

}  // namespace quilmere::testdata
