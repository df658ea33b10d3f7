// Photos of any role that are gone or cannot be read when the album is produced: the video is made with a
// white picture in their place and a warning naming them, and nothing is written anywhere but the video.
#include "core/Job.h"
#include "core/Package.h"
#include "core/Words.h"
#include "production/Production.h"
#include "tests/media/MediaProbe.h"
#include "tests/production/ProductionFixture.h"
#include "tests/support/CaseNames.h"
#include "tests/support/JpegFixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace lumiset::test {
namespace {

// Every file and folder below `root`, relative to it.
QStringList FileTree(const QString& root) {
    // Hidden and system entries are listed too, while NoDotAndDotDot drops the folder's own
    // entries; sorting makes the before and after lists independent of iteration order.
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries.append(QDir(root).relativeFilePath(it.next()));
    entries.sort();
    return entries;
}

struct GoneCase {
    const char* label;
    // Changes the album; returns the name the warning must hold (none: no warning).
    std::function<QString(ProductionWorld&, Album&)> arrange;
    // Zero means no colour check; qRgb sets a full alpha, so any colour given is nonzero.
    QRgb handOver = 0; // the colour the first template's first frame shows (its background), when given
};

// The first template's background: a picture of 1920 × 1080 at `path`.
void UseBackground(Album& album, const QString& path) {
    // Sets all five background columns of row 0 so the row describes a 1920 × 1080 picture; only
    // the path differs between cases.
    album.backgrounds.setCell(0, BackgroundCol::PictureName, QStringLiteral("背景"));
    album.backgrounds.setCell(0, BackgroundCol::PictureExtension, QStringLiteral(".jpg"));
    album.backgrounds.setCell(0, BackgroundCol::Width, QStringLiteral("1920"));
    album.backgrounds.setCell(0, BackgroundCol::Height, QStringLiteral("1080"));
    album.backgrounds.setCell(0, BackgroundCol::Path, path);
}

class PhotosGone : public ::testing::TestWithParam<GoneCase> {};

TEST_P(PhotosGone, GiveAWhitePictureAWarningAndAVideoAndWriteNothingElse) {
    ProductionWorld world;
    Album album;
    world.addRedAndBlueTemplates(album, 10, 15);
    // The photo row points at p0.jpg in the tree; slot_photo_gone removes that file.
    album.photos.appendRow({"1", "p", ".jpg", "64", "36", world.tree.file("p0.jpg"), Words::Placed});
    // The default background's package is there, as in every data folder.
    QImage green(160, 90, QImage::Format_RGB32);
    green.fill(Qt::green);
    // The package goes to the path the data paths give for the default background, made relative
    // to the tree, before the file list is taken, so it belongs to the baseline.
    world.tree.write(QDir(world.tree.path()).relativeFilePath(world.paths().defaultBackgroundPackage()),
                     EncodePackage(EncodeJpeg(green), PackageLayers::DefaultBackground));
    QDir().mkpath(world.tree.file("out"));
    // arrange runs before the first file list is taken, so files it creates or removes are part of
    // the baseline, and only what production leaves behind shows as a change.
    const QString expectedName = GetParam().arrange(world, album);

    ProductionRequest request = DefaultProductionRequest(AlbumType::MP4);
    request.size = {320, 176};
    request.outputPath = world.tree.file("out/album.mp4");
    const QStringList before = FileTree(world.tree.path());
    Job job;
    const JobOutcome outcome = ProduceAlbum(album, world.catalogue(), world.paths(), request, job);

    ASSERT_TRUE(outcome.isDone()) << outcome.messages.join(u'\n').toStdString();
    EXPECT_TRUE(ProbeMedia(request.outputPath).video);
    QStringList after = FileTree(world.tree.path());
    // The video is the only new entry allowed; removeOne takes it out before the two lists are
    // compared.
    after.removeOne(QStringLiteral("out/album.mp4"));
    EXPECT_EQ(after, before) << "files appeared or went";
    // The last message is the completion word, so every earlier message counts as a warning.
    const QStringList warnings = outcome.messages.mid(0, outcome.messages.size() - 1); // then "完成"
    if (expectedName.isEmpty()) {
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    } else {
        ASSERT_EQ(warnings.size(), 1) << warnings.join(u'\n').toStdString();
        // The warning must name the gone file with the platform's native separators.
        EXPECT_TRUE(warnings.first().contains(QDir::toNativeSeparators(expectedName)))
            << warnings.first().toStdString();
    }
    if (const QRgb expected = GetParam().handOver) {
        std::vector<QRgb> shown;
        // Samples pixel (160, 88), the middle of the 320 × 176 output, from every decoded picture
        // in order.
        ForEachPicture(request.outputPath,
                       [&](const QImage& picture) { shown.push_back(picture.pixel(160, 88)); });
        // The second decoded picture is the one compared, so at least two are needed.
        ASSERT_GT(shown.size(), size_t(1));
        // The summed channel difference must stay below 90 to allow for encoding loss; for
        // example, expected white against (240, 250, 245) gives 15 + 5 + 10 = 30.
        EXPECT_LT(std::abs(qRed(shown[1]) - qRed(expected)) + std::abs(qGreen(shown[1]) - qGreen(expected)) +
                      std::abs(qBlue(shown[1]) - qBlue(expected)),
                  90)
            << std::hex << shown[1];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Roles, PhotosGone,
    ::testing::Values(
        GoneCase{"slot_photo_gone",
                 [](ProductionWorld& world, Album&) {
                     // The file is deleted after the album row names it, so the warning must name
                     // this path.
                     QFile::remove(world.tree.file("p0.jpg"));
                     return world.tree.file("p0.jpg");
                 }},
        GoneCase{"background_gone",
                 [](ProductionWorld& world, Album& album) {
                     // The background row names a file that is never written; the first frame must
                     // then show white.
                     UseBackground(album, world.tree.file("背景.jpg"));
                     return world.tree.file("背景.jpg");
                 },
                 qRgb(255, 255, 255)},
        GoneCase{"background_in_a_folder_that_does_not_exist",
                 [](ProductionWorld& world, Album& album) {
                     // The path runs through folders that don't exist, and the warning must still
                     // name the whole path.
                     UseBackground(album, world.tree.file("没有/这个/文件夹/背景.jpg"));
                     return world.tree.file("没有/这个/文件夹/背景.jpg");
                 }},
        GoneCase{"background_damaged",
                 [](ProductionWorld& world, Album& album) {
                     // The file exists but holds only a short damaged start, so it can't be read
                     // as a picture.
                     UseBackground(album,
                                   world.tree.write("背景.jpg", QByteArray("\xFF\xD8\xFF\xE0 broken", 12)));
                     return world.tree.file("背景.jpg");
                 }},
        GoneCase{"background_unreadable_a_folder",
                 [](ProductionWorld& world, Album& album) {
                     // A folder sits at the picture's path, so the name exists but can't be read
                     // as a file.
                     QDir().mkpath(world.tree.file("背景.jpg"));
                     UseBackground(album, world.tree.file("背景.jpg"));
                     return world.tree.file("背景.jpg");
                 }},
        GoneCase{"background_forged_progressive",
                 [](ProductionWorld& world, Album& album) {
                     // A progressive JPEG of 64 × 48 whose header declares 30000 × 30000; it must
                     // be reported like the other unreadable backgrounds.
                     UseBackground(album,
                                   world.tree.write("背景.jpg",
                                                    WithDeclaredSize(ProgressiveJpeg(QuadrantScene({64, 48})),
                                                                     {30000, 30000})));
                     return world.tree.file("背景.jpg");
                 }},
        // The default background's work copy is removed at every exit: its picture comes from the
        // package, in memory.
        GoneCase{"default_background_copy_gone",
                 [](ProductionWorld& world, Album& album) {
                     // Uses the default background's own picture path and expects no warning, with
                     // the package's green shown at the first frame.
                     UseBackground(album, world.paths().defaultBackgroundPicture());
                     return QString();
                 },
                 qRgb(0, 255, 0)}),
    LabelName());

} // namespace
} // namespace lumiset::test
