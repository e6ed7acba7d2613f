/*
 * Checks how settings are read from JSON, which exact bytes they are written as, and when a save
 * may replace the file already there. Most rules are rows of tables, each run as a test of its own
 * in a fresh folder when files are involved. The parts build on one another: the serializing table
 * fixes the bytes by literal text, and the saving tests then use serialize_settings to say what
 * the file must hold. The last tests cover other programs' files, which a save must refuse, and a
 * write that fails halfway.
 */
#include "settings/settings_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace quilmere::settings {
namespace {

namespace fs = std::filesystem;

// A fresh directory per test, removed afterwards.
class SettingsFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Tests from a table have slashes in both names, which would make nested folders.
        // Table/LoadSettings with GivesTheExpectedValues/EmptyFile becomes
        // Table_LoadSettings_GivesTheExpectedValues_EmptyFile, a single folder name.
        for (char& c : name) {
            if (c == '/') {
                c = '_';
            }
        }
        dir_ = fs::temp_directory_path() / ("quilmere-settings-" + name);
        // The folder's name is the same in every run, so one left by a run that was cut short is
        // cleared first. Some tests count the entries in the folder and would fail on leftovers.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const char* name = "settings.json") const { return (dir_ / name).string(); }

    // Binary mode and an explicit length put the bytes down as they are, with NUL bytes and CR LF
    // pairs unchanged.
    static void write_bytes(const std::string& path, std::string_view bytes) {
        std::ofstream file(path, std::ios::binary);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // A missing file reads as an empty string, the same as an empty file.
    static std::string read_bytes(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }

    fs::path dir_;
};

// ---------------------------------------------------------------------------------------------
// Loading

const Settings DEFAULTS{};

}  // namespace

// GoogleTest finds this by argument-dependent lookup in the namespace of Settings. That lookup
// does not see into an unnamed namespace, which is why the one around it is closed before and
// opened again after. PrintToString quotes and escapes the strings, so control characters can be
// read in a failure message.
void PrintTo(const Settings& s, std::ostream* os) {
    *os << "{" << ::testing::PrintToString(s.threshold) << ", "
        << ::testing::PrintToString(s.line_count) << ", "
        << ::testing::PrintToString(s.window_geometry) << "}";
}

namespace {

// The arguments follow the order of the members in Settings: threshold, line count, geometry. All
// three are strings, so the compiler would not notice a swap.
Settings make(std::string threshold, std::string line_count, std::string geometry) {
    return Settings{std::move(threshold), std::move(line_count), std::move(geometry)};
}

struct LoadCase {
    const char* name;
    // A std::string rather than a C string, because some rows contain a NUL byte in the middle or
    // at the end.
    std::string bytes;
    Settings expected;
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added.
class LoadSettings : public SettingsFileTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadSettings, GivesTheExpectedValues) {
    write_bytes(path(), GetParam().bytes);
    EXPECT_EQ(load_settings(path()), GetParam().expected);
}

// Two kinds of bad input differ here. A missing member, or one that is null, an array or an
// object, loses only its own value, while text that does not parse loses everything. So 1e400,
// which is beyond the range of a double, also costs the valid line_count "3" beside it and gives
// "2". Rows with a NUL byte pass their length, as the literal would otherwise end there: 25
// characters of JSON and one NUL make 26.
const LoadCase LOAD_CASES[] = {
    // What the program writes, and other valid spellings of it.
    {"AllThreeMembers",
     "{\n  \"threshold\": \"00:01:50\",\n  \"line_count\": \"3\",\n"
     "  \"window_geometry\": \"800x600+10+20\"\n}",
     make("00:01:50", "3", "800x600+10+20")},
    {"CrLfLineEnds",
     "{\r\n  \"threshold\": \"00:01:50\",\r\n  \"line_count\": \"4\",\r\n"
     "  \"window_geometry\": \"800x600\"\r\n}",
     make("00:01:50", "4", "800x600")},
    {"OtherOrderOtherSpacingExtraMembers",
     "  {\"extra\":[1,{\"a\":null}],\"window_geometry\":\"640x480-5-5\",\t\"line_count\" :\"5\","
     "\"threshold\":\"abc\", \"more\": true}\n\n",
     make("abc", "5", "640x480-5-5")},
    {"EscapesInValues", R"({"threshold": "a\"b\\c\u0001\t\n\u00e9\u3042"})",
     make("a\"b\\c\x01\t\n\u00e9\u3042", "2", "1400x900")},
    {"JapaneseValues",
     "{\"threshold\": \"閾値\", \"line_count\": \"二\", \"window_geometry\": \"大\"}",
     make("閾値", "二", "大")},
    {"EmptyStrings", R"({"threshold": "", "line_count": "", "window_geometry": ""})",
     make("", "", "")},

    // Missing members take their own default; the others are still used.
    {"OnlyThreshold", R"({"threshold": "00:03:00"})", make("00:03:00", "2", "1400x900")},
    {"OnlyLineCount", R"({"line_count": "4"})", make("00:02:10", "4", "1400x900")},
    {"OnlyGeometry", R"({"window_geometry": "1x1+0+0"})", make("00:02:10", "2", "1x1+0+0")},
    {"EmptyObject", "{}", DEFAULTS},
    {"KeysAreCaseSensitive", R"({"Threshold": "00:03:00", "LINE_COUNT": "3"})", DEFAULTS},

    // Members that are not strings: numbers and booleans as their JSON text, others default.
    {"NumberMembers", R"({"threshold": 1.5, "line_count": 5, "window_geometry": -3})",
     make("1.5", "5", "-3")},
    {"BooleanMembers", R"({"threshold": true, "line_count": false})",
     make("true", "false", "1400x900")},
    {"NullArrayObjectMembers",
     R"({"threshold": null, "line_count": ["3"], "window_geometry": {"w": 1}})", DEFAULTS},
    {"NumberOutOfRange", R"({"threshold": 1e400, "line_count": "3"})", DEFAULTS},

    // Not an object at the top: defaults.
    {"EmptyFile", "", DEFAULTS},
    {"OnlyWhiteSpace", " \n\t ", DEFAULTS},
    {"Array", R"([{"threshold": "00:03:00"}])", DEFAULTS},
    {"String", R"("00:03:00")", DEFAULTS},
    {"Number", "3", DEFAULTS},
    {"Null", "null", DEFAULTS},

    // Not JSON: defaults.
    {"TrailingComma", R"({"threshold": "00:03:00",})", DEFAULTS},
    {"Unterminated", R"({"threshold": "00:03:00")", DEFAULTS},
    {"TwoValues", R"({"threshold": "00:03:00"} {})", DEFAULTS},
    {"SingleQuotes", R"({'threshold': '00:03:00'})", DEFAULTS},
    {"Comment", "{\"threshold\": \"00:03:00\" /* note */}", DEFAULTS},
    {"RawLineBreakInString", "{\"threshold\": \"00:03\n:00\"}", DEFAULTS},
    {"NulByteAfterTheObject", std::string("{\"threshold\": \"00:03:00\"}\0", 26), DEFAULTS},
    {"NulByteInAString", std::string("{\"threshold\": \"00:03\0:00\"}", 26), DEFAULTS},

    // A byte-order mark, even before otherwise good JSON: defaults.
    {"ByteOrderMark", "\xEF\xBB\xBF{\"threshold\": \"00:03:00\"}", DEFAULTS},
    {"ByteOrderMarkOnly", "\xEF\xBB\xBF", DEFAULTS},

    // Not UTF-8, inside a string value: defaults.
    {"Latin1Byte", "{\"threshold\": \"caf\xE9\"}", DEFAULTS},
    {"ShiftJis", "{\"threshold\": \"\x93\xFA\x96\x7B\"}", DEFAULTS},
    {"OverlongSlash", "{\"threshold\": \"\xC0\xAF\"}", DEFAULTS},
    {"OverlongThreeBytes", "{\"threshold\": \"\xE0\x80\xAF\"}", DEFAULTS},
    {"EncodedSurrogate", "{\"threshold\": \"\xED\xA0\x80\"}", DEFAULTS},
    {"AboveU10FFFF", "{\"threshold\": \"\xF4\x90\x80\x80\"}", DEFAULTS},
    {"TruncatedSequence", "{\"threshold\": \"\xE3\x81\"}", DEFAULTS},
    {"LoneContinuationByte", "{\"threshold\": \"\x80\"}", DEFAULTS},
    {"InvalidByteOutsideStrings", "{\"threshold\": \"00:03:00\"}\xFF", DEFAULTS},
};

INSTANTIATE_TEST_SUITE_P(Table, LoadSettings, ::testing::ValuesIn(LOAD_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsFileTest, MissingFileGivesDefaults) {
    EXPECT_EQ(load_settings(path("absent.json")), DEFAULTS);
}

TEST_F(SettingsFileTest, DirectoryGivesDefaults) {
    // The path names something that exists but cannot be read as a file, which is a different
    // failure from a missing one.
    EXPECT_EQ(load_settings(dir_.string()), DEFAULTS);
}

TEST_F(SettingsFileTest, DeepNestingGivesDefaultsWithoutCrashing) {
    // An array as the threshold gives the default anyway, so the result alone shows little. The
    // point is the depth: a parser that calls itself for each of the 100000 brackets could run out
    // of stack and end the process.
    const std::string deep =
        "{\"threshold\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    write_bytes(path(), deep);
    EXPECT_EQ(load_settings(path()), DEFAULTS);
}

// ---------------------------------------------------------------------------------------------
// The bytes written

struct SerializeCase {
    const char* name;
    Settings settings;
    // Stands between lines only. The expected texts stop at the closing brace, with no line break
    // after it.
    std::string line_terminator;
    std::string expected;
};

class SerializeSettings : public ::testing::TestWithParam<SerializeCase> {};

TEST_P(SerializeSettings, WritesTheExactBytes) {
    EXPECT_EQ(serialize_settings(GetParam().settings, GetParam().line_terminator),
              GetParam().expected);
}

// The expected bytes are spelled out, not computed, so that a change of spacing, member order or
// escaping shows up. A value of a backslash and a quote becomes two backslashes, then a backslash
// and the quote. The byte FF cannot occur in UTF-8 and is written as EF BF BD, the replacement
// character U+FFFD, so such a value does not load back equal to what was saved.
const SerializeCase SERIALIZE_CASES[] = {
    {"DefaultsLf", DEFAULTS, "\n",
     "{\n  \"threshold\": \"00:02:10\",\n  \"line_count\": \"2\",\n"
     "  \"window_geometry\": \"1400x900\"\n}"},
    {"DefaultsCrLf", DEFAULTS, "\r\n",
     "{\r\n  \"threshold\": \"00:02:10\",\r\n  \"line_count\": \"2\",\r\n"
     "  \"window_geometry\": \"1400x900\"\r\n}"},
    {"JapaneseWrittenRaw", make("閾値です", "二行", "1400x900+-8+20"), "\n",
     "{\n  \"threshold\": \"閾値です\",\n  \"line_count\": \"二行\",\n"
     "  \"window_geometry\": \"1400x900+-8+20\"\n}"},
    {"QuoteAndBackslash", make("a\"b", "c\\d", "\\\""), "\n",
     "{\n  \"threshold\": \"a\\\"b\",\n  \"line_count\": \"c\\\\d\",\n"
     "  \"window_geometry\": \"\\\\\\\"\"\n}"},
    // Line breaks inside a value stay escaped whatever the line terminator.
    {"ShortControlEscapes", make("\t\n", "\r\b\f", "x\ny"), "\r\n",
     "{\r\n  \"threshold\": \"\\t\\n\",\r\n  \"line_count\": \"\\r\\b\\f\",\r\n"
     "  \"window_geometry\": \"x\\ny\"\r\n}"},
    {"OtherControlsAsLowerCaseHex", make("\x01", "\x1F", std::string("\0\x1B", 2)), "\n",
     "{\n  \"threshold\": \"\\u0001\",\n  \"line_count\": \"\\u001f\",\n"
     "  \"window_geometry\": \"\\u0000\\u001b\"\n}"},
    // DEL and slash need no escape in JSON.
    {"DeleteAndSlashRaw", make("\x7F", "/", "é"), "\n",
     "{\n  \"threshold\": \"\x7F\",\n  \"line_count\": \"/\",\n"
     "  \"window_geometry\": \"é\"\n}"},
    {"EmptyValues", make("", "", ""), "\n",
     "{\n  \"threshold\": \"\",\n  \"line_count\": \"\",\n  \"window_geometry\": \"\"\n}"},
    {"IllFormedUtf8Replaced", make("a\xFF", "2", "1x1"), "\n",
     "{\n  \"threshold\": \"a\xEF\xBF\xBD\",\n  \"line_count\": \"2\",\n"
     "  \"window_geometry\": \"1x1\"\n}"},
};

INSTANTIATE_TEST_SUITE_P(Table, SerializeSettings, ::testing::ValuesIn(SERIALIZE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Saving

class SaveSettings : public SettingsFileTest, public ::testing::WithParamInterface<Settings> {};

TEST_P(SaveSettings, RoundTripsThroughTheFile) {
    std::string error;
    // The message is streamed into the assertion, so a failed save shows its reason.
    ASSERT_TRUE(save_settings(GetParam(), path(), &error)) << error;
    // The file must hold what serialize_settings gives with "\n" as the line end. Loading it again
    // then shows that the escapes are undone, as in the row of quotes, backslashes and control
    // characters.
    EXPECT_EQ(read_bytes(path()), serialize_settings(GetParam(), "\n"));
    EXPECT_EQ(load_settings(path()), GetParam());
}

// No function for names is given, so the tests are numbered from 0 and the number ends up in the
// folder name too.
INSTANTIATE_TEST_SUITE_P(Table, SaveSettings,
                         ::testing::Values(DEFAULTS, make("abc", "5", "1400x900+-8+-31"),
                                           make("閾値", "三", "800x600-0-0"),
                                           make("\"\\\x01\x1F\t\n\r", "", "")));

TEST_F(SettingsFileTest, SaveReplacesALongerFileWhole) {
    // A run of 4096 x characters is not JSON, so it may be replaced. It is far longer than the
    // settings, so a save that wrote over the start without cutting off the rest would leave some
    // of it behind.
    write_bytes(path(), std::string(4096, 'x'));
    // The argument for the error text can be left out.
    ASSERT_TRUE(save_settings(DEFAULTS, path()));
    EXPECT_EQ(read_bytes(path()), serialize_settings(DEFAULTS, "\n"));
}

TEST_F(SettingsFileTest, SaveFailsWhenTheTargetIsADirectory) {
    // A folder takes the place of settings.json. The save has to fail with a reason and leave it
    // there.
    fs::create_directory(path());
    std::string error;
    EXPECT_FALSE(save_settings(DEFAULTS, path(), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(path()));
}

TEST_F(SettingsFileTest, SaveFailsInAMissingDirectory) {
    std::string error;
    EXPECT_FALSE(save_settings(DEFAULTS, (dir_ / "absent" / "settings.json").string(), &error));
    EXPECT_FALSE(error.empty());
    // A save does not create the folder it is asked to write into, not even as a side effect of
    // failing.
    EXPECT_FALSE(fs::exists(dir_ / "absent"));
}

// "settings.json" may be another program's file, in the home folder say. A JSON file that is
// not an object holding at least one of our members is left byte for byte as it was.
struct ExistingFileCase {
    const char* name;
    std::string bytes;
};

class ForeignFile : public SettingsFileTest,
                    public ::testing::WithParamInterface<ExistingFileCase> {};

TEST_P(ForeignFile, IsLeftUntouched) {
    // The settings to be saved share no value with the rows, and the file is compared byte for
    // byte afterwards, so even a change of spacing or line ends would count as touching it.
    write_bytes(path(), GetParam().bytes);
    std::string error;
    EXPECT_FALSE(save_settings(make("00:04:00", "3", "800x600+1+2"), path(), &error));
    EXPECT_NE(error.find("another program"), std::string::npos) << error;
    // The message has to fit on one line, so it may not contain a line break.
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    EXPECT_EQ(read_bytes(path()), GetParam().bytes);
    // A default-made directory_iterator is the end, so the distance is the number of entries.
    // Names starting with a dot count too, which would show a working file left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// The member has to be in the outermost object and match in case: "threshold" inside another
// object, in an array or as a value does not count. An empty object is valid JSON without such a
// member, so it is refused, although loading it simply gives the defaults.
const ExistingFileCase FOREIGN_FILES[] = {
    {"OtherProgramsObject", R"({"editor": {"theme": "dark"}})"},
    {"OtherProgramsObjectCrLf", "{\r\n  \"editor\": {\r\n    \"theme\": \"dark\"\r\n  }\r\n}\r\n"},
    {"EmptyObject", "{}"},
    {"EmptyObjectWithSpace", " { } \n"},
    {"Array", "[1,2]"},
    {"ArrayHoldingOurMembers", R"([{"threshold": "00:03:00"}])"},
    {"String", R"("x")"},
    {"Number", "3"},
    {"Null", "null"},
    {"Boolean", "false"},
    {"OurMemberNamesOnlyNested", R"({"quilmere": {"threshold": "00:03:00", "line_count": "2"}})"},
    {"OurMemberNamesInOtherCase", R"({"Threshold": "00:03:00", "LINE_COUNT": "3"})"},
    {"OurMemberNamesAsValues", R"({"keys": ["threshold", "line_count", "window_geometry"]})"},
    {"JapaneseText", "{\"名前\": \"閾値\"}"},
};

INSTANTIATE_TEST_SUITE_P(Table, ForeignFile, ::testing::ValuesIn(FOREIGN_FILES),
                         [](const auto& info) { return std::string(info.param.name); });

// Our own file, with any one of the members and whatever else, and a file that is no JSON at
// all are replaced as always.
class OwnOrBrokenFile : public SettingsFileTest,
                        public ::testing::WithParamInterface<ExistingFileCase> {};

TEST_P(OwnOrBrokenFile, IsReplaced) {
    write_bytes(path(), GetParam().bytes);
    // These values differ from the defaults, so the row that already holds our own output also
    // shows whether the file was really written.
    const Settings settings = make("00:04:00", "3", "800x600+1+2");
    std::string error;
    ASSERT_TRUE(save_settings(settings, path(), &error)) << error;
    EXPECT_EQ(read_bytes(path()), serialize_settings(settings, "\n"));
}

// One member name is enough, whatever its value: null and 5 count as well. The other rows do not
// parse, among them a byte-order mark before good JSON and a NUL byte after it, 13 characters plus
// 1. The first row is computed before main starts, so DEFAULTS has to be defined above this table
// in the same file.
const ExistingFileCase OWN_OR_BROKEN_FILES[] = {
    {"WhatWeWrite", serialize_settings(DEFAULTS, "\n")},
    {"OnlyThreshold", R"({"threshold": "00:03:00"})"},
    {"OnlyLineCountNull", R"({"line_count": null})"},
    {"OnlyGeometryAmongOthers", R"({"editor": {"theme": "dark"}, "window_geometry": 5})"},
    {"EmptyFile", ""},
    {"OnlyWhiteSpace", " \n\t "},
    {"Unterminated", R"({"editor": {"theme": "dark"})"},
    {"TrailingComma", "[1,2,]"},
    {"TwoValues", "{} {}"},
    {"NotJsonAtAll", "theme = dark\n"},
    {"ByteOrderMark", "\xEF\xBB\xBF{\"editor\": 1}"},
    {"NotUtf8", "{\"editor\": \"caf\xE9\"}"},
    {"NulByte", std::string("{\"editor\": 1}\0", 14)},
};

INSTANTIATE_TEST_SUITE_P(Table, OwnOrBrokenFile, ::testing::ValuesIn(OWN_OR_BROKEN_FILES),
                         [](const auto& info) { return std::string(info.param.name); });

// Lowers the largest file size the process may write, as a stand-in for a full disk, and
// puts it back afterwards. Permission bits would not do: the tests may run as root.
class FileSizeLimit {
  public:
    // The signal is ignored before the limit goes down, so no write can meet the limit while
    // SIGXFSZ would still end the process. Only the soft limit changes, since raising it again
    // needs no privileges.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        saved_handler_ = signal(SIGXFSZ, SIG_IGN);  // a failed write instead of a signal
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        // A constructor cannot return the result, so it is kept for active(). Without that check,
        // a limit that was not set would look like a fault in the save.
        active_ = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    // Undone in reverse: the limit goes up first, and only then does the signal get its old
    // handler back.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, saved_handler_);
    }
    // A copy would put the old limit back when it was destroyed, while the first object still
    // counted on the low one.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool active() const { return active_; }

  private:
    rlimit saved_{};
    void (*saved_handler_)(int) = SIG_DFL;
    bool active_ = false;
};

TEST_F(SettingsFileTest, FailedWriteLeavesTheOldFileIntact) {
    // The old settings differ from the ones saved below, so a file that was replaced after all
    // would not compare equal. They are written before the limit applies.
    const std::string old_bytes = serialize_settings(make("00:09:99", "4", "1024x768+5+5"), "\n");
    write_bytes(path(), old_bytes);
    // Starts as true so that the check after the block can pass only if the save itself returned
    // false.
    bool saved = true;
    std::string error;
    {
        // The limit lasts only for this block, so the checks below and the runner's own output are
        // not held to 16 bytes. If the assertion below returns early, the destructor still
        // restores it.
        const FileSizeLimit limit(16);  // fewer bytes than any settings file
        ASSERT_TRUE(limit.active());
        saved = save_settings(DEFAULTS, path(), &error);
    }
    EXPECT_FALSE(saved);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(read_bytes(path()), old_bytes);
    // Nothing but the old file is left in the directory.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace quilmere::settings
