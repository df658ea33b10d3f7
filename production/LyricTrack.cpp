/*
 * The constructor first works out how many seconds of each music row's song the album plays. Then
 * makeSong reads each lyric file once and stores one line per second. at() maps an album frame
 * through the timeline to a song-plan row, then to that row's music row and its stored song.
 */
#include "production/LyricTrack.h"

#include "audio/LrcReader.h"
#include "audio/ScriptConversion.h"
#include "core/Error.h"
#include "core/TextHelpers.h"

#include <optional>

namespace lumiset {

namespace {

// Seconds looked up between two looks at the stop request.
constexpr qint64 kSecondsBetweenStopChecks = 64;

} // namespace

LyricTrack::LyricTrack(const Album& album, const ProductionPlan& plan, const ProductionTimeline& timeline,
                       const StopCheck& stop)
    : timeline_(timeline) {
    // The longest stretch of each song that plays before the album ends.
    QHash<int, qint64> secondsNeeded;
    for (int row = 0; row < plan.songs.size(); ++row) {
        const int musicRow = plan.songs[row].musicRow;
        musicRows_.append(musicRow);
        const qint64 start = timeline.songStart(row);
        // These are the song's frames that fall before the album's last frame. A song starting
        // after the end gives 0, and one ending before it gives its whole length.
        const qint64 played = std::clamp<qint64>(timeline.totalFrames() - start, 0, plan.songs[row].frames);
        // Rounded up to whole seconds, so a stretch one frame past a full second looks up one more
        // second.
        const qint64 seconds = (played + kFramesPerSecond - 1) / kFramesPerSecond;
        // A music row used by several plan rows is looked up for the longest of its stretches.
        secondsNeeded[musicRow] = std::max(secondsNeeded.value(musicRow, 0), seconds);
    }
    for (auto needed = secondsNeeded.cbegin(); needed != secondsNeeded.cend(); ++needed)
        if (needed.key() < album.lyrics.rowCount()) // lyric row i belongs to music row i
            songs_.insert(needed.key(), makeSong(album, needed.key(), needed.value(), stop));
}

LyricTrack::Song LyricTrack::makeSong(const Album& album, int musicRow, qint64 seconds,
                                      const StopCheck& stop) {
    Song made;
    const QStringList settings =
        musicRow < album.lyricSettings.rowCount() ? album.lyricSettings.row(musicRow) : QStringList();
    made.style = std::make_shared<const LyricStyle>(LyricStyleFromRow(settings));
    const QString script = settings.value(LyricSettingsCol::Script);
    LyricTimeline timeline;
    try {
        timeline = ReadLyricFile(album.lyrics.cell(musicRow, LyricCol::Path));
    } catch (const Error& error) {
        // An unreadable lyric file becomes a warning, added once per distinct message. The song
        // keeps its style but has no lines, so at() shows nothing for it and secondsLookedUp gives
        // 0.
        if (!warnings_.contains(error.message()))
            warnings_.append(error.message());
        return made;
    }
    // The lookup goes by minute and second only, so a song of over an hour meets the same keys again:
    // each is looked up and converted once.
    QHash<QString, std::optional<QString>> lineByKey;
    QString shown;
    made.lineBySecond.reserve(seconds);
    for (qint64 second = 0; second < seconds; ++second) {
        // Checked at second 0 and every kSecondsBetweenStopChecks seconds after.
        if (second % kSecondsBetweenStopChecks == 0)
            ThrowIfStopped(stop);
        // The last five characters of the clock text, minutes and seconds, are the key given to
        // LookupLyric.
        const QString key = FramesToClock(second * kFramesPerSecond).right(5);
        auto found = lineByKey.find(key);
        if (found == lineByKey.end()) {
            std::optional<QString> line = LookupLyric(timeline, key);
            if (line)
                line = ConvertToScript(*line, script);
            found = lineByKey.insert(key, line);
        }
        // A second with no line of its own repeats the last line found; before the first line, the
        // text stays empty.
        if (*found)
            shown = **found;
        made.lineBySecond.append(shown);
    }
    return made;
}

qint64 LyricTrack::secondsLookedUp(int musicRow) const {
    const auto found = songs_.find(musicRow);
    return found == songs_.end() ? 0 : found->lineBySecond.size();
}

LyricLine LyricTrack::at(qint64 frame) const {
    const SongPosition position = timeline_.songAt(frame);
    // Frame 0 and frames outside every song show no line.
    if (position.planRow < 0 || frame == 0)
        return {};
    const auto playing = songs_.find(musicRows_.value(position.planRow, -1));
    if (playing == songs_.end())
        return {};
    // Whole seconds into the song; seconds beyond those looked up show nothing.
    const qint64 second = position.songFrame / kFramesPerSecond;
    if (second >= playing->lineBySecond.size())
        return {};
    return {playing->lineBySecond[second], playing->style};
}

} // namespace lumiset
