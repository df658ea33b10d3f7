// The music readers, through the entry points import and production use: a file's length, and the
// album's sound read from it for a bounded span (two seconds, resampled to 44.1 kHz stereo).
#include "core/Error.h"
#include "fuzz/FuzzSupport.h"
#include "media/AlbumSound.h"
#include "media/MusicFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir folder;
    static bool quiet = (av_log_set_level(AV_LOG_QUIET), true);
    (void)quiet;
    // FFmpeg finds the format from the content; the name says nothing.
    const QString path = folder.filePath(QStringLiteral("song"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(lumiset::fuzz::InputBytes(data, size)) != qint64(size))
        std::abort();
    file.close();

    try {
        if (lumiset::MusicLengthMilliseconds(path) < 0)
            std::abort();
    } catch (const lumiset::Error&) {
    }

    constexpr int kRate = 44100;
    constexpr qint64 kLength = 2 * kRate;
    lumiset::AlbumSound sound({{path, 50}}, kRate, kLength);
    std::vector<float> left(1152), right(1152);
    for (qint64 done = 0; done < kLength; done += 1152) {
        const int n = int(std::min<qint64>(1152, kLength - done));
        sound.read(left.data(), right.data(), n);
        for (int i = 0; i < n; ++i)
            if (!std::isfinite(left[size_t(i)]) || !std::isfinite(right[size_t(i)]))
                std::abort();
    }
    return 0;
}
