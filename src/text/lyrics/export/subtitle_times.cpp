#include "text/lyrics/export/subtitle_times.h"

namespace quilmere::text::detail {

namespace {

void append_digits(std::string& out, Milliseconds value, int width) {
    char digits[20];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 || count < width);
    while (count > 0) {
        out += digits[--count];
    }
}

}  // namespace

void append_cue_time(std::string& out, Milliseconds time, char separator) {
    append_digits(out, time / 3'600'000, 2);
    out += ':';
    append_digits(out, time / 60'000 % 60, 2);
    out += ':';
    append_digits(out, time / 1000 % 60, 2);
    out += separator;
    append_digits(out, time % 1000, 3);
}

void append_ass_time(std::string& out, Milliseconds centiseconds) {
    append_digits(out, centiseconds / 360'000, 1);
    out += ':';
    append_digits(out, centiseconds / 6000 % 60, 2);
    out += ':';
    append_digits(out, centiseconds / 100 % 60, 2);
    out += '.';
    append_digits(out, centiseconds % 100, 2);
}

}  // namespace quilmere::text::detail
