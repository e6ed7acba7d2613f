#include "media/audio_file_waveform.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "media/peak_builder.h"

namespace quilmere::media {

namespace {

struct InputCloser {
    void operator()(AVFormatContext* input) const { avformat_close_input(&input); }
};
struct CodecFreer {
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct ResamplerFreer {
    void operator()(SwrContext* resampler) const { swr_free(&resampler); }
};

std::string library_text(int error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

WaveformOutcome failure(const std::string& reason) {
    return {WaveformOutcome::Status::failed, {}, reason};
}

// Turns decoded frames of any sample format into planar floats and feeds them to the peaks.
class FrameSink {
  public:
    // False where the frame's format cannot be converted; such frames are left out.
    bool add(const AVFrame& frame) {
        if (!resampler_ && !start(frame)) {
            return false;
        }
        const int channels = frame.ch_layout.nb_channels;
        if (channels != channels_) {
            return false;  // a stream that changes its layout midway; the rest is not drawn
        }
        planes_.resize(static_cast<std::size_t>(channels));
        buffer_.resize(static_cast<std::size_t>(channels) * frame.nb_samples);
        std::vector<std::uint8_t*> outputs(static_cast<std::size_t>(channels));
        for (int channel = 0; channel < channels; ++channel) {
            planes_[channel] =
                buffer_.data() + static_cast<std::size_t>(channel) * frame.nb_samples;
            outputs[channel] = reinterpret_cast<std::uint8_t*>(planes_[channel]);
        }
        const int converted =
            swr_convert(resampler_.get(), outputs.data(), frame.nb_samples,
                        const_cast<const std::uint8_t**>(frame.extended_data), frame.nb_samples);
        if (converted < 0) {
            return false;
        }
        builder_->add(planes_.data(), channels, static_cast<std::size_t>(converted));
        return true;
    }

    bool any() const { return builder_.has_value(); }
    Waveform finish() { return builder_ ? builder_->finish() : Waveform(); }

  private:
    bool start(const AVFrame& frame) {
        SwrContext* resampler = nullptr;
        const auto format = static_cast<AVSampleFormat>(frame.format);
        // FFmpeg 5.1 takes the layouts by pointers to non-const.
        AVChannelLayout layout{};
        if (av_channel_layout_copy(&layout, &frame.ch_layout) < 0) {
            return false;
        }
        const bool made =
            swr_alloc_set_opts2(&resampler, &layout, AV_SAMPLE_FMT_FLTP, frame.sample_rate, &layout,
                                format, frame.sample_rate, 0, nullptr) >= 0 &&
            swr_init(resampler) >= 0;
        av_channel_layout_uninit(&layout);
        if (!made) {
            swr_free(&resampler);
            return false;
        }
        resampler_.reset(resampler);
        channels_ = frame.ch_layout.nb_channels;
        builder_.emplace(frame.sample_rate);
        return true;
    }

    std::unique_ptr<SwrContext, ResamplerFreer> resampler_;
    int channels_ = 0;
    std::optional<PeakBuilder> builder_;
    std::vector<float> buffer_;
    std::vector<float*> planes_;
};

}  // namespace

WaveformOutcome decode_audio_file_waveform(const std::string& path,
                                           const std::atomic<bool>& cancelled,
                                           const std::function<void(double)>& progress) {
    // FFmpeg's warnings (timestamps it mends, durations it estimates) are no concern of the user.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_ERROR); });
    AVFormatContext* opened = nullptr;
    if (const int error = avformat_open_input(&opened, path.c_str(), nullptr, nullptr); error < 0) {
        return failure("ファイルを開けません（" + library_text(error) + "）。");
    }
    const std::unique_ptr<AVFormatContext, InputCloser> input(opened);
    if (const int error = avformat_find_stream_info(input.get(), nullptr); error < 0) {
        return failure("音声として読めません（" + library_text(error) + "）。");
    }
    const AVCodec* codec = nullptr;
    const int stream = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream == AVERROR_DECODER_NOT_FOUND) {
        return failure("この形式の音声は読めません。");
    }
    if (stream < 0) {
        return failure("音声が入っていません。");
    }
    const std::unique_ptr<AVCodecContext, CodecFreer> decoder(avcodec_alloc_context3(codec));
    if (!decoder ||
        avcodec_parameters_to_context(decoder.get(), input->streams[stream]->codecpar) < 0 ||
        avcodec_open2(decoder.get(), codec, nullptr) < 0) {
        return failure(std::string("音声の形式を読めません（") + codec->name + "）。");
    }

    const std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    const std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
    FrameSink sink;
    const auto drain = [&] {
        while (avcodec_receive_frame(decoder.get(), frame.get()) >= 0) {
            sink.add(*frame);
            av_frame_unref(frame.get());
        }
    };
    const std::int64_t size = input->pb ? avio_size(input->pb) : 0;
    int hundredths = 0;
    while (av_read_frame(input.get(), packet.get()) >= 0) {
        if (cancelled.load(std::memory_order_relaxed)) {
            return {WaveformOutcome::Status::cancelled, {}, {}};
        }
        if (packet->stream_index == stream &&
            avcodec_send_packet(decoder.get(), packet.get()) >= 0) {
            drain();
        }
        av_packet_unref(packet.get());
        if (size > 0 && progress) {
            const auto read = static_cast<int>(avio_tell(input->pb) * 100 / size);
            if (read > hundredths) {
                hundredths = read;
                progress(std::min(hundredths, 100) / 100.0);
            }
        }
    }
    avcodec_send_packet(decoder.get(), nullptr);
    drain();
    if (!sink.any()) {
        return failure("音声として読めません（復号できた音がありません）。");
    }
    return {WaveformOutcome::Status::decoded, sink.finish(), {}};
}

}  // namespace quilmere::media
