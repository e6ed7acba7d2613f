#!/usr/bin/env bash
# Builds the benchmarks in Release mode into build-bench/, makes a 50 MB lyric file there once,
# runs every benchmark program (bench_*) and times quilmere-format end to end against `wc -m`
# on the same file, with quilmere-format's peak memory, and its peak memory on the file four
# times over (200 MB) through a pipe; then quilmere-format --encoding shift_jis
# on the same text in CP932 against its UTF-8 time, and prints the table of how the encoding
# detectors do; then quilmere-format --tags lrc on a 50 MB text in the LRC form against the
# standard form's time, best of 20 runs of each; and the table of how suggested thresholds find
# planted stanzas.
#   bench/run.sh [RUNS]    RUNS: timed runs of each command, the best counts (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
# Every benchmark that draws runs without a display.
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

runs=${1:-5}
build=build-bench
lyrics=$build/lyrics-50mb.txt

echo "== Build (Release, $build/)"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILMERE_BENCH=ON \
    -DQUILMERE_GUI=ON -DQUILMERE_TESTS=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-2}"

if [ ! -s "$lyrics" ]; then
    echo "== Make $lyrics"
    "$build/bench/make_lyrics" "$lyrics" 50 1
fi
lrc_lyrics=$build/lyrics-50mb.lrc
if [ ! -s "$lrc_lyrics" ]; then
    echo "== Make $lrc_lyrics"
    "$build/bench/make_lyrics" --lrc "$lrc_lyrics" 50 1
fi
cp932_lyrics=$build/lyrics-50mb-cp932.txt
if [ ! -s "$cp932_lyrics" ] || [ "$cp932_lyrics" -ot "$lyrics" ]; then
    echo "== Make $cp932_lyrics"
    iconv -f UTF-8 -t CP932 "$lyrics" >"$cp932_lyrics"
fi

for program in "$build"/bench/bench_*; do
    [ -f "$program" ] && [ -x "$program" ] || continue
    echo "== $(basename "$program")"
    "$program"
done

# Best wall time of `runs` runs of a command whose output is thrown away, in seconds; the peak
# resident memory of the best run, in KB, goes to the file named by $peak_file.
best_of() {
    local best="" seconds kb
    for _ in $(seq "$runs"); do
        seconds=$({ TIMEFORMAT=%3R; time /usr/bin/time -f %M -o "$build/peak.txt" "$@" \
            >/dev/null; } 2>&1)
        kb=$(cat "$build/peak.txt")
        if [ -z "$best" ] || awk -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then
            best=$seconds
            echo "$kb" >"$peak_file"
        fi
    done
    echo "$best"
}

size=$(stat -c %s "$lyrics")
peak_file=$build/format-peak.txt
echo "== End to end on $lyrics ($size bytes), best of $runs"
format_s=$(best_of "$build/quilmere-format" "$lyrics")
format_kb=$(cat "$peak_file")
peak_file=$build/wc-peak.txt
wc_s=$(best_of env LC_ALL=C.UTF-8 wc -m "$lyrics")

awk -v size="$size" -v f="$format_s" -v w="$wc_s" -v kb="$format_kb" 'BEGIN {
    mb = size / 1e6
    printf "quilmere-format: %.3f s, %.0f MB/s, peak memory %d KB\n", f, mb / f, kb
    printf "wc -m:           %.3f s, %.0f MB/s\n", w, mb / w
    ratio = w / f
    memory = kb * 1024 / size
    printf "speed: %.2f times as fast as wc -m (target at least 2): %s\n", ratio,
        (ratio >= 2 ? "met" : "NOT MET")
    printf "memory: %.2f times the file size (target at most 4): %s\n", memory,
        (memory <= 4 ? "met" : "NOT MET")
}'

# A pipe cannot be read twice, and is kept for the second reading out of memory.
echo "== The same file four times over (200 MB) through a pipe"
cat "$lyrics" "$lyrics" "$lyrics" "$lyrics" |
    /usr/bin/time -f %M -o "$build/pipe-peak.txt" "$build/quilmere-format" >/dev/null
echo "quilmere-format, 200 MB through a pipe: peak memory $(cat "$build/pipe-peak.txt") KB"

cp932_size=$(stat -c %s "$cp932_lyrics")
peak_file=$build/cp932-peak.txt
echo "== The same text in CP932 ($cp932_size bytes), best of $runs"
cp932_s=$(best_of "$build/quilmere-format" --encoding shift_jis "$cp932_lyrics")
cp932_kb=$(cat "$peak_file")
awk -v f="$format_s" -v s="$cp932_s" -v kb="$cp932_kb" 'BEGIN {
    printf "quilmere-format --encoding shift_jis: %.3f s, peak memory %d KB\n", s, kb
    ratio = s / f
    printf "time: %.2f times the UTF-8 time (target at most 2): %s\n", ratio,
        (ratio <= 2 ? "met" : "NOT MET")
}'

# The LRC form against the standard form: a ratio near its target, so best of 20 runs of each
# whatever RUNS is, taken in turns so that both meet the machine in the same state.
pair_runs=20
# Best wall times of `pair_runs` runs of the standard and the LRC command, "STANDARD LRC" in
# seconds; the peak memory of the LRC command's best run goes to $build/lrc-peak.txt.
best_pair() {
    local standard_best="" lrc_best="" seconds
    for _ in $(seq "$pair_runs"); do
        # Both under /usr/bin/time, so that both pay for it alike.
        seconds=$({ TIMEFORMAT=%3R; time /usr/bin/time -f %M -o "$build/peak.txt" \
            "$build/quilmere-format" "$lyrics" >/dev/null; } 2>&1)
        if [ -z "$standard_best" ] ||
            awk -v a="$seconds" -v b="$standard_best" 'BEGIN { exit !(a < b) }'; then
            standard_best=$seconds
        fi
        seconds=$({ TIMEFORMAT=%3R; time /usr/bin/time -f %M -o "$build/peak.txt" \
            "$build/quilmere-format" --tags lrc "$lrc_lyrics" >/dev/null; } 2>&1)
        if [ -z "$lrc_best" ] || awk -v a="$seconds" -v b="$lrc_best" 'BEGIN { exit !(a < b) }'; then
            lrc_best=$seconds
            cp "$build/peak.txt" "$build/lrc-peak.txt"
        fi
    done
    echo "$standard_best $lrc_best"
}

lrc_size=$(stat -c %s "$lrc_lyrics")
echo "== The LRC form on $lrc_lyrics ($lrc_size bytes) against the standard form, best of $pair_runs"
read -r standard_s lrc_s < <(best_pair)
lrc_kb=$(cat "$build/lrc-peak.txt")
awk -v f="$standard_s" -v s="$lrc_s" -v kb="$lrc_kb" -v size="$size" -v lrc_size="$lrc_size" \
    -v n="$pair_runs" 'BEGIN {
    printf "quilmere-format --tags lrc: %.3f s, %.0f MB/s, peak memory %d KB\n", s,
        lrc_size / 1e6 / s, kb
    printf "quilmere-format (standard form): %.3f s on %d bytes\n", f, size
    ratio = s / f
    printf "ratio LRC / standard: %.2f (best of %d each; target at most 1.2): %s\n", ratio, n,
        (ratio <= 1.2 ? "met" : "NOT MET")
}'

echo "== Encoding detectors on lyric files"
"$build/bench/detector_table"

echo "== Suggested thresholds on songs with planted stanzas"
"$build/bench/threshold_table"
