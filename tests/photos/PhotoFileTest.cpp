/*
 * Tests for reading photo headers: ReadPhotoInfo and ReadPhotoRow run on files written into a
 * TempTree, and ParseExif runs on bare TIFF bytes cut out of an EXIF segment. The JpegFixtures
 * helpers (EncodeJpeg, JpegWithExif, InsertSegment, ExifSegment) build valid files, and small byte
 * patches then break them in one chosen way each. Each table pairs an input with what must come
 * out: the stored and displayed sizes, the orientation, the name and extension, or a fragment of
 * the error message. A refused file must throw Error, and its message must name both the path and
 * the cause.
 */
#include "photos/PhotoFile.h"
#include "photos/ExifFacts.h"
#include "tests/support/CaseNames.h"
#include "tests/support/JpegFixtures.h"
#include "tests/support/TempTree.h"

#include <QBuffer>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace lumiset;
using namespace lumiset::test;

namespace {

// A flat colour is enough, because every test here compares sizes, orientations, names or messages
// and never looks at pixels.
QImage plain(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

} // namespace

// --- orientation: every EXIF value in both byte orders

struct OrientationCase {
    int orientation;
    bool bigEndian;
};

class OrientationTable : public ::testing::TestWithParam<OrientationCase> {};

// The stored size never changes with orientation. Values 5 to 8 are the EXIF quarter turns, so
// only they swap the sides: 40 x 30 stored is displayed as 30 x 40.
TEST_P(OrientationTable, QuarterTurnsSwapTheDisplayedSides) {
    const OrientationCase c = GetParam();
    TempTree tree;
    const QString path = tree.write(
        "photo.jpg", JpegWithExif(plain(QSize(40, 30)), ExifBlock{c.orientation, c.bigEndian, {}}));

    const PhotoInfo info = ReadPhotoInfo(path);

    EXPECT_EQ(info.storedSize, QSize(40, 30));
    EXPECT_EQ(info.orientation, c.orientation);
    EXPECT_EQ(info.displayedSize(), c.orientation >= 5 ? QSize(30, 40) : QSize(40, 30));
}

// Builds 16 cases: each of the eight orientation values, in both the little-endian and the
// big-endian TIFF byte order.
INSTANTIATE_TEST_SUITE_P(AllValues, OrientationTable, ::testing::ValuesIn([] {
                             std::vector<OrientationCase> cases;
                             for (int o = 1; o <= 8; ++o)
                                 for (bool bigEndian : {false, true})
                                     cases.push_back({o, bigEndian});
                             return cases;
                         }()),
                         [](const auto& testInfo) {
                             // Names come out like orientation_6_big_endian, which uses only
                             // letters, digits and underscores, as gtest requires.
                             return "orientation_" + std::to_string(testInfo.param.orientation) +
                                    (testInfo.param.bigEndian ? "_big_endian" : "_little_endian");
                         });

// --- photo rows

struct RowCase {
    const char* label;
    const char* fileName;
    QSize stored;
    int orientation; // 0: no EXIF block at all
    const char* name;
    const char* extension;
    // The width and height that the row records, already turned to the displayed orientation.
    QSize recorded;
};

class PhotoRowTable : public ::testing::TestWithParam<RowCase> {};

TEST_P(PhotoRowTable, RecordsTheDisplayedSizeAndTheNameParts) {
    const RowCase c = GetParam();
    TempTree tree;
    // Orientation 0 writes a JPEG with no EXIF segment at all, so the recorded size must come from
    // the frame header alone.
    const QByteArray jpeg = c.orientation == 0
                                ? EncodeJpeg(plain(c.stored))
                                : JpegWithExif(plain(c.stored), ExifBlock{c.orientation, false, {}});
    const QString path = tree.write(QString::fromUtf8(c.fileName), jpeg);

    const PhotoRow row = ReadPhotoRow(path);

    EXPECT_EQ(row.name, QString::fromUtf8(c.name));
    EXPECT_EQ(row.extension, QString::fromUtf8(c.extension));
    EXPECT_EQ(QSize(row.width, row.height), c.recorded);
    EXPECT_EQ(row.path, path);
}

// The name is split at its last dot: "trip.2024" keeps its inner dot, the extension keeps its dot
// and its case (".JPG"), a file with no dot gets an empty extension, and ".jpg" gets an empty
// name. Orientation 3 (upside down) and 8 on a square leave the recorded size as stored, while 5
// turns 64 x 48 into 48 x 64.
INSTANTIATE_TEST_SUITE_P(
    Photos, PhotoRowTable,
    ::testing::Values(
        RowCase{"turned by EXIF", "IMG_1.jpg", {4000, 3000}, 6, "IMG_1", ".jpg", {3000, 4000}},
        RowCase{"no EXIF block", "IMG_2.jpg", {4000, 3000}, 0, "IMG_2", ".jpg", {4000, 3000}},
        RowCase{"upper-case ending upside down", "IMG_3.JPG", {4000, 3000}, 3, "IMG_3", ".JPG", {4000, 3000}},
        RowCase{"jpeg ending", "square.jpeg", {1000, 1000}, 8, "square", ".jpeg", {1000, 1000}},
        RowCase{"Chinese name", "竖拍.jpg", {300, 400}, 1, "竖拍", ".jpg", {300, 400}},
        RowCase{"dots in the name", "trip.2024.jpg", {64, 48}, 5, "trip.2024", ".jpg", {48, 64}},
        RowCase{"no ending", "no_extension", {64, 48}, 0, "no_extension", "", {64, 48}},
        RowCase{"only an ending", ".jpg", {64, 48}, 0, "", ".jpg", {64, 48}}),
    LabelName());

TEST(PhotoFile, FindsTheExifBlockBehindOtherSegmentsAndFillBytes) {
    TempTree tree;
    const QByteArray xmp = QByteArray("\xFF\xE1\x00\x10http://ns.a\0", 18);
    // The EXIF segment goes in first, and the second segment inserted ends up at offset 2, ahead
    // of it, as the fill-byte insert below assumes.
    QByteArray jpeg = InsertSegment(EncodeJpeg(plain(QSize(40, 30))), ExifSegment(ExifBlock{6, true, {}}));
    jpeg = InsertSegment(jpeg, xmp);
    jpeg.insert(2 + xmp.size(), "\xFF\xFF\xFF"); // fill bytes before the next marker

    // The EXIF block is big-endian and has orientation 6, so reading it past the other segment and
    // the fill bytes must give 30 x 40.
    const PhotoInfo info = ReadPhotoInfo(tree.write("camera.jpg", jpeg));

    EXPECT_EQ(info.orientation, 6);
    EXPECT_EQ(info.displayedSize(), QSize(30, 40));
}

// --- files that are refused

struct RefusedCase {
    const char* label;
    std::function<QString(const TempTree&)> make; // returns the path to read
    const char* problem;                          // part of the message that names the cause
};

class RefusedPhotos : public ::testing::TestWithParam<RefusedCase> {};

// Reaching FAIL means ReadPhotoRow returned normally. Each refusal must throw Error naming both
// the path and the cause.
TEST_P(RefusedPhotos, AreRefusedWithAMessageNamingTheFile) {
    TempTree tree;
    const QString path = GetParam().make(tree);
    try {
        ReadPhotoRow(path);
        FAIL() << "accepted " << GetParam().label;
    } catch (const Error& error) {
        EXPECT_TRUE(error.message().contains(path)) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QString::fromUtf8(GetParam().problem)))
            << error.message().toStdString();
    }
}

namespace {

QByteArray sampleJpeg() {
    return EncodeJpeg(plain(QSize(64, 48)));
}

// A valid JPEG whose frame header marker is replaced by `marker`.
QByteArray withFrameMarker(char marker) {
    QByteArray jpeg = sampleJpeg();
    jpeg[jpeg.indexOf("\xFF\xC0") + 1] = marker;
    return jpeg;
}

// A valid PNG, used to show that a .jpg name does not get other content accepted as JPEG.
QByteArray pngBytes() {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    plain(QSize(8, 8)).save(&buffer, "PNG");
    return bytes;
}

// Every generated file gets the same name, with a space and Chinese characters, so each message
// check also covers such paths.
std::function<QString(const TempTree&)> file(QByteArray content) {
    return [content](const TempTree& tree) { return tree.write("照片 1.jpg", content); };
}

} // namespace

// Causes run from the file system (missing, folder, FIFO) through empty or non-JPEG content to
// truncated, malformed or unsupported headers and extreme proportions. Cutting a file short gives
// the incomplete-header cause, while bytes that are there but out of order give the damaged-header
// cause.
INSTANTIATE_TEST_SUITE_P(
    Inputs, RefusedPhotos,
    ::testing::Values(
        RefusedCase{"missing", [](const TempTree& tree) { return tree.file("gone.jpg"); }, "不存在"},
        RefusedCase{"folder", [](const TempTree& tree) { return tree.path(); }, "不是普通文件"},
        RefusedCase{"empty", file({}), "是空文件"}, RefusedCase{"one byte", file("\xFF"), "不是 JPEG 图片"},
        RefusedCase{"png renamed", file(pngBytes()), "不是 JPEG 图片"},
        RefusedCase{"text", file("just some text, not a picture\n"), "不是 JPEG 图片"},
        RefusedCase{"header cut short", file(sampleJpeg().left(100)), "文件头不完整"},
        RefusedCase{"cut inside the EXIF block",
                    file(JpegWithExif(plain(QSize(64, 48)), ExifBlock{6, false, sampleJpeg()}).left(300)),
                    "文件头不完整"},
        RefusedCase{"start and end only", file(QByteArray("\xFF\xD8\xFF\xD9", 4)), "文件头已损坏"},
        RefusedCase{"garbage after start", file(QByteArray("\xFF\xD8garbage-garbage")), "文件头已损坏"},
        RefusedCase{"picture data before size", file(QByteArray("\xFF\xD8\xFF\xDA\x00\x02", 6)),
                    "文件头已损坏"},
        RefusedCase{"lossless coding", file(withFrameMarker('\xC3')), "不支持的 JPEG 编码方式"},
        RefusedCase{"hierarchical coding", file(withFrameMarker('\xC5')), "不支持的 JPEG 编码方式"},
        RefusedCase{"zero width",
                    file(QByteArray("\xFF\xD8\xFF\xC0\x00\x0B\x08\x00\x10\x00\x00\x01\x01\x11\x00", 15)),
                    "尺寸为零"},
        // Only the header is read, so the import refuses what no view could show.
        RefusedCase{"too tall", file(EncodeJpeg(plain(QSize(2, 16000)))), "长宽比过于悬殊"},
        RefusedCase{"too wide", file(EncodeJpeg(plain(QSize(16000, 2)))), "长宽比过于悬殊"},
        RefusedCase{
            "pipe",
            [](const TempTree& tree) {
                // A FIFO named .jpg. Opening one for reading waits for a writer, so it must be
                // refused as not a regular file, with the same cause as a folder.
                const QString path = tree.file("pipe.jpg");
                mkfifo(QFile::encodeName(path).constData(), 0600);
                return path;
            },
            "不是普通文件"}),
    LabelName());

// --- EXIF blocks as cameras and editors write them, broken ones included

struct ExifCase {
    const char* label;
    QByteArray tiff;
    int orientation;
    // Bytes of embedded thumbnail that the block reports. It is 0 when no thumbnail can be read.
    qint64 thumbnailLength;
};

class ExifBlocks : public ::testing::TestWithParam<ExifCase> {};

TEST_P(ExifBlocks, YieldWhatCanBeReadAndNothingElse) {
    // ParseExif gets the TIFF bytes directly, without a JPEG around them, so each case can corrupt
    // one header field.
    const ExifFacts facts = ParseExif(GetParam().tiff);
    EXPECT_EQ(facts.orientation, GetParam().orientation);
    EXPECT_EQ(facts.thumbnailLength, GetParam().thumbnailLength);
}

namespace {

QByteArray tiffOf(const ExifBlock& exif) {
    return ExifSegment(exif).mid(4 + 6); // without marker, length and "Exif\0\0"
}

// QByteArray::replace removes as many bytes as it inserts here, so the block keeps its length and
// every later offset stays where it was.
QByteArray patched(QByteArray bytes, int at, QByteArray with) {
    return bytes.replace(at, with.size(), with);
}

// 300 bytes, so a reported length can be told apart from 0. Only its length is compared, so the
// contents need not be a picture.
const QByteArray kThumbnail = QByteArray(300, 'x');

} // namespace

// A broken block falls back to orientation 1 and length 0, except for what was read before the
// damage. A too-large entry count still yields orientation 6, and so do a thumbnail cut off at 200
// bytes and a thumbnail directory pointing back to the first one, but those two report no
// thumbnail. Orientation 9 is out of the 1 to 8 range and reads as 1.
INSTANTIATE_TEST_SUITE_P(
    Blocks, ExifBlocks,
    ::testing::Values(
        ExifCase{"intel", tiffOf({7, false, kThumbnail}), 7, 300},
        ExifCase{"motorola", tiffOf({3, true, kThumbnail}), 3, 300}, ExifCase{"empty", {}, 1, 0},
        ExifCase{"bad byte order", patched(tiffOf({6, false, {}}), 0, "XX"), 1, 0},
        ExifCase{"bad magic", patched(tiffOf({6, false, {}}), 2, QByteArray("\x2B\x00", 2)), 1, 0},
        ExifCase{"directory past the end",
                 patched(tiffOf({6, false, {}}), 4, QByteArray("\xFF\xFF\x00\x00", 4)), 1, 0},
        // the entries that are there still count
        ExifCase{"entry count past the end", patched(tiffOf({6, false, {}}), 8, QByteArray("\xFF\xFF", 2)), 6,
                 0},
        ExifCase{"orientation out of range", tiffOf({9, false, {}}), 1, 0},
        ExifCase{"orientation as text", patched(tiffOf({6, false, {}}), 12, QByteArray("\x02\x00", 2)), 1, 0},
        ExifCase{"thumbnail past the end", tiffOf({6, false, kThumbnail}).left(200), 6, 0},
        ExifCase{"thumbnail directory loops to the first",
                 patched(tiffOf({6, false, {}}), 22, QByteArray("\x08", 1)), 6, 0}),
    LabelName());
