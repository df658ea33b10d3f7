/*
 * Checks PlanProduction's frame total, song rows and warnings, and how ProductionTimeline maps
 * album frames to template movies and songs. The fixture adds two landscape templates of 250 and
 * 100 frames and uses both. Songs are fake paths whose lengths come from a map, and the length
 * callback throws Error for an unknown path, so a damaged song can be simulated. At 25 frames per
 * second a song counts only its whole seconds: 10999 ms gives 250 frames. Timeline tests build
 * plans directly with PlanOf.
 */
#include "production/ProductionPlan.h"
#include "core/Error.h"
#include "core/Words.h"
#include "production/ProductionTimeline.h"
#include "tests/production/ProductionFixture.h"

#include <gtest/gtest.h>

namespace lumiset::test {
namespace {

class ProductionPlanTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.addTemplate(QStringLiteral("长"), 250);
        world.addTemplate(QStringLiteral("短"), 100);
        world.useTemplate(album, 0, Words::LandscapeCategory);
        world.useTemplate(album, 1, Words::LandscapeCategory);
    }
    void addSongs(const QList<qint64>& milliseconds) {
        for (qint64 ms : milliseconds) {
            // Paths are numbered from 0 by the row count, so the second song added is
            // /music/1.mp3.
            const QString path = QStringLiteral("/music/%1.mp3").arg(album.music.rowCount());
            album.music.appendRow({QString::number(album.music.rowCount() + 1), path, ".mp3", "", path});
            lengths.insert(path, ms);
        }
    }
    ProductionPlan plan(SyncMode sync = SyncMode::Template) {
        return PlanProduction(album, world.catalogue(), sync, [this](const QString& path) {
            // Throwing Error is how an unreadable song reaches the plan, which turns it into a
            // warning.
            if (!lengths.contains(path))
                throw Error(QStringLiteral("音乐文件“%1”已损坏").arg(path));
            return lengths.value(path);
        });
    }
    QList<qint64> songFrames(const ProductionPlan& p) {
        QList<qint64> frames;
        for (const SongPlanRow& song : p.songs)
            frames.append(song.frames);
        return frames;
    }

    ProductionWorld world;
    Album album;
    QHash<QString, qint64> lengths;
};

// 250 + 100 + 150 for the black frame and closing movie give 500; the unfinished third use adds no
// frames and is left out of the template list.
TEST_F(ProductionPlanTest, FrameTotalIsFinishedTemplatesPlusClosingMovie) {
    world.useTemplate(album, 0, Words::LandscapeCategory, /*finished=*/false);
    addSongs({270900}); // 4 min 30.9 s: whole seconds only
    const ProductionPlan p = plan();
    EXPECT_EQ(p.totalFrames, 500);
    EXPECT_EQ(p.templates.size(), 2);
    // 270900 ms counts as 270 s, 6750 frames; a single song longer than the album still gets one
    // row.
    EXPECT_EQ(songFrames(p), QList<qint64>({6750}));
}

TEST_F(ProductionPlanTest, SongsRepeatUntilTheyCoverTheAlbum) {
    world.useTemplate(album, 0, Words::LandscapeCategory); // 600 frames with the closing movie
    addSongs({10000, 10999, 10000});
    const ProductionPlan p = plan();
    // 250 + 100 + 250 + 150 = 750; each song is 10 s, 250 frames, and three of them cover it
    // exactly.
    EXPECT_EQ(p.totalFrames, 750);
    EXPECT_EQ(songFrames(p), QList<qint64>({250, 250, 250}));

    lengths.clear();
    album.music.clear();
    addSongs({4000, 900}); // the short song adds rows of 0 frames and the plan still ends
    const ProductionPlan repeated = plan();
    // 4000 ms is 100 frames and 900 ms is 0; seven pairs reach 700 and the eighth 100-frame row
    // reaches 800, past 750, so the plan ends on a song row.
    EXPECT_EQ(songFrames(repeated),
              QList<qint64>({100, 0, 100, 0, 100, 0, 100, 0, 100, 0, 100, 0, 100, 0, 100}));
    // It is never heard, and the user is told so once.
    ASSERT_EQ(repeated.warnings.size(), 1);
    EXPECT_EQ(repeated.warnings[0], QStringLiteral("跳过过短的音乐文件: 音乐文件“/music/1.mp3”不到一秒。"));
}

TEST_F(ProductionPlanTest, UnreadableSongIsLeftOutWithAWarning) {
    addSongs({20000});
    album.music.appendRow({"2", "坏", ".mp3", "", "/music/broken.mp3"});
    const ProductionPlan p = plan();
    // The broken path is not in the length map, so the song is dropped with one warning; row 0
    // alone, 20 s or 500 frames, covers the 500-frame album.
    ASSERT_EQ(p.warnings.size(), 1);
    EXPECT_TRUE(p.warnings.first().contains(QStringLiteral("broken.mp3")));
    for (const SongPlanRow& song : p.songs)
        EXPECT_EQ(song.musicRow, 0);
    EXPECT_EQ(songFrames(p), QList<qint64>({500}));
}

TEST_F(ProductionPlanTest, MusicSyncFollowsLongerMusicAndRepeatsShorterMusic) {
    addSongs({30000, 30000}); // 1500 frames of music against 500 of templates
    const ProductionPlan longer = plan(SyncMode::Music);
    // Under Music sync the total follows longer music: two 30 s songs give 1500 frames.
    EXPECT_EQ(longer.totalFrames, 1500);
    EXPECT_EQ(songFrames(longer), QList<qint64>({750, 750}));

    lengths.clear();
    album.music.clear();
    addSongs({6000});
    const ProductionPlan shorter = plan(SyncMode::Music);
    EXPECT_EQ(shorter.totalFrames, 500);
    // A 6 s song is 150 frames; four rows reach 600, the first past 500, while the total stays at
    // the template length.
    EXPECT_EQ(songFrames(shorter), QList<qint64>({150, 150, 150, 150}));
}

// Frame 0 is black; every template shows its frames from 0 to the last, and the next template starts
// in the frame after.
TEST(ProductionTimelineTest, TemplatesFollowOneAnotherAfterTheBlackFrame) {
    // Frame 0 is black, 1–120 the first template, 121–200 the second, then the closing movie from
    // 201 to 349 showing its frames 0 to 148; 350 is past the end.
    const ProductionTimeline timeline(PlanOf({120, 80}));
    EXPECT_EQ(timeline.movieAt(0).segment, -1);
    EXPECT_EQ(timeline.movieAt(1).segment, 0);
    EXPECT_EQ(timeline.movieAt(1).movieFrame, 0);
    EXPECT_EQ(timeline.movieAt(120).movieFrame, 119);
    EXPECT_EQ(timeline.movieAt(121).segment, 1);
    EXPECT_EQ(timeline.movieAt(121).movieFrame, 0);
    const MovieFrameRef closing = timeline.movieAt(201);
    ASSERT_GE(closing.segment, 0);
    EXPECT_TRUE(timeline.segments()[closing.segment].isClosing());
    EXPECT_EQ(closing.movieFrame, 0);
    EXPECT_EQ(timeline.totalFrames(), 350);
    EXPECT_EQ(timeline.movieAt(349).movieFrame, 148);
    EXPECT_EQ(timeline.movieAt(350).segment, -1);
}

TEST(ProductionTimelineTest, MusicSyncRepeatsTemplatesAndEndsWithTheWholeClosingMovie) {
    const ProductionTimeline timeline(PlanOf({100, 50}, {1000}, SyncMode::Music));
    ASSERT_EQ(timeline.totalFrames(), 1000);
    QList<int> order;
    for (const MovieSegment& segment : timeline.segments())
        order.append(segment.templateIndex);
    // 849 frames of templates (1 … 849): 0,1 five times, then 100 frames of the first cut to 99.
    EXPECT_EQ(order, QList<int>({0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, -1}));
    EXPECT_EQ(timeline.segments()[10].frames, 99);
    // Here the closing movie shows all 150 frames, 0 to 149, from frame 850 to 999.
    EXPECT_EQ(timeline.segments().last().firstFrame, 850);
    EXPECT_EQ(timeline.movieAt(999).movieFrame, 149);
}

TEST(ProductionTimelineTest, SongsFollowTheSongPlan) {
    const ProductionTimeline timeline(PlanOf({300}, {250, 0, 250}));
    // Rows 250, 0, 250: frames 0–249 belong to row 0 and 250–499 to row 2; 500 lies after the last
    // row.
    EXPECT_EQ(timeline.songAt(0).planRow, 0);
    EXPECT_EQ(timeline.songAt(249).songFrame, 249);
    EXPECT_EQ(timeline.songAt(250).planRow, 2); // a song of 0 frames never plays
    EXPECT_EQ(timeline.songAt(250).songFrame, 0);
    EXPECT_EQ(timeline.songAt(500).planRow, -1);
}

} // namespace
} // namespace lumiset::test
