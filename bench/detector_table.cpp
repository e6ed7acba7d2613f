// Prints how ICU's charset detector and uchardet do at telling the encoding of lyric files that
// are not UTF-8: Japanese, Chinese and Korean lines with a tag per line or per character, short
// files of two or three lines, Japanese mixed with Chinese. Each file is made from UTF-8 lines
// encoded strictly by ICU; the program's rule (strict CP932 first, then what the detector
// ranks next, each converting whole) runs with either detector's names.
//   detector_table

#include <uchardet/uchardet.h>
#include <unicode/ucnv.h>

#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "icu_reference.h"
#include "text/encoding/encoding_detection.h"
#include "text/encoding/text_encoding.h"

namespace {

namespace text = quilmere::text;
using text::Encoding;

const std::vector<std::string> JAPANESE = {
    "夜明けの空に君の声が響く", "遠い街の灯りを数えながら", "忘れないよ　あの日の約束",
    "ずっと一緒に歩いていこう", "涙のあとに虹が見える",     "風が運ぶ花の香り～",
};
const std::vector<std::string> SIMPLIFIED = {
    "夜空中的星星在闪烁", "我们一起走过的路",   "风吹过你的头发",
    "不要忘记那天的约定", "时间会带走一切悲伤", "让我再听一次你的声音",
};
const std::vector<std::string> TRADITIONAL = {
    "夜空中的星星在閃爍", "我們一起走過的路",   "風吹過你的頭髮",
    "不要忘記那天的約定", "時間會帶走一切悲傷", "讓我再聽一次你的聲音",
};
const std::vector<std::string> KOREAN = {
    "밤하늘의 별들이 반짝여", "우리 함께 걸었던 길",       "바람이 너의 머리를 스쳐",
    "그날의 약속을 잊지 마",  "시간이 모든 슬픔을 가져가", "다시 한번 너의 목소리를 들려줘",
};
// Japanese lines, each followed by its Chinese translation, as fans' files have them.
const std::vector<std::string> JAPANESE_SIMPLIFIED = {
    "夜明けの空に君の声が響く", "黎明的天空回响着你的声音", "忘れないよ　あの日の約束",
    "不会忘记那天的约定",       "ずっと一緒に歩いていこう", "让我们永远一起走下去",
};
// The same with translations that use only characters JIS has, so that CP932 holds them.
const std::vector<std::string> JAPANESE_CHINESE_IN_JIS = {
    "夜明けの空に君の声が響く", "天空中有我的聲音",         "忘れないよ　あの日の約束",
    "不要忘記那天的約定",       "ずっと一緒に歩いていこう", "我們永遠一起走",
};
// Korean with syllables that only CP949 has, beyond EUC-KR.
const std::vector<std::string> KOREAN_CP949_ONLY = {
    "똠방각하 쀍 뷁",
    "밤하늘의 별들이 반짝여",
    "똠얌꿍을 먹었던 그날",
};

// "[mm:ss:cc]" for a time in centiseconds.
std::string tag(int cs) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "[%02d:%02d:%02d]", cs / 6000, cs / 100 % 60, cs % 100);
    return buffer;
}

// Code points of a UTF-8 string, each as its own UTF-8 piece.
std::vector<std::string> characters(const std::string& line) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < line.size();) {
        std::size_t length = 1;
        const auto lead = static_cast<unsigned char>(line[i]);
        length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        out.push_back(line.substr(i, length));
        i += length;
    }
    return out;
}

enum class Tags { per_line, per_character };

std::string lyric_file(const std::vector<std::string>& lines, std::size_t count, Tags tags) {
    std::string out;
    int cs = 1234;
    for (std::size_t k = 0; k < count; ++k) {
        const std::string& line = lines[k % lines.size()];
        if (tags == Tags::per_line) {
            out += tag(cs) + line + tag(cs + 250);
            cs += 420;
        } else {
            for (const std::string& c : characters(line)) {
                out += tag(cs) + c;
                cs += 16;
            }
            out += tag(cs);
            cs += 150;
        }
        out += "\r\n";
    }
    return out;
}

struct Sample {
    std::string name;
    std::string bytes;
    std::optional<Encoding> expected;  // nothing: no encoding should be offered
};

void add(std::vector<Sample>& samples, const std::string& name, const std::string& utf8,
         Encoding encoding) {
    const std::optional<std::string> bytes = text::checks::icu_encode(
        utf8, std::string(text::encoding_info(encoding).converter).c_str());
    if (!bytes) {
        std::fprintf(stderr, "cannot encode %s\n", name.c_str());
        return;
    }
    samples.push_back({name, *bytes, encoding});
}

std::vector<Sample> samples() {
    std::vector<Sample> out;
    struct Language {
        const char* name;
        const std::vector<std::string>* lines;
        std::vector<Encoding> encodings;
    };
    const std::vector<Language> languages = {
        {"ja", &JAPANESE, {Encoding::shift_jis, Encoding::euc_jp, Encoding::iso_2022_jp}},
        {"zh-Hans", &SIMPLIFIED, {Encoding::gb18030}},
        {"zh-Hant", &TRADITIONAL, {Encoding::big5}},
        {"ko", &KOREAN, {Encoding::cp949}},
        {"ja+zh-Hans", &JAPANESE_SIMPLIFIED, {Encoding::gb18030}},
        {"ja+zh in JIS", &JAPANESE_CHINESE_IN_JIS, {Encoding::shift_jis, Encoding::gb18030}},
        {"ko beyond EUC-KR", &KOREAN_CP949_ONLY, {Encoding::cp949}},
    };
    struct Shape {
        const char* name;
        std::size_t lines;
        Tags tags;
    };
    const std::vector<Shape> shapes = {
        {"6 lines, line tags", 6, Tags::per_line},
        {"6 lines, char tags", 6, Tags::per_character},
        {"2 lines, line tags", 2, Tags::per_line},
        {"3 lines, char tags", 3, Tags::per_character},
        {"1 line, char tags", 1, Tags::per_character},
        {"40 lines, char tags", 40, Tags::per_character},
    };
    for (const Language& language : languages) {
        for (const Encoding encoding : language.encodings) {
            for (const Shape& shape : shapes) {
                add(out,
                    std::string(language.name) + ", " + shape.name + ", " +
                        std::string(text::encoding_label(encoding)),
                    lyric_file(*language.lines, shape.lines, shape.tags), encoding);
            }
        }
    }
    const std::string japanese = lyric_file(JAPANESE, 6, Tags::per_line);
    add(out, "ja, UTF-16LE with BOM", "\xEF\xBB\xBF" + japanese, Encoding::utf16le);
    add(out, "ja, UTF-16BE with BOM", "\xEF\xBB\xBF" + japanese, Encoding::utf16be);
    add(out, "ja, UTF-32LE with BOM", "\xEF\xBB\xBF" + japanese, Encoding::utf32le);
    // Nothing to offer for these.
    std::optional<std::string> bytes = text::checks::icu_encode(japanese, "UTF-16LE");
    out.push_back({"ja, UTF-16LE without BOM", *bytes, Encoding::utf16le});
    bytes = text::checks::icu_encode("[00:12:34]Je t'aime, mon c\u0153ur d\u00E9chir\u00E9\r\n",
                                     "windows-1252");
    out.push_back({"fr, windows-1252", *bytes, std::nullopt});
    std::mt19937 random(9);
    std::string binary;
    for (int k = 0; k < 4096; ++k) {
        binary += static_cast<char>(random() & 0xFF);
    }
    out.push_back({"random bytes", binary, std::nullopt});
    return out;
}

std::string uchardet_name(const std::string& bytes) {
    uchardet_t detector = uchardet_new();
    uchardet_handle_data(detector, bytes.data(), bytes.size());
    uchardet_data_end(detector);
    std::string name = uchardet_get_charset(detector);
    uchardet_delete(detector);
    return name;
}

std::string shown(const std::optional<Encoding>& encoding) {
    return encoding ? std::string(text::encoding_label(*encoding)) : "-";
}

std::string first_names(const std::vector<std::string>& names, std::size_t count) {
    std::string out;
    for (std::size_t k = 0; k < names.size() && k < count; ++k) {
        out += (k > 0 ? "," : "") + names[k];
    }
    return out.empty() ? "-" : out;
}

}  // namespace

int main() {
    int icu_right = 0;
    int uchardet_right = 0;
    int icu_raw_right = 0;
    int uchardet_raw_right = 0;
    int icu_wrong = 0;  // an encoding offered, and not the right one
    int uchardet_wrong = 0;
    const std::vector<Sample> all = samples();
    std::printf("%-48s %-17s | %-26s %-17s | %-12s %-17s\n", "file", "expected", "ICU names",
                "ICU gives", "uchardet", "uchardet gives");
    for (const Sample& sample : all) {
        const text::Detection icu = text::detect_encoding(sample.bytes);
        const std::string stripped = text::without_time_tags(sample.bytes);
        // uchardet through the same rule: the byte-order marks and UTF-8 as detect_encoding
        // has them, then its one name.
        const std::string uchardet = uchardet_name(stripped);
        text::Detection by_uchardet = icu;
        if (!icu.certain) {
            by_uchardet = text::choose_encoding(sample.bytes, {uchardet});
        }
        // For comparison: the detectors on the bytes with their tags left in.
        const text::Detection icu_raw =
            icu.certain ? icu
                        : text::choose_encoding(sample.bytes, text::detector_names(sample.bytes));
        const text::Detection uchardet_raw =
            icu.certain ? icu : text::choose_encoding(sample.bytes, {uchardet_name(sample.bytes)});
        icu_right += icu.encoding == sample.expected;
        uchardet_right += by_uchardet.encoding == sample.expected;
        icu_raw_right += icu_raw.encoding == sample.expected;
        uchardet_raw_right += uchardet_raw.encoding == sample.expected;
        icu_wrong += icu.encoding && icu.encoding != sample.expected;
        uchardet_wrong += by_uchardet.encoding && by_uchardet.encoding != sample.expected;
        std::printf("%-48s %-17s | %-26s %-15s %s | %-12s %-15s %s\n", sample.name.c_str(),
                    shown(sample.expected).c_str(),
                    icu.certain ? "(byte-order mark)" : first_names(icu.named, 3).c_str(),
                    shown(icu.encoding).c_str(), icu.encoding == sample.expected ? "ok" : "NO",
                    icu.certain ? "(mark)" : uchardet.c_str(), shown(by_uchardet.encoding).c_str(),
                    by_uchardet.encoding == sample.expected ? "ok" : "NO");
    }
    const int total = static_cast<int>(all.size());
    std::printf("\nright, time tags taken out: ICU %d of %d, uchardet %d of %d\n", icu_right, total,
                uchardet_right, total);
    std::printf("right, time tags left in:   ICU %d of %d, uchardet %d of %d\n", icu_raw_right,
                total, uchardet_raw_right, total);
    std::printf("a wrong encoding offered:   ICU %d, uchardet %d\n", icu_wrong, uchardet_wrong);
    return 0;
}
