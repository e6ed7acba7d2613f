#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "media/waveform.h"

namespace quilmere::media {

struct WaveformOutcome {
    enum class Status { decoded, cancelled, failed };
    Status status = Status::failed;
    Waveform waveform;
    // Why it failed, in the user's words (UTF-8), with the decoder's own text in brackets.
    std::string reason;
};

// Decodes the audio file at `path` (UTF-8) whole, with FFmpeg's libraries, into its waveform.
// Any format they read will do: MP3, AAC in MP4 (.m4a) or raw (.aac), Ogg Vorbis, Opus, FLAC,
// WAV and more. Packets that do not decode are skipped, as players do. Reads `cancelled` after
// every packet; calls `progress` with the part of the file read, from 0 to 1, each time it has
// grown by a hundredth. Runs on the caller's thread; Qt-free.
WaveformOutcome decode_audio_file_waveform(const std::string& path,
                                           const std::atomic<bool>& cancelled,
                                           const std::function<void(double)>& progress);

}  // namespace quilmere::media
