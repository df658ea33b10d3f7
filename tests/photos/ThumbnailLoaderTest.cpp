/*
 * Tests for ThumbnailLoader drawing photos into an area of a panel. Files built with JpegFixtures,
 * mostly the four-colour QuadrantScene, are written into a TempTree, rendered with render or
 * renderPanel, and checked by sampling one pixel near the middle of each quadrant. Panels start
 * black, so any drawing outside the area shows up, while the loader fills the rest of its area
 * white. The tables cover all eight EXIF orientations at two sizes, letterboxed and covering
 * placement, when the EXIF thumbnail stands in for the photo, and broken files that get a
 * placeholder and a message. A last test checks that threads rendering at once give the same
 * images as one thread.
 */
#include "photos/ThumbnailLoader.h"
#include "tests/support/CaseNames.h"
#include "tests/support/JpegFixtures.h"
#include "tests/support/TempTree.h"

#include <QBuffer>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace lumiset;
using namespace lumiset::test;

namespace {

// 160 x 120 exactly fills the full-size area in the orientation table, and its quarter is the 40 x
// 30 area there.
const QSize kScene(160, 120);

// JPEG colours drift a little, and edges blur; sample away from edges.
bool looksLike(QRgb pixel, QColor expected) {
    // The scene's colours and white each differ from one another by 255 in at least one channel,
    // so a tolerance under 60 still tells them apart.
    return std::abs(qRed(pixel) - expected.red()) < 60 && std::abs(qGreen(pixel) - expected.green()) < 60 &&
           std::abs(qBlue(pixel) - expected.blue()) < 60;
}

::testing::AssertionResult pixelIs(const QImage& image, int x, int y, QColor expected) {
    // Returns an AssertionResult rather than a bool, so a failure reports the coordinates and both
    // colours.
    const QRgb pixel = image.pixel(x, y);
    if (looksLike(pixel, expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is " << QColor(pixel).name().toStdString() << ", expected "
           << expected.name().toStdString();
}

// The quadrants of the scene shown upright in `area`.
void expectUprightScene(const QImage& panel, const QRect& area) {
    // One and three quarters fall in the middle of each quadrant, away from the blurred edges. For
    // area (7, 9, 40, 30), qx = 10 and qy = 30 / 4 = 7, so x is 17 or 37 and y is 16 or 30.
    const int qx = area.width() / 4, qy = area.height() / 4;
    EXPECT_TRUE(pixelIs(panel, area.left() + qx, area.top() + qy, Qt::red));
    EXPECT_TRUE(pixelIs(panel, area.left() + 3 * qx, area.top() + qy, Qt::green));
    EXPECT_TRUE(pixelIs(panel, area.left() + qx, area.top() + 3 * qy, Qt::blue));
    EXPECT_TRUE(pixelIs(panel, area.left() + 3 * qx, area.top() + 3 * qy, Qt::yellow));
}

// Renders on a black panel, so that anything drawn outside the area shows.
QImage renderOnBlack(const QString& path, QSize panelSize, const QRect& area,
                     ThumbnailStatus* status = nullptr) {
    // RGB32 has no alpha channel, so pixel() on untouched parts compares equal to qRgb(0, 0, 0).
    QImage panel(panelSize, QImage::Format_RGB32);
    panel.fill(Qt::black);
    QPainter painter(&panel);
    const ThumbnailStatus result = ThumbnailLoader().render(path, painter, area);
    if (status)
        *status = result;
    return panel;
}

// Stops at the first stray pixel, so a wrong render adds one failure rather than one per pixel.
void expectUntouchedOutside(const QImage& panel, const QRect& area) {
    for (int y = 0; y < panel.height(); ++y)
        for (int x = 0; x < panel.width(); ++x)
            if (!area.contains(x, y) && panel.pixel(x, y) != qRgb(0, 0, 0)) {
                ADD_FAILURE() << "drawn outside the area at (" << x << ", " << y << ")";
                return;
            }
}

QImage solidImage(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QByteArray solidJpeg(QSize size, QColor colour) {
    return EncodeJpeg(solidImage(size, colour));
}

} // namespace

// --- every orientation is shown upright, at full and at reduced decoding size

struct UprightCase {
    int orientation;
    QRect area;
    const char* decoding;
};

class UprightThumbnails : public ::testing::TestWithParam<UprightCase> {};

// The stored pixels are laid out by StoredForOrientation for this orientation, and the panel must
// show the scene upright, so each of the eight EXIF transforms has to be applied.
TEST_P(UprightThumbnails, ShowTheSceneUprightInsideTheArea) {
    const auto [orientation, area, decoding] = GetParam();
    TempTree tree;
    const QImage stored = StoredForOrientation(QuadrantScene(kScene), orientation);
    const QString path = tree.write("photo.jpg", JpegWithExif(stored, ExifBlock{orientation, false, {}}, 95));

    ThumbnailStatus status;
    const QImage panel = renderOnBlack(path, QSize(300, 200), area, &status);

    EXPECT_TRUE(status.pictureShown);
    EXPECT_TRUE(status.message.isEmpty()) << status.message.toStdString();
    expectUprightScene(panel, area);
    expectUntouchedOutside(panel, area);
}

// Each orientation is drawn at the scene's own 160 x 120 and at 40 x 30, a quarter of it, which
// the decoding label names.
INSTANTIATE_TEST_SUITE_P(AllOrientations, UprightThumbnails, ::testing::ValuesIn([] {
                             std::vector<UprightCase> cases;
                             for (int o = 1; o <= 8; ++o) {
                                 cases.push_back({o, QRect(40, 30, 160, 120), "full_size"});
                                 cases.push_back({o, QRect(7, 9, 40, 30), "decoded_at_a_quarter"});
                             }
                             return cases;
                         }()),
                         [](const auto& testInfo) {
                             return "orientation_" + std::to_string(testInfo.param.orientation) + "_" +
                                    testInfo.param.decoding;
                         });

TEST(ThumbnailLoader, FitsAndCentresAPictureOfOtherProportionsOnWhite) {
    TempTree tree;
    const QString path = tree.write("photo.jpg", EncodeJpeg(QuadrantScene(kScene), 95));
    const QRect area(10, 10, 200, 100);

    const QImage panel = renderOnBlack(path, QSize(240, 140), area);

    // 160 x 120 fitted into 200 x 100 is 133 x 100, centred: x from 43 to 175.
    expectUprightScene(panel, QRect(43, 10, 133, 100));
    // Area x runs from 10 to 209 and the picture from 43 to 175, so x 20 and x 200 lie in the
    // white fill beside it.
    EXPECT_TRUE(pixelIs(panel, 20, 60, Qt::white));
    EXPECT_TRUE(pixelIs(panel, 200, 60, Qt::white));
    expectUntouchedOutside(panel, area);
}

TEST(ThumbnailLoader, AnAreaReachingBeyondThePanelIsCutByThePanel) {
    TempTree tree;
    const QString path = tree.write("wide.jpg", EncodeJpeg(QuadrantScene(QSize(200, 100)), 95));

    // A 2:1 picture covering a 128 x 72 panel: drawn 144 x 72 at left -8.
    const QImage panel = ThumbnailLoader().renderPanel(path, QSize(128, 72), QRect(-8, 0, 144, 72));

    expectUprightScene(panel, QRect(-8, 0, 144, 72));
    // The panel's corners fall in the red and yellow quadrants, so the 8 columns of the area on
    // each side beyond the panel are cut off, not squeezed in.
    EXPECT_TRUE(pixelIs(panel, 0, 0, Qt::red));
    EXPECT_TRUE(pixelIs(panel, 127, 71, Qt::yellow));
}

// A very tall photo covering a wide panel (or a very wide one a tall panel) is drawn a hundred times
// larger than the panel; only its middle is shown, and only that may be scaled.
class CoveringPictures : public ::testing::TestWithParam<QSize> {};

TEST_P(CoveringPictures, ShowTheirMiddleWithoutScalingTheRest) {
    TempTree tree;
    const QSize picture = GetParam();
    // Lossless, so that the quadrant edges stay sharp at a hundredfold enlargement.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QuadrantScene(picture).save(&buffer, "PNG");
    const QString path = tree.write("long.png", png);
    // A tall picture goes on a wide panel and a wide one on a tall panel. For 20 x 2000 on 1920 x
    // 1080, the factor is 96, so covering is 1920 x 192000 with top (1080 − 192000) / 2 = −95460.
    const QSize panelSize = picture.width() < picture.height() ? QSize(1920, 1080) : QSize(1080, 1920);
    const QSize covering = picture.scaled(panelSize, Qt::KeepAspectRatioByExpanding);
    const QRect area(
        QPoint((panelSize.width() - covering.width()) / 2, (panelSize.height() - covering.height()) / 2),
        covering);

    ThumbnailStatus status;
    const QImage panel = ThumbnailLoader().renderPanel(path, panelSize, area, &status);

    EXPECT_TRUE(status.pictureShown) << status.message.toStdString();
    EXPECT_TRUE(status.message.isEmpty()) << status.message.toStdString();
    // The panel's centre is the picture's centre, where the four quadrants meet, so sampling at
    // the panel's quarters still finds all four colours.
    expectUprightScene(panel, QRect(QPoint(0, 0), panelSize));
}

INSTANTIATE_TEST_SUITE_P(Shapes, CoveringPictures, ::testing::Values(QSize(20, 2000), QSize(2000, 20)),
                         [](const auto& testInfo) {
                             return testInfo.param.width() < testInfo.param.height() ? "tall_on_a_wide_panel"
                                                                                     : "wide_on_a_tall_panel";
                         });

TEST(ThumbnailLoader, ShowsAPhotoAtTheLargestProportionAllowed) {
    TempTree tree;
    const QString path = tree.write("panorama.jpg", solidJpeg(QSize(3000, 30), Qt::blue));
    ThumbnailStatus status;
    // A 3000 x 30 photo, 100:1, goes into a 300 x 3 area spanning rows 10 to 12. It must be drawn,
    // and row 11 is the middle of the drawn strip.
    const QImage panel = renderOnBlack(path, QSize(320, 40), QRect(10, 10, 300, 3), &status);
    EXPECT_TRUE(status.pictureShown) << status.message.toStdString();
    EXPECT_TRUE(pixelIs(panel, 160, 11, Qt::blue));
}

// --- the EXIF thumbnail stands in for the photo only when it can

struct ExifThumbnailCase {
    const char* label;
    QByteArray thumbnail;
    int orientation;
    QSize area;
    QColor expected; // blue: the thumbnail was used; red: the photo itself
};

class ExifThumbnails : public ::testing::TestWithParam<ExifThumbnailCase> {};

// A red 640 x 480 photo carries a blue EXIF thumbnail, so the colour at the centre tells which of
// the two was drawn.
TEST_P(ExifThumbnails, AreUsedOnlyWhenBigEnoughAndOfTheSameProportions) {
    const ExifThumbnailCase& c = GetParam();
    TempTree tree;
    const QString path = tree.write("photo.jpg", JpegWithExif(solidImage(QSize(640, 480), Qt::red),
                                                              ExifBlock{c.orientation, false, c.thumbnail}));
    ThumbnailStatus status;
    const QImage panel = ThumbnailLoader().renderPanel(path, c.area, QRect(QPoint(0, 0), c.area), &status);

    EXPECT_TRUE(status.pictureShown);
    EXPECT_TRUE(status.message.isEmpty()) << status.message.toStdString();
    EXPECT_TRUE(pixelIs(panel, c.area.width() / 2, c.area.height() / 2, c.expected));
}

// The 160 x 120 thumbnail serves an 80 x 60 area but not 320 x 240. A square thumbnail does not
// stand in for a 4:3 photo, and bytes that are not a JPEG fall back to the photo. With orientation
// 6, the thumbnail is turned like the photo to fill a 60 x 80 area.
INSTANTIATE_TEST_SUITE_P(
    Choices, ExifThumbnails,
    ::testing::Values(
        ExifThumbnailCase{"big enough", solidJpeg(QSize(160, 120), Qt::blue), 1, {80, 60}, Qt::blue},
        ExifThumbnailCase{"too small", solidJpeg(QSize(160, 120), Qt::blue), 1, {320, 240}, Qt::red},
        ExifThumbnailCase{"letterboxed", solidJpeg(QSize(160, 160), Qt::blue), 1, {80, 60}, Qt::red},
        ExifThumbnailCase{"broken", QByteArray(2000, '\x5A'), 1, {80, 60}, Qt::red},
        ExifThumbnailCase{
            "turned with the photo", solidJpeg(QSize(160, 120), Qt::blue), 6, {60, 80}, Qt::blue}),
    LabelName());

// --- files that cannot be shown

struct BrokenCase {
    const char* label;
    std::function<QString(const TempTree&)> make;
    const char* problem;
};

class BrokenPhotos : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenPhotos, GetThePlaceholderAndAMessageNamingTheFile) {
    TempTree tree;
    const QString path = GetParam().make(tree);
    const QRect area(20, 10, 120, 90);

    ThumbnailStatus status;
    const QImage panel = renderOnBlack(path, QSize(160, 110), area, &status);

    EXPECT_FALSE(status.pictureShown);
    EXPECT_TRUE(status.message.contains(path)) << status.message.toStdString();
    EXPECT_TRUE(status.message.contains(QString::fromUtf8(GetParam().problem)))
        << status.message.toStdString();
    EXPECT_TRUE(pixelIs(panel, area.left() + 2, area.top() + 2, Qt::white)); // the panel is white
    int iconPixels = 0;
    // Counts the area's non-white pixels. More than a tenth must differ from white, for example
    // over 1080 of the 120 × 90 = 10800 pixels here.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            iconPixels += panel.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(iconPixels, area.width() * area.height() / 10); // a picture icon is drawn
    expectUntouchedOutside(panel, area);
}

namespace {

std::function<QString(const TempTree&)> file(QByteArray content) {
    // Every broken file gets one Chinese name, so each message check also covers a non-ASCII path.
    return [content](const TempTree& tree) { return tree.write("坏照片.jpg", content); };
}

// A valid small JPEG whose header claims 60000 x 60000 pixels.
QByteArray forgedGiant() {
    QByteArray jpeg = solidJpeg(QSize(64, 48), Qt::red);
    const qsizetype frame = jpeg.indexOf("\xFF\xC0");
    // Five bytes after the marker, past the segment length and the precision byte, come the height
    // and the width, two bytes each. Both are overwritten, and the encoded data stays that of 64 x
    // 48.
    return jpeg.replace(frame + 5, 4, QByteArray("\xEA\x60\xEA\x60", 4));
}

} // namespace

// Unlike the import check, content that no reader takes gets the cannot-be-shown cause. A JPEG
// whose data after byte 200 is overwritten with 0xFF gets the damaged-picture-data cause, and the
// forged size is refused as too big.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenPhotos,
    ::testing::Values(
        BrokenCase{"missing", [](const TempTree& tree) { return tree.file("gone.jpg"); }, "不存在"},
        BrokenCase{"empty", file({}), "是空文件"},
        BrokenCase{"garbage", file(QByteArray(5000, '\x17')), "不是能显示的图片"},
        BrokenCase{"header cut short", file(solidJpeg(QSize(64, 48), Qt::red).left(120)), "文件头不完整"},
        BrokenCase{"data destroyed",
                   file(solidJpeg(QSize(64, 48), Qt::red).left(200) + QByteArray(400, '\xFF')),
                   "图片数据已损坏"},
        BrokenCase{"forged giant size", file(forgedGiant()), "太大"},
        BrokenCase{"too tall to show", file(solidJpeg(QSize(2, 16000), Qt::red)), "长宽比过于悬殊"},
        BrokenCase{"too wide to show", file(solidJpeg(QSize(16000, 2), Qt::red)), "长宽比过于悬殊"}),
    LabelName());

TEST(ThumbnailLoader, ShowsWhatCanBeReadOfAFileCutShort) {
    TempTree tree;
    QImage noisy = QuadrantScene(QSize(640, 480));
    // Darkening every other pixel in every other row adds texture, so the compressed data is
    // spread through the file rather than bunched at the start.
    for (int y = 0; y < noisy.height(); y += 2) // texture, so that the data is spread over the file
        for (int x = (y / 2) % 2; x < noisy.width(); x += 2)
            noisy.setPixel(x, y, QColor(noisy.pixel(x, y)).darker(110).rgb());
    const QByteArray jpeg = EncodeJpeg(noisy, 95);
    // Keeps the first 60 percent, for example 60000 of 100000 bytes. The top rows are still there,
    // so they must be drawn along with a message saying the file is incomplete.
    const QString path = tree.write("cut.jpg", jpeg.left(jpeg.size() * 6 / 10));

    ThumbnailStatus status;
    const QImage panel = ThumbnailLoader().renderPanel(path, QSize(320, 240), QRect(0, 0, 320, 240), &status);

    EXPECT_TRUE(status.pictureShown);
    EXPECT_TRUE(status.message.contains(path));
    EXPECT_TRUE(status.message.contains(QStringLiteral("不完整"))) << status.message.toStdString();
    EXPECT_TRUE(pixelIs(panel, 80, 60, Qt::red));
    EXPECT_TRUE(pixelIs(panel, 240, 60, Qt::green));
}

TEST(ThumbnailLoader, ShowsPicturesOfOtherFormats) {
    TempTree tree;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QuadrantScene(kScene).save(&buffer, "PNG");
    const QString path = tree.write("background.jpg", png); // content decides, not the name

    ThumbnailStatus status;
    const QImage panel = renderOnBlack(path, QSize(100, 80), QRect(10, 10, 80, 60), &status);

    EXPECT_TRUE(status.pictureShown);
    expectUprightScene(panel, QRect(10, 10, 80, 60));
}

TEST(ThumbnailLoader, ShowsCmykPhotosInTheirColours) {
    TempTree tree;
    // CmykJpeg writes a four-channel JPEG. The sample must come back as the RGB colour it was made
    // from, within the tolerance.
    const QString path = tree.write("print.jpg", CmykJpeg(QSize(64, 48), QColor(200, 40, 30)));

    ThumbnailStatus status;
    const QImage panel = ThumbnailLoader().renderPanel(path, QSize(32, 24), QRect(0, 0, 32, 24), &status);

    EXPECT_TRUE(status.pictureShown) << status.message.toStdString();
    EXPECT_TRUE(pixelIs(panel, 16, 12, QColor(200, 40, 30)));
}

TEST(ThumbnailLoader, WorkerThreadsRenderWhatOneThreadRenders) {
    TempTree tree;
    QStringList paths;
    // Even orientations are written big-endian and odd ones little-endian, so both byte orders are
    // rendered at once as well.
    for (int o = 1; o <= 8; ++o) {
        const QImage stored = StoredForOrientation(QuadrantScene(QSize(400, 300)), o);
        paths << tree.write(QStringLiteral("p%1.jpg").arg(o),
                            JpegWithExif(stored, ExifBlock{o, o % 2 == 0, {}}));
    }
    paths << tree.file("missing.jpg");
    const ThumbnailLoader loader;
    const auto renderAll = [&] {
        QList<QImage> pages;
        for (const QString& path : paths)
            pages << loader.renderPanel(path, QSize(200, 150), QRect(0, 0, 200, 150));
        return pages;
    };
    // The single-threaded pass is the reference, including the placeholder drawn for the missing
    // file.
    const QList<QImage> expected = renderAll();

    std::vector<QList<QImage>> results(4);
    std::vector<std::thread> workers;
    for (auto& result : results)
        workers.emplace_back([&result, &renderAll] { result = renderAll(); });
    for (auto& worker : workers)
        worker.join();

    for (const auto& result : results)
        EXPECT_TRUE(result == expected);
}
