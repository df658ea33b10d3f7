// A stop asked for in any phase of a production ends it there, with no file left: while the songs are
// measured, while the lyric lines are looked up, while template photos are decoded, at the first frames
// and while encoding. Long loops look at the request as they go, so the tests count the looks and the
// frames done after it rather than time them.
#include "core/Job.h"
#include "core/Words.h"
#include "production/LyricTrack.h"
#include "production/Production.h"
#include "production/TemplatePictures.h"
#include "tests/media/AudioFixtures.h"
#include "tests/production/ProductionFixture.h"
#include "tests/support/CaseNames.h"
#include "tests/support/JpegFixtures.h"

#include <QDir>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

namespace lumiset::test {
namespace {

// Counts the looks at the stop request and asks to stop from look `stopAt` on.
struct CountingStop {
    std::shared_ptr<std::atomic<int>> looks = std::make_shared<std::atomic<int>>(0);
    int stopAt = 1 << 30;
    bool operator()() const { return ++*looks >= stopAt; }
};

// A lyric file with a line for every second of ten hours (about 700 KB).
QString WriteLongLyrics(const TempTree& tree) {
    QByteArray lrc;
    for (int second = 0; second < 36000; ++second)
        lrc += QStringLiteral("[%1:%2.00]第%3行\n")
                   .arg(second / 60 % 60, 2, 10, QLatin1Char('0'))
                   .arg(second % 60, 2, 10, QLatin1Char('0'))
                   .arg(second)
                   .toUtf8();
    return tree.write(QStringLiteral("long.lrc"), lrc);
}

struct PhaseCase {
    const char* label;
    QString text;  // the stop is asked for when the job reports this text…
    int frame = 0; // …or this frame
};

class StopInPhase : public ::testing::TestWithParam<PhaseCase> {};

TEST_P(StopInPhase, EndsTheProductionThereLeavingNoFile) {
    const PhaseCase& phase = GetParam();
    ProductionWorld world;
    Album album;
    world.addRedAndBlueTemplates(album, 60, 60);
    album.photos.appendRow({"1", "p", ".jpg", "64", "36", world.tree.file("p0.jpg"), Words::Placed});
    AudioSpec tone;
    tone.soundSeconds = 3;
    WriteAudio(world.tree.file("song.mp3"), tone);
    album.music.appendRow({"1", "song", ".mp3", "", world.tree.file("song.mp3")});
    album.lyrics.appendRow({"1", "long", ".lrc", WriteLongLyrics(world.tree)});
    QDir().mkpath(world.tree.file("out"));
    ProductionRequest request = DefaultProductionRequest(AlbumType::MP4);
    request.size = {320, 176};
    request.outputPath = world.tree.file("out/album.mp4");

    Job* running = nullptr;
    bool asked = false;
    int framesAfter = 0; // frames reported done after the stop was asked for
    Job job([&](int position, int maximum, const QString& text) {
        if (asked && maximum > 0)
            ++framesAfter;
        if (!asked &&
            ((!phase.text.isEmpty() && text == phase.text) || (phase.frame > 0 && position == phase.frame))) {
            asked = true;
            running->requestStop();
        }
    });
    running = &job;
    const JobOutcome outcome = ProduceAlbum(album, world.catalogue(), world.paths(), request, job);

    EXPECT_TRUE(asked) << "the phase never came";
    EXPECT_TRUE(outcome.isStopped()) << outcome.messages.join(u'\n').toStdString();
    EXPECT_EQ(framesAfter, 0);
    const QStringList left = QDir(world.tree.file("out")).entryList(QDir::Files | QDir::Hidden);
    EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Phases, StopInPhase,
    ::testing::Values(PhaseCase{"planning", QStringLiteral("正在计算音乐长度")},
                      PhaseCase{"lyrics_and_effects", QStringLiteral("正在准备歌词和特效")},
                      PhaseCase{"template_photos", QStringLiteral("正在准备照片")},
                      PhaseCase{"first_frames", QString(), 1}, PhaseCase{"encoding", QString(), 40}),
    LabelName());

// The lyric lines of a ten-hour album are looked up with the stop asked between them.
TEST(StopWhilePreparing, EndsTheLyricLookUpPartWay) {
    TempTree tree;
    Album album;
    album.lyrics.appendRow({"1", "long", ".lrc", WriteLongLyrics(tree)});
    const ProductionPlan plan = PlanOf({100}, {36000 * 25}, SyncMode::Music);
    const ProductionTimeline timeline(plan);
    CountingStop stop;
    stop.stopAt = 3;
    EXPECT_THROW(LyricTrack(album, plan, timeline, stop), ProductionStopped);
    EXPECT_EQ(stop.looks->load(), 3) << "the look-up went on after the stop";
}

// One big progressive photo: the stop is seen while it is decoded, not only once it is done.
TEST(StopWhilePreparing, EndsATemplatePhotoPartWayThroughItsDecoding) {
    ProductionWorld world;
    Album album;
    world.addTemplate(QStringLiteral("横"), 100);
    const int used = world.useTemplate(album, 0, Words::LandscapeCategory);
    world.addSlot(album, used, "zp_1",
                  world.tree.write("big.jpg", ProgressiveJpeg(CameraLikePicture(5).scaled(2400, 1800), 92)),
                  {0, 0, 1920, 1080});

    CountingStop whole;
    const TemplatePictures made =
        PrepareTemplatePictures(album, world.catalogue(), world.paths(), used, {1920, 1080}, whole);
    ASSERT_TRUE(made.warnings.isEmpty()) << made.warnings.join(u'\n').toStdString();
    ASSERT_GT(whole.looks->load(), 100);

    CountingStop early;
    early.stopAt = 6;
    EXPECT_THROW(PrepareTemplatePictures(album, world.catalogue(), world.paths(), used, {1920, 1080}, early),
                 ProductionStopped);
    EXPECT_LE(early.looks->load(), 7) << "the decoding went on after the stop";
}

} // namespace
} // namespace lumiset::test
