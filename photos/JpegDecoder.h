// Scaled JPEG decoding with libjpeg: it decodes straight to 1/2, 1/4 or 1/8 of the size (and other
// eighths), which skips most of the inverse DCT work for thumbnails.
#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

namespace lumiset {

struct DecodedJpeg {
    QImage image;         // the stored pixels, not yet turned upright
    bool complete = true; // false when the data ended early or had errors: the rest shows grey
};

// A progressive JPEG (or one that codes its colours in scans of their own) is held whole by libjpeg while
// it is read, two bytes for every stored sample, however small it is shown: 256 MiB of them allows about
// 89 megapixels with the usual half-resolution colour (4:2:0), 44 with full-resolution colour.
constexpr qint64 kMaxWholeJpegBytes = qint64(256) << 20;

// Asked between batches of rows and scans; true ends the decoding with an Error.
using DecodeStop = std::function<bool()>;

// The pixel size in the header of JPEG data held in memory; an empty size when it cannot be read.
QSize JpegDataSize(QByteArrayView data);

// Decodes at the smallest scale factor (at most 1) that gives at least `minimumSize` pixels, or at full
// size when none does. Pictures whose decoded size would exceed a sane memory budget are decoded smaller
// still, or refused, as are pictures that libjpeg would have to hold beyond kMaxWholeJpegBytes; both are
// refused before libjpeg takes any of that memory. Throws Error naming `path` when the data cannot be
// decoded or `stop` asked to end. Thread-safe: every call uses its own decoder.
DecodedJpeg DecodeJpegScaled(QByteArrayView data, QSize minimumSize, const QString& path,
                             const DecodeStop& stop = {});

} // namespace lumiset
