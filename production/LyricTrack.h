// The lyric line of every album frame: for each song of the song plan that has a lyric file, the line
// found for each second of the song (a line stays until the next second that has a tag), in the script
// and style of the song's lyric settings. Only the seconds the album plays are looked up: a song far
// longer than the album costs no more than the album's length. Each lyric file is read once, when the
// track is made; afterwards the track is read-only and thread-safe.
#pragma once

#include "audio/LyricStyle.h"
#include "core/Album.h"
#include "production/ProductionStop.h"
#include "production/ProductionTimeline.h"

#include <QHash>
#include <QStringList>
#include <memory>

namespace lumiset {

struct LyricLine {
    QString text; // empty: nothing shown
    std::shared_ptr<const LyricStyle> style;
};

class LyricTrack {
public:
    // Throws ProductionStopped when `stop` asks to end while the lines are looked up.
    LyricTrack(const Album& album, const ProductionPlan& plan, const ProductionTimeline& timeline,
               const StopCheck& stop = {});

    LyricLine at(qint64 frame) const;
    QStringList warnings() const { return warnings_; }
    // The seconds of each music row's lyric looked up (the longest stretch of it the album plays).
    qint64 secondsLookedUp(int musicRow) const;

private:
    struct Song {
        QStringList lineBySecond;
        std::shared_ptr<const LyricStyle> style;
    };
    Song makeSong(const Album& album, int musicRow, qint64 seconds, const StopCheck& stop);

    const ProductionTimeline& timeline_;
    QList<int> musicRows_;   // by song-plan row
    QHash<int, Song> songs_; // by music row
    QStringList warnings_;
};

} // namespace lumiset
