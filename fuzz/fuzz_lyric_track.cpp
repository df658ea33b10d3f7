// The lyric table of an album: the lines of one LRC file (any encoding, any tags) turned into the line
// shown at each frame of a 16-second album whose one song carries the lyric.
#include "audio/MusicRows.h"
#include "fuzz/FuzzSupport.h"
#include "production/LyricTrack.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lumiset::fuzz::StartQt();
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("lyric.lrc"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(lumiset::fuzz::InputBytes(data, size)) != qint64(size))
        std::abort();
    file.close();

    lumiset::Album album;
    album.music.appendRow({"1", "song", ".mp3", "00:00:16", "song.mp3"});
    const QStringList lyric{"1", "lyric", ".lrc", path};
    album.lyrics.appendRow(lyric);
    album.lyricSettings.appendRow(lyric + lumiset::DefaultLyricSettings());

    lumiset::ProductionPlan plan;
    plan.templates.append({0, 0, 250, QString()});
    plan.passFrames = 250;
    plan.totalFrames = plan.passFrames + lumiset::kClosingFrames;
    plan.songs.append({0, QStringLiteral("song.mp3"), plan.totalFrames});
    const lumiset::ProductionTimeline timeline(plan);
    const lumiset::LyricTrack track(album, plan, timeline);
    // The black first frame shows no line.
    if (!track.at(0).text.isEmpty())
        std::abort();
    for (qint64 frame = 0; frame <= timeline.totalFrames(); ++frame) {
        const lumiset::LyricLine line = track.at(frame);
        if (!line.text.isEmpty() && !line.style)
            std::abort();
    }
    return 0;
}
