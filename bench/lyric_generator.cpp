/*
 * Builds made-up lyrics a whole line at a time until the asked size is reached. One seeded engine
 * feeds every choice, so adding, dropping or reordering a draw changes all the text after it. A
 * running clock in centiseconds supplies the time of each tag and moves on only in lines with
 * tags.
 */
#include "lyric_generator.h"

#include <array>
#include <cstdio>
#include <random>
#include <string_view>

namespace quilmere::bench {

namespace {

constexpr std::array<std::string_view, 40> WORDS = {
    "夜空", "星が",     "君と",     "あの日",   "僕は",   "ずっと",   "歌う",     "涙",
    "光の", "風に",     "揺れる",   "心",       "いつか", "見つけた", "さよなら", "明日へ",
    "響け", "願いを",   "消えない", "夢",       "ひとり", "手を",     "伸ばして", "届くまで",
    "春の", "雨",       "花びら",   "舞い散る", "空",     "遠く",     "眠れない", "街の灯り",
    "約束", "忘れない", "笑顔で",   "歩いて",   "行こう", "未来",     "キラリ",   "ラララ",
};

// Lines that a lyric file holds besides sung ones.
constexpr std::array<std::string_view, 4> UNTIMED = {
    "作詞：山田花子",
    "作曲：鈴木一郎",
    "（間奏）",
    "Chorus",
};

// Blank lines as they turn up in real files.
constexpr std::array<std::string_view, 4> BLANKS = {"", "  ", "\t", "\xE3\x80\x80"};

void append_tag(std::string& out, long centiseconds, int prefix) {
    char tag[32];
    // 83456 gives 13:54:56. Minutes wrap at 100 to stay two digits wide, so a long text starts
    // again at 00:00:00.
    const long minutes = centiseconds / 6000 % 100;
    const long seconds = centiseconds / 100 % 60;
    const long hundredths = centiseconds % 100;
    if (prefix > 0) {
        std::snprintf(tag, sizeof tag, "[%d|%02ld:%02ld:%02ld]", prefix, minutes, seconds,
                      hundredths);
    } else {
        std::snprintf(tag, sizeof tag, "[%02ld:%02ld:%02ld]", minutes, seconds, hundredths);
    }
    out += tag;
}

}  // namespace

std::string make_lyrics(std::size_t size, std::uint32_t seed) {
    std::mt19937 random(seed);
    const auto chance = [&random](int percent) {
        // The remainder runs from 0 to 99, so chance(8) holds for 0 to 7.
        return static_cast<int>(random() % 100) < percent;
    };
    const auto pick = [&random](const auto& list) { return list[random() % list.size()]; };

    std::string out;
    // Size is checked only between lines, so the last one may overrun it; the spare 256 bytes hold
    // the longest line, 203 bytes.
    out.reserve(size + 256);
    long now = 0;  // centiseconds into the song
    while (out.size() < size) {
        if (chance(8)) {
            out += pick(BLANKS);
        } else if (chance(2)) {
            // Drawn only after the blank draw fails: 2% of the other 92%.
            out += pick(UNTIMED);
        } else {
            const int tags = 1 + static_cast<int>(random() % 8);
            for (int i = 0; i < tags; ++i) {
                append_tag(out, now, chance(10) ? 1 + static_cast<int>(random() % 3) : 0);
                out += pick(WORDS);
                if (chance(15)) {
                    out += ' ';
                }
                // At least 20, so tags rise within a line; the last step also lengthens the pause
                // before the next line.
                now += 20 + static_cast<long>(random() % 70);
            }
            if (chance(5)) {
                out += "  ";  // trailing white space, trimmed by the formatter
            }
            // Mostly short breaths, sometimes a pause long enough to start a new group.
            now += chance(25) ? 200 + static_cast<long>(random() % 300)
                              : static_cast<long>(random() % 150);
        }
        out += '\n';
    }
    return out;
}

}  // namespace quilmere::bench
