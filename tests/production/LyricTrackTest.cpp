#include "production/LyricTrack.h"
#include "tests/production/ProductionFixture.h"
#include "tests/support/CaseNames.h"

#include <gtest/gtest.h>

namespace lumiset::test {
namespace {

constexpr qint64 kTenHours = 36000;

struct SpanCase {
    const char* label;
    ProductionPlan plan;
    qint64 secondsLookedUp; // of music row 0
};

ProductionPlan RepeatedSong(int templateFrames, qint64 songFrames, int times) {
    ProductionPlan plan = PlanOf({templateFrames});
    for (int i = 0; i < times; ++i)
        plan.songs.append({0, QStringLiteral("song.mp3"), songFrames});
    return plan;
}

class LyricSpan : public ::testing::TestWithParam<SpanCase> {
protected:
    static QString writeLyrics(const TempTree& tree) {
        // A line at every fifth second of ten hours: "[mm:ss.00]第<second>秒", the minutes starting over
        // every hour as the lookup does.
        QByteArray lrc;
        for (qint64 second = 0; second < kTenHours; second += 5)
            lrc += QStringLiteral("[%1:%2.00]第%3秒\n")
                       .arg(second / 60 % 60, 2, 10, QLatin1Char('0'))
                       .arg(second % 60, 2, 10, QLatin1Char('0'))
                       .arg(second % 3600)
                       .toUtf8();
        return tree.write(QStringLiteral("song.lrc"), lrc);
    }
};

// Only the seconds the album plays of a song are looked up: a ten-hour song in a 14-second album costs 14
// look-ups, not 36,000; and every frame still shows the line of its second.
TEST_P(LyricSpan, LooksUpOnlyTheSecondsTheAlbumPlays) {
    const SpanCase& c = GetParam();
    TempTree tree;
    Album album;
    album.lyrics.appendRow({"1", "song", ".lrc", writeLyrics(tree)});
    const ProductionTimeline timeline(c.plan);
    const LyricTrack track(album, c.plan, timeline);
    EXPECT_TRUE(track.warnings().isEmpty()) << track.warnings().join(u'\n').toStdString();
    EXPECT_EQ(track.secondsLookedUp(0), c.secondsLookedUp);
    for (qint64 frame = 1; frame < c.plan.totalFrames; frame += 97) {
        const SongPosition position = timeline.songAt(frame);
        if (position.planRow < 0)
            continue;
        // Each hour starts with the empty line every song starts with (the "00:00" row).
        const qint64 tagged = position.songFrame / 25 % 3600 / 5 * 5;
        const QString expected = tagged == 0 ? QString() : QStringLiteral("第%1秒").arg(tagged);
        EXPECT_EQ(track.at(frame).text.toStdString(), expected.toStdString()) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Plans, LyricSpan,
    ::testing::Values(
        // 200 template frames and the closing movie's 150: 14 seconds of a ten-hour song.
        SpanCase{"long_song_short_album", PlanOf({200}, {kTenHours * 25}), 14},
        // The album follows the music: all of it plays, across the hours.
        SpanCase{"album_as_long_as_the_song", PlanOf({200}, {2 * 3600 * 25}, SyncMode::Music), 2 * 3600},
        // A 10-second song repeated to cover a 26-second album: its 10 seconds, once.
        SpanCase{"short_song_repeated", RepeatedSong(500, 250, 3), 10}),
    LabelName());

} // namespace
} // namespace lumiset::test
