#include "lyric_generator.h"

#include <cstdio>
#include <limits>
#include <string_view>

#include "text/lyrics/lines/line_rules.h"

namespace quilmere::testdata {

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

std::u32string LyricGenerator::text() {
    std::u32string text;
    clock_ = static_cast<int>(below(3000));
    const std::uint32_t lines = below(12);
    for (std::uint32_t i = 0; i < lines; ++i) {
        if (at_lines_ && chance(i == 0 ? 40 : 10)) {
            text += at_block(false, true);
        }
        text += line();
        text += line_break();
    }
    if (chance(50)) {
        text += line();  // no break after the last line
        if (at_lines_) {
            text += line_break();
        }
    }
    if (at_lines_ && chance(50)) {
        text += at_block(false, false);
    }
    return text;
}

std::u32string LyricGenerator::at_line(bool lrc) {
    const auto time = [&] { return lrc ? lrc_tag(U'[', U']') : tag(); };
    switch (below(10)) {
        case 0:
            return U"@Title=島の歌";
        case 1:
            return U" \uFEFF@Artist=" + word();
        case 2:
            return U"@Ruby1=島,しま,," + time();
        case 3:
            return U"@ruby12=島,じ" + time() + U"ま," + time() + U"," + time();
        case 4:
            return U"\t@RUBY3=" + word() + U"," + word() + U"," + (chance(50) ? time() : U" ");
        case 5:
            return U"@Ruby4=空,そら," + time() + U"x,";
        case 6:  // the reading of a line, not the song's information
            return U"@Lyric2=" + time() + word();
        default: {  // no @ lines: lyric lines
            static constexpr std::array<std::u32string_view, 5> LOOK_ALIKES = {
                U"@=x", U"@Title", U"@ Title=x", U"\uFF20Title=x", U"x@Title=y"};
            return std::u32string(pick(LOOK_ALIKES));
        }
    }
}

std::u32string LyricGenerator::at_block(bool lrc, bool more_follows) {
    std::u32string block;
    for (std::uint32_t k = 1 + below(4); k > 0; --k) {
        block += at_line(lrc);
        block += line_break();
    }
    if (lrc && more_follows) {
        block += lrc_tag(U'[', U']') + U"歌" + line_break();
    }
    return block;
}

std::u32string LyricGenerator::plain_text() {
    std::u32string text;
    clock_ = static_cast<int>(below(3000));
    const std::uint32_t lines = below(12);
    for (std::uint32_t i = 0; i < lines; ++i) {
        if (chance(15)) {
            text += white_space_run();
        } else {
            const std::uint32_t parts = 1 + below(6);
            for (std::uint32_t k = 0; k < parts; ++k) {
                const std::uint32_t kind = below(6);
                text += kind < 2 ? plain_tag() : kind == 2 ? white_space_run() : plain_word();
            }
        }
        if (i + 1 < lines || chance(50)) {
            text += line_break();
        }
    }
    return text;
}

// A threshold near the pauses the texts make, or an extreme.
std::int64_t LyricGenerator::threshold() {
    switch (below(6)) {
        case 0:
            return 0;
        case 1:
            return -std::int64_t{below(300)};
        case 2:
            return extreme();
        case 3:
            return -extreme();
        default:
            return below(400);
    }
}

std::int64_t LyricGenerator::line_count() {
    static constexpr std::array<int, 9> COUNTS = {2, 3, 4, 2, 3, 4, 1, 0, -3};
    if (chance(5)) {
        return chance(50) ? extreme() : -extreme();
    }
    return pick(COUNTS);
}

std::int64_t LyricGenerator::extreme() {
    return std::numeric_limits<std::int64_t>::max();
}

std::u32string LyricGenerator::line_break() {
    static constexpr std::array<std::u32string_view, 14> BREAKS = {
        U"\n",     U"\n",     U"\r\n",   U"\r\n", U"\r", U"\r\r\n", U"\n\r",
        U"\u2028", U"\u2029", U"\u0085", U"\v",   U"\f", U"\x1C",   U"\x1E"};
    return std::u32string(pick(BREAKS));
}

std::u32string LyricGenerator::line() {
    std::u32string line;
    if (chance(15)) {
        return white_space_run();  // a blank line
    }
    const std::uint32_t parts = 1 + below(7);
    for (std::uint32_t i = 0; i < parts; ++i) {
        switch (below(8)) {
            case 0:
            case 1:
                line += tag();
                break;
            case 2:
                line += malformed_tag();
                break;
            case 3:
                line += white_space_run();
                break;
            default:
                line += word();
                break;
        }
    }
    return line;
}

std::u32string LyricGenerator::white_space_run() {
    static constexpr std::array<char32_t, 19> SPACES = {
        U' ',      U' ',      U'\t',     U'\u3000', U'\u3000', U'\u00A0', U'\x1F',
        U'\u1680', U'\u2000', U'\u2005', U'\u200A', U'\u202F', U'\u205F', U'\x1D',
        U'\v',     U'\u2028', U'\u0085', U'\u3000', U'\x1C'};
    std::u32string run;
    const std::uint32_t length = below(4);
    for (std::uint32_t i = 0; i < length; ++i) {
        // Line breaks among the spaces cut the line here, which is part of the test.
        const char32_t c = pick(SPACES);
        if (!text::is_line_break(c) || chance(20)) {
            run += c;
        }
    }
    return run;
}

std::u32string LyricGenerator::word() {
    static constexpr std::array<char32_t, 26> LETTERS = {
        U'あ',         U'い',         U'う',         U'恋',     U'空',    U'夢',     U'ッ',
        U'ー',         U'ア',         U'a',          U'Z',      U'!',     U'\u200B', U'\uFEFF',
        U'\U0001F600', U'\U0001F3B5', U'\U00020BB7', U'[',      U']',     U'|',      U':',
        U'7',          U'\uFF17',     U'\U000104A3', U'\uFF3B', U'\uFF1A'};
    std::u32string word;
    const std::uint32_t length = 1 + below(6);
    for (std::uint32_t i = 0; i < length; ++i) {
        word += pick(LETTERS);
    }
    return word;
}

// A digit of value `value` in ASCII, full width, Arabic-Indic or Osmanya.
char32_t LyricGenerator::digit(int value) {
    static constexpr std::array<char32_t, 6> ZEROS = {U'0',      U'0',      U'0',
                                                      U'\uFF10', U'\u0660', U'\U000104A0'};
    return pick(ZEROS) + static_cast<char32_t>(value);
}

std::u32string LyricGenerator::field(int value) {
    return {digit(value / 10), digit(value % 10)};
}

std::u32string LyricGenerator::tag() {
    // Times mostly move forward by pauses around the thresholds, sometimes back.
    clock_ += chance(10) ? -static_cast<int>(below(500)) : static_cast<int>(below(400));
    if (clock_ < 0 || clock_ > 603999) {
        clock_ = static_cast<int>(below(6000));
    }
    std::u32string tag = U"[";
    if (chance(25)) {
        const std::uint32_t prefix = 1 + below(3);
        for (std::uint32_t i = 0; i < prefix; ++i) {
            tag += digit(static_cast<int>(below(10)));
        }
        tag += U'|';
    }
    tag += field(clock_ / 6000) + U":" + field(clock_ / 100 % 60) + U":" + field(clock_ % 100);
    tag += U']';
    return tag;
}

// A tag with one character dropped, doubled or replaced.
std::u32string LyricGenerator::malformed_tag() {
    std::u32string broken = tag();
    const std::size_t at = below(static_cast<std::uint32_t>(broken.size()));
    static constexpr std::array<char32_t, 6> REPLACEMENTS = {U'x', U'[', U'|',
                                                             U':', U'1', U'\u3000'};
    switch (below(3)) {
        case 0:
            broken.erase(at, 1);
            break;
        case 1:
            broken.insert(at, 1, broken[at]);
            break;
        default:
            broken[at] = pick(REPLACEMENTS);
            break;
    }
    return broken;
}

std::u32string LyricGenerator::plain_tag() {
    clock_ += chance(10) ? -static_cast<int>(below(500)) : static_cast<int>(below(400));
    constexpr int HUNDRED_MINUTES = 600000;
    if (clock_ < 0 || clock_ >= HUNDRED_MINUTES) {
        clock_ = static_cast<int>(below(6000));
    }
    std::u32string tag = U"[";
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about a chain of +.
    const auto two = [&tag](int value, char32_t after) {
        tag += static_cast<char32_t>(U'0' + value / 10);
        tag += static_cast<char32_t>(U'0' + value % 10);
        tag += after;
    };
    two(clock_ / 6000, U':');
    two(clock_ / 100 % 60, U':');
    two(clock_ % 100, U']');
    return tag;
}

// Without ":", no run of characters reads as a tag or a header line in either form.
std::u32string LyricGenerator::plain_word() {
    static constexpr std::array<char32_t, 18> LETTERS = {U'あ', U'恋', U'ー',  U'a',   U'Z', U'!',
                                                         U'7',  U'７', U'[',   U']',   U'<', U'>',
                                                         U'|',  U'.',  U'​', U'﻿', U'🎵', U'𠮷'};
    std::u32string word;
    const std::uint32_t length = 1 + below(5);
    for (std::uint32_t i = 0; i < length; ++i) {
        word += pick(LETTERS);
    }
    return word;
}

std::string LyricGenerator::realistic_text(std::size_t size) {
    std::string out;
    out.reserve(size + 256);
    long now = 0;  // centiseconds into the song
    while (out.size() < size) {
        if (chance(8)) {
            out += pick(BLANKS);
        } else if (chance(2)) {
            out += pick(UNTIMED);
        } else {
            const int tags = 1 + static_cast<int>(below(8));
            for (int i = 0; i < tags; ++i) {
                append_tag(out, now, chance(10) ? 1 + static_cast<int>(below(3)) : 0);
                out += pick(WORDS);
                if (chance(15)) {
                    out += ' ';
                }
                now += 20 + static_cast<long>(below(70));
            }
            if (chance(5)) {
                out += "  ";  // trailing white space, trimmed by the formatter
            }
            // Mostly short breaths, sometimes a pause long enough to start a new group.
            now += chance(25) ? 200 + static_cast<long>(below(300)) : static_cast<long>(below(150));
        }
        out += '\n';
    }
    return out;
}

std::u32string LyricGenerator::lrc_text() {
    std::u32string text;
    clock_ = static_cast<int>(below(30000));
    if (chance(30)) {
        text += U'\uFEFF';
    }
    if (chance(50)) {
        static constexpr std::array<std::u32string_view, 5> HEADERS = {
            U"[ti:Song]", U"[ar:空]", U"[offset:+200]", U"[#:]", U" [length: 03:20] "};
        for (std::uint32_t k = below(4); k > 0; --k) {
            text += pick(HEADERS);
            text += line_break();
        }
    }
    const std::uint32_t lines = below(14);
    for (std::uint32_t i = 0; i < lines; ++i) {
        if (at_lines_ && chance(i == 0 ? 40 : 10)) {
            text += at_block(true, true);
        }
        text += lrc_line();
        text += line_break();
    }
    if (chance(50)) {
        text += lrc_line();
        if (at_lines_) {
            text += line_break();
        }
    }
    if (at_lines_ && chance(50)) {
        text += at_block(true, false);
    }
    return text;
}

std::u32string LyricGenerator::lrc_line() {
    static constexpr std::array<std::u32string_view, 8> ODD = {
        U"[ti:Song]", U"[ti:a]b]",       U"[t1:x]",    U"[:x]",
        U"[#:note]",  U"[a:<00:01.00>]", U"[00:01.00", U"\uFEFF"};
    switch (below(12)) {
        case 0:
            return white_space_run();  // a blank line
        case 1:
            return std::u32string(pick(ODD));
        case 2:  // an empty timed line
            return white_space_run() + lrc_tag(U'[', U']') + white_space_run();
        case 3: {  // a repeat line, sometimes of tags only
            std::u32string line = chance(20) ? U"\uFEFF" : white_space_run();
            for (std::uint32_t k = 2 + below(2); k > 0; --k) {
                line += lrc_tag(U'[', U']');
            }
            if (chance(70)) {
                line += word();
            }
            return line;
        }
        default:
            break;
    }
    std::u32string line;
    if (chance(85)) {
        line += lrc_tag(U'[', U']');
    }
    const std::uint32_t parts = 1 + below(6);
    for (std::uint32_t i = 0; i < parts; ++i) {
        switch (below(9)) {
            case 0:
            case 1:
                line += lrc_tag(U'<', U'>');
                break;
            case 2:
                line += lrc_tag(U'[', U']');
                break;
            case 3:
                line += malformed_tag();
                break;
            case 4:
                line += white_space_run();
                break;
            default:
                line += word();
                break;
        }
    }
    return line;
}

// A tag of the LRC form, now and then malformed: minutes of one to seven digits, seconds of one
// to three, a fraction of none to four digits after "." or ":".
std::u32string LyricGenerator::lrc_tag(char32_t open, char32_t close) {
    clock_ += chance(10) ? -static_cast<int>(below(5000)) : static_cast<int>(below(4000));
    if (clock_ < 0) {
        clock_ = static_cast<int>(below(60000));
    }
    const int minutes = clock_ / 60000;
    const int seconds = clock_ / 1000 % 60;
    const int millis = clock_ % 1000;
    std::u32string tag(1, open);
    const bool broken = chance(5);
    const int minute_digits = broken ? static_cast<int>(below(8)) : 1 + static_cast<int>(below(3));
    for (int k = minute_digits - 1; k >= 0; --k) {
        int place = 1;
        for (int j = 0; j < k; ++j) {
            place *= 10;
        }
        tag += digit(minutes / place % 10);
    }
    tag += U':';
    if (broken && chance(50)) {
        tag += digit(seconds % 10);
    } else {
        tag += field(seconds);
    }
    const std::uint32_t fraction_digits = broken ? below(5) : below(4);
    if (fraction_digits > 0 || (broken && chance(30))) {
        tag += chance(80) ? U'.' : U':';
        int place = 100;
        for (std::uint32_t k = 0; k < fraction_digits; ++k) {
            tag += digit(place > 0 ? millis / place % 10 : static_cast<int>(below(10)));
            place /= 10;
        }
    }
    tag += close;
    return tag;
}

std::string LyricGenerator::realistic_lrc_text(std::size_t size) {
    std::string out = "[ti:夜空の歌]\n[ar:山田花子]\n[al:星]\n[offset:+200]\n";
    out.reserve(size + 256);
    long now = 0;  // milliseconds into the song
    char tag[32];
    const auto append_time = [&](char open, char close, long millis) {
        std::snprintf(tag, sizeof tag, "%c%02ld:%02ld.%02ld%c", open, millis / 60000 % 100,
                      millis / 1000 % 60, millis / 10 % 100, close);
        out += tag;
    };
    while (out.size() < size) {
        if (chance(5)) {
            out += pick(BLANKS);
            out += '\n';
            continue;
        }
        if (chance(2)) {
            append_time('[', ']', now);
            append_time('[', ']', now + 60000);
        }
        append_time('[', ']', now);
        const bool word_tags = chance(30);
        const int words = 1 + static_cast<int>(below(8));
        for (int i = 0; i < words; ++i) {
            if (word_tags) {
                append_time('<', '>', now);
            }
            out += pick(WORDS);
            if (chance(15)) {
                out += ' ';
            }
            now += 200 + static_cast<long>(below(700));
        }
        if (word_tags || chance(20)) {
            append_time(word_tags ? '<' : '[', word_tags ? '>' : ']', now);
        }
        if (chance(5)) {
            out += "  ";  // trailing white space, trimmed by the formatter
        }
        out += '\n';
        // Mostly short breaths, sometimes a pause long enough to start a new group.
        const long pause =
            chance(25) ? 2000 + static_cast<long>(below(3000)) : static_cast<long>(below(1500));
        if (pause > 2000 && chance(30)) {
            append_time('[', ']', now + 500);
            out += '\n';
        }
        now += pause;
    }
    return out;
}

std::string make_lrc_lyrics(std::size_t size, std::uint32_t seed) {
    return LyricGenerator(seed).realistic_lrc_text(size);
}

std::string make_lyrics(std::size_t size, std::uint32_t seed) {
    return LyricGenerator(seed).realistic_text(size);
}

}  // namespace quilmere::testdata
