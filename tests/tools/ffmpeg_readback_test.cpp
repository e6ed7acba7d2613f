// The three exports read back by ffmpeg, a reader nobody here wrote: it reads each without an
// error and finds the same cue times (`ffmpeg -i FILE -f srt -`), the same texts in SRT and
// WebVTT cues of plain text, and its libass filter paints an ASS karaoke line in the sung colour
// left of the wipe and in the unsung colour right of it, with the wipe where the time says.
//
// Exits 77 (skipped) when ffmpeg is missing, and only then.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "text/lyrics/export/subtitle_export.h"

namespace {

namespace text = quilmere::text;

// Shown as they are (a lead of 0): plain cues, karaoke with ruby, escaped text, a line of squares
// whose three syllables are sung 07.00–08.00, 08.00–12.00 and 12.00–13.00.
const std::string SONG =
    "@Ruby1=星,ほし\n"
    "[00:01:00]Hello world[00:02:50]\n"
    "\n"
    "[00:02:50]夜[00:03:00]空[00:03:50]に[00:04:00]\n"
    "[00:04:00]星[00:04:50]が[00:05:00]\n"
    "\n"
    "[00:05:00]ひとつ[00:06:00]\n"
    "\n"
    "[00:06:00]A & B < C > D[00:07:00]\n"
    "\n"
    "[00:07:00]■■■[00:08:00]■■■[00:12:00]■■■[00:13:00]\n"
    "\n"
    "[00:13:00]{x} \\N y[00:14:00]\n";

struct Ran {
    int exit_code = -1;
    std::string out;
    std::string err;
};

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FfmpegReadback : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        char pattern[] = "/tmp/quilmere-ffmpeg-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        for (const auto& [format, name] : {std::pair{text::SubtitleFormat::srt, "song.srt"},
                                           std::pair{text::SubtitleFormat::vtt, "song.vtt"},
                                           std::pair{text::SubtitleFormat::ass, "song.ass"}}) {
            const text::SubtitleExport exported =
                text::export_subtitles(SONG, format, text::TagForm::standard, {0});
            ASSERT_TRUE(exported.done());
            std::ofstream(dir_ / name, std::ios::binary) << exported.text;
        }
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(dir_); }

    // Runs a shell command in the temporary folder.
    static Ran run(const std::string& command) {
        const std::string full = "cd '" + dir_.string() + "' && " + command + " 2>stderr.txt";
        Ran result;
        FILE* pipe = popen(full.c_str(), "r");
        if (pipe == nullptr) {
            ADD_FAILURE() << "cannot run " << command;
            return result;
        }
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            result.out.append(buffer, n);
        }
        const int status = pclose(pipe);
        result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.err = read_file(dir_ / "stderr.txt");
        return result;
    }

    static std::filesystem::path dir_;
};

std::filesystem::path FfmpegReadback::dir_;

struct Cue {
    std::string times;  // "HH:MM:SS,mmm --> HH:MM:SS,mmm"
    std::string text;   // its lines joined with LF
};

// The cues of an SRT text, or of a WebVTT text after its first lines (times with '.').
std::vector<Cue> read_cues(const std::string& subtitles, bool numbered) {
    std::vector<Cue> cues;
    std::size_t pos = subtitles.starts_with("WEBVTT\n\n") ? 8 : 0;
    const auto next_line = [&]() {
        const std::size_t end = subtitles.find('\n', pos);
        std::string line = subtitles.substr(pos, end - pos);
        pos = end == std::string::npos ? subtitles.size() : end + 1;
        return line;
    };
    while (pos < subtitles.size()) {
        if (numbered) {
            next_line();
        }
        Cue cue{next_line(), {}};
        for (std::string line = next_line(); !line.empty(); line = next_line()) {
            cue.text += (cue.text.empty() ? "" : "\n") + line;
        }
        for (char& c : cue.times) {
            c = c == '.' ? ',' : c;
        }
        cues.push_back(cue);
    }
    return cues;
}

// ffmpeg's SRT of an ASS Dialogue: "H:MM:SS.cc" Start and End as an SRT cue's times.
std::vector<std::string> dialogue_times(const std::string& ass) {
    std::vector<std::string> times;
    const auto srt_time = [](const std::string& t) {
        return "0" + t.substr(0, 7) + "," + t.substr(8, 2) + "0";
    };
    for (std::size_t at = ass.find("\nDialogue: 0,"); at != std::string::npos;
         at = ass.find("\nDialogue: 0,", at + 1)) {
        times.push_back(srt_time(ass.substr(at + 13, 10)) + " --> " +
                        srt_time(ass.substr(at + 24, 10)));
    }
    return times;
}

std::vector<std::string> times_of(const std::vector<Cue>& cues) {
    std::vector<std::string> times;
    for (const Cue& cue : cues) {
        times.push_back(cue.times);
    }
    return times;
}

const std::string FFMPEG = "ffmpeg -nostdin -v error ";

TEST_F(FfmpegReadback, ReadsEachExportWithTheSameCueTimes) {
    for (const std::string name : {"song.srt", "song.vtt"}) {
        SCOPED_TRACE(name);
        const Ran back = run(FFMPEG + "-i " + name + " -f srt -");
        ASSERT_EQ(back.exit_code, 0) << back.err;
        EXPECT_EQ(back.err, "");
        const std::vector<Cue> ours = read_cues(read_file(dir_ / name), name == "song.srt");
        EXPECT_EQ(ours.size(), 6u);
        EXPECT_EQ(times_of(read_cues(back.out, true)), times_of(ours));
    }
    const Ran back = run(FFMPEG + "-i song.ass -f srt -");
    ASSERT_EQ(back.exit_code, 0) << back.err;
    EXPECT_EQ(back.err, "");
    const std::vector<std::string> dialogues = dialogue_times(read_file(dir_ / "song.ass"));
    EXPECT_EQ(dialogues.size(), 7u);
    EXPECT_EQ(times_of(read_cues(back.out, true)), dialogues);
}

// Plain text: no markup in the WebVTT cue (no timestamp, no ruby), and none of "{", "}" and "\",
// which ffmpeg's conversion through ASS events writes escaped.
TEST_F(FfmpegReadback, PlainCuesKeepTheirTexts) {
    const std::vector<Cue> srt = read_cues(read_file(dir_ / "song.srt"), true);
    const std::vector<Cue> vtt = read_cues(read_file(dir_ / "song.vtt"), false);
    ASSERT_EQ(srt.size(), vtt.size());
    for (const std::string name : {"song.srt", "song.vtt"}) {
        SCOPED_TRACE(name);
        const std::vector<Cue> back = read_cues(run(FFMPEG + "-i " + name + " -f srt -").out, true);
        ASSERT_EQ(back.size(), srt.size());
        std::size_t compared = 0;
        for (std::size_t k = 0; k < srt.size(); ++k) {
            if (vtt[k].text.find_first_of("<{}\\") == std::string::npos) {
                EXPECT_EQ(back[k].text, srt[k].text) << "cue " << k + 1;
                ++compared;
            }
        }
        // "Hello world", "ひとつ" and "A & B < C > D", escaped in WebVTT.
        EXPECT_EQ(compared, 3u);
    }
}

struct Frame {
    int width = 0;
    int height = 0;
    std::string rgb;
};

// A binary PPM ("P6", 8-bit) as ffmpeg writes it.
std::optional<Frame> read_ppm(const std::string& bytes) {
    Frame frame;
    int max = 0;
    int consumed = 0;
    if (std::sscanf(bytes.c_str(), "P6 %d %d %d%n", &frame.width, &frame.height, &max, &consumed) !=
            3 ||
        max != 255) {
        return std::nullopt;
    }
    frame.rgb = bytes.substr(static_cast<std::size_t>(consumed) + 1);
    if (frame.rgb.size() != static_cast<std::size_t>(frame.width) * frame.height * 3) {
        return std::nullopt;
    }
    return frame;
}

// The style's sung colour (PrimaryColour &H00FF8000) and unsung one (SecondaryColour, white).
TEST_F(FfmpegReadback, LibassWipesTheSungColourLeftOfTheUnsung) {
    const Ran font = run("fc-match -f '%{family}' 'Noto Sans CJK JP'");
    ASSERT_NE(font.out.find("Noto Sans CJK JP"), std::string::npos)
        << "libass needs the style's font: install fonts-noto-cjk (fc-match gives " << font.out
        << ")";
    struct Moment {
        const char* time;
        double sung;  // the share of the nine squares sung by then
    };
    for (const Moment moment :
         {Moment{"7.5", 1.5 / 9}, Moment{"10", 4.5 / 9}, Moment{"12.5", 7.5 / 9}}) {
        SCOPED_TRACE(moment.time);
        const Ran rendered = run(FFMPEG +
                                 "-f lavfi -i color=c=black:s=1920x1080:r=4:d=14 -vf ass=song.ass "
                                 "-ss " +
                                 moment.time + " -frames:v 1 -f image2 -c:v ppm -y frame.ppm");
        ASSERT_EQ(rendered.exit_code, 0) << rendered.err;
        const std::optional<Frame> frame = read_ppm(read_file(dir_ / "frame.ppm"));
        ASSERT_TRUE(frame);
        int sung_left = frame->width, sung_right = -1, unsung_left = frame->width,
            unsung_right = -1;
        long sung = 0, unsung = 0;
        for (int y = 0; y < frame->height; ++y) {
            for (int x = 0; x < frame->width; ++x) {
                const auto at = (static_cast<std::size_t>(y) * frame->width + x) * 3;
                const int r = static_cast<unsigned char>(frame->rgb[at]);
                const int g = static_cast<unsigned char>(frame->rgb[at + 1]);
                const int b = static_cast<unsigned char>(frame->rgb[at + 2]);
                if (r < 40 && std::abs(g - 128) < 40 && b > 215) {
                    ++sung;
                    sung_left = std::min(sung_left, x);
                    sung_right = std::max(sung_right, x);
                } else if (r > 215 && g > 215 && b > 215) {
                    ++unsung;
                    unsung_left = std::min(unsung_left, x);
                    unsung_right = std::max(unsung_right, x);
                }
            }
        }
        ASSERT_GT(sung, 1000);
        ASSERT_GT(unsung, 1000);
        EXPECT_LT(sung_right, unsung_left);
        const double wipe =
            static_cast<double>(sung_right - sung_left) / (unsung_right - sung_left);
        EXPECT_NEAR(wipe, moment.sung, 0.06);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) {
        std::puts("ffmpeg is not installed: skipped");
        return 77;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
