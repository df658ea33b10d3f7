/*
 * Builds JPEG byte arrays and pictures for tests: plain JPEGs through Qt, CMYK and progressive
 * ones through TurboJPEG, and copies with a patched frame-header size or an inserted EXIF APP1
 * segment. TiffWriter lays out the TIFF data inside the EXIF block in either byte order, and
 * ExifSegment places its one or two directories at fixed offsets. StoredForOrientation and the
 * scene builders make pictures whose upright look is known, so decoders can be checked against
 * them. Each encoding helper throws std::runtime_error when it fails.
 */
#include "tests/support/JpegFixtures.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <stdexcept>
#include <turbojpeg.h>

namespace lumiset::test {
namespace {

// Appends values in the chosen byte order: put(0x0112, 2) gives 01 12 big-endian and 12 01
// little-endian.
class TiffWriter {
public:
    explicit TiffWriter(bool bigEndian) : bigEndian_(bigEndian) {}
    void put(quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            const int shift = 8 * (bigEndian_ ? bytes - 1 - i : i);
            data_.append(char((value >> shift) & 0xFF));
        }
    }
    // Writes one 12-byte directory entry with a count of 1; type 3 is a SHORT, and any other type
    // is written as a 4-byte value.
    void entry(quint16 tag, quint16 type, quint32 value) {
        put(tag, 2);
        put(type, 2);
        put(1, 4);
        if (type == 3) { // a SHORT sits in the first two bytes of the value field
            put(value, 2);
            put(0, 2);
        } else {
            put(value, 4);
        }
    }
    QByteArray& data() { return data_; }

private:
    bool bigEndian_;
    QByteArray data_;
};

} // namespace

QByteArray EncodeJpeg(const QImage& image, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", quality))
        throw std::runtime_error("cannot encode a JPEG fixture");
    return bytes;
}

QByteArray CmykJpeg(QSize size, QColor colour) {
    const QColor cmyk = colour.toCmyk();
    QByteArray pixel;
    // Each pixel stores the four inks inverted, 255 − ink: pure red, inks (0, 255, 255, 0),
    // becomes bytes 255, 0, 0, 255.
    for (int ink : {cmyk.cyan(), cmyk.magenta(), cmyk.yellow(), cmyk.black()})
        pixel.append(char(255 - ink));
    const QByteArray pixels = pixel.repeated(size.width() * size.height());
    tjhandle compressor = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long jpegSize = 0;
    // A pitch of 0 tells TurboJPEG the rows are packed, width × 4 bytes each, which matches the
    // repeated pixel array.
    const int result =
        tjCompress2(compressor, reinterpret_cast<const unsigned char*>(pixels.constData()), size.width(), 0,
                    size.height(), TJPF_CMYK, &jpeg, &jpegSize, TJSAMP_444, 90, 0);
    const QByteArray bytes(reinterpret_cast<const char*>(jpeg), qsizetype(jpegSize));
    tjFree(jpeg);
    tjDestroy(compressor);
    if (result != 0)
        throw std::runtime_error("cannot encode a CMYK fixture");
    return bytes;
}

QByteArray ProgressiveJpeg(const QImage& image, int quality) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    tjhandle compressor = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long jpegSize = 0;
    // Qt pads each RGB888 row to 4 bytes, so bytesPerLine is passed as the pitch rather than width
    // × 3.
    const int result =
        tjCompress2(compressor, rgb.constBits(), rgb.width(), int(rgb.bytesPerLine()), rgb.height(), TJPF_RGB,
                    &jpeg, &jpegSize, TJSAMP_420, quality, TJFLAG_PROGRESSIVE);
    const QByteArray bytes(reinterpret_cast<const char*>(jpeg), qsizetype(jpegSize));
    tjFree(jpeg);
    tjDestroy(compressor);
    if (result != 0)
        throw std::runtime_error("cannot encode a progressive fixture");
    return bytes;
}

QByteArray WithDeclaredSize(QByteArray jpeg, QSize size) {
    // Segments from the one after SOI: FF, marker, two bytes of length, then the frame header's precision,
    // height and width.
    for (qsizetype at = 2; at + 8 < jpeg.size();) {
        const auto marker = quint8(jpeg[at + 1]);
        // C0 to CF are frame headers except C4, C8 and CC, which share the range but are not
        // frames.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            jpeg[at + 5] = char(size.height() >> 8);
            jpeg[at + 6] = char(size.height() & 0xFF);
            jpeg[at + 7] = char(size.width() >> 8);
            jpeg[at + 8] = char(size.width() & 0xFF);
            return jpeg;
        }
        // The length counts itself but not the FF and marker bytes: after SOI at offset 2, an APP0
        // of length 16 puts the next marker at 20.
        at += 2 + ((quint8(jpeg[at + 2]) << 8) | quint8(jpeg[at + 3]));
    }
    throw std::runtime_error("no frame header in the JPEG fixture");
}

QByteArray ExifSegment(const ExifBlock& exif) {
    TiffWriter tiff(exif.bigEndian);
    tiff.data().append(exif.bigEndian ? "MM" : "II");
    tiff.put(42, 2);
    tiff.put(8, 4); // first directory right after the header
    const bool withThumbnail = !exif.thumbnail.isEmpty();
    // Offsets count from the start of the TIFF header: the first directory is 2 + 12 + 4 = 18
    // bytes, so the second starts at 26, and its 2 + 24 + 4 = 30 bytes put the thumbnail at 56.
    constexpr quint32 kFirstDirectorySize = 2 + 12 + 4;
    constexpr quint32 kSecondDirectory = 8 + kFirstDirectorySize;
    constexpr quint32 kThumbnailStart = kSecondDirectory + 2 + 2 * 12 + 4;
    tiff.put(1, 2);
    tiff.entry(0x0112, 3, quint32(exif.orientation));
    // The next-directory offset links to the thumbnail directory, or is 0 to end the chain.
    tiff.put(withThumbnail ? kSecondDirectory : 0, 4);
    if (withThumbnail) {
        tiff.put(2, 2);
        // 0x0201 and 0x0202 give the thumbnail's offset and byte length; its bytes follow at
        // exactly 56 because nothing else is written in between.
        tiff.entry(0x0201, 4, kThumbnailStart);
        tiff.entry(0x0202, 4, quint32(exif.thumbnail.size()));
        tiff.put(0, 4);
        tiff.data().append(exif.thumbnail);
    }
    QByteArray segment("\xFF\xE1", 2);
    // The APP1 length counts its own two bytes, the six of the Exif marker and the TIFF data, but
    // not FF E1.
    const int length = 2 + 6 + int(tiff.data().size());
    segment.append(char(length >> 8)).append(char(length & 0xFF));
    segment.append(QByteArray("Exif\0\0", 6)).append(tiff.data());
    return segment;
}

QByteArray InsertSegment(const QByteArray& jpeg, const QByteArray& segment) {
    // The first two bytes are SOI, so the segment becomes the first one after it.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

QByteArray JpegWithExif(const QImage& picture, const ExifBlock& exif, int quality) {
    return InsertSegment(EncodeJpeg(picture, quality), ExifSegment(exif));
}

// Returns the pixels as stored for this EXIF orientation, so that applying the orientation gives
// back the upright picture; 5 to 8 swap width and height. For 6 and a 4 × 2 upright picture, the
// stored one is 2 × 4 and its pixel (0, 0) takes upright (3, 0), the top-right corner. Values
// other than 2 to 8 copy unchanged.
QImage StoredForOrientation(const QImage& upright, int orientation) {
    const bool quarterTurn = orientation >= 5;
    const QSize storedSize = quarterTurn ? upright.size().transposed() : upright.size();
    const int ws = storedSize.width(), hs = storedSize.height();
    QImage stored(storedSize, QImage::Format_RGB32);
    for (int ys = 0; ys < hs; ++ys) {
        for (int xs = 0; xs < ws; ++xs) {
            int xd = xs, yd = ys;
            switch (orientation) {
            case 2:
                xd = ws - 1 - xs;
                break;
            case 3:
                xd = ws - 1 - xs;
                yd = hs - 1 - ys;
                break;
            case 4:
                yd = hs - 1 - ys;
                break;
            case 5:
                xd = ys;
                yd = xs;
                break;
            case 6:
                xd = hs - 1 - ys;
                yd = xs;
                break;
            case 7:
                xd = hs - 1 - ys;
                yd = ws - 1 - xs;
                break;
            case 8:
                xd = ys;
                yd = ws - 1 - xs;
                break;
            default:
                break;
            }
            stored.setPixel(xs, ys, upright.pixel(xd, yd));
        }
    }
    return stored;
}

QImage QuadrantScene(QSize size) {
    QImage scene(size, QImage::Format_RGB32);
    const int w = size.width() / 2, h = size.height() / 2;
    QPainter painter(&scene);
    painter.fillRect(0, 0, w, h, Qt::red);
    // The right and bottom quadrants take the remainder, so odd sizes are covered: 5 × 3 gives red
    // 2 × 1, green 3 × 1, blue 2 × 2 and yellow 3 × 2.
    painter.fillRect(w, 0, size.width() - w, h, Qt::green);
    painter.fillRect(0, h, w, size.height() - h, Qt::blue);
    painter.fillRect(w, h, size.width() - w, size.height() - h, Qt::yellow);
    return scene;
}

QImage CameraLikePicture(int seed) {
    QImage picture(4000, 3000, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 4000, 3000);
    sky.setColorAt(0, QColor(70, 130, 200));
    sky.setColorAt(1, QColor(230, 190, 120));
    painter.fillRect(picture.rect(), sky);
    // The painter is ended before the pixels are written directly through scanLine.
    painter.end();
    QRandomGenerator random(static_cast<quint32>(seed));
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            // bounded(24) gives 0 to 23, so grain runs from −12 to 11 and each channel is clamped
            // to 0–255; the same seed always gives the same picture.
            const int grain = int(random.bounded(24)) - 12;
            const QRgb p = line[x];
            line[x] = qRgb(qBound(0, qRed(p) + grain, 255), qBound(0, qGreen(p) + grain, 255),
                           qBound(0, qBlue(p) + grain, 255));
        }
    }
    return picture;
}

} // namespace lumiset::test
