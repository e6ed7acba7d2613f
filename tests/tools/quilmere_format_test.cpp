// Runs the built quilmere-format in a temporary folder, with its standard streams on files, and
// checks its exit code and the exact bytes it writes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "text/file_codec.h"
#include "text/time_tags.h"
#include "transform_checks.h"
#include "utf8_model.h"

extern char** environ;

namespace {

namespace text = quilmere::text;

const std::string PROGRAM = QUILMERE_FORMAT_PATH;

// Expected output is written with LF; the tool ends lines as the platform does.
std::string platform_ends(const std::string& lf_text) {
    std::string out;
    for (const char c : lf_text) {
        out += c == '\n' ? std::string(text::PLATFORM_LINE_TERMINATOR) : std::string(1, c);
    }
    return out;
}

// The example lyrics: CR LF line ends, a blank line, trailing spaces, a line without tags.
const std::string LYRICS =
    "[00:01:00]A[00:02:50]\r\n"
    "[00:03:00]B[00:04:00]\r\n"
    "   \r\n"
    "[00:06:10]C[00:07:00]\r\n"
    "[00:07:20]D  \r\n"
    "E\r\n";

// LYRICS with the threshold 00:02:10 and the interval 2.
const std::string FORMATTED =
    "[00:01:00]A[00:02:50]\n[00:03:00]B[00:04:00]\n\n[00:06:10]C[00:07:00]\n[00:07:20]D\n\nE";
// With the threshold 00:00:20 and the interval 3: every pause between tagged lines breaks.
const std::string FORMATTED_20_3 =
    "[00:01:00]A[00:02:50]\n\n[00:03:00]B[00:04:00]\n\n[00:06:10]C[00:07:00]\n\n[00:07:20]D\nE";
// With the interval 1: a blank line after every line.
const std::string EVERY_LINE =
    "[00:01:00]A[00:02:50]\n\n[00:03:00]B[00:04:00]\n\n[00:06:10]C[00:07:00]\n\n[00:07:20]D\n\nE";
// With a threshold and an interval too large to break anywhere.
const std::string NO_BREAK =
    "[00:01:00]A[00:02:50]\n[00:03:00]B[00:04:00]\n[00:06:10]C[00:07:00]\n[00:07:20]D\nE";
// LYRICS without blank lines; the rest, trailing spaces included, unchanged.
const std::string NO_BLANKS =
    "[00:01:00]A[00:02:50]\n[00:03:00]B[00:04:00]\n[00:06:10]C[00:07:00]\n[00:07:20]D  \nE";

enum class Stdin { file, pipe };

struct Outcome {
    int exit_code = -1;  // the negated signal number when the program was killed
    std::string out;
    std::string err;
};

class QuilmereFormat : public ::testing::Test {
  protected:
    void SetUp() override {
        std::signal(SIGPIPE, SIG_IGN);
        char pattern[] = "/tmp/quilmere-format-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }

    std::string read(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Runs the tool in the temporary folder with `input` on standard input, from a file or
    // through a pipe (which cannot be read twice). Standard output goes to a file unless
    // `output_fd` names a descriptor to use instead.
    Outcome run(const std::vector<std::string>& args, const std::string& input = "",
                Stdin stdin_kind = Stdin::file, int output_fd = -1) const {
        write("stdin.bin", input);
        int pipe_ends[2] = {-1, -1};
        if (stdin_kind == Stdin::pipe && pipe(pipe_ends) != 0) {
            ADD_FAILURE() << "no pipe";
            return {};
        }
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(PROGRAM.c_str()));
        for (const std::string& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, dir_.c_str());
        if (stdin_kind == Stdin::pipe) {
            posix_spawn_file_actions_adddup2(&actions, pipe_ends[0], 0);
            posix_spawn_file_actions_addclose(&actions, pipe_ends[1]);
        } else {
            posix_spawn_file_actions_addopen(&actions, 0, "stdin.bin", O_RDONLY, 0);
        }
        if (output_fd >= 0) {
            posix_spawn_file_actions_adddup2(&actions, output_fd, 1);
        } else {
            posix_spawn_file_actions_addopen(&actions, 1, "stdout.bin",
                                             O_WRONLY | O_CREAT | O_TRUNC, 0644);
        }
        posix_spawn_file_actions_addopen(&actions, 2, "stderr.bin", O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        // The test ignores SIGPIPE (the tool may stop reading early); the tool starts without
        // that, as from a shell, so that it has to protect itself.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t default_signals;
        sigemptyset(&default_signals);
        sigaddset(&default_signals, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes, &default_signals);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
        pid_t pid = 0;
        const int spawned =
            posix_spawn(&pid, PROGRAM.c_str(), &actions, &attributes, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        Outcome outcome;
        if (stdin_kind == Stdin::pipe) {
            close(pipe_ends[0]);
            // The tool reads all of its input before it writes, so this cannot block for good.
            for (std::size_t done = 0; spawned == 0 && done < input.size();) {
                const ssize_t n = ::write(pipe_ends[1], input.data() + done, input.size() - done);
                if (n <= 0) {
                    break;
                }
                done += static_cast<std::size_t>(n);
            }
            close(pipe_ends[1]);
        }
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << PROGRAM;
            return outcome;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        outcome.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        outcome.out = output_fd >= 0 ? "" : read("stdout.bin");
        outcome.err = read("stderr.bin");
        return outcome;
    }

    std::filesystem::path dir_;
};

struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string stdin_bytes;
    int exit_code;
    std::string out;                     // LF line ends; exact
    std::vector<std::string> err_parts;  // each must appear on standard error; none: it stays empty
};

// Every case runs with LYRICS in "lyrics.txt" and in "-lyrics.txt".
TEST_F(QuilmereFormat, ExitCodesAndOutput) {
    const std::string usage = "usage: quilmere-format";
    const std::string threshold_message = "閾値は mm:ss:SS";
    const std::vector<Case> cases = {
        {"file, default parameters", {"lyrics.txt"}, "", 0, FORMATTED, {}},
        {"standard input", {}, LYRICS, 0, FORMATTED, {}},
        {"dash reads standard input", {"-"}, LYRICS, 0, FORMATTED, {}},
        {"parameters as separate words",
         {"--threshold", "00:00:20", "--interval", "3", "lyrics.txt"},
         "",
         0,
         FORMATTED_20_3,
         {}},
        {"parameters as name=value",
         {"--threshold=00:00:20", "--interval=3", "lyrics.txt"},
         "",
         0,
         FORMATTED_20_3,
         {}},
        {"threshold with spaces and signs",
         {"--threshold", " 0 : +0 : 20 ", "--interval", "3"},
         LYRICS,
         0,
         FORMATTED_20_3,
         {}},
        {"interval 1", {"--interval", "1", "--threshold", "99:00:00"}, LYRICS, 0, EVERY_LINE, {}},
        {"negative interval",
         {"--interval=-4", "--threshold", "99:00:00"},
         LYRICS,
         0,
         EVERY_LINE,
         {}},
        {"threshold beyond 64 bits",
         {"--threshold", "99999999999999999999999999999999999999999:0:0", "--interval", "9"},
         LYRICS,
         0,
         NO_BREAK,
         {}},
        {"remove blank lines", {"--remove-blank-lines", "lyrics.txt"}, "", 0, NO_BLANKS, {}},
        {"options after FILE", {"lyrics.txt", "--remove-blank-lines"}, "", 0, NO_BLANKS, {}},
        {"double dash ends the options", {"--", "-lyrics.txt"}, "", 0, FORMATTED, {}},
        {"empty input", {}, "", 0, "", {}},
        {"only blank lines", {}, " \r\n\t\r\n\xE3\x80\x80", 0, "", {}},
        {"byte-order mark kept",
         {},
         "\xEF\xBB\xBF\r\n[00:00:01]a",
         0,
         "\xEF\xBB\xBF\n[00:00:01]a",
         {}},

        {"malformed threshold",
         {"--threshold", "00:02", "lyrics.txt"},
         "",
         2,
         "",
         {threshold_message}},
        {"threshold with full-width colons",
         {"--threshold",
          "00\xEF\xBC\x9A"
          "02\xEF\xBC\x9A"
          "10"},
         LYRICS,
         2,
         "",
         {threshold_message}},
        {"empty threshold", {"--threshold="}, LYRICS, 2, "", {threshold_message}},
        {"threshold checked when only removing blank lines",
         {"--remove-blank-lines", "--threshold", "x"},
         LYRICS,
         2,
         "",
         {threshold_message}},
        {"interval that is no integer", {"--interval", "two"}, LYRICS, 2, "", {"interval"}},
        {"interval checked before the file is read",
         {"--interval", "2.5", "missing.txt"},
         "",
         2,
         "",
         {"interval"}},
        {"unknown option", {"--frobnicate", "lyrics.txt"}, "", 2, "", {"--frobnicate", usage}},
        {"single-dash option", {"-x"}, LYRICS, 2, "", {"-x", usage}},
        {"missing value", {"--threshold"}, LYRICS, 2, "", {"--threshold", usage}},
        {"second FILE", {"lyrics.txt", "-"}, LYRICS, 2, "", {usage}},
        {"value for a flag", {"--remove-blank-lines=yes"}, LYRICS, 2, "", {usage}},
        {"threshold not UTF-8", {"--threshold", "00:02:1\xFF"}, LYRICS, 2, "", {usage}},
        {"interval not UTF-8", {"--interval", "\xC0\xB2"}, LYRICS, 2, "", {usage}},

        {"missing file",
         {"missing.txt"},
         LYRICS,
         1,
         "",
         {"missing.txt", "No such file or directory"}},
        {"directory", {"."}, LYRICS, 1, "", {"Is a directory"}},
        {"invalid UTF-8 on standard input",
         {},
         "[00:01:00]ab\xE3\x81\r\n",
         1,
         "",
         {"standard input", "byte 12"}},
    };
    write("lyrics.txt", LYRICS);
    write("-lyrics.txt", LYRICS);
    for (const Case& c : cases) {
        for (const Stdin stdin_kind : {Stdin::file, Stdin::pipe}) {
            SCOPED_TRACE(std::string(c.name) +
                         (stdin_kind == Stdin::pipe ? ", through a pipe" : ""));
            const Outcome outcome = run(c.args, c.stdin_bytes, stdin_kind);
            EXPECT_EQ(outcome.exit_code, c.exit_code);
            EXPECT_EQ(outcome.out, platform_ends(c.out));
            if (c.err_parts.empty()) {
                EXPECT_EQ(outcome.err, "");
            }
            for (const std::string& part : c.err_parts) {
                EXPECT_NE(outcome.err.find(part), std::string::npos)
                    << "standard error: " << outcome.err << "lacks: " << part;
            }
        }
    }
}

// Thresholds whose long pieces cancel out are read exactly, however long the pieces: the pauses
// of PAUSES are 171 and 170 centiseconds, so 171 breaks only after the first line.
TEST_F(QuilmereFormat, LongCancellingThresholdsAreExact) {
    const std::string pauses = "[00:00:00]a\n[00:01:71]b\n[00:03:41]c\n";
    const std::string break_at_171 = "[00:00:00]a\n\n[00:01:71]b\n[00:03:41]c";
    const std::string break_nowhere = "[00:00:00]a\n[00:01:71]b\n[00:03:41]c";
    const std::string break_everywhere = "[00:00:00]a\n\n[00:01:71]b\n\n[00:03:41]c";
    struct Threshold {
        std::string text;
        std::string out;
    };
    std::vector<Threshold> thresholds = {
        {"-1000000000000000000000000000:0:6000000000000000000000000000171", break_at_171}};
    for (const std::size_t zeros : {19, 40, 1000, 20000}) {
        const std::string tail(zeros, '0');
        thresholds.push_back({"-1" + tail + ":0:6" + tail + "171", break_at_171});
        thresholds.push_back({" 1" + tail + " : -6" + tail + "0 : +171 ", break_at_171});
        thresholds.push_back({"-1" + tail + ":0:6" + tail + "172", break_nowhere});
        thresholds.push_back({"-1" + tail + ":0:6" + tail + "170", break_everywhere});
        // Far beyond every pause either way.
        thresholds.push_back({"1" + tail + ":0:0", break_nowhere});
        thresholds.push_back({"-1" + tail + ":0:0", break_everywhere});
    }
    for (const Threshold& threshold : thresholds) {
        SCOPED_TRACE(threshold.text.substr(0, 60) + " (" + std::to_string(threshold.text.size()) +
                     " bytes)");
        const Outcome outcome = run({"--threshold", threshold.text, "--interval", "9"}, pauses);
        EXPECT_EQ(outcome.exit_code, 0);
        EXPECT_EQ(outcome.out, platform_ends(threshold.out));
        EXPECT_EQ(outcome.err, "");
    }
}

TEST_F(QuilmereFormat, InvalidFileNamesTheFileAndOffset) {
    // A legacy Japanese file after a valid first line.
    write("sjis.txt", "[00:01:00]ok\r\n[00:02:00]\x96\xE9\x8B\xF3");
    const Outcome outcome = run({"sjis.txt"});
    EXPECT_EQ(outcome.exit_code, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err.find("sjis.txt"), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("byte 24"), std::string::npos) << outcome.err;
}

TEST_F(QuilmereFormat, HelpGoesToStandardOutput) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"--threshold", "bad", "--help"}}) {
        const Outcome outcome = run(args);
        EXPECT_EQ(outcome.exit_code, 0);
        EXPECT_EQ(outcome.out.rfind("usage: quilmere-format", 0), 0u) << outcome.out;
        for (const char* option : {"--threshold", "--interval", "--remove-blank-lines"}) {
            EXPECT_NE(outcome.out.find(option), std::string::npos) << option;
        }
        EXPECT_EQ(outcome.err, "");
    }
}

TEST_F(QuilmereFormat, WriteFailuresAreReported) {
    write("lyrics.txt", LYRICS);
    {
        SCOPED_TRACE("full disk");
        const int full = open("/dev/full", O_WRONLY);
        ASSERT_GE(full, 0);
        const Outcome outcome = run({"lyrics.txt"}, "", Stdin::file, full);
        close(full);
        EXPECT_EQ(outcome.exit_code, 1);
        EXPECT_NE(outcome.err.find("cannot write"), std::string::npos) << outcome.err;
    }
    {
        SCOPED_TRACE("closed pipe");
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        close(ends[0]);
        const Outcome outcome = run({"lyrics.txt"}, "", Stdin::file, ends[1]);
        close(ends[1]);
        EXPECT_EQ(outcome.exit_code, 1) << "a negative code is the signal that ended the program";
        EXPECT_NE(outcome.err.find("cannot write"), std::string::npos) << outcome.err;
    }
}

// A seeded mixture of what lyric files hold, over a megabyte so that the tool reads it in many
// blocks, with one line longer than a block.
std::string mixed_lyrics() {
    const std::vector<std::string> pieces = {"[00:01:00]",
                                             "[12|00:02:50]",
                                             "[00:05:99]",
                                             "夜空",
                                             "に",
                                             " ",
                                             "\t",
                                             "\xE3\x80\x80",
                                             "\xC2\xA0",
                                             "\r\n",
                                             "\n",
                                             "\r",
                                             "\r\n\r\n",
                                             "\xE2\x80\xA8",
                                             "\xEF\xBB\xBF",
                                             "[00:0１:00]",
                                             "\xF0\x9F\x8E\xB5",
                                             "[1:00:00]",
                                             "abc"};
    std::mt19937 random(2024);
    std::string input;
    for (int i = 0; i < 150000; ++i) {
        input += pieces[random() % pieces.size()];
        if (i == 100000) {
            input += "[00:00:01]" + std::string(400000, 'x') + "夜 \r\n";
        }
    }
    return input;
}

// The tool's bytes must be exactly what the window would save: the library's UTF-16 transforms
// of the whole text as the window reads it, encoded with the platform's line ends.
TEST_F(QuilmereFormat, MatchesTheTransformsOnLargeMixedText) {
    const std::string input = mixed_lyrics();
    write("mixed.txt", input);
    ASSERT_TRUE(text::is_utf8(input));
    std::string folded = input;
    text::fold_carriage_returns(folded);
    const std::u32string decoded = text::checks::model_decode(folded);
    ASSERT_FALSE(decoded.empty());

    const std::vector<std::pair<std::string, std::string>> parameters = {
        {"00:02:10", "2"}, {"00:00:50", "3"}, {"-1:0:0", "4"}, {"0:0:0", "0"}};
    for (const auto& [threshold, interval] : parameters) {
        SCOPED_TRACE(threshold + " / " + interval);
        const auto expected = text::encode_text(text::checks::format_stanzas(
            decoded, *text::parse_threshold_utf8(threshold), *text::parse_interval_utf8(interval)));
        const Outcome from_file =
            run({"--threshold", threshold, "--interval", interval, "mixed.txt"});
        EXPECT_EQ(from_file.exit_code, 0);
        EXPECT_TRUE(from_file.out == expected);
        const Outcome from_pipe =
            run({"--threshold", threshold, "--interval", interval}, input, Stdin::pipe);
        EXPECT_EQ(from_pipe.exit_code, 0);
        EXPECT_TRUE(from_pipe.out == expected);
    }
    const auto expected = text::encode_text(text::checks::drop_blank_lines(decoded));
    for (const Stdin stdin_kind : {Stdin::file, Stdin::pipe}) {
        const Outcome removed = run({"--remove-blank-lines"}, input, stdin_kind);
        EXPECT_EQ(removed.exit_code, 0);
        EXPECT_TRUE(removed.out == expected);
    }
}

// A fault far into a large input, long after the first output could have been written.
TEST_F(QuilmereFormat, LateFaultWritesNothing) {
    std::string input = mixed_lyrics();
    const std::size_t offset = input.size() - 3;
    input.insert(offset, "\xED\xA0\x80");  // an encoded surrogate
    write("late.txt", input);
    for (const Stdin stdin_kind : {Stdin::file, Stdin::pipe}) {
        SCOPED_TRACE(stdin_kind == Stdin::pipe ? "through a pipe" : "from a file");
        const Outcome outcome =
            stdin_kind == Stdin::pipe ? run({}, input, Stdin::pipe) : run({"late.txt"});
        EXPECT_EQ(outcome.exit_code, 1);
        EXPECT_TRUE(outcome.out.empty()) << outcome.out.size() << " bytes written";
        EXPECT_NE(outcome.err.find("byte " + std::to_string(offset)), std::string::npos)
            << outcome.err;
    }
}

}  // namespace
