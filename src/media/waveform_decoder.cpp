#include "media/waveform_decoder.h"

#include <QFileInfo>
#include <QPointer>
#include <QThread>
#include <cerrno>
#include <utility>

#include "files/failure_reason.h"
#include "media/audio_file_waveform.h"

namespace quilmere::media {

WaveformDecoder::WaveformDecoder(QObject* parent) : QObject(parent) {}

WaveformDecoder::~WaveformDecoder() {
    cancel();
    // The threads of cancelled decodes stop at their next packet; none may outlive this object.
    for (QThread* thread : findChildren<QThread*>(Qt::FindDirectChildrenOnly)) {
        thread->wait();
    }
}

void WaveformDecoder::decode(const QString& path) {
    cancel();
    path_ = path;
    waveform_ = Waveform();
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable()) {
        // The common reasons in the same words as for the lyric files.
        const int error = !file.exists() ? ENOENT : file.isDir() ? EISDIR : EACCES;
        emit failed(files::failure_reason(files::FileAction::read, error));
        return;
    }
    auto job = std::make_shared<Job>();
    job_ = job;
    QThread* thread = QThread::create([this, job, name = path.toStdString()] {
        WaveformOutcome outcome =
            decode_audio_file_waveform(name, job->cancelled, [this, job](double fraction) {
                QMetaObject::invokeMethod(
                    this, [this, job, fraction] { on_progress(job.get(), fraction); });
            });
        if (outcome.status == WaveformOutcome::Status::cancelled) {
            return;
        }
        QMetaObject::invokeMethod(this, [this, job, outcome = std::move(outcome)]() mutable {
            on_done(job.get(), std::move(outcome.waveform), QString::fromStdString(outcome.reason),
                    outcome.status == WaveformOutcome::Status::decoded);
        });
    });
    thread->setParent(this);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::LowPriority);
}

void WaveformDecoder::cancel() {
    if (job_) {
        job_->cancelled = true;
        job_.reset();
    }
}

void WaveformDecoder::on_progress(const Job* job, double fraction) {
    if (job == job_.get()) {
        emit progress(fraction);
    }
}

void WaveformDecoder::on_done(const Job* job, Waveform waveform, const QString& reason,
                              bool decoded) {
    if (job != job_.get()) {
        return;  // a decode cancelled after it had finished
    }
    job_.reset();
    if (decoded) {
        waveform_ = std::move(waveform);
        emit finished();
    } else {
        emit failed(reason);
    }
}

}  // namespace quilmere::media
