/*
 * Checks how album time is worked out from the used templates and a catalogue built from three
 * template folders written into a temporary tree. TemplateSpans lays the complete used templates
 * end to end in row order, and PassFrames adds up their lengths. AlbumFrameTotal and
 * TotalClockText then either add the closing movie or follow the music, depending on the sync
 * mode.
 */
#include "core/AlbumTime.h"

#include "core/Error.h"
#include "core/Words.h"
#include "tests/support/TemplateFixture.h"

#include <gtest/gtest.h>

using namespace lumiset;
using lumiset::test::TemplateSpec;
using lumiset::test::TempTree;
using lumiset::test::WriteTemplate;

namespace {

// Three templates of 1000, 500 and 350 frames.
class AlbumTimeTest : public ::testing::Test {
protected:
    // Writes folders t001, t002 and t003 with 1000, 500 and 350 frames. The tests below reach them
    // as template numbers 0, 1 and 2.
    AlbumTimeTest() {
        const char* frames[] = {"1000", "500", "350"};
        for (int t = 0; t < 3; ++t) {
            TemplateSpec design;
            design.frames = QString::fromLatin1(frames[t]);
            // The number is padded to three digits with zeros, so 1 becomes "001".
            WriteTemplate(tree, QStringLiteral("t%1").arg(t + 1, 3, 10, QLatin1Char('0')), design);
        }
        catalogue = TemplateCatalogue::build(DataPaths(tree.path(), tree.file("work")));
    }

    // Sets only the template number and matching cells; every other cell stays empty.
    void addUsed(int number, const QString& matching) {
        QStringList cells(UsedTemplateCol::Count);
        cells[UsedTemplateCol::TemplateNumber] = QString::number(number);
        cells[UsedTemplateCol::Matching] = matching;
        album.usedTemplates.appendRow(cells);
    }

    TempTree tree;
    TemplateCatalogue catalogue;
    Album album;
};

} // namespace

TEST_F(AlbumTimeTest, SpansFollowOneAnotherOverTheCompleteTemplatesOnly) {
    addUsed(2, Words::Complete);
    // This row is not complete, so it gets no span and takes no time.
    addUsed(1, QStringLiteral("未完成"));
    addUsed(0, Words::Complete);
    addUsed(1, Words::Complete);
    const QList<TemplateSpan> spans = TemplateSpans(album, catalogue);
    ASSERT_EQ(spans.size(), 3);
    EXPECT_EQ(spans[0].usedRow, 0);
    // Each span starts where the one before ended: 0, then 350, then 350 + 1000 = 1350. The pass
    // is 350 + 1000 + 500 = 1850.
    EXPECT_EQ(spans[0].start, 0);
    EXPECT_EQ(spans[0].frames, 350);
    EXPECT_EQ(spans[1].usedRow, 2);
    EXPECT_EQ(spans[1].start, 350);
    EXPECT_EQ(spans[1].frames, 1000);
    EXPECT_EQ(spans[2].usedRow, 3);
    EXPECT_EQ(spans[2].start, 1350);
    EXPECT_EQ(PassFrames(spans), 1850);
}

TEST_F(AlbumTimeTest, ATemplateMissingFromTheCatalogueIsRefusedOrPlaysNothing) {
    addUsed(0, Words::Complete);
    addUsed(7, Words::Complete);
    addUsed(2, Words::Complete);
    // By default number 7, which no folder holds, is an error. With PlaysNothing its row is
    // skipped, and row 2 starts right after row 0's 1000 frames.
    EXPECT_THROW(TemplateSpans(album, catalogue), Error);
    const QList<TemplateSpan> spans = TemplateSpans(album, catalogue, UnknownTemplate::PlaysNothing);
    ASSERT_EQ(spans.size(), 2);
    EXPECT_EQ(spans[1].usedRow, 2);
    EXPECT_EQ(spans[1].start, 1000);
}

TEST_F(AlbumTimeTest, TheTotalClockAddsTheClosingMovieUnderTemplateSyncAndWaitsForTheMusicOtherwise) {
    // With no templates the clock reads zero, not the length of the closing movie alone.
    EXPECT_EQ(TotalClockText(album, catalogue, SyncMode::Template), QStringLiteral("00:00:00"));
    addUsed(0, Words::Complete);
    addUsed(2, Words::Complete);
    // 1000 + 350 + 150 frames at 25 a second.
    EXPECT_EQ(TotalClockText(album, catalogue, SyncMode::Template), QStringLiteral("00:01:00"));
    // Under music sync, an album with no music shows zero.
    EXPECT_EQ(TotalClockText(album, catalogue, SyncMode::Music), QStringLiteral("00:00:00"));
}

struct FrameTotalCase {
    const char* name;
    qint64 pass;
    SyncMode sync;
    qint64 music;
    qint64 total;
};

class AlbumFrameTotalTest : public ::testing::TestWithParam<FrameTotalCase> {};

TEST_P(AlbumFrameTotalTest, IsOnePassAndTheClosingMovieOrTheLongerMusic) {
    const FrameTotalCase& c = GetParam();
    // The cases show that template sync adds 150 frames to the pass. Music sync takes the longer
    // of the music and that sum: a pass of 1000 with 400 frames of music gives 1150, and with 5000
    // gives 5000.
    EXPECT_EQ(AlbumFrameTotal(c.pass, c.sync, c.music), c.total);
}

INSTANTIATE_TEST_SUITE_P(
    AlbumTime, AlbumFrameTotalTest,
    ::testing::Values(FrameTotalCase{"TemplateSyncIgnoresTheMusic", 1000, SyncMode::Template, 5000, 1150},
                      FrameTotalCase{"MusicSyncFollowsLongerMusic", 1000, SyncMode::Music, 5000, 5000},
                      FrameTotalCase{"MusicSyncKeepsOnePassAtLeast", 1000, SyncMode::Music, 400, 1150},
                      FrameTotalCase{"NoTemplatesLeaveTheClosingMovie", 0, SyncMode::Template, 0, 150}),
    [](const ::testing::TestParamInfo<FrameTotalCase>& testInfo) {
        return std::string(testInfo.param.name);
    });
