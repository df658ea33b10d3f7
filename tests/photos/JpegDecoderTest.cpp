#include "photos/JpegDecoder.h"
#include "core/Error.h"
#include "photos/ThumbnailLoader.h"
#include "tests/support/CaseNames.h"
#include "tests/support/JpegFixtures.h"
#include "tests/support/TempTree.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryFile>
#include <atomic>
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace lumiset;
using namespace lumiset::test;

namespace {

QString DecodeMessage(const QByteArray& jpeg, QSize wanted) {
    try {
        DecodeJpegScaled(jpeg, wanted, QStringLiteral("forged.jpg"));
    } catch (const Error& error) {
        return error.message();
    }
    return {};
}

struct DeclaredSizeCase {
    const char* label;
    bool progressive;
    QSize declared;
    const char* message; // empty: decoded
};

class DeclaredSize : public ::testing::TestWithParam<DeclaredSizeCase> {};

// A progressive JPEG is held whole while it is read, whatever size it is shown at: its declared size is
// refused before libjpeg takes gigabytes for it. A single-scan JPEG is decoded a few rows at a time and
// shown smaller.
TEST_P(DeclaredSize, IsCheckedBeforeLibjpegHoldsThePicture) {
    const DeclaredSizeCase& c = GetParam();
    const QImage picture = QuadrantScene({64, 48});
    const QByteArray small = c.progressive ? ProgressiveJpeg(picture) : EncodeJpeg(picture);
    const QByteArray forged = WithDeclaredSize(small, c.declared);
    const QString message = DecodeMessage(forged, {320, 240});
    EXPECT_EQ(message.toStdString(), QString::fromUtf8(c.message).toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Forged, DeclaredSize,
    ::testing::Values(DeclaredSizeCase{"progressive_30000",
                                       true,
                                       {30000, 30000},
                                       "照片文件“forged.jpg”的图片太大（30000 × 30000），无法显示。"},
                      DeclaredSizeCase{"progressive_45000",
                                       true,
                                       {45000, 45000},
                                       "照片文件“forged.jpg”的图片太大（45000 × 45000），无法显示。"},
                      DeclaredSizeCase{"progressive_12000x9000",
                                       true,
                                       {12000, 9000},
                                       "照片文件“forged.jpg”的图片太大（12000 × 9000），无法显示。"},
                      DeclaredSizeCase{"progressive_8000x6000", true, {8000, 6000}, ""},
                      DeclaredSizeCase{"baseline_12000", false, {12000, 12000}, ""}),
    LabelName());

// Counts the looks at the stop request and asks to stop at look `stopAt` (never when 0).
struct CountingStop {
    std::shared_ptr<std::atomic<int>> looks = std::make_shared<std::atomic<int>>(0);
    int stopAt = 0;
    bool operator()() const { return ++*looks == stopAt; }
};

QByteArray BigProgressivePhoto() {
    static const QByteArray photo = ProgressiveJpeg(CameraLikePicture(3).scaled(2400, 1800), 92);
    return photo;
}

// A stop is seen between rows of one picture, not only between pictures: the decoding ends at the look
// that asked for it, long before the picture is done.
TEST(JpegDecoderStop, EndsTheDecodingBetweenRows) {
    const QByteArray photo = BigProgressivePhoto();
    CountingStop whole;
    const DecodedJpeg decoded = DecodeJpegScaled(photo, {2400, 1800}, QStringLiteral("big.jpg"), whole);
    EXPECT_TRUE(decoded.complete);
    const int looksForAll = whole.looks->load();
    ASSERT_GT(looksForAll, 100);

    CountingStop early;
    early.stopAt = 5;
    EXPECT_THROW(DecodeJpegScaled(photo, {2400, 1800}, QStringLiteral("big.jpg"), early), Error);
    EXPECT_EQ(early.looks->load(), 5) << "decoding went on after the stop";
}

TEST(JpegDecoderStop, ReachesTheDecoderThroughTheLoader) {
    TempTree tree;
    const QString path = tree.write("big.jpg", BigProgressivePhoto());
    CountingStop early;
    early.stopAt = 3;
    ThumbnailStatus status;
    ThumbnailLoader().renderPanel(path, {1200, 900}, {0, 0, 1200, 900}, &status, early);
    EXPECT_FALSE(status.pictureShown);
    EXPECT_EQ(early.looks->load(), 3);
}

// What a file descriptor receives while `work` runs.
template <typename Work> std::string CaptureStderr(Work work) {
    std::fflush(stderr);
    QTemporaryFile capture;
    if (!capture.open())
        throw std::runtime_error("no temporary file");
    const int saved = dup(STDERR_FILENO);
    dup2(capture.handle(), STDERR_FILENO);
    work();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    capture.seek(0);
    return capture.readAll().toStdString();
}

QByteArray Png(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

quint32 Crc32(QByteArrayView bytes) {
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// A small PNG whose header chunk declares `size`, its checksum made to match.
QByteArray PngDeclaring(QSize size) {
    QByteArray png = Png({8, 8});
    const auto put = [&png](int at, quint32 value) {
        for (int i = 0; i < 4; ++i)
            png[at + i] = char(value >> (24 - 8 * i));
    };
    put(16, quint32(size.width()));
    put(20, quint32(size.height()));
    put(29, Crc32(QByteArrayView(png).sliced(12, 17))); // chunk type and data
    return png;
}

// Qt's reader refuses a picture beyond its allocation limit with a line of its own, and the user was then
// told the photo is not a picture; the message names the photo and its size, and nothing else is printed.
TEST(OtherFormats, BeyondQtsAllocationLimitGiveOnlyTheProgramsMessage) {
    TempTree tree;
    const QString path = tree.write("photo.jpg", PngDeclaring({40000, 40000}));
    ThumbnailStatus status;
    const std::string printed = CaptureStderr([&] {
        ThumbnailLoader().renderPanel(path, {200, 150}, {0, 0, 200, 150}, &status);
    });
    EXPECT_FALSE(status.pictureShown);
    EXPECT_TRUE(status.message.contains(QStringLiteral("photo.jpg”的图片太大（40000 × 40000），无法显示。")))
        << status.message.toStdString();
    EXPECT_EQ(printed, "");
}

} // namespace
