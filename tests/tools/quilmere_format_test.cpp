// Runs the built quilmere-format in a temporary folder, with its standard streams on files, and
// checks its exit code and the exact bytes it writes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "icu_reference.h"
#include "lyric_generator.h"
#include "text/encoding/file_codec.h"
#include "text/lyrics/tags/time_tags.h"
#include "transform_checks.h"
#include "utf8_model.h"

// Drives the command-line program from outside and compares what it leaves behind with expected
// bytes. A run puts the input in a file or a pipe, spawns the program with its descriptors
// redirected, waits for it, and reads the captured streams into an outcome. Small tests list
// argument lists with literal outputs and message fragments; the large ones work out the
// expectation with the library's own transforms and the models in the included headers. The runs
// of one test share one temporary folder and overwrite the same capture files, so a result has to
// be read before the next run starts, which the run itself does.
extern char** environ;

namespace {

namespace text = quilmere::text;

// The child changes directory before it executes this path, so a relative path would be looked up
// in the temporary folder and not where the tests were started.
const std::string PROGRAM = QUILMERE_FORMAT_PATH;

// Expected output is written with LF; the tool ends lines as the platform does.
std::string platform_ends(const std::string& lf_text) {
    // Replaces each LF and copies other characters as they are, so the argument must not hold CR
    // LF already: with a CR LF terminator, "A\r\n" would become "A\r\r\n". Both branches build a
    // std::string because the conditional needs one common type.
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

// With file, descriptor 0 is stdin.bin opened for reading; with pipe, it is the read end of a pipe
// that the test fills while the tool runs. Tables that loop over both expect identical results.
enum class Stdin { file, pipe };

// The -1 stays in place when run returns early because the pipe or the program could not be
// started; that path has already recorded a test failure, so the number need not be told apart
// from a real signal 1.
struct Outcome {
    int exit_code = -1;  // the negated signal number when the program was killed
    std::string out;
    std::string err;
};

class QuilmereFormat : public ::testing::Test {
  protected:
    void SetUp() override {
        // A tool that rejects its arguments exits without reading its input, and writing to its
        // pipe would then kill the whole test process. With the signal ignored, write returns -1
        // instead and run stops feeding. The setting stays in force for the rest of the process.
        std::signal(SIGPIPE, SIG_IGN);
        // mkdtemp replaces the X characters in place, so this has to be a writable array, and it
        // holds the real folder name only after the call. If the call fails, the assertion leaves
        // dir_ empty and GoogleTest skips the test body.
        char pattern[] = "/tmp/quilmere-format-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    // Also runs after a failed assertion. Symbolic links are removed as links, without following
    // them to their targets.
    void TearDown() override { std::filesystem::remove_all(dir_); }

    void write(const std::string& name, const std::string& bytes) const {
        // Binary mode keeps CR LF and zero bytes as given, and opening the file discards what it
        // held. The temporary stream is destroyed at the end of this statement, which flushes and
        // closes it, so the file is complete before the tool can be started.
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }

    std::string read(const std::string& name) const {
        // A file that does not exist reads as an empty string, because the iterator of an unopened
        // stream is at its end at once. An expectation of empty output therefore says more when
        // the exit code is checked with it.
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
        for (const std::string& word : launcher_) {
            argv.push_back(const_cast<char*>(word.c_str()));
        }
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
            posix_spawn(&pid, argv.front(), &actions, &attributes, argv.data(), environ);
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
    // A program that runs the tool, with its words before the tool's path; none: the tool
    // itself.
    std::vector<std::string> launcher_;
};

// One row of a table. The arguments leave out the program name, and stdin_bytes is supplied even
// when the arguments name a file: the row for missing.txt puts valid lyrics there, so a tool that
// fell back to standard input would exit with 0 and be caught.
struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string stdin_bytes;
    int exit_code;
    std::string out;                     // LF line ends; exact
    std::vector<std::string> err_parts;  // each must appear on standard error; none: it stays empty
};

// What a run of a case must give.
void expect_outcome(const Outcome& outcome, const Case& c) {
    EXPECT_EQ(outcome.exit_code, c.exit_code);
    EXPECT_EQ(outcome.out, platform_ends(c.out));
    if (c.err_parts.empty()) {
        EXPECT_EQ(outcome.err, "");
    }
    // The parts are looked for independently, so their order and the text between them are free,
    // while standard output has to match to the byte.
    for (const std::string& part : c.err_parts) {
        EXPECT_NE(outcome.err.find(part), std::string::npos)
            << "standard error: " << outcome.err << "lacks: " << part;
    }
}

// Every case runs with LYRICS in "lyrics.txt" and in "-lyrics.txt".
TEST_F(QuilmereFormat, ExitCodesAndOutput) {
    const std::string usage = "usage: quilmere-format";
    const std::string threshold_message = "閾値は mm:ss:SS";
    std::vector<Case> cases = {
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
         {"standard input", "at byte 13)"}},
        // The legacy encodings as the WHATWG Encoding Standard reads them: an undefined byte
        // after JIS X 0212 is refused as anywhere else, on its line or a later one, and so are
        // IBM's characters in EUC-JP and CP949's user-defined area; GB18030's two-byte forms
        // of U+3000, U+FE10 and U+9FB4 are those characters, not private-use ones.
        {"EUC-JP, undefined byte after JIS X 0212",
         {"--encoding", "euc-jp"},
         "\x8F\xCD\xCD\x97\n",
         1,
         "",
         {"not valid EUC-JP (first bad sequence at byte 4)"}},
        {"EUC-JP, undefined byte lines after JIS X 0212",
         {"--encoding", "euc-jp"},
         "\x8F\xCD\xCD\n\xA4\xA2\n\x85\n",
         1,
         "",
         {"not valid EUC-JP (first bad sequence at byte 8)"}},
        {"EUC-JP, IBM's cent sign", {"--encoding", "euc-jp"}, "a\x8E\xE0\n", 1, "", {"at byte 2)"}},
        {"CP949, user-defined area", {"--encoding", "cp949"}, "\xC9\xA1\n", 1, "", {"at byte 1)"}},
        {"GB18030-2022's characters",
         {"--encoding", "gb18030"},
         "\xA3\xA0\xA6\xD9\xFE\x59\n",
         0,
         "\u3000\uFE10\u9FB4",
         {}},
    };
    write("lyrics.txt", LYRICS);
    write("-lyrics.txt", LYRICS);
    // /dev/null's twin, which only root may make (and a container may forbid even that).
    const bool device_made = mknod((dir_ / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    if (device_made) {
        // Refused and left as it is, never replaced by a file.
        cases.push_back({"in place, a character device",
                         {"-i", "null"},
                         "",
                         1,
                         "",
                         {"quilmere-format: null: not a regular file\n"}});
    } else {
        std::printf("skipped the character device: mknod is refused here\n");
    }
    for (const Case& c : cases) {
        for (const Stdin stdin_kind : {Stdin::file, Stdin::pipe}) {
            SCOPED_TRACE(std::string(c.name) +
                         (stdin_kind == Stdin::pipe ? ", through a pipe" : ""));
            expect_outcome(run(c.args, c.stdin_bytes, stdin_kind), c);
        }
    }
    if (device_made) {
        struct stat device {};
        ASSERT_EQ(lstat((dir_ / "null").c_str(), &device), 0);
        EXPECT_TRUE(S_ISCHR(device.st_mode));
    }
}

// --threshold auto, --check, --min-page and --balance, alone and in the LRC form.
TEST_F(QuilmereFormat, SuggestsTheThresholdAndChecksThePages) {
    // Pauses 0.50, 0.40, 3.00 and 0.30 s: the suggestion lies between 0.50 and 3.00.
    const std::string song =
        "[00:01:00]a[00:02:00]\n[00:02:50]b[00:03:00]\n[00:03:40]c[00:04:00]\n"
        "[00:07:00]d[00:08:00]\n[00:08:30]e\n";
    // Formatted with the interval 2: a short first page, tags out of order and an overlap.
    const std::string faulty =
        "[00:01:00]a[00:02:00]\n[00:01:90]b[00:01:80]\n[00:02:50]c\n[00:09:00]d\n";
    // In faulty, the count of 2 breaks after b, so page one lasts from 1.00 to 2.50, the start of
    // c: 1.50 s, which is reported by default but not when the minimum is exactly 00:01:50. Line b
    // starts at 1.90, before a ends at 2.00, and its own end tag says 1.80. Findings give exit
    // code 3. Balancing splits five lines as 3 + 2 where an interval of 4 alone would give 4 + 1;
    // in the LRC row the tag-only line stays on the first page without adding to its count.
    const std::vector<Case> cases = {
        {"threshold auto",
         {"--threshold", "auto", "--interval", "9"},
         song,
         0,
         "[00:01:00]a[00:02:00]\n[00:02:50]b[00:03:00]\n[00:03:40]c[00:04:00]\n\n"
         "[00:07:00]d[00:08:00]\n[00:08:30]e",
         {"quilmere-format: threshold 00:01:23 (suggested)\n"}},
        {"threshold auto without a suggestion",
         {"--threshold=auto"},
         LYRICS,
         0,
         FORMATTED,
         {"quilmere-format: threshold 00:02:10 (none suggested: only 3 pauses, at least 4 "
          "needed)\n"}},
        {"check finds each kind",
         {"--check"},
         faulty,
         3,
         "1: short page, shown 1.50 s\n2: tags out of order\n"
         "2: starts 0.10 s before the line before it ends\n",
         {}},
        {"check at the minimum page time",
         {"--check", "--min-page", "00:01:50"},
         faulty,
         3,
         "2: tags out of order\n2: starts 0.10 s before the line before it ends\n",
         {}},
        {"check finds nothing", {"--check"}, LYRICS, 0, "", {}},
        {"balance", {"--balance", "--interval", "4"}, "a\nb\nc\nd\ne\n", 0, "a\nb\nc\n\nd\ne", {}},
        {"balance in the LRC form",
         {"--balance", "--interval=4", "--tags", "lrc"},
         "[ti:x]\n[00:01.00]a\n[00:01.50]b\n[00:02.00]\n[00:02.50]c\n[00:03.00]d\n[00:04.00]e\n",
         0,
         "[ti:x]\n\n[00:01.00]a\n[00:01.50]b\n[00:02.00]\n[00:02.50]c\n\n[00:03.00]d\n[00:04.00]e",
         {}},
        {"check in the LRC form counts the lines of the output",
         {"--tags", "lrc", "--check"},
         "[ti:x]\n[00:01.00]a\n[00:02.00]b\n[00:02.50]c\n",
         3,
         "3: short page, shown 1.50 s\n",
         {}},
        {"malformed minimum page time",
         {"--check", "--min-page", "2.00"},
         LYRICS,
         2,
         "",
         {"minimum page time must be mm:ss:SS"}},
        {"check not in place",
         {"--check", "-i", "lyrics.txt"},
         "",
         2,
         "",
         {"usage: quilmere-format"}},
    };
    write("lyrics.txt", LYRICS);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expect_outcome(run(c.args, c.stdin_bytes, Stdin::pipe), c);
    }
}

// Thresholds whose long pieces cancel out are read exactly, however long the pieces: the pauses
// of PAUSES are 171 and 170 centiseconds, so 171 breaks only after the first line.
TEST_F(QuilmereFormat, LongCancellingThresholdsAreExact) {
    // The interval of 9 used below is more than these three lines can reach, so a blank line in
    // the output can come from the threshold alone.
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
    // Ten to the 19th minutes is already past the signed 64-bit range, and the longest thresholds
    // run to about 40,000 characters. Much larger counts would meet the limit Linux sets on a
    // single argument, usually 128 KiB, and the program would not start.
    for (const std::size_t zeros : {19, 40, 1000, 20000}) {
        const std::string tail(zeros, '0');
        // A minute is 6000 centiseconds, so -1 followed by n zeros in the minutes cancels 6
        // followed by n + 3 digits in the last field, apart from the final 171. One unit more or
        // less, 172 or 170 below, moves the result across a pause, which shows a reading that
        // loses low digits.
        thresholds.push_back({"-1" + tail + ":0:6" + tail + "171", break_at_171});
        // The same cancellation through the seconds: -6, n zeros and one more 0 are minus 60
        // seconds for each of the minutes. The spaces and the plus sign must not change the value.
        thresholds.push_back({" 1" + tail + " : -6" + tail + "0 : +171 ", break_at_171});
        thresholds.push_back({"-1" + tail + ":0:6" + tail + "172", break_nowhere});
        thresholds.push_back({"-1" + tail + ":0:6" + tail + "170", break_everywhere});
        // Far beyond every pause either way.
        thresholds.push_back({"1" + tail + ":0:0", break_nowhere});
        thresholds.push_back({"-1" + tail + ":0:0", break_everywhere});
    }
    for (const Threshold& threshold : thresholds) {
        // The trace is cut to 60 characters because the full text can be tens of thousands long;
        // the length tells rows with the same beginning apart.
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
    // The first line is 14 bytes with its CR LF and the second tag takes 10 more. The next byte,
    // 0x96, can only continue a UTF-8 sequence and not start one, so the fault lies there and not
    // at a later byte.
    const Outcome outcome = run({"sjis.txt"});
    EXPECT_EQ(outcome.exit_code, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err.find("sjis.txt"), std::string::npos) << outcome.err;
    // The 25th byte, counted from 1 as cmp counts (offset 24).
    EXPECT_NE(outcome.err.find("at byte 25)"), std::string::npos) << outcome.err;
}

TEST_F(QuilmereFormat, HelpGoesToStandardOutput) {
    // In the second list a malformed threshold comes before --help. Help still wins, with exit
    // code 0 and nothing on standard error, so a bad value must not end the run before the
    // remaining arguments have been looked at.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"--threshold", "bad", "--help"}}) {
        const Outcome outcome = run(args);
        EXPECT_EQ(outcome.exit_code, 0);
        // Searching backwards from position 0 can match at the very start only, so this checks a
        // prefix.
        EXPECT_EQ(outcome.out.rfind("usage: quilmere-format", 0), 0u) << outcome.out;
        // The comma in "-i," matters: a bare "-i" would also be found inside --interval and
        // --in-place, and the check would pass without the short option being listed.
        for (const char* option :
             {"--threshold", "--interval", "--remove-blank-lines", "--tags", "--timed-breaks",
              "--expand-repeats", "--encoding", "-i,", "--in-place", "--help", "--version"}) {
            EXPECT_NE(outcome.out.find(option), std::string::npos) << option;
        }
        EXPECT_EQ(outcome.err, "");
    }
}

TEST_F(QuilmereFormat, WriteFailuresAreReported) {
    write("lyrics.txt", LYRICS);
    {
        SCOPED_TRACE("full disk");
        // Opening this Linux device succeeds and writing to it fails with "no space left". The
        // output is short enough to sit in a buffer, so the error may surface as late as the final
        // flush, and it still has to reach the exit code.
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
        // Closed before the tool starts, so its first write already finds no reader and the result
        // does not depend on timing.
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
    // Besides real tags the pieces hold near misses, such as one-digit minutes and a full-width
    // digit, several kinds of white space, and a lone CR that can meet a following LF and form a
    // new line end across two pieces.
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
    // The standard fixes the output of this generator for a given seed, and the remainder is used
    // below instead of a distribution, whose results may differ between libraries. The text is
    // therefore the same on each platform.
    std::mt19937 random(2024);
    std::string input;
    for (int i = 0; i < 150000; ++i) {
        input += pieces[random() % pieces.size()];
        // The long line ends in a three-byte character and a space, so trimming and decoding are
        // tried at the far end of a line that cannot fit in one block.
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
    // model_decode expects well-formed UTF-8, so the expectation below would mean nothing if a
    // piece were malformed.
    ASSERT_TRUE(text::is_utf8(input));
    // Folding changes its argument, so it works on a copy. The tool is given the untouched bytes
    // and has to deal with the carriage returns itself.
    std::string folded = input;
    text::fold_carriage_returns(folded);
    const std::u32string decoded = text::checks::model_decode(folded);
    ASSERT_FALSE(decoded.empty());

    // The last two rows cover the edges: a threshold of minus one minute breaks even where times
    // overlap a little, and an interval of 0 is reached after each line, so a blank line follows
    // every line but the last.
    const std::vector<std::pair<std::string, std::string>> parameters = {
        {"00:02:10", "2"}, {"00:00:50", "3"}, {"-1:0:0", "4"}, {"0:0:0", "0"}};
    for (const auto& [threshold, interval] : parameters) {
        SCOPED_TRACE(threshold + " / " + interval);
        // The parsed values are used without a check, so the texts in the table above must be
        // valid thresholds and intervals.
        const auto expected = text::encode_text(text::checks::format_stanzas(
            decoded, *text::parse_threshold_utf8(threshold), *text::parse_interval_utf8(interval)));
        const Outcome from_file =
            run({"--threshold", threshold, "--interval", interval, "mixed.txt"});
        EXPECT_EQ(from_file.exit_code, 0);
        // Compared inside EXPECT_TRUE so that a failure does not print two texts of over a
        // megabyte.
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
        EXPECT_NE(outcome.err.find("at byte " + std::to_string(offset + 1) + ")"),
                  std::string::npos)
            << outcome.err;
    }
}

// AddressSanitizer's shadow memory counts against a limit of the data segment.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool SANITIZED = true;
#elif defined(__has_feature)
constexpr bool SANITIZED = __has_feature(address_sanitizer);
#else
constexpr bool SANITIZED = false;
#endif

// A large pipe costs no more memory than a file: formatted under a limit of the data segment
// (ulimit -d) of half its size, it gives the file's bytes. Built with AddressSanitizer, without
// the limit.
TEST_F(QuilmereFormat, APipeTakesNoMoreMemoryThanAFile) {
    const std::string input = quilmere::testdata::make_lyrics(16 * 1000 * 1000, 7);
    write("large.txt", input);
    if (!SANITIZED) {
        launcher_ = {"/bin/sh", "-c", "ulimit -d 8192 && exec \"$0\" \"$@\""};
    }
    const Outcome from_file = run({"large.txt"});
    const Outcome from_pipe = run({}, input, Stdin::pipe);
    launcher_.clear();
    ASSERT_EQ(from_file.exit_code, 0) << from_file.err;
    EXPECT_EQ(from_pipe.exit_code, 0) << from_pipe.err;
    EXPECT_GT(from_file.out.size(), input.size() / 2);
    EXPECT_TRUE(from_pipe.out == from_file.out);

    // Where no temporary file can be made (TMPDIR names a file), the pipe is kept in memory.
    const char* previous = std::getenv("TMPDIR");
    const std::string kept = previous != nullptr ? previous : "";
    setenv("TMPDIR", (dir_ / "large.txt").c_str(), 1);
    const Outcome in_memory = run({}, input, Stdin::pipe);
    if (previous != nullptr) {
        setenv("TMPDIR", kept.c_str(), 1);
    } else {
        unsetenv("TMPDIR");
    }
    EXPECT_EQ(in_memory.exit_code, 0) << in_memory.err;
    EXPECT_TRUE(in_memory.out == from_file.out);
}

// UTF-8 text in the encoding of an ICU converter, strictly.
std::string encode_as(const std::string& utf8, const char* converter_name) {
    // EXPECT is used because ASSERT returns without a value and does not compile in a function
    // that returns a string. After a failure the caller goes on with empty bytes.
    const std::optional<std::string> bytes = text::checks::icu_encode(utf8, converter_name);
    EXPECT_TRUE(bytes) << converter_name;
    return bytes.value_or("");
}

// Lyrics in the languages of the legacy encodings, with a tag per character on some lines.
const std::string JAPANESE =
    "[00:01:00]夜明けの空に[00:02:50]\r\n"
    "[00:03:00]君[00:03:20]の[00:03:40]声\r\n\r\n"
    "[00:06:10]忘れないよ　あの日の約束\r\n"
    "[00:07:20]ずっと一緒に\r\n";
const std::string WINDOWS_JAPANESE =  // ～, －, ①, ㈱ and Ⅳ as Windows writes them
    "[00:01:00]～－①㈱Ⅳ[00:02:50]\r\n[00:03:00]夜\r\n";
// The last character, U+20000, lies outside the basic plane, so it takes a surrogate pair in
// UTF-16 and four bytes in GB18030.
const std::string SIMPLIFIED =
    "[00:01:00]夜空中的星星\r\n[00:04:00]我们一起\r\n"
    "[00:04:50]风吹过𠀀\r\n";
const std::string TRADITIONAL = "[00:01:00]夜空中的星星\r\n[00:04:00]我們一起\r\n";
// The first syllable after the second tag is not in the basic EUC-KR set and exists only in the
// CP949 extension. The row named EUC-KR therefore passes only if that name is read as CP949.
const std::string KOREAN = "[00:01:00]밤하늘의 별\r\n[00:04:00]똠방각하\r\n";

// Each encoding, by each of its names, gives the output of the same lyrics in UTF-8.
TEST_F(QuilmereFormat, ReadsTheNamedEncoding) {
    struct Row {
        std::string name;
        const char* converter;
        const std::string* text;
    };
    // The spellings mix upper and lower case on purpose, because encoding names are matched
    // without regard to case, unlike the tag forms, where "LRC" is refused.
    const std::vector<Row> rows = {
        {"utf-8", "UTF-8", &JAPANESE},
        {"shift_jis", "windows-31j", &JAPANESE},
        {"Shift_JIS", "windows-31j", &WINDOWS_JAPANESE},
        {"CP932", "windows-31j", &WINDOWS_JAPANESE},
        {"euc-jp", "EUC-JP", &JAPANESE},
        {"ISO-2022-JP", "ISO-2022-JP", &JAPANESE},
        {"utf-16le", "UTF-16LE", &JAPANESE},
        {"UTF-16BE", "UTF-16BE", &SIMPLIFIED},
        {"gb18030", "gb18030", &SIMPLIFIED},
        {"Big5", "windows-950", &TRADITIONAL},
        {"cp949", "windows-949", &KOREAN},
        {"EUC-KR", "windows-949", &KOREAN},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        write("utf8.txt", *row.text);
        // The expectation comes from the tool's own UTF-8 path, which other tests pin to exact
        // bytes. The assertion after it stops the test if that path fails, since two equal
        // failures would otherwise look like agreement.
        const Outcome expected = run({"utf8.txt"});
        ASSERT_EQ(expected.exit_code, 0);
        const std::string bytes = encode_as(*row.text, row.converter);
        write("encoded.txt", bytes);
        for (const Stdin stdin_kind : {Stdin::file, Stdin::pipe}) {
            const Outcome outcome = stdin_kind == Stdin::file
                                        ? run({"--encoding", row.name, "encoded.txt"})
                                        : run({"--encoding=" + row.name}, bytes, Stdin::pipe);
            EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
            EXPECT_EQ(outcome.out, expected.out);
            EXPECT_EQ(outcome.err, "");
        }
    }
}

// Bad input in the named encoding: an error that names the file, the encoding and the offset,
// and nothing written.
TEST_F(QuilmereFormat, InvalidInTheNamedEncoding) {
    struct Row {
        std::string name;
        std::string bytes;
        std::string message;
    };
    // Offsets count bytes from 1, also in UTF-16. In the first row 24 good bytes come before a
    // lead byte with nothing after it. In the UTF-16 row the unit D800 follows two good units and
    // has no low half, hence byte 5. That literal is split because "\0" followed by the digit 0
    // would be read as one octal escape, and its length is given because it holds zero bytes.
    const std::vector<Row> rows = {
        {"shift_jis", "[00:01:00]\x96\xE9\r\n[00:02:00]\x96",
         "Shift_JIS (CP932) (first bad "
         "sequence at byte 25)"},
        {"cp932", "[00:01:00]\x85\x40", "Shift_JIS (CP932) (first bad sequence at byte 11)"},
        {"utf-16le",
         std::string("[\0"
                     "0\0\x00\xD8"
                     "0\0",
                     8),
         "UTF-16LE (first bad sequence at byte 5)"},
        {"gb18030", "\xC4\xE3\x81\x30", "GB18030 (first bad sequence at byte 3)"},
        {"utf-8", "ab\xE3\x81", "UTF-8 (first bad sequence at byte 3)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        write("bad.txt", row.bytes);
        const Outcome outcome = run({"--encoding", row.name, "bad.txt"});
        EXPECT_EQ(outcome.exit_code, 1);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, "quilmere-format: bad.txt: not valid " + row.message + "\n");
    }
    // An unknown name is a bad value, found before the input is read.
    const Outcome unknown = run({"--encoding", "latin-1", "missing.txt"});
    EXPECT_EQ(unknown.exit_code, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_NE(unknown.err.find("latin-1"), std::string::npos);
    EXPECT_NE(unknown.err.find("utf-8, shift_jis, cp932, euc-jp, iso-2022-jp, utf-16le, "
                               "utf-16be, gb18030, big5, cp949, euc-kr, auto"),
              std::string::npos)
        << unknown.err;
}

TEST_F(QuilmereFormat, TellsTheEncodingWhenAsked) {
    write("utf8.txt", JAPANESE);
    const std::string expected = run({"utf8.txt"}).out;
    struct Row {
        const char* what;
        std::string bytes;
        int exit_code;
        std::string out;
        std::string err_part;
    };
    const std::vector<Row> rows = {
        {"CP932", encode_as(JAPANESE, "windows-31j"), 0, expected, ""},
        // The mark is UTF-16's signature, not text: the UTF-8 written has none.
        {"UTF-16LE with its mark", encode_as("\uFEFF" + JAPANESE, "UTF-16LE"), 0, expected, ""},
        {"UTF-8", JAPANESE, 0, expected, ""},
        {"zero bytes", "", 0, "", ""},
        {"one byte", "\x96", 1, "", "cannot tell the encoding (the detector names none)"},
        {"binary",
         std::string("\x7F"
                     "ELF\x02\x01\x01\0\0\0\xFF\xFF\x80\x81\xFE",
                     15),
         1, "", "cannot tell the encoding"},
        {"UTF-16LE mark, lone surrogate", std::string("\xFF\xFE\x00\xD8", 4), 1, "",
         "the detector names UTF-16LE;"},
        {"EUC-JP", encode_as(JAPANESE, "euc-jp-2007"), 0, expected, ""},
        // Korean with syllables beyond EUC-KR reads whole as GB18030 too: both are named.
        {"CP949 or GB18030",
         encode_as("[00:01:00]똠방각하의 몸은 혼자 컸다\n[00:05:00]햏자는 법을 몰라 뷁\n",
                   "windows-949-2000"),
         1, "",
         ": cannot tell the encoding: gb18030 and cp949 each read the whole input (choose "
         "one with --encoding)\n"},
        // Chinese that the detector takes for EUC-KR, but that reads as Korean no lyric is
        // written in: nothing is chosen, GB18030 named first.
        {"GB18030 the detector takes for CP949",
         encode_as("[00:12:34]唱[00:12:59]一[00:12:84]首[00:13:09]歌[00:13:34]给[00:13:59]你"
                   "[00:13:84]听\n[00:15:59]愿[00:15:84]你[00:16:09]永[00:16:34]远[00:16:59]快"
                   "[00:16:84]乐\n",
                   "gb18030"),
         1, "",
         ": cannot tell the encoding: gb18030 and cp949 each read the whole input (choose "
         "one with --encoding)\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        write("in.txt", row.bytes);
        for (const Stdin stdin_kind : {Stdin::file, Stdin::pipe}) {
            const Outcome outcome = stdin_kind == Stdin::file
                                        ? run({"--encoding", "AUTO", "in.txt"})
                                        : run({"--encoding", "auto"}, row.bytes, Stdin::pipe);
            EXPECT_EQ(outcome.exit_code, row.exit_code);
            EXPECT_EQ(outcome.out, row.out);
            if (row.err_part.empty()) {
                EXPECT_EQ(outcome.err, "");
            } else {
                EXPECT_NE(outcome.err.find(row.err_part), std::string::npos) << outcome.err;
            }
        }
    }
}

// Large input in another encoding, read in many blocks with characters split between them, gives
// what its UTF-8 gives.
TEST_F(QuilmereFormat, LargeInputInAnotherEncoding) {
    const std::string input = mixed_lyrics();
    write("mixed.txt", input);
    const Outcome expected = run({"--threshold", "00:00:50", "mixed.txt"});
    ASSERT_EQ(expected.exit_code, 0);
    // Characters take one, two or four bytes in the first encoding and two or four in the second,
    // so block ends fall inside them in different ways.
    for (const char* encoding : {"gb18030", "utf-16be"}) {
        SCOPED_TRACE(encoding);
        write("encoded.txt", encode_as(input, encoding));
        const Outcome outcome =
            run({"--threshold", "00:00:50", "--encoding", encoding, "encoded.txt"});
        EXPECT_EQ(outcome.exit_code, 0);
        EXPECT_TRUE(outcome.out == expected.out);
    }
}

TEST_F(QuilmereFormat, InPlaceReplacesEachFileOrLeavesItWhole) {
    const std::string sjis = encode_as(JAPANESE, "windows-31j");
    write("utf8.txt", JAPANESE);
    const std::string formatted = run({"utf8.txt"}).out;
    // Valid up to its last byte, so the fault shows after the rest has been decoded. The file must
    // still keep its old bytes.
    const std::string bad = sjis + "\x80";
    write("a.txt", sjis);
    write("b.txt", bad);
    write("c.txt", sjis);
    write("target.txt", sjis);
    // The target is relative and is resolved from the folder of the link, not from the current
    // directory of the test.
    std::filesystem::create_symlink("target.txt", dir_ / "link.txt");
    // A mode that differs from the usual default, so that a replacement created with default
    // permissions would be noticed below.
    chmod((dir_ / "a.txt").c_str(), 0640);

    // The bad and the missing file stand between good ones: the tool has to go on after a failure
    // and still end with exit code 1. The results are compared with the UTF-8 output, since a
    // replaced file is no longer in the encoding it was read in.
    const Outcome outcome = run(
        {"--encoding", "shift_jis", "-i", "a.txt", "b.txt", "missing.txt", "c.txt", "link.txt"});
    EXPECT_EQ(outcome.exit_code, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(read("a.txt"), formatted);
    EXPECT_EQ(read("c.txt"), formatted);
    EXPECT_EQ(read("target.txt"), formatted);
    // Replacing through a link has to change the file it points at; putting a new file in its
    // place would leave target.txt as it was.
    EXPECT_TRUE(std::filesystem::is_symlink(dir_ / "link.txt"));
    EXPECT_EQ(read("b.txt"), bad);
    EXPECT_NE(outcome.err.find("b.txt: not valid Shift_JIS (CP932)"), std::string::npos)
        << outcome.err;
    EXPECT_NE(outcome.err.find("missing.txt: No such file or directory"), std::string::npos);
    EXPECT_EQ(outcome.err.find("a.txt"), std::string::npos) << outcome.err;
    struct stat info {};
    ASSERT_EQ(stat((dir_ / "a.txt").c_str(), &info), 0);
    // The mask removes the file-type bits and leaves the permissions with the set-user, set-group
    // and sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // No temporary file is left behind.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        names.push_back(entry.path().filename().string());
    }
    // The order in which a directory is listed is unspecified. The three .bin files in the
    // expected list come from the runs themselves.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"a.txt", "b.txt", "c.txt", "link.txt", "stderr.bin",
                                        "stdin.bin", "stdout.bin", "target.txt", "utf8.txt"}));

    // All of them formatted: exit 0, and formatting UTF-8 again changes nothing.
    const Outcome again = run({"--in-place", "a.txt", "c.txt"});
    EXPECT_EQ(again.exit_code, 0) << again.err;
    EXPECT_EQ(read("a.txt"), formatted);

    const std::string usage = "usage: quilmere-format";
    // In place needs at least one file and cannot take standard input, two files need the in-place
    // option, and the option takes no value. The file is read after each refusal to show that
    // arguments are checked before anything is replaced.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"-i"},
                                                 {"-i", "a.txt", "-"},
                                                 {"a.txt", "c.txt"},
                                                 {"--in-place=yes", "a.txt"}}) {
        const Outcome refused = run(args);
        EXPECT_EQ(refused.exit_code, 2);
        EXPECT_NE(refused.err.find(usage), std::string::npos) << refused.err;
        EXPECT_EQ(read("a.txt"), formatted);
    }
}

// A song in the LRC form, with CR LF line ends and a byte-order mark, and what it becomes.
const std::string SONG =
    "\xEF\xBB\xBF[ti:Morning Song]\r\n[ar:Someone]\r\n[offset:+200]\r\n"
    "[00:10.00]<00:10.00>Hello <00:10.80>bright <00:11.50>world<00:12.20>\r\n"
    "[00:14.50]Second line, start only\r\n[00:16.00]Third line[00:18.40]\r\n"
    "[00:19.00]Fourth line\r\n[00:23.50]\r\n[00:27.00][01:30.00]Chorus sung twice\r\n"
    "[00:31.00]Last line\r\n";
// The expected song is kept in pieces because the variants differ at the joints: timed breaks put
// a line between the head and the middle, and expanded repeats change what follows the middle.
const std::string SONG_HEAD =
    "\xEF\xBB\xBF[ti:Morning Song]\n[ar:Someone]\n[offset:+200]\n\n"
    "[00:10.00]<00:10.00>Hello <00:10.80>bright <00:11.50>world<00:12.20>\n";
const std::string SONG_MIDDLE =
    "\n[00:14.50]Second line, start only\n[00:16.00]Third line[00:18.40]\n\n"
    "[00:19.00]Fourth line\n[00:23.50]\n";

TEST_F(QuilmereFormat, TagForms) {
    const std::string usage = "usage: quilmere-format";
    const std::vector<Case> cases = {
        {"lrc",
         {"--tags", "lrc", "song.lrc"},
         "",
         0,
         SONG_HEAD + SONG_MIDDLE + "[00:27.00][01:30.00]Chorus sung twice\n\n[00:31.00]Last line",
         {}},
        {"lrc with timed breaks",
         {"--tags=lrc", "--timed-breaks"},
         SONG,
         0,
         SONG_HEAD + "[00:12.20]\n" + SONG_MIDDLE +
             "[00:27.00][01:30.00]Chorus sung twice\n\n[00:31.00]Last line",
         {}},
        {"lrc with repeat lines expanded",
         {"--expand-repeats", "--tags", "lrc", "song.lrc"},
         "",
         0,
         SONG_HEAD + SONG_MIDDLE +
             "\n[00:27.00]Chorus sung twice\n\n[00:31.00]Last line\n\n"
             "[01:30.00]Chorus sung twice",
         {}},
        {"standard by name", {"--tags", "standard", "lyrics.txt"}, "", 0, FORMATTED, {}},
        {"lrc removing blank lines",
         {"--tags", "lrc", "--remove-blank-lines", "lyrics.txt"},
         "",
         0,
         NO_BLANKS,
         {}},
        {"timed breaks without lrc",
         {"--timed-breaks", "song.lrc"},
         "",
         2,
         "",
         {"--timed-breaks needs --tags lrc", usage}},
        {"expanded repeats with the standard form",
         {"--tags", "standard", "--expand-repeats", "song.lrc"},
         "",
         2,
         "",
         {"--expand-repeats needs --tags lrc", usage}},
        {"unknown form", {"--tags", "lyrics", "song.lrc"}, "", 2, "", {"unknown tag form lyrics"}},
        // Bytes that are no UTF-8, and control codes, are shown escaped, never raw.
        {"unknown form not UTF-8",
         {"--tags", "lr\xFF\x1B", "song.lrc"},
         "",
         2,
         "",
         {"unknown tag form lr\\xFF\\x1B ("}},
        {"form without a value", {"song.lrc", "--tags"}, "", 2, "", {"--tags needs a value"}},
    };
    write("song.lrc", SONG);
    write("lyrics.txt", LYRICS);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expect_outcome(run(c.args, c.stdin_bytes, Stdin::pipe), c);
    }
}

// A song with @ lines: a title, and a block of ruby lines whose tags count from the base's start
// in the reading and are times of the song in the last two fields.
const std::string ISLANDS =
    "@Title=島の歌\r\n[00:01:00]島[00:02:00]島[00:03:00]\r\n[00:03:50]海[00:04:00]\r\n"
    "[00:04:10]空[00:05:00]\r\n@Ruby1=島,しま,,[00:02:00]\r\n@Ruby2=島,じ[00:00:50]ま,[00:02:00]"
    "\r\n";
const std::string ISLANDS_APART =
    "@Title=島の歌\n\n[00:01:00]島[00:02:00]島[00:03:00]\n[00:03:50]海[00:04:00]\n\n"
    "[00:04:10]空[00:05:00]\n\n@Ruby1=島,しま,,[00:02:00]\n@Ruby2=島,じ[00:00:50]ま,[00:02:00]";
const std::string ISLANDS_AS_LYRICS =
    "@Title=島の歌\n[00:01:00]島[00:02:00]島[00:03:00]\n\n[00:03:50]海[00:04:00]\n"
    "[00:04:10]空[00:05:00]\n\n@Ruby1=島,しま,,[00:02:00]\n@Ruby2=島,じ[00:00:50]ま,[00:02:00]";

TEST_F(QuilmereFormat, AtLines) {
    const std::string usage = "usage: quilmere-format";
    const std::vector<Case> cases = {
        {"apart", {"--at-lines", "apart", "islands.txt"}, "", 0, ISLANDS_APART, {}},
        {"apart in any case", {"--at-lines=Apart"}, ISLANDS, 0, ISLANDS_APART, {}},
        {"as lyric lines by default", {"islands.txt"}, "", 0, ISLANDS_AS_LYRICS, {}},
        {"as lyric lines by name", {"--at-lines", "LYRIC"}, ISLANDS, 0, ISLANDS_AS_LYRICS, {}},
        {"apart in the LRC form",
         {"--tags", "lrc", "--at-lines", "apart", "--interval", "9"},
         "[ti:Song]\n@Title=x\n[00:01.00]a[00:02.50]\n@Ruby1=a,b,,[00:02.00]\n[00:04.10]b\n@Ruby2="
         "b,c",
         0,
         "[ti:Song]\n@Title=x\n\n[00:01.00]a[00:02.50]\n@Ruby1=a,b,,[00:02.00]\n[00:04.10]b\n\n"
         "@Ruby2=b,c",
         {}},
        {"the page check leaves them out",
         {"--check", "--at-lines", "apart", "islands.txt"},
         "",
         0,
         "",
         {}},
        {"read as lyric lines, the ruby block has findings",
         {"--check", "islands.txt"},
         "",
         3,
         "4: short page, shown -1.50 s\n7: starts 3.00 s before the line before it ends\n"
         "8: starts 1.50 s before the line before it ends\n",
         {}},
        {"a shift moves the range fields only",
         {"--shift", "1", "--at-lines", "apart", "islands.txt"},
         "",
         0,
         "@Title=島の歌\n\n[00:02:00]島[00:03:00]島[00:04:00]\n[00:04:50]海[00:05:00]\n\n"
         "[00:05:10]空[00:06:00]\n\n@Ruby1=島,しま,,[00:03:00]\n@Ruby2=島,じ[00:00:50]ま,[00:03:"
         "00]",
         {}},
        {"a conversion writes line tags in ruby lines",
         {"--convert", "lrc", "--at-lines", "apart", "islands.txt"},
         "",
         0,
         "@Title=島の歌\n\n[00:01.00]島<00:02.00>島<00:03.00>\n[00:03.50]海<00:04.00>\n\n"
         "[00:04.10]空<00:05.00>\n\n@Ruby1=島,しま,,[00:02.00]\n@Ruby2=島,じ[00:00.50]ま,[00:02."
         "00]",
         {}},
        {"an unknown reading",
         {"--at-lines", "ruby", "islands.txt"},
         "",
         2,
         "",
         {"unknown reading of @ lines ruby"}},
        {"an empty reading", {"--at-lines=", "islands.txt"}, "", 2, "", {"unknown reading"}},
        {"no reading",
         {"islands.txt", "--at-lines"},
         "",
         2,
         "",
         {"--at-lines needs a value", usage}},
    };
    write("islands.txt", ISLANDS);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expect_outcome(run(c.args, c.stdin_bytes, Stdin::pipe), c);
    }
}

// Block by block, lines held back after a header included, the tool gives what the window would.
TEST_F(QuilmereFormat, LrcMatchesTheTransformsOnLargeText) {
    std::string input = quilmere::testdata::make_lrc_lyrics(3 * 1000 * 1000, 5);
    // Header lines in the middle, after lines that end in a tag, some at block boundaries.
    for (std::size_t at = 100000; at < input.size(); at += 65536 + 777) {
        // Insertion is right after a line break, so the header starts a line. The text has to end
        // in a line break: without one ahead, find gives npos, adding 1 wraps to 0, and the loop
        // starts again from the front. The step is 777 bytes more than 64 KiB, so the insertions
        // drift against blocks of that size.
        at = input.find('\n', at) + 1;
        input.insert(at, "[la:ja]\n[00:00.00]\n");
    }
    write("large.lrc", input);
    std::string folded = input;
    text::fold_carriage_returns(folded);
    const std::u16string units = text::checks::to_utf16(text::checks::model_decode(folded)).first;
    for (const bool timed_breaks : {false, true}) {
        std::u16string output;
        // 210 centiseconds and 2 lines are the values the tool uses when none are given, and the
        // arguments below give none. The two have to be changed together.
        text::format_stanzas(units, 210, 2, text::FormOptions(text::TagForm::lrc, timed_breaks),
                             [&output](std::u16string_view piece) { output += piece; });
        const std::string expected = text::encode_text(text::checks::from_utf16(output).first);
        std::vector<std::string> args = {"--tags", "lrc", "large.lrc"};
        if (timed_breaks) {
            args.push_back("--timed-breaks");
        }
        const Outcome outcome = run(args);
        EXPECT_EQ(outcome.exit_code, 0);
        EXPECT_TRUE(outcome.out == expected) << "timed breaks " << timed_breaks;
    }
}

TEST_F(QuilmereFormat, Version) {
    // As with --help, the request wins over the malformed threshold before it.
    const Outcome outcome = run({"--threshold", "bad", "--version"});
    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_EQ(outcome.out, std::string("quilmere-format ") + QUILMERE_VERSION + "\n");
    EXPECT_EQ(outcome.err, "");
}

// --shift moves every time of the input before formatting; --convert writes the formatted
// output in the other tag form. A refusal names the lines and writes nothing.
TEST_F(QuilmereFormat, ShiftsAndConverts) {
    const std::string usage = "usage: quilmere-format";
    const std::string example =
        "[ti:Morning Song]\n[ar:Someone]\n[offset:+200]\n"
        "[00:10.00]<00:10.00>Hello <00:10.80>bright <00:11.50>world<00:12.20>\n"
        "[00:14.50]Second line, start only\n[00:16.00]Third line[00:18.40]\n"
        "[00:19.00]Fourth line\n[00:23.50]\n[00:27.00][01:30.00]Chorus sung twice\n"
        "[00:31.00]Last line\n";
    const std::vector<Case> cases = {
        {"shift forward",
         {"--shift", "+12.34"},
         LYRICS,
         0,
         "[00:13:34]A[00:14:84]\n[00:15:34]B[00:16:34]\n\n[00:18:44]C[00:19:34]\n[00:19:54]D\n\nE",
         {}},
        {"negative shift as the next word",
         {"--shift", "-0.5", "lyrics.txt"},
         "",
         0,
         "[00:00:50]A[00:02:00]\n[00:02:50]B[00:03:50]\n\n[00:05:60]C[00:06:50]\n[00:06:70]D\n\nE",
         {}},
        {"shift as name=value",
         {"--shift=-0.5", "--remove-blank-lines"},
         LYRICS,
         0,
         "[00:00:50]A[00:02:00]\n[00:02:50]B[00:03:50]\n[00:05:60]C[00:06:50]\n[00:06:70]D  \nE",
         {}},
        {"shift of 0 writes plain tags", {"--shift", "0"}, "[00:75:00]x", 0, "[01:15:00]x", {}},
        {"shift in LRC",
         {"--tags", "lrc", "--shift", "0.125", "--interval", "9"},
         "[00:10.5]A\r\n<0:12>B",
         0,
         "[00:10.625]A\n<00:12.125>B",
         {}},
        {"shift below zero",
         {"--shift", "-1.01"},
         LYRICS,
         1,
         "",
         {"line 1: a time would go below 00:00: [00:01:00]A[00:02:50]"}},
        {"shift to 100 minutes",
         {"--shift", "1"},
         "[00:01:00]A\n\n[99:59:00]B\n",
         1,
         "",
         {"line 3: a time would reach 100 minutes, the latest the standard form writes: ",
          "[99:59:00]B"}},
        // The LRC form's own limit, not the standard form's.
        {"shift to the LRC form's latest",
         {"--tags", "lrc", "--shift", "1"},
         "[00:01.00]A\n[999999:59.50]B\n",
         1,
         "",
         {"line 2: a time would reach 1000000 minutes, the latest the LRC form writes: "}},
        {"three decimals in the standard form",
         {"--shift", "0.125"},
         LYRICS,
         2,
         "",
         {"--shift", "0.125"}},
        {"shift that is no number", {"--shift", "1:00"}, LYRICS, 2, "", {"1:00"}},
        {"shift without a value", {"--shift"}, LYRICS, 2, "", {"--shift", usage}},

        {"to LRC",
         {"--convert", "lrc"},
         LYRICS,
         0,
         "[00:01.00]A<00:02.50>\n[00:03.00]B<00:04.00>\n\n[00:06.10]C<00:07.00>\n[00:07.20]D\n\nE",
         {}},
        {"to LRC counts the dropped prefixes",
         {"--convert=lrc"},
         "[2|00:01:00]A[10|00:02:00]\n[00:03:00]B",
         0,
         "[00:01.00]A<00:02.00>\n[00:03.00]B",
         {"2 N| prefixes dropped"}},
        {"shift, then to LRC",
         {"--shift", "1", "--convert", "lrc", "--interval", "9"},
         "[00:01:00]A\n[00:02:00]B",
         0,
         "[00:02.00]A\n[00:03.00]B",
         {}},
        {"to the standard form",
         {"--tags", "lrc", "--threshold", "00:02:10", "--expand-repeats", "--convert", "standard"},
         example,
         0,
         "[00:10:00][00:10:00]Hello [00:10:80]bright [00:11:50]world[00:12:20]\n\n"
         "[00:14:50]Second line, start only\n[00:16:00]Third line[00:18:40]\n\n"
         "[00:19:00]Fourth line\n[00:23:50]\n\n[00:27:00]Chorus sung twice\n\n"
         "[00:31:00]Last line\n\n[01:30:00]Chorus sung twice",
         {"the [offset:] header (+0.2 s) was dropped: the times do not include it unless "
          "--shift -0.2 moved them"}},
        {"an offset applied, then to the standard form",
         {"--tags", "lrc", "--shift", "-0.2", "--interval", "9", "--convert", "standard"},
         "[offset:+200]\n[00:10.00]A\n[00:11.005]B",
         0,
         "[00:09:80]A\n[00:10:80]B",
         {"1 tag lost a millisecond digit", "the [offset:] header (+0.2 s) was dropped"}},
        {"to the standard form counts the lost digits",
         {"--tags", "lrc", "--convert", "standard"},
         "[00:10.125]A\n[00:11.5]B<00:12.001>",
         0,
         "[00:10:12]A\n[00:11:50]B[00:12:00]",
         {"2 tags lost a millisecond digit"}},
        {"a repeat line refuses",
         {"--tags", "lrc", "--threshold", "00:02:10", "--convert", "standard"},
         example,
         1,
         "",
         {"output line 12", "--expand-repeats", "[00:27.00][01:30.00]Chorus sung twice"}},
        {"100 minutes refuse",
         {"--tags", "lrc", "--convert", "standard"},
         "[00:10.00]A\n[100:00.00]B",
         1,
         "",
         {"output line 3: a time would reach 100 minutes, the latest the standard form writes",
          "[100:00.00]B"}},
        // Values in any letter case, as --encoding's.
        {"forms in capitals",
         {"--tags", "LRC", "--convert", "Standard"},
         "[00:10.00]A",
         0,
         "[00:10:00]A",
         {}},
        {"to LRC from LRC", {"--tags", "lrc", "--convert", "lrc"}, LYRICS, 2, "", {usage}},
        {"to the standard form from it", {"--convert", "standard"}, LYRICS, 2, "", {usage}},
        {"convert while removing blank lines",
         {"--convert", "lrc", "--remove-blank-lines"},
         LYRICS,
         2,
         "",
         {"--remove-blank-lines", usage}},
        {"unknown form", {"--convert", "srt"}, LYRICS, 2, "", {"srt"}},
    };
    write("lyrics.txt", LYRICS);
    for (const Case& c : cases) {
        for (const Stdin stdin_kind : {Stdin::file, Stdin::pipe}) {
            SCOPED_TRACE(std::string(c.name) +
                         (stdin_kind == Stdin::pipe ? ", through a pipe" : ""));
            expect_outcome(run(c.args, c.stdin_bytes, stdin_kind), c);
        }
    }
}

// A refused shift leaves a file replaced in place as it was, and every refused line is named.
TEST_F(QuilmereFormat, RefusedShiftInPlaceLeavesTheFile) {
    // Moved by -0.25, the first line would land at -0.15 and the third at -0.05, while the second
    // could move. No part of the shift is applied, and the whole of standard error is compared, so
    // a line that could move must not be named.
    const std::string lyrics = "[00:00:10]A\n[00:05:00]B\n[00:00:20]C[00:00:30]\n";
    write("song.txt", lyrics);
    const Outcome outcome = run({"-i", "song.txt", "--shift", "-0.25"});
    EXPECT_EQ(outcome.exit_code, 1);
    EXPECT_EQ(read("song.txt"), lyrics);
    EXPECT_EQ(outcome.err,
              "quilmere-format: song.txt: --shift: line 1: a time would go below 00:00: "
              "[00:00:10]A\n"
              "quilmere-format: song.txt: --shift: line 3: a time would go below 00:00: "
              "[00:00:20]C[00:00:30]\n");
}

// --export, --keep-pages and --lead: the subtitles instead of the text, each exit status.
TEST_F(QuilmereFormat, ExportsSubtitles) {
    const std::string song =
        "[00:01:00]夜[00:01:50]空[00:02:00]に[00:02:40]\n"
        "[00:02:60]星[00:03:00]が[00:03:50]\n"
        "[00:06:00]ひとつ[00:07:00]\n";
    const std::string srt =
        "1\n00:00:00,000 --> 00:00:03,500\n夜空に\n星が\n\n"
        "2\n00:00:05,000 --> 00:00:07,000\nひとつ\n\n";
    const std::string ass_events =
        "[Events]\n"
        "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
        "Dialogue: "
        "0,0:00:00.00,0:00:03.50,Karaoke,,0,0,180,,{\\k100}{\\kf50}夜{\\kf50}空{\\kf40}に\n"
        "Dialogue: 0,0:00:00.00,0:00:03.50,Karaoke,,0,0,60,,{\\k260}{\\kf40}星{\\kf50}が\n"
        "Dialogue: 0,0:00:05.00,0:00:07.00,Karaoke,,0,0,60,,{\\k100}{\\kf100}ひとつ\n";
    const std::string usage = "usage: quilmere-format";
    const std::string not_with = "--export cannot be used with ";
    const std::string keeps = "--keep-pages exports the input's own pages: ";
    const std::string bad_lead = "the --lead value must be seconds of 0 or more";
    const std::vector<Case> cases = {
        {"srt", {"--export", "srt"}, song, 0, srt, {}},
        {"the name in any case, after the formatting options",
         {"--threshold", "00:02:10", "--interval=2", "--export=SRT"},
         song,
         0,
         srt,
         {}},
        {"vtt",
         {"--export", "vtt"},
         song,
         0,
         "WEBVTT\n\n00:00:00.000 --> 00:00:03.500\n"
         "<00:00:01.000>夜<00:00:01.500>空<00:00:02.000>に\n<00:00:02.600>星<00:00:03.000>が\n\n"
         "00:00:05.000 --> 00:00:07.000\n<00:00:06.000>ひとつ\n\n",
         {}},
        {"the input's own pages",
         {"--export", "srt", "--keep-pages"},
         song,
         0,
         "1\n00:00:00,000 --> 00:00:07,000\n夜空に\n星が\nひとつ\n\n",
         {}},
        {"a lead of half a second",
         {"--lead", "0.5", "--export", "srt"},
         song,
         0,
         "1\n00:00:00,500 --> 00:00:03,500\n夜空に\n星が\n\n"
         "2\n00:00:05,500 --> 00:00:07,000\nひとつ\n\n",
         {}},
        {"the LRC form, its offset applied",
         {"--tags", "lrc", "--export", "srt"},
         "[offset:+500]\n[00:02.00]A<00:03.00>\n",
         0,
         "1\n00:00:00,500 --> 00:00:02,500\nA\n\n",
         {}},
        {"what was left out, counted",
         {"--export", "srt", "--keep-pages"},
         "@Ruby1=星,ほし\n[00:01:00]星[00:02:00]\n[00:02:50]\n\n[00:03:00] \n",
         0,
         "1\n00:00:00,000 --> 00:00:03,000\n星\n\n",
         {"quilmere-format: standard input: --export SRT: left out 1 page (shown for no time, or "
          "without a line to write) and 2 timed lines (without text, or on a page left out)\n",
          "quilmere-format: standard input: --export SRT: left out 1 ruby line (SRT has no place "
          "for ruby)\n"}},
        {"a text without timing is refused, naming the line",
         {"--export", "ass"},
         "[00:00:01]ok\n[00:02:00]A[00:01:00]\n",
         1,
         "",
         {"quilmere-format: standard input: --export ASS: output line 2: a tag is earlier than a "
          "tag before it: [00:02:00]A[00:01:00]\n"}},
        {"the input's lines, with --keep-pages",
         {"--export", "vtt", "--keep-pages"},
         "\n[00:02:00]A\n[00:01:00]B\n",
         1,
         "",
         {"--export WebVTT: line 3: the line starts before the timed line before it: "
          "[00:01:00]B\n"}},
        {"10 hours in ASS",
         {"--export", "ass", "--tags", "lrc"},
         "[599:59.000]A<600:00.000>\n",
         1,
         "",
         {"--export ASS: output line 1: shown at 10:00:00.00 or later, which ASS cannot write"}},
        {"100 hours in SRT",
         {"--export", "srt", "--tags", "lrc"},
         "[5999:59.000]A<6000:00.000>\n",
         1,
         "",
         {"--export SRT: output line 1: shown at 100 hours or later, which SRT cannot write"}},

        {"unknown format", {"--export", "txt"}, song, 2, "", {"unknown export format txt"}},
        {"malformed lead", {"--export", "srt", "--lead", "1.234"}, song, 2, "", {bad_lead}},
        {"negative lead", {"--export", "srt", "--lead", "-0.5"}, song, 2, "", {bad_lead}},
        {"empty lead", {"--export", "srt", "--lead="}, song, 2, "", {bad_lead}},
        {"with --check", {"--export", "srt", "--check"}, song, 2, "", {not_with + "--check"}},
        {"with --shift", {"--export", "srt", "--shift", "1"}, song, 2, "", {not_with + "--shift"}},
        {"with --convert",
         {"--export", "srt", "--convert", "lrc"},
         song,
         2,
         "",
         {not_with + "--convert"}},
        {"with --remove-blank-lines",
         {"--export", "srt", "--remove-blank-lines"},
         song,
         2,
         "",
         {not_with + "--remove-blank-lines", usage}},
        {"with --in-place",
         {"--export", "srt", "-i", "lyrics.txt"},
         "",
         2,
         "",
         {not_with + "--in-place"}},
        {"keep pages with a threshold",
         {"--export", "srt", "--keep-pages", "--threshold", "00:01:00"},
         song,
         2,
         "",
         {keeps + "--threshold"}},
        {"keep pages with auto threshold",
         {"--export", "srt", "--keep-pages", "--threshold=auto"},
         song,
         2,
         "",
         {keeps + "--threshold"}},
        {"keep pages with an interval",
         {"--export", "srt", "--keep-pages", "--interval", "3"},
         song,
         2,
         "",
         {keeps + "--interval"}},
        {"keep pages with balance",
         {"--export", "srt", "--keep-pages", "--balance"},
         song,
         2,
         "",
         {keeps + "--balance"}},
        {"keep pages without export",
         {"--keep-pages"},
         song,
         2,
         "",
         {"--keep-pages needs --export"}},
        {"lead without export", {"--lead", "1"}, song, 2, "", {"--lead needs --export"}},
        {"keep pages takes no value", {"--export", "srt", "--keep-pages=1"}, song, 2, "", {usage}},
    };
    write("lyrics.txt", song);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expect_outcome(run(c.args, c.stdin_bytes, Stdin::pipe), c);
    }
    // ASS: the header, then the events; from a file as from a pipe.
    const Outcome ass = run({"--export", "ass", "lyrics.txt"});
    EXPECT_EQ(ass.exit_code, 0);
    EXPECT_TRUE(ass.out.starts_with("[Script Info]\nScriptType: v4.00+\n")) << ass.out;
    EXPECT_TRUE(ass.out.ends_with("\n\n" + ass_events)) << ass.out;
    EXPECT_EQ(ass.err, "");
}

}  // namespace
