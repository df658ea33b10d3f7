/*
 * Opens a music file at its best audio stream and decodes it, checking that the declared sample
 * rate and channel count lie within the sound limits. OpenAudioInput comes first, and its
 * AudioInput feeds OpenAudioDecoder and ForEachAudioPacket. DecodeAudio joins these: it sends each
 * packet of the chosen stream, drains the decoder after each packet it accepts, and drains once
 * more after the end. Failures throw Error, or MediaError with FFmpeg's code, and the message
 * begins with the caller's subject.
 */
#include "media/AudioInput.h"

#include "core/Error.h"
#include "media/MediaError.h"

#include <QFile>
#include <QFileInfo>

namespace lumiset {

void CheckSoundShape(int sampleRate, int channels, const QString& subject) {
    if (sampleRate < kMinSoundRate || sampleRate > kMaxSoundRate)
        throw Error(subject + QStringLiteral("的采样率 %1 Hz 无效（应为 %2 到 %3 Hz），无法作为音乐播放。")
                                  .arg(sampleRate)
                                  .arg(kMinSoundRate)
                                  .arg(kMaxSoundRate));
    if (channels < 1 || channels > kMaxSoundChannels)
        throw Error(subject + QStringLiteral("的声道数 %1 无效（应为 1 到 %2），无法作为音乐播放。")
                                  .arg(channels)
                                  .arg(kMaxSoundChannels));
}

AudioInput OpenAudioInput(const QString& path, const QString& subject) {
    const QFileInfo about(path);
    if (!about.exists())
        throw Error(subject + QStringLiteral("不存在。"));
    if (!about.isFile())
        throw Error(subject + QStringLiteral("不是普通文件。"));

    DictionaryHolder options;
    // Limits FFmpeg to the file protocol, and the url names it explicitly, so a path containing a
    // colon is read as a file name and not as another protocol.
    options.set("protocol_whitelist", "file");
    const QByteArray url = "file:" + QFile::encodeName(about.absoluteFilePath());
    AVFormatContext* raw = nullptr;
    const int opened = avformat_open_input(&raw, url.constData(), nullptr, options.slot());
    if (opened < 0)
        throw MediaError(subject + QStringLiteral("不是能读取的音频文件"), opened);
    AudioInput input{InputFormatHolder(raw), nullptr};
    CheckMedia(avformat_find_stream_info(raw, nullptr), subject + QStringLiteral("无法读取"));
    const int index = av_find_best_stream(raw, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (index < 0)
        throw Error(subject + QStringLiteral("不包含声音。"));
    input.stream = raw->streams[index];
    // What the stream does not declare is checked frame by frame as it is decoded.
    const AVCodecParameters* sound = input.stream->codecpar;
    CheckSoundShape(sound->sample_rate > 0 ? sound->sample_rate : kMinSoundRate,
                    sound->ch_layout.nb_channels > 0 ? sound->ch_layout.nb_channels : 1, subject);
    // Discarded streams let the demuxer drop their packets; packets of other streams may still
    // arrive and are skipped by stream index.
    for (unsigned i = 0; i < raw->nb_streams; ++i)
        if (static_cast<int>(i) != index)
            raw->streams[i]->discard = AVDISCARD_ALL;
    return input;
}

void ForEachAudioPacket(const AudioInput& input, const QString& subject,
                        const std::function<void(const AVPacket*)>& use) {
    const PacketHolder packet = NewPacket();
    int read = 0;
    // A negative result ends the loop, and only end of file counts as a normal end; any other code
    // throws after the loop.
    while ((read = av_read_frame(input.format.get(), packet.get())) >= 0) {
        if (packet->stream_index == input.stream->index)
            use(packet.get());
        av_packet_unref(packet.get());
    }
    if (read != AVERROR_EOF)
        throw MediaError(subject + QStringLiteral("读取时出错"), read);
}

CodecContextHolder OpenAudioDecoder(const AudioInput& input, const QString& subject) {
    const AVCodec* codec = avcodec_find_decoder(input.stream->codecpar->codec_id);
    CodecContextHolder decoder(avcodec_alloc_context3(codec));
    // A missing decoder, a failed allocation, unusable parameters and a failed open all give the
    // same message.
    if (!codec || !decoder || avcodec_parameters_to_context(decoder.get(), input.stream->codecpar) < 0 ||
        avcodec_open2(decoder.get(), codec, nullptr) < 0)
        throw Error(subject + QStringLiteral("的声音格式无法解码。"));
    return decoder;
}

void DecodeAudio(const AudioInput& input, const QString& subject,
                 const std::function<void(const AVFrame*)>& use) {
    const CodecContextHolder decoder = OpenAudioDecoder(input, subject);
    const FrameHolder frame = NewFrame();
    // Each frame is unreferenced right after the callback, so the callback must not keep the
    // pointer or its data.
    const auto drain = [&] {
        while (avcodec_receive_frame(decoder.get(), frame.get()) >= 0) {
            use(frame.get());
            av_frame_unref(frame.get());
        }
    };
    ForEachAudioPacket(input, subject, [&](const AVPacket* packet) {
        // A refused packet is skipped with no warning, and the decoder is drained only after a
        // packet it took.
        if (avcodec_send_packet(decoder.get(), packet) >= 0)
            drain();
    });
    // A null packet starts draining, so this last drain collects the frames the decoder still
    // holds.
    avcodec_send_packet(decoder.get(), nullptr);
    drain();
}

} // namespace lumiset
