/*
 * Checks how EffectSchedule turns album rows of picture and text effects into the effect frames
 * each album frame shows, at 25 album frames to a second. Each test builds an Album from the two
 * row helpers, builds the schedule against fixed paths, and asks at() for album frames: a row
 * starting at second s shows its frame k at album frame 25 × s + k − 1, but a start at second zero
 * is moved one frame later. Rows that can never start give no entry and one warning each.
 */
#include "production/EffectSchedule.h"

#include <gtest/gtest.h>

namespace lumiset::test {
namespace {

// Fills only the columns these tests need; Index defaults to "0", which the first test maps to
// picture effect folder 1, one above the index.
QStringList PictureEffectRow(const QString& start, const QString& frames, const QString& index = "0") {
    QStringList row(PictureEffectCol::Count);
    row[PictureEffectCol::FrameCount] = frames;
    row[PictureEffectCol::Start] = start;
    row[PictureEffectCol::Name] = QStringLiteral("花瓣");
    row[PictureEffectCol::Index] = index;
    return row;
}

// Text rows use Index "2" and Category "1", which the third test maps to textEffectFolder(1, 3),
// so the index is again taken one higher.
QStringList TextEffectRow(const QString& start, const QString& frames, int x, int y) {
    QStringList row(TextEffectCol::Count);
    row[TextEffectCol::FrameCount] = frames;
    row[TextEffectCol::Start] = start;
    row[TextEffectCol::Name] = QStringLiteral("字幕");
    row[TextEffectCol::Index] = QStringLiteral("2");
    row[TextEffectCol::Category] = QStringLiteral("1");
    row[TextEffectCol::X] = QString::number(x);
    row[TextEffectCol::Y] = QString::number(y);
    return row;
}

const DataPaths kPaths(QStringLiteral("/program"), QStringLiteral("/work"));

TEST(EffectScheduleTest, EffectStartsInTheFirstFrameOfItsSecondAndRunsItsFrames) {
    Album album;
    album.pictureEffects.appendRow(PictureEffectRow("00:00:02", "30"));
    const EffectSchedule schedule(album, kPaths);
    // Frame 49 is the last of second 1; a start of 00:00:02 first shows at 2 × 25 = 50, and its 30
    // frames run to 50 + 30 − 1 = 79.
    EXPECT_TRUE(schedule.at(49).isEmpty());
    ASSERT_EQ(schedule.at(50).size(), 1);
    EXPECT_EQ(schedule.at(50).first().frame, 1);
    EXPECT_EQ(schedule.at(79).first().frame, 30);
    EXPECT_TRUE(schedule.at(80).isEmpty());
    EXPECT_EQ(schedule.at(50).first().effect->folder, kPaths.pictureEffectFolder(1));
}

// Frame 0 is the black frame before the first template: an effect placed at the very start shows from
// frame 1, every one of its frames.
TEST(EffectScheduleTest, EffectAtTheStartLeavesTheBlackFrameAlone) {
    Album album;
    album.pictureEffects.appendRow(PictureEffectRow("00:00:00", "10"));
    album.textEffects.appendRow(TextEffectRow("00:00:00", "10", 0, 0));
    const EffectSchedule schedule(album, kPaths);
    // With the one-frame shift, both ten-frame effects cover frames 1 to 10, and frame 11 is
    // already empty.
    EXPECT_TRUE(schedule.at(0).isEmpty());
    for (int frame = 1; frame <= 10; ++frame) {
        const QList<EffectInFrame> showing = schedule.at(frame);
        ASSERT_EQ(showing.size(), 2) << "frame " << frame;
        EXPECT_EQ(showing[0].frame, frame);
        EXPECT_EQ(showing[1].frame, frame);
    }
    EXPECT_TRUE(schedule.at(11).isEmpty());
}

TEST(EffectScheduleTest, TextEffectsKeepTheirFolderAndStagePosition) {
    Album album;
    album.textEffects.appendRow(TextEffectRow("00:01:05", "10", 120, 300));
    album.pictureEffects.appendRow(PictureEffectRow("00:01:05", "10"));
    const EffectSchedule schedule(album, kPaths);
    // 00:01:05 is 65 seconds, so the first frame of both effects is 65 × 25 = 1625.
    const QList<EffectInFrame> showing = schedule.at(65 * 25);
    ASSERT_EQ(showing.size(), 2);
    // The picture effect comes first in the list although the text row was appended first.
    EXPECT_EQ(showing[0].effect->kind, ScheduledEffect::Kind::Picture); // below the caption
    EXPECT_EQ(showing[1].effect->folder, kPaths.textEffectFolder(1, 3));
    EXPECT_EQ(showing[1].effect->stagePosition, QPointF(120, 300));
}

TEST(EffectScheduleTest, RowsThatCanNeverStartAreReported) {
    Album album;
    // Each row fails differently: a one-digit hour, 61 seconds, an empty start, zero frames and a
    // count that is not a number; with the negative index below that makes six warnings.
    for (const auto& [start, frames] :
         {std::pair{"0:00:02", "10"}, {"00:00:61", "10"}, {"", "10"}, {"00:00:02", "0"}, {"00:00:02", "x"}})
        album.pictureEffects.appendRow(PictureEffectRow(start, frames));
    album.pictureEffects.appendRow(PictureEffectRow("00:00:02", "10", "-1"));
    const EffectSchedule schedule(album, kPaths);
    EXPECT_TRUE(schedule.isEmpty());
    EXPECT_EQ(schedule.warnings().size(), 6);
}

} // namespace
} // namespace lumiset::test
