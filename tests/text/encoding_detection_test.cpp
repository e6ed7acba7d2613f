// Telling the encoding of a lyric file that is not UTF-8: what is offered for real-shaped files,
// and that nothing is offered where nothing qualifies.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "icu_reference.h"
#include "text/encoding/encoding_detection.h"
#include "text/encoding/reading_fit.h"
#include "text/encoding/strict_decoder.h"

namespace {

namespace text = quilmere::text;
using text::Encoding;
using namespace std::string_literals;

struct Case {
    const char* what;
    std::string bytes;
    std::optional<Encoding> expected;
    bool certain = false;
};

TEST(DetectEncoding, TellsWhatQualifies) {
    // "[00:12:34]夜[00:12:50]明[00:13:02]け..." and the like, tag before every character.
    const std::string sjis_lines =
        "[00:12:34]\x96\xE9[00:12:50]\x96\xBE[00:13:02]\x82\xAF[00:13:20]\x82\xCC"
        "[00:13:40]\x8B\xF3[00:13:60]\x82\xC9\r\n"
        "[00:14:34]\x8C\x4E[00:14:50]\x82\xCC[00:15:02]\x90\xBA[00:15:20]\x82\xAA"
        "[00:15:40]\x8B\xBF[00:15:60]\x82\xAD\r\n"s;
    const std::string gb18030_lines =
        "[00:01:00]\xD2\xB9\xBF\xD5\xD6\xD0\xB5\xC4\xD0\xC7\xD0\xC7\xD4\xDA\xC9\xC1\xCB\xB8\r\n"
        "[00:05:00]\xCE\xD2\xC3\xC7\xD2\xBB\xC6\xF0\xD7\xDF\xB9\xFD\xB5\xC4\xC2\xB7\r\n"s;
    const std::string big5_lines =
        "[00:01:00]\xA9\x5D\xAA\xC5\xA4\xA4\xAA\xBA\xAC\x50\xAC\x50\xA6\x62\xB0\x7B\xC3\x7B\r\n"
        "[00:05:00]\xA7\xDA\xAD\xCC\xA4\x40\xB0\x5F\xA8\xAB\xB9\x4C\xAA\xBA\xB8\xF4\r\n"s;
    const std::string cp949_lines =
        "[00:01:00]\xB9\xE3\xC7\xCF\xB4\xC3\xC0\xC7 \xBA\xB0\xB5\xE9\xC0\xCC "
        "\xB9\xDD\xC2\xA6\xBF\xA9\r\n"
        "[00:05:00]\xBF\xEC\xB8\xAE \xC7\xD4\xB2\xB2 \xB0\xC9\xBE\xFA\xB4\xF8 \xB1\xE6\r\n"s;
    const std::vector<Case> cases = {
        {"UTF-8", "[00:01:00]\xE5\xA4\x9C\n"s, Encoding::utf8, true},
        {"empty", ""s, Encoding::utf8, true},
        {"UTF-16LE mark",
         "\xFF\xFE[\0"
         "0\0\x42\x30"s,
         Encoding::utf16le, true},
        {"UTF-16BE mark", "\xFE\xFF\0[\x30\x42"s, Encoding::utf16be, true},
        {"UTF-32LE mark", "\xFF\xFE\0\0\x42\x30\0\0"s, Encoding::utf32le, true},
        {"UTF-32BE mark", "\0\0\xFE\xFF\0\0\x30\x42"s, Encoding::utf32be, true},
        {"CP932, a tag per character", sjis_lines, Encoding::shift_jis},
        {"GB18030", gb18030_lines, Encoding::gb18030},
        {"Big5", big5_lines, Encoding::big5},
        {"CP949", cp949_lines, Encoding::cp949},
        {"ISO-2022-JP, seven-bit", "[00:01:00]\x1B$B4A;z$H$+$J\x1B(B\r\n"s, Encoding::iso_2022_jp},
        // Nothing to tell: too short, not valid after the mark, no encoding of the list.
        {"one byte", "\x96"s, std::nullopt},
        {"UTF-16LE mark, lone surrogate", "\xFF\xFE\x00\xD8"s, std::nullopt},
        {"windows-1252", "[00:01:00]Je t'aime, mon c\x9Cur d\xE9\x63hir\xE9\r\n"s, std::nullopt},
        {"binary",
         "\x7F"
         "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0\x3E\0\xFF\xFF\x80\x81"s,
         std::nullopt},
    };
    for (const Case& c : cases) {
        const text::Detection detection = text::detect_encoding(c.bytes);
        EXPECT_EQ(detection.encoding, c.expected) << c.what;
        EXPECT_EQ(detection.certain, c.certain) << c.what;
    }
}

// CP932 goes first when the detector names it, and a file must convert whole to be offered.
TEST(DetectEncoding, OffersOnlyWhatConvertsWhole) {
    const std::string cp932 = "\x82\xA0\x82\xA2\x82\xA4"s;  // あいう
    EXPECT_EQ(text::choose_encoding(cp932, {"GB18030", "Shift_JIS"}).encoding, Encoding::shift_jis);
    EXPECT_EQ(text::choose_encoding(cp932, {"GB18030"}).encoding, Encoding::gb18030);
    // A0 A1 is no character in CP932 (CP949 has one, in GB18030 too): the next name qualifies,
    // or nothing.
    EXPECT_EQ(text::choose_encoding(cp932 + "\xA0\xA1", {"Shift_JIS", "EUC-KR"}).encoding,
              Encoding::cp949);
    const text::Detection none = text::choose_encoding(cp932 + "\x80", {"Shift_JIS", "KOI8-R"});
    EXPECT_EQ(none.encoding, std::nullopt);
    EXPECT_EQ(none.named, (std::vector<std::string>{"Shift_JIS", "KOI8-R"}));
    EXPECT_EQ(text::choose_encoding(cp932, {}).encoding, std::nullopt);
}

// GB18030 and CP949 read almost any pair of high bytes: where the detector does not set one
// encoding apart, none is chosen and each that reads the whole file is named, likeliest first.
TEST(DetectEncoding, DoesNotChooseBetweenLookalikes) {
    // "똠방각하의 몸은 혼자 컸다", "햏자는 법을 몰라 뷁" in CP949: 똠 (8C 63), 햏 (C1 64) and
    // 뷁 (94 EE) are beyond EUC-KR, and the detector saw GB18030 (73) in it.
    const std::string korean =
        "[00:01:00]\x8C"
        "c\xB9\xE6\xB0\xA2\xC7\xCF\xC0\xC7 \xB8\xF6\xC0\xBA \xC8\xA5\xC0\xDA "
        "\xC4\xC7\xB4\xD9\r\n[00:05:00]\xC1"
        "d\xC0\xDA\xB4\xC2 \xB9\xFD\xC0\xBB \xB8\xF4\xB6\xF3 "
        "\x94\xEE\r\n"s;
    const text::Detection detection = text::detect_encoding(korean);
    EXPECT_EQ(detection.encoding, std::nullopt);
    EXPECT_EQ(detection.candidates, (std::vector<Encoding>{Encoding::gb18030, Encoding::cp949}));
    // The rule with a detector's confidences: close ones leave the choice open, a clear lead
    // (or a Japanese encoding at the top) takes it.
    const std::string both = "\xB0\xA1\xB0\xA2\xB0\xA3"s;  // CP949 가각간, GB18030 啊阿埃
    struct Row {
        std::vector<std::string> names;
        std::vector<int> confidences;
        std::optional<Encoding> expected;
    };
    const std::vector<Row> rows = {
        {{"EUC-KR", "GB18030"}, {70, 60}, std::nullopt},
        {{"GB18030"}, {73}, std::nullopt},
        {{"EUC-KR", "GB18030"}, {100, 75}, Encoding::cp949},
        {{"GB18030", "EUC-KR"}, {100, 85}, std::nullopt},
        {{"EUC-JP", "Big5"}, {100, 100}, Encoding::euc_jp},
        {{"Big5", "EUC-JP"}, {100, 95}, std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(text::choose_encoding(both, row.names, row.confidences).encoding, row.expected)
            << row.names.front() << " " << row.confidences.front();
    }
}

// Two short lines of Chinese in GB18030, a tag per character: ICU's detector is sure of EUC-KR
// (100, GB18030 62), but as CP949 they read as hangul mixed with hanja
// ("나寧看멱못콱桂", "毒콱湛陶우있") as no Korean lyric is written, and as GB18030 as the
// commonest hanzi: the text contradicts the detector, and nothing is chosen.
const std::string CHINESE_SHORT = quilmere::text::checks::icu_encode(
                                      "[00:12:34]唱[00:12:59]一[00:12:84]首[00:13:09]歌[00:13:34]给"
                                      "[00:13:59]你[00:13:84]听\n[00:15:59]愿[00:15:84]你[00:16:09]"
                                      "永[00:16:34]远[00:16:59]快[00:16:84]乐\n",
                                      "gb18030")
                                      .value();

TEST(DetectEncoding, TheTextHasASayAgainstTheDetector) {
    const text::Detection detection = text::detect_encoding(CHINESE_SHORT);
    EXPECT_EQ(detection.encoding, std::nullopt);
    EXPECT_EQ(detection.candidates, (std::vector<Encoding>{Encoding::gb18030, Encoding::cp949}));
    // The rule with a detector's confidences: a clear lead stands where the text agrees with it
    // (Korean read as CP949) or where the other is not named, and falls where it does not.
    const std::string korean = "\xB9\xE3\xC7\xCF\xB4\xC3\xC0\xC7 \xBA\xB0\xB5\xE9\xC0\xCC"s;
    struct Row {
        const char* what;
        const std::string* bytes;
        std::vector<std::string> names;
        std::vector<int> confidences;
        std::optional<Encoding> expected;
    };
    const std::vector<Row> rows = {
        {"Chinese, EUC-KR clear", &CHINESE_SHORT, {"EUC-KR", "GB18030"}, {100, 62}, std::nullopt},
        {"Chinese, GB18030 not named", &CHINESE_SHORT, {"EUC-KR"}, {100}, Encoding::cp949},
        {"Chinese, GB18030 clear",
         &CHINESE_SHORT,
         {"GB18030", "EUC-KR"},
         {100, 62},
         Encoding::gb18030},
        {"Korean, EUC-KR clear", &korean, {"EUC-KR", "GB18030"}, {100, 62}, Encoding::cp949},
        {"Korean, GB18030 clear", &korean, {"GB18030", "EUC-KR"}, {100, 62}, std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(text::choose_encoding(*row.bytes, row.names, row.confidences).encoding,
                  row.expected)
            << row.what;
    }
}

// Lyrics fit the language of their own encoding better than any other reading of their bytes
// fits its own: the Chinese, Korean and Japanese lines of these tests, of the detector's table
// and of the batch tool's tests, each in its encoding.
TEST(ReadingFit, OwnReadingFitsBest) {
    struct Sample {
        const char* utf8;
        Encoding encoding;
    };
    const std::vector<Sample> samples = {
        {"夜空中的星星在闪烁\n我们一起走过的路\n风吹过你的头发\n", Encoding::gb18030},
        {"唱一首歌给你听\n愿你永远快乐\n", Encoding::gb18030},
        {"不要忘记那天的约定\n时间会带走一切悲伤\n让我再听一次你的声音\n", Encoding::gb18030},
        {"夜空中的星星在閃爍\n我們一起走過的路\n風吹過你的頭髮\n", Encoding::big5},
        {"不要忘記那天的約定\n時間會帶走一切悲傷\n讓我再聽一次你的聲音\n", Encoding::big5},
        {"밤하늘의 별들이 반짝여\n우리 함께 걸었던 길\n", Encoding::cp949},
        {"똠방각하의 몸은 혼자 컸다\n햏자는 법을 몰라 뷁\n", Encoding::cp949},
        {"바람이 너의 머리를 스쳐\n그날의 약속을 잊지 마\n", Encoding::cp949},
        {"夜明けの空に君の声が響く\n遠い街の灯りを数えながら\n", Encoding::euc_jp},
        {"忘れないよ　あの日の約束\nずっと一緒に歩いていこう\n", Encoding::shift_jis},
    };
    for (const Sample& sample : samples) {
        const std::string bytes =
            quilmere::text::checks::icu_encode(
                sample.utf8, std::string(text::encoding_info(sample.encoding).converter).c_str())
                .value();
        const std::optional<double> own =
            text::reading_fit(text::decode_as(bytes, sample.encoding).text, sample.encoding);
        ASSERT_TRUE(own) << sample.utf8;
        EXPECT_GE(*own, 0.9) << sample.utf8;
        for (const Encoding other : {Encoding::shift_jis, Encoding::euc_jp, Encoding::gb18030,
                                     Encoding::big5, Encoding::cp949}) {
            const text::DecodedText reading = text::decode_as(bytes, other);
            if (other == sample.encoding || !reading.ok) {
                continue;
            }
            EXPECT_LT(text::reading_fit(reading.text, other).value_or(0), *own)
                << sample.utf8 << " as " << text::encoding_label(other);
        }
    }
    // What gives no evidence: no letters, or an encoding that stands for no one language.
    EXPECT_EQ(text::reading_fit(u"[00:01:00] 123, ...\n", Encoding::cp949), std::nullopt);
    EXPECT_EQ(text::reading_fit(u"夜", Encoding::utf8), std::nullopt);
}

TEST(DetectEncoding, TakesOutTheTimeTags) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"[00:12:34]a[00:12:50]b", "ab"},
        {"[1|00:12:34]a[12|00:00:00]", "a"},
        {"[00:12:3]a[0:12:34][00:12:34", "[00:12:3]a[0:12:34][00:12:34"},
        {"[[00:00:01]x[|00:00:01]", "[x[|00:00:01]"},
        {"\x81[00:00:01]\x40", "\x81\x40"},
        {"", ""},
    };
    for (const auto& [bytes, expected] : cases) {
        EXPECT_EQ(text::without_time_tags(bytes), expected) << bytes;
    }
}

TEST(DetectEncoding, CharsetNames) {
    EXPECT_EQ(text::encoding_from_charset("SHIFT_JIS"), Encoding::shift_jis);
    EXPECT_EQ(text::encoding_from_charset("EUC-KR"), Encoding::cp949);
    EXPECT_EQ(text::encoding_from_charset("UHC"), Encoding::cp949);
    EXPECT_EQ(text::encoding_from_charset("GB2312"), Encoding::gb18030);
    EXPECT_EQ(text::encoding_from_charset("windows-1252"), std::nullopt);
}

}  // namespace
