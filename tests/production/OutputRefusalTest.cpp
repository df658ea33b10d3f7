/*
 * Checks that an output path reaching any of an album's inputs is refused by OutputRefusal with a
 * message naming the input's role or path. It also checks that ProduceAlbum then fails without any
 * progress report and leaves the file's bytes unchanged. AlbumInputs builds one album whose
 * templates, photo, background, song, lyrics and album file sit in a temporary tree. Each
 * InputCase derives the output path from that album, for some cases by making a symbolic or hard
 * link first. The last test shows the paths that must be accepted.
 */
#include "production/OutputRefusal.h"
#include "core/Columns.h"
#include "core/Job.h"
#include "core/Words.h"
#include "tests/production/ProductionFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lumiset::test {
namespace {

using ::testing::HasSubstr;

// An album whose every kind of input is a file of its own in the tree.
class AlbumInputs {
public:
    // Every input is written as short placeholder text; the test keeps its bytes and compares them
    // after production, so any write to the output path would show.
    AlbumInputs() {
        world.addRedAndBlueTemplates(album, 10, 15);
        photo = world.tree.write("photos/p.jpg", "photo");
        album.photos.appendRow({"1", "p", ".jpg", "64", "36", photo, Words::Placed});
        background = world.tree.write("photos/back.jpg", "background");
        album.backgrounds.setCell(0, BackgroundCol::Path, background);
        song = world.tree.write("music/song.mp3", "song");
        album.music.appendRow({"1", "song", ".mp3", "", song});
        lyrics = world.tree.write("music/song.lrc", "lyrics");
        album.lyrics.appendRow({"1", "song", ".lrc", lyrics});
        albumFile = world.tree.write("a.lumiset", "album");
        request = DefaultProductionRequest(AlbumType::MP4);
        request.size = {320, 176};
        request.albumFile = albumFile;
        // The out folder is made up front so that the link cases can create entries inside it.
        QDir().mkpath(world.tree.file("out"));
    }

    ProductionWorld world;
    Album album;
    ProductionRequest request;
    QString photo, background, song, lyrics, albumFile;
};

// Role holds the text the refusal must contain: a role name for most cases, but a path fragment
// for the two link cases.
struct InputCase {
    const char* label;
    // The output path that reaches the input, made in the world; the role the refusal names.
    std::function<QString(AlbumInputs& inputs)> output;
    const char* role;
};

class OutputOntoAnInput : public ::testing::TestWithParam<InputCase> {};

// Returns empty bytes when the file can't be opened, so a removed input compares equal before and
// after only if nothing creates it.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes a symbolic link with QFile::link, ignores whether that worked, and returns the link's
// path.
QString link(const QString& target, const QString& path) {
    QFile::link(target, path);
    return path;
}

// Uses the POSIX link call, so the new name shares the photo's file rather than pointing at its
// path; the result is ignored.
QString hardLink(const QString& target, const QString& path) {
    ::link(QFile::encodeName(target).constData(), QFile::encodeName(path).constData());
    return path;
}

} // namespace

// An output that is one of the album's inputs, by its own path, through a linked folder or as a hard
// link, is refused with a message naming it, before anything is written; the input stays as it was.
TEST_P(OutputOntoAnInput, IsRefusedBeforeRendering) {
    AlbumInputs inputs;
    inputs.request.outputPath = GetParam().output(inputs);
    // Taken before the refusal check so the last line can show production left the input's bytes
    // as they were.
    const QByteArray before = contentOf(inputs.request.outputPath);

    const auto refusal = OutputRefusal(inputs.album, inputs.request);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_THAT(refusal->toStdString(), HasSubstr(GetParam().role));
    // The refusal must show the output path with the platform's native separators.
    EXPECT_THAT(refusal->toStdString(),
                HasSubstr(QDir::toNativeSeparators(inputs.request.outputPath).toStdString()));

    int reports = 0;
    // The Job callback counts progress reports; zero reports means production stopped before
    // rendering anything.
    Job job([&](int, int, const QString&) { ++reports; });
    const JobOutcome outcome =
        ProduceAlbum(inputs.album, inputs.world.catalogue(), inputs.world.paths(), inputs.request, job);
    EXPECT_EQ(outcome.status, JobOutcome::Status::Failed);
    EXPECT_EQ(reports, 0) << "nothing was rendered";
    EXPECT_EQ(contentOf(inputs.request.outputPath), before);
}

// SlotPhoto targets p0.jpg, which the album's photo row does not name, yet the refusal must still
// call it an album photo; Program targets the running executable itself.
INSTANTIATE_TEST_SUITE_P(
    Inputs, OutputOntoAnInput,
    ::testing::Values(
        InputCase{"AlbumFile", [](AlbumInputs& in) { return in.albumFile; }, "相册文件本身"},
        InputCase{"Photo", [](AlbumInputs& in) { return in.photo; }, "相册中的照片"},
        InputCase{"SlotPhoto", [](AlbumInputs& in) { return in.world.tree.file("p0.jpg"); }, "相册中的照片"},
        InputCase{"Background", [](AlbumInputs& in) { return in.background; }, "背景照片"},
        InputCase{"Song", [](AlbumInputs& in) { return in.song; }, "相册中的音乐文件"},
        InputCase{"LyricFile", [](AlbumInputs& in) { return in.lyrics; }, "相册中的歌词文件"},
        InputCase{"Program", [](AlbumInputs&) { return QCoreApplication::applicationFilePath(); }, "本程序"},
        InputCase{"SongThroughALinkedFolder",
                  [](AlbumInputs& in) {
                      // Linking tunes to music makes tunes/song.mp3 a different path string for
                      // the same file as the song row's path.
                      return link(in.world.tree.file("music"), in.world.tree.file("tunes")) + "/song.mp3";
                  },
                  "相册中的音乐文件"},
        InputCase{"HardLinkToThePhoto",
                  [](AlbumInputs& in) { return hardLink(in.photo, in.world.tree.file("out/p.mp4")); },
                  "photos/p.jpg"},
        InputCase{"LinkToTheAlbumFile",
                  [](AlbumInputs& in) { return link(in.albumFile, in.world.tree.file("out/a.mp4")); },
                  "a.lumiset"},
        // A photo that is gone still belongs to the album: its path is not the video's.
        InputCase{"MissingPhoto",
                  [](AlbumInputs& in) {
                      // Removing the photo first means contentOf gives empty bytes before, and
                      // they must still be empty after production.
                      QFile::remove(in.photo);
                      return in.photo;
                  },
                  "相册中的照片"}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

// A new name, an existing older video, and an album with no saved file must each give no refusal.
TEST(OutputRefusal, AcceptsANewNameAndAWritableFileOfItsOwn) {
    AlbumInputs inputs;
    inputs.request.outputPath = inputs.world.tree.file("out/album.mp4");
    EXPECT_EQ(OutputRefusal(inputs.album, inputs.request), std::nullopt);
    inputs.world.tree.write("out/album.mp4", "an older video");
    EXPECT_EQ(OutputRefusal(inputs.album, inputs.request), std::nullopt);
    // An empty albumFile is the state of an album never saved, and it must not match any output
    // path.
    inputs.request.albumFile.clear(); // an album never saved
    EXPECT_EQ(OutputRefusal(inputs.album, inputs.request), std::nullopt);
}

} // namespace lumiset::test
