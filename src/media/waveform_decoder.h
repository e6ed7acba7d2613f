#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>

#include "media/waveform.h"

class QThread;

namespace quilmere::media {

// Decodes a song's waveform once, on a thread of its own, so that the window stays responsive
// while it does: a 5-minute song takes a good part of a second. One decode at a time: a new song
// cancels the one before, whose results are never reported.
class WaveformDecoder final : public QObject {
    Q_OBJECT

  public:
    explicit WaveformDecoder(QObject* parent = nullptr);
    // Cancels the decode under way and waits for its thread to end.
    ~WaveformDecoder() override;

    // Starts decoding the file at `path`, cancelling the decode under way.
    void decode(const QString& path);
    // Cancels the decode under way; nothing more is reported of it.
    void cancel();
    bool busy() const { return job_ != nullptr; }
    // The file last decoded, or being decoded.
    QString path() const { return path_; }
    // The waveform of the last decode that finished; empty before one, and from decode() on.
    const Waveform& waveform() const { return waveform_; }

  signals:
    // The part of the file decoded so far, from 0 to 1, at most a hundred times a decode.
    void progress(double fraction);
    // The decode ended; waveform() holds it.
    void finished();
    // The decode failed: `reason` in the user's words (Japanese).
    void failed(const QString& reason);

  private:
    struct Job {
        std::atomic<bool> cancelled = false;
    };
    void on_progress(const Job* job, double fraction);
    void on_done(const Job* job, Waveform waveform, const QString& reason, bool decoded);

    std::shared_ptr<Job> job_;
    QString path_;
    Waveform waveform_;
};

}  // namespace quilmere::media
