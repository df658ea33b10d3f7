// Time and peak memory of the album's sound track as production reads it: a song measured as the plan
// measures it, then 14 seconds of it resampled to 44.1 kHz stereo in an encoder's steps. A plain program,
// one song shape per run (peak memory is the process's):
//     bench_sound <sample rate> <channels> <seconds in the file>
// e.g. "44100 2 240" (a normal song), "1000 1 36" (the lowest rate accepted), "1 1 36000" (a 36 KB WAV
// declaring 1 Hz, refused).
#include "core/Error.h"
#include "media/AlbumSound.h"
#include "media/MusicFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

using namespace lumiset;

namespace {

// Writes a 16-bit PCM WAV of a 100 Hz tone (or what the rate can hold of it) a second at a time, so
// that making it costs no memory of note.
bool writeWave(const QString& path, int sampleRate, int channels, qint64 frames) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes;
    const auto add32 = [&bytes](quint32 value) {
        for (int i = 0; i < 4; ++i)
            bytes.append(char((value >> (8 * i)) & 0xFF));
    };
    const auto add16 = [&bytes](quint16 value) {
        bytes.append(char(value & 0xFF));
        bytes.append(char(value >> 8));
    };
    const quint32 dataSize = quint32(frames * channels * 2);
    bytes.append("RIFF");
    add32(36 + dataSize);
    bytes.append("WAVEfmt ");
    add32(16);
    add16(1);
    add16(quint16(channels));
    add32(quint32(sampleRate));
    add32(quint32(sampleRate) * quint32(channels) * 2);
    add16(quint16(channels * 2));
    add16(16);
    bytes.append("data");
    add32(dataSize);
    for (qint64 n = 0; n < frames; ++n) {
        for (int c = 0; c < channels; ++c)
            add16(quint16(qint16(std::lround(16000 * std::sin(2 * M_PI * 100 * double(n) / sampleRate)))));
        if (bytes.size() >= 65536 || n + 1 == frames) {
            if (file.write(bytes) != bytes.size())
                return false;
            bytes.clear();
        }
    }
    return file.flush();
}

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_sound <sample rate> <channels> <seconds in the file>\n");
        return 2;
    }
    const int rate = std::atoi(argv[1]);
    const int channels = std::atoi(argv[2]);
    const qint64 frames = qint64(std::atof(argv[3]) * rate);
    QTemporaryDir folder;
    const QString path = folder.filePath("song.wav");
    if (!writeWave(path, rate, channels, frames))
        return 2;
    const long before = peakKilobytes();

    QElapsedTimer clock;
    clock.start();
    try {
        const qint64 length = MusicLengthMilliseconds(path);
        std::printf("length: %lld ms\n", static_cast<long long>(length));
    } catch (const Error& e) {
        std::printf("refused: %s\n", qPrintable(e.message()));
    }
    constexpr int kTrackRate = 44100;
    constexpr qint64 kTrack = 14 * kTrackRate;
    AlbumSound sound({{path, 14 * 25}}, kTrackRate, kTrack);
    std::vector<float> left(1152), right(1152);
    for (qint64 done = 0; done < kTrack; done += 1152)
        sound.read(left.data(), right.data(), int(std::min<qint64>(1152, kTrack - done)));
    for (const QString& warning : sound.warnings())
        std::printf("warning: %s\n", qPrintable(warning));
    std::printf("time: %lld ms, peak memory: %ld KB (%ld KB before reading)\n",
                static_cast<long long>(clock.elapsed()), peakKilobytes(), before);
    return 0;
}
