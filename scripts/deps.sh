#!/usr/bin/env bash
# Installs the Debian packages that a purpose needs, when they are missing.
#   scripts/deps.sh build|test|run|bench|package
# As root it uses apt-get; otherwise it prints the exact command to run and fails.
set -euo pipefail

# Qt Multimedia plays the song; FFmpeg's libraries decode its waveform.
build_packages=(g++ cmake ninja-build pkg-config qt6-base-dev libicu-dev libboost-dev nlohmann-json3-dev
    qt6-multimedia-dev libavformat-dev libavcodec-dev libswresample-dev libavutil-dev)
# Qt Multimedia plays through GStreamer: playbin, Ogg, Vorbis and Opus are in -base, WAV, FLAC,
# MP4 and the sound servers' outputs in -good, MP3 and AAC decoding in -libav.
gstreamer_packages=(gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav)
# qt6-translations-l10n puts Qt's own menus and dialogs into Japanese, in the program and in
# the window tests that check them.
# dpkg-dev (CPack's dpkg-shlibdeps), appstream, man-db and file check the installed layout and the
# Debian package; imagemagick's import takes screenshots of the window under Xvfb, to look at it;
# x11-utils' xwininfo and xprop read the window manager's frame in the window-manager tests.
# fonts-noto-cjk: the editors' font, which the window tests read lines in, and the ASS style's,
# in which ffmpeg's libass renders the karaoke exports. The ffmpeg command makes the songs of the
# waveform tests and reads the subtitle exports back; one test plays a song.
test_packages=(libgtest-dev libgmock-dev clang libclang-rt-14-dev xvfb xauth openbox xdotool fonts-noto-cjk
    desktop-file-utils qt6-translations-l10n dpkg-dev appstream man-db file imagemagick x11-utils
    ffmpeg "${gstreamer_packages[@]}")
# xdg-utils' xdg-open is how the desktop opens the guide (ヘルプ → Read Me).
run_packages=(fontconfig qt6-translations-l10n xdg-utils "${gstreamer_packages[@]}")
# The media benchmarks make an MP3 song with the ffmpeg command and play a WAV song.
bench_packages=(libbenchmark-dev time libuchardet-dev ffmpeg "${gstreamer_packages[@]}")
package_packages=(dpkg-dev file appstream desktop-file-utils man-db lintian)

wanted=("${build_packages[@]}")
case "${1:-build}" in
build) ;;
test) wanted+=("${test_packages[@]}") ;;
run) wanted+=("${run_packages[@]}") ;;
bench) wanted+=("${bench_packages[@]}") ;;
package) wanted+=("${package_packages[@]}") ;;
*)
    echo "usage: scripts/deps.sh build|test|run|bench|package" >&2
    exit 2
    ;;
esac

is_installed() {
    [ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)" = installed ]
}

missing=()
for package in "${wanted[@]}"; do
    is_installed "$package" || missing+=("$package")
done

# The window's Japanese labels need a font with Japanese glyphs.
if [ "${1:-}" = run ]; then
    if ! command -v fc-list >/dev/null || [ -z "$(fc-list :lang=ja 2>/dev/null)" ]; then
        is_installed fonts-noto-cjk || missing+=(fonts-noto-cjk)
    fi
fi

[ ${#missing[@]} -eq 0 ] && exit 0

if ! command -v dpkg-query >/dev/null; then
    echo "This script installs Debian packages; install the equivalents of: ${missing[*]}" >&2
    exit 1
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Install them, then run this command again:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
