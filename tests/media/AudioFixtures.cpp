/*
 * Writes short mono audio fixtures through libavformat and libavcodec, builds WAV files byte by
 * byte, and measures a file's length in two ways. The internal Encoder sets up the muxer, encoder
 * and stream in its constructor, which ends by writing the header, so encode must run after it;
 * WriteAudio calls encode once. encode generates silence followed by a tone or noise, feeds the
 * frames through send, flushes the encoder and writes the trailer. DecodedMilliseconds counts
 * every decoded sample, while DeclaredMilliseconds reads the duration the container declares; both
 * open files through openInput.
 */
#include "tests/media/AudioFixtures.h"

#include "media/FfmpegHolders.h"
#include "media/MediaError.h"

#include <QFile>
#include <algorithm>
#include <bit>
#include <cmath>
#include <random>
#include <stdexcept>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

namespace lumiset::test {
namespace {

// Lets callers pass a plain C string label to CheckMedia.
void check(int result, const char* what) {
    CheckMedia(result, QString::fromUtf8(what));
}

// Scans the codec's list in the codec's own order and takes the first planar float or signed
// 16-bit format. The encode loop writes only these two formats, and only into data[0], which holds
// the single mono channel in either layout. If the list is null or has neither format, this
// throws.
AVSampleFormat pickSampleFormat(const AVCodec* codec) {
    for (const AVSampleFormat* f = codec->sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; ++f)
        if (*f == AV_SAMPLE_FMT_FLTP || *f == AV_SAMPLE_FMT_S16)
            return *f;
    throw std::runtime_error("no usable sample format");
}

class Encoder {
public:
    Encoder(const QString& path, const AudioSpec& design) {
        AVFormatContext* raw = nullptr;
        const QByteArray name = QFile::encodeName(path);
        // The muxer is chosen by the name in design.container, such as "mp3" or "wav", and the
        // path is passed as well.
        check(avformat_alloc_output_context2(&raw, nullptr, design.container, name.constData()), "output");
        output_.reset(raw);
        const AVCodec* codec = avcodec_find_encoder_by_name(design.encoder);
        if (!codec)
            throw std::runtime_error("no encoder");
        codec_.reset(avcodec_alloc_context3(codec));
        codec_->sample_rate = design.sampleRate;
        codec_->sample_fmt = pickSampleFormat(codec);
        // One channel only: the sample loop in encode fills data[0] and nothing else.
        av_channel_layout_default(&codec_->ch_layout, 1);
        // One tick per sample, so a pts is a sample index: at 44100 Hz, the frame that starts at
        // sample 1152 gets pts 1152.
        codec_->time_base = AVRational{1, design.sampleRate};
        if (output_->oformat->flags & AVFMT_GLOBALHEADER)
            codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        // Variable bit rate asks for quality scale 2, expressed in lambda units. Otherwise the
        // encoder gets a fixed 128 kb/s.
        if (design.variableBitRate) {
            codec_->flags |= AV_CODEC_FLAG_QSCALE;
            codec_->global_quality = FF_QP2LAMBDA * 2;
        } else {
            codec_->bit_rate = 128000;
        }
        check(avcodec_open2(codec_.get(), codec, nullptr), "encoder");
        stream_ = avformat_new_stream(output_.get(), nullptr);
        // Runs after avcodec_open2, so the stream takes the values that opening the encoder filled
        // in.
        check(avcodec_parameters_from_context(stream_->codecpar, codec_.get()), "parameters");
        stream_->time_base = codec_->time_base;
        check(avio_open(&output_->pb, name.constData(), AVIO_FLAG_WRITE), "open");
        DictionaryHolder options;
        // The Xing frame is left out only on request, through the mp3 muxer's write_xing option,
        // which is passed to avformat_write_header.
        if (!design.xingHeader)
            options.set("write_xing", "0");
        check(avformat_write_header(output_.get(), options.slot()), "header");
    }

    qint64 encode(const AudioSpec& design) {
        // Encoders that report no frame size, such as PCM, get chunks of 1024 samples.
        const int frameSize = codec_->frame_size > 0 ? codec_->frame_size : 1024;
        const qint64 silent = std::llround(design.silentSeconds * design.sampleRate);
        // Example: 2.0 s of silence and 3.0 s of sound at 44100 Hz give silent = 88200 and total =
        // 132300.
        const qint64 total = silent + std::llround(design.soundSeconds * design.sampleRate);
        // The fixed seed makes the noise, and so the encoded file, the same on every run.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> noise(-0.6f, 0.6f);
        const FrameHolder frame = NewFrame();
        for (qint64 start = 0; start < total; start += frameSize) {
            // The last frame holds only what remains: 132300 samples in frames of 1152 give 114
            // full frames (131328 samples) and a final frame of 972.
            frame->nb_samples = int(std::min<qint64>(frameSize, total - start));
            // These fields are set again on every pass because av_frame_unref at the end of the
            // loop clears them, and av_frame_get_buffer needs them to size the buffer.
            frame->format = codec_->sample_fmt;
            frame->sample_rate = codec_->sample_rate;
            check(av_channel_layout_copy(&frame->ch_layout, &codec_->ch_layout), "layout");
            check(av_frame_get_buffer(frame.get(), 0), "frame");
            for (int i = 0; i < frame->nb_samples; ++i) {
                const qint64 n = start + i;
                const float value =
                    n < silent
                        ? 0.f
                        : (design.noise ? noise(random)
                                        : 0.5f * float(std::sin(2 * M_PI * 440 * n / design.sampleRate)));
                // Float samples are stored as they are. 16-bit samples are scaled by 32767, so the
                // 0.5 tone peaks near 16383.
                if (codec_->sample_fmt == AV_SAMPLE_FMT_FLTP)
                    reinterpret_cast<float*>(frame->data[0])[i] = value;
                else
                    reinterpret_cast<int16_t*>(frame->data[0])[i] = int16_t(value * 32767);
            }
            frame->pts = start;
            send(frame.get());
            av_frame_unref(frame.get());
        }
        // A null frame puts the encoder into draining, so send collects the packets it was still
        // holding back before the trailer is written.
        send(nullptr);
        check(av_write_trailer(output_.get()), "trailer");
        // This counts only the generated samples, not the encoder's added delay or padding.
        return total;
    }

private:
    // After each frame is sent, receives packets until avcodec_receive_packet returns a negative
    // code. Timestamps are rescaled because avformat_write_header may have changed the stream's
    // time base from the encoder's.
    void send(AVFrame* frame) {
        check(avcodec_send_frame(codec_.get(), frame), "send");
        const PacketHolder packet = NewPacket();
        while (avcodec_receive_packet(codec_.get(), packet.get()) >= 0) {
            av_packet_rescale_ts(packet.get(), codec_->time_base, stream_->time_base);
            packet->stream_index = stream_->index;
            check(av_interleaved_write_frame(output_.get(), packet.get()), "write");
        }
    }

    OutputFormatHolder output_;
    CodecContextHolder codec_;
    // Belongs to the output_ context and is never freed on its own.
    AVStream* stream_ = nullptr;
};

// The raw context is put in the holder before probing, so that the holder owns it on every exit
// after that point.
InputFormatHolder openInput(const QString& path) {
    AVFormatContext* raw = nullptr;
    check(avformat_open_input(&raw, QFile::encodeName(path).constData(), nullptr, nullptr), "open input");
    InputFormatHolder input(raw);
    check(avformat_find_stream_info(raw, nullptr), "stream info");
    return input;
}

} // namespace

qint64 WriteAudio(const QString& path, const AudioSpec& design) {
    Encoder encoder(path, design);
    return encoder.encode(design);
}

// Everything is written little-endian into a 44-byte header followed by interleaved data. Example:
// 22050 Hz, 2 channels, 100 frames, 16-bit give dataSize 400, RIFF size 436, byte rate 88200 and
// block align 4.
QByteArray WaveFile(int sampleRate, int channels, qint64 frames,
                    const std::function<float(int channel, qint64 n)>& sample, bool floats) {
    QByteArray bytes;
    const auto add32 = [&bytes](quint32 value) {
        for (int i = 0; i < 4; ++i)
            bytes.append(char((value >> (8 * i)) & 0xFF));
    };
    const auto add16 = [&bytes](quint16 value) {
        bytes.append(char(value & 0xFF));
        bytes.append(char(value >> 8));
    };
    const int width = floats ? 4 : 2;
    const quint32 dataSize = quint32(frames * channels * width);
    bytes.append("RIFF");
    add32(36 + dataSize);
    bytes.append("WAVEfmt ");
    add32(16);
    add16(floats ? 3 : 1); // IEEE float or PCM
    add16(quint16(channels));
    add32(quint32(sampleRate));
    add32(quint32(sampleRate) * quint32(channels * width));
    add16(quint16(channels * width));
    add16(quint16(8 * width));
    bytes.append("data");
    add32(dataSize);
    // Frame-major order: every channel's sample n comes before any sample n+1.
    for (qint64 n = 0; n < frames; ++n)
        for (int c = 0; c < channels; ++c) {
            const float value = sample(c, n);
            if (floats)
                add32(std::bit_cast<quint32>(value));
            else
                add16(quint16(int16_t(std::lround(std::clamp(value, -1.f, 1.f) * 32767))));
        }
    return bytes;
}

// Length is samples * 1000 / sample rate, truncated. Example: 132300 samples at 44100 Hz give
// exactly 3000 ms.
qint64 DecodedMilliseconds(const QString& path) {
    const InputFormatHolder input = openInput(path);
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    check(index, "audio stream");
    const CodecContextHolder decoder(avcodec_alloc_context3(codec));
    check(avcodec_parameters_to_context(decoder.get(), input->streams[index]->codecpar),
          "decoder parameters");
    check(avcodec_open2(decoder.get(), codec, nullptr), "decoder");
    const PacketHolder packet = NewPacket();
    const FrameHolder frame = NewFrame();
    qint64 samples = 0;
    const auto drain = [&] {
        while (avcodec_receive_frame(decoder.get(), frame.get()) >= 0)
            samples += frame->nb_samples;
    };
    while (av_read_frame(input.get(), packet.get()) >= 0) {
        if (packet->stream_index == index) {
            check(avcodec_send_packet(decoder.get(), packet.get()), "decode");
            drain();
        }
        av_packet_unref(packet.get());
    }
    // The null packet flushes the decoder so its held-back frames are counted too. The return
    // value of this call is not checked.
    avcodec_send_packet(decoder.get(), nullptr);
    drain();
    return samples * 1000 / decoder->sample_rate;
}

qint64 DeclaredMilliseconds(const QString& path) {
    // The duration is in AV_TIME_BASE ticks, so the division turns it into whole milliseconds,
    // truncated.
    return openInput(path)->duration / (AV_TIME_BASE / 1000);
}

} // namespace lumiset::test
