/*
 * Drives ProduceAlbum end to end on a small fixture world and checks the written file with
 * ProbeMedia and ForEachPicture. The fixture gives two templates, red and blue, of 10 and 15
 * frames. It also gives one placed photo and an MP4 request of 320 × 176 that writes into an out
 * folder made beforehand. Tests change the request or the album before calling produce. Several
 * hook the Job progress callback to ask for a stop or to count reports, and most end by checking
 * what is left in the out folder, so a failed or stopped run must leave no partial file there.
 */
#include "core/Error.h"
#include "core/Job.h"
#include "core/JobRunner.h"
#include "core/Package.h"
#include "core/Words.h"
#include "production/Production.h"
#include "tests/media/AudioFixtures.h"
#include "tests/media/MediaProbe.h"
#include "tests/production/ProductionFixture.h"
#include "tests/support/JpegFixtures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace lumiset::test {
namespace {

class ProduceAlbumTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.addRedAndBlueTemplates(album, 10, 15);
        album.photos.appendRow({"1", "p", ".jpg", "64", "36", "/p.jpg", Words::Placed});
        request = DefaultProductionRequest(AlbumType::MP4);
        request.size = {320, 176};
        request.outputPath = world.tree.file("out/album.mp4");
        // ProduceAlbum refuses an output folder that does not exist, so it is made before any test
        // runs.
        QDir().mkpath(world.tree.file("out"));
    }
    void addSong(const QString& name, double seconds) {
        AudioSpec tone;
        tone.soundSeconds = seconds;
        const QString path = world.tree.file(name);
        WriteAudio(path, tone);
        album.music.appendRow({QString::number(album.music.rowCount() + 1), name, ".mp3", "", path});
    }
    JobOutcome produce(Job& job) {
        return ProduceAlbum(album, world.catalogue(), world.paths(), request, job);
    }
    JobOutcome produce() {
        Job job;
        return produce(job);
    }
    // Hidden files are listed too, so a leftover temporary file also fails the emptiness checks.
    QStringList outputFolder() const {
        return QDir(world.tree.file("out")).entryList(QDir::Files | QDir::Hidden);
    }

    ProductionWorld world;
    Album album;
    ProductionRequest request;
};

TEST_F(ProduceAlbumTest, ProducesTheWholeAlbumWithItsMusic) {
    addSong("song.mp3", 3.5); // 3 s of it in the plan, repeated to cover the album
    const JobOutcome outcome = produce();
    ASSERT_TRUE(outcome.isDone()) << outcome.messages.join(u'\n').toStdString();
    const MediaFacts facts = ProbeMedia(request.outputPath);
    ASSERT_TRUE(facts.video && facts.audio);
    EXPECT_EQ(facts.video->codec, "h264");
    EXPECT_EQ(facts.video->width, 320);
    // 25 template frames plus 150 for the black first frame and the closing movie; 175 frames at
    // 25 per second are 7.0 s, which the audio end must match within 0.04 s.
    EXPECT_EQ(facts.video->packets, 25 + 150);
    EXPECT_NEAR(facts.audio->end, 7.0, 0.04);
    // Only the album is left, with no temporary file beside it.
    EXPECT_EQ(outputFolder(), QStringList({"album.mp4"}));
}

// A DVD is painted at its coded size by two composers taking runs of frames in turns: every frame comes
// once and in its place, the red template's before the blue one's, shown at 16:9.
TEST_F(ProduceAlbumTest, ProducesADvdWithEveryFrameInItsPlace) {
    // The whole request is replaced, so the DVD default size is kept rather than 320 × 176.
    request = DefaultProductionRequest(AlbumType::DVD);
    request.outputPath = world.tree.file("out/album.mpg");
    const JobOutcome outcome = produce();
    ASSERT_TRUE(outcome.isDone()) << outcome.messages.join(u'\n').toStdString();
    const MediaFacts facts = ProbeMedia(request.outputPath);
    ASSERT_TRUE(facts.video);
    EXPECT_EQ(facts.video->codec, "mpeg2video");
    EXPECT_EQ(QSize(facts.video->width, facts.video->height), QSize(720, 576));
    EXPECT_EQ(av_cmp_q(facts.video->displayAspect, AVRational{16, 9}), 0);
    std::vector<QRgb> middles;
    // One sample per decoded picture, taken at the horizontal middle a quarter of the way down.
    ForEachPicture(request.outputPath, [&](const QImage& picture) {
        middles.push_back(picture.pixel(picture.width() / 2, picture.height() / 4));
    });
    ASSERT_EQ(middles.size(), size_t(25 + 150));
    EXPECT_LT(qGray(middles[0]), 40); // the black first frame
    // The red template fills frames 1 to 10 and the blue one 11 to 25; only frames away from each
    // cut are checked.
    for (int frame = 3; frame <= 9; ++frame)
        EXPECT_TRUE(qRed(middles[frame]) > 150 && qBlue(middles[frame]) < 100) << "frame " << frame;
    for (int frame = 14; frame <= 24; ++frame)
        EXPECT_TRUE(qBlue(middles[frame]) > 150 && qRed(middles[frame]) < 100) << "frame " << frame;
}

TEST_F(ProduceAlbumTest, LaunchChecksRefuseInTheirOrder) {
    request.sync = SyncMode::Music;
    // With no music, Music sync is refused even though photos and templates are present.
    EXPECT_EQ(LaunchRefusal(album, SyncMode::Music),
              QStringLiteral("没有找到音乐文件！使用随音乐文件同步,至少添加一个音乐文件！"));
    // With both used templates marked incomplete, Template sync is refused; that text is matched
    // only in part.
    album.usedTemplates.setCell(0, UsedTemplateCol::Matching, Words::Incomplete);
    album.usedTemplates.setCell(1, UsedTemplateCol::Matching, Words::Incomplete);
    EXPECT_TRUE(LaunchRefusal(album, SyncMode::Template)->contains(QStringLiteral("没有已完成的模板")));
    album.usedTemplates.clear();
    EXPECT_EQ(LaunchRefusal(album, SyncMode::Template), QStringLiteral("没有添加模板文件！"));
    // With photos also gone, the photo refusal comes first under Music sync although there is no
    // music either, so photos are checked before music.
    album.photos.clear();
    EXPECT_EQ(LaunchRefusal(album, SyncMode::Music), QStringLiteral("没有添加照片文件！"));
    // A refusal comes back as a Failed outcome rather than a thrown Error, and nothing is written.
    const JobOutcome outcome = produce();
    EXPECT_EQ(outcome.status, JobOutcome::Status::Failed);
    EXPECT_TRUE(outputFolder().isEmpty());
}

TEST_F(ProduceAlbumTest, RefusesSizesOutsideTheTypeAndUnwritableFoldersBeforeRendering) {
    // Unlike launch refusals, a size the type does not have throws Error, whose message must name
    // 1920 × 1080.
    request.size = {1920, 1088};
    try {
        produce();
        FAIL() << "a size MP4 does not have was accepted";
    } catch (const Error& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("1920 × 1080"))) << error.message().toStdString();
    }
    request.size = {320, 176};
    // The out folder exists but missing does not; zero progress reports show the check comes
    // before any work is reported.
    request.outputPath = world.tree.file("missing/album.mp4");
    int reports = 0;
    Job job([&](int, int, const QString&) { ++reports; });
    EXPECT_THROW(produce(job), Error);
    EXPECT_EQ(reports, 0);
}

TEST_F(ProduceAlbumTest, StopLeavesNoFile) {
    // The callback needs the job it belongs to, so a pointer is captured and set once the job is
    // built.
    Job* running = nullptr;
    Job job([&](int position, int, const QString&) {
        // Position 40 falls while frames are encoded, so the stop lands part-way through writing
        // the file.
        if (position == 40)
            running->requestStop();
    });
    running = &job;
    const JobOutcome outcome = produce(job);
    EXPECT_TRUE(outcome.isStopped());
    EXPECT_TRUE(outputFolder().isEmpty()) << outputFolder().join(' ').toStdString();
}

// The second template's movie is damaged: the composers fail once the first template's frames are in the
// encoder. The production ends as failed with a message naming the movie, and leaves no file.
TEST(ProduceAlbumFailure, AComposerFailingPartWayEndsWithAMessageAndNoFile) {
    ProductionWorld world;
    Album album;
    // The bad template's movie is JSON cut off after "op", so it cannot be parsed.
    world.addTemplate(QStringLiteral("好"), 30, "|zp_1|", "|0|", "|0|", HandOverMovie(30));
    world.addTemplate(QStringLiteral("坏"), 30, "|zp_1|", "|0|", "|0|",
                      R"({"v":"5.7.0","fr":25,"ip":0,"op":)");
    world.tree.write(
        QStringLiteral("korvel/wj_0_or_3_3/wj_0_or_3_3_d.rar"),
        EncodePackage(R"({"v":"5.7.0","fr":25,"ip":0,"op":150,"w":1920,"h":1080,"layers":[]})", 16));
    // Each template gets a green photo in its zp_1 slot covering the whole 1920 × 1080 frame.
    for (int number : {0, 1}) {
        const int used = world.useTemplate(album, number, Words::LandscapeCategory);
        QImage photo(64, 36, QImage::Format_RGB32);
        photo.fill(Qt::green);
        world.addSlot(album, used, "zp_1",
                      world.tree.write(QStringLiteral("p%1.jpg").arg(number), EncodeJpeg(photo)),
                      {0, 0, 1920, 1080});
    }
    album.photos.appendRow({"1", "p", ".jpg", "64", "36", "/p.jpg", Words::Placed});
    ProductionRequest request = DefaultProductionRequest(AlbumType::MP4);
    request.size = {320, 176};
    request.outputPath = world.tree.file("out/album.mp4");
    QDir().mkpath(world.tree.file("out"));

    int framesEncoded = 0;
    // Keeps the highest position reported; above 0 shows frames had gone through before the
    // failure.
    Job job([&](int position, int, const QString&) { framesEncoded = std::max(framesEncoded, position); });
    const JobOutcome outcome = RunJobHere(
        album,
        [&](const Album& a, Job& control) {
            return ProduceAlbum(a, world.catalogue(), world.paths(), request, control);
        },
        job);
    ASSERT_EQ(outcome.status, JobOutcome::Status::Failed) << outcome.messages.join(u'\n').toStdString();
    EXPECT_TRUE(outcome.messages.join(u'\n').contains("t002")) << "the message names the damaged movie";
    EXPECT_GT(framesEncoded, 0) << "the failure came before any frame: not part-way";
    EXPECT_TRUE(QDir(world.tree.file("out")).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(ProduceAlbumTest, MissingPhotoAndDamagedSongGiveWarningsNotFailures) {
    // Removing a photo file written by the fixture must give a warning naming it, not a failure.
    QFile::remove(world.tree.file("p1.jpg"));
    addSong("good.mp3", 2);
    // 5000 bytes of 'x' are not an audio file, so this song cannot be measured.
    world.tree.write("broken.mp3", QByteArray(5000, 'x'));
    album.music.appendRow({"2", "broken", ".mp3", "", world.tree.file("broken.mp3")});
    const JobOutcome outcome = produce();
    ASSERT_TRUE(outcome.isDone()) << outcome.messages.join(u'\n').toStdString();
    const QString messages = outcome.messages.join(u'\n');
    EXPECT_TRUE(messages.contains(QStringLiteral("p1.jpg"))) << messages.toStdString();
    EXPECT_TRUE(messages.contains(QStringLiteral("broken.mp3"))) << messages.toStdString();
    EXPECT_TRUE(QFile::exists(request.outputPath));
}

} // namespace
} // namespace lumiset::test
