#include "photos/ThumbnailLoader.h"

#include "photos/JpegDecoder.h"
#include "photos/PhotoFile.h"
#include "photos/PhotoFit.h"
#include "photos/ThumbnailPlaceholder.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <optional>

namespace lumiset {
namespace {

struct LoadedPicture {
    QImage upright;
    QSize displayedSize;
    bool complete = true;
};

// The EXIF thumbnail serves when it covers the wanted size and shows the same picture: a thumbnail of
// other proportions is letterboxed (black bars) or stale.
bool exifThumbnailServes(QSize thumbnail, QSize stored, QSize wanted) {
    if (thumbnail.isEmpty() || thumbnail.width() < wanted.width() || thumbnail.height() < wanted.height())
        return false;
    const double thumbnailRatio = double(thumbnail.width()) / thumbnail.height();
    const double storedRatio = double(stored.width()) / stored.height();
    return std::abs(thumbnailRatio / storedRatio - 1.0) < 0.02;
}

// `wanted` is the displayed size the picture will be painted at, in device pixels.
LoadedPicture loadJpeg(QIODevice& file, const QString& name, const PhotoInfo& info, QSize wanted,
                       const DecodeStop& stop) {
    const QSize wantedStored = SwapsSides(info.orientation) ? wanted.transposed() : wanted;
    std::optional<DecodedJpeg> decoded;
    if (info.exifThumbnailLength > 0 && file.seek(info.exifThumbnailOffset)) {
        const QByteArray thumbnail = file.read(info.exifThumbnailLength);
        if (exifThumbnailServes(JpegDataSize(thumbnail), info.storedSize, wantedStored)) {
            try {
                decoded = DecodeJpegScaled(thumbnail, wantedStored, name, stop);
            } catch (const Error&) {
                // A broken thumbnail does not make the photo unreadable: decode the photo itself.
            }
        }
    }
    if (!decoded || !decoded->complete) {
        if (!file.seek(0))
            throw PhotoError(name, QStringLiteral("无法读取。"));
        decoded = DecodeJpegScaled(file.readAll(), wantedStored, name, stop);
    }
    return LoadedPicture{ApplyOrientation(decoded->image, info.orientation), info.displayedSize(),
                         decoded->complete};
}

// Qt's image readers print lines of their own about damaged or oversized files, before the message that
// names the photo; while a reader works on this thread, those lines are dropped. The filter goes in front
// of the handler in place when a reader is first needed, once (a handler put back later by someone else
// is not displaced: it may be passing its messages on to this filter), and passes everything else on.
thread_local int quietImageReaders = 0;
std::atomic<QtMessageHandler> nextMessageHandler{nullptr};

void dropImageReaderLines(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (quietImageReaders > 0 && context.category &&
        QByteArrayView(context.category).startsWith("qt.gui.imageio"))
        return;
    if (const QtMessageHandler next = nextMessageHandler.load()) {
        next(type, context, message);
    } else {
        const QString line = qFormatLogMessage(type, context, message) + u'\n';
        std::fputs(line.toLocal8Bit().constData(), stderr);
    }
}

class QuietImageReaders {
public:
    QuietImageReaders() {
        static std::once_flag installed;
        std::call_once(installed,
                       [] { nextMessageHandler.store(qInstallMessageHandler(dropImageReaderLines)); });
        ++quietImageReaders;
    }
    ~QuietImageReaders() { --quietImageReaders; }
    QuietImageReaders(const QuietImageReaders&) = delete;
    QuietImageReaders& operator=(const QuietImageReaders&) = delete;
};

LoadedPicture loadOtherFormat(QIODevice& file, const QString& name) {
    const QuietImageReaders quiet;
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    if (const QSize size = reader.size(); size.isValid()) {
        CheckShowableProportions(name, size);
        // Qt refuses pictures beyond its allocation limit; the message says which photo.
        const qint64 limit = qint64(QImageReader::allocationLimit()) << 20;
        if (limit > 0 && qint64(size.width()) * size.height() * 4 > limit)
            throw PhotoError(
                name,
                QStringLiteral("的图片太大（%1 × %2），无法显示。").arg(size.width()).arg(size.height()));
    }
    const QImage image = reader.read();
    if (image.isNull())
        throw PhotoError(name, QStringLiteral("不是能显示的图片。"));
    return LoadedPicture{image, image.size(), true};
}

LoadedPicture loadPicture(QIODevice& file, const QString& name, const QRect& area, const QTransform& toDevice,
                          const DecodeStop& stop) {
    if (file.size() > 0 && file.peek(2) != QByteArrayView("\xFF\xD8"))
        return loadOtherFormat(file, name);
    // The decode size depends on where the picture lands, which needs the header first.
    const PhotoInfo info = ReadPhotoInfo(file, name);
    const QRectF target = toDevice.mapRect(QRectF(PlacePicture(info.displayedSize(), area)));
    const QSize wanted(static_cast<int>(std::ceil(target.width())),
                       static_cast<int>(std::ceil(target.height())));
    return loadJpeg(file, name, info, wanted, stop);
}

// The part of `target` the painter can show: inside its clip and its device.
QRectF shownPart(const QPainter& painter, const QRectF& target) {
    QRectF shown = target;
    if (painter.hasClipping())
        shown &= painter.clipBoundingRect();
    bool invertible = false;
    const QTransform toLogical = painter.deviceTransform().inverted(&invertible);
    if (const QPaintDevice* device = painter.device(); device && invertible) {
        // Device pixels, generously: a ratio above 1 can only enlarge the rectangle.
        const qreal ratio = std::max<qreal>(1, device->devicePixelRatio());
        shown &= toLogical.mapRect(QRectF(0, 0, device->width() * ratio, device->height() * ratio));
    }
    return shown;
}

// Draws `picture` stretched over `target`, scaling only the pixels that land in the visible part: a
// picture covering a frame may be drawn far larger than the panel (a tall photo across a wide frame),
// and scaling all of it would take gigabytes.
void drawShownPart(QPainter& painter, const QImage& picture, const QRect& target) {
    const QRectF visible = shownPart(painter, QRectF(target));
    if (visible.isEmpty() || target.isEmpty() || picture.isNull())
        return;
    const qreal sx = qreal(picture.width()) / target.width();
    const qreal sy = qreal(picture.height()) / target.height();
    // Whole source pixels covering the visible part, and where exactly they land.
    const QRect source =
        QRect(QPoint(static_cast<int>(std::floor((visible.left() - target.x()) * sx)),
                     static_cast<int>(std::floor((visible.top() - target.y()) * sy))),
              QPoint(static_cast<int>(std::ceil((visible.right() - target.x()) * sx)) - 1,
                     static_cast<int>(std::ceil((visible.bottom() - target.y()) * sy)) - 1)) &
        picture.rect();
    if (source.isEmpty())
        return;
    const QRectF landing(target.x() + source.x() / sx, target.y() + source.y() / sy, source.width() / sx,
                         source.height() / sy);
    const QSize deviceSize = painter.deviceTransform().mapRect(landing).size().toSize();
    // The part is read in place, not copied: at camera sizes a copy would take tens of megabytes more.
    const QImage part =
        source == picture.rect() ? picture
        : picture.depth() == 32
            ? QImage(picture.constBits() + source.y() * picture.bytesPerLine() + source.x() * 4,
                     source.width(), source.height(), picture.bytesPerLine(), picture.format())
            : picture.copy(source);
    // Area-averaged scaling here looks better than the painter's bilinear sampling when shrinking.
    const QImage shown = part.size() == deviceSize || deviceSize.isEmpty()
                             ? part
                             : part.scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(landing, shown);
}

// Fills `area` with white and draws the picture `load` gives, or a placeholder and its message.
template <typename Load>
ThumbnailStatus renderWith(const QString& name, QPainter& painter, const QRect& area, Load load) {
    ThumbnailStatus status;
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.fillRect(area, Qt::white);
    try {
        const LoadedPicture picture = load(painter.deviceTransform());
        drawShownPart(painter, picture.upright, PlacePicture(picture.displayedSize, area));
        if (!picture.complete)
            status.message =
                PhotoError(name, QStringLiteral("的图片数据不完整，只显示了能读出的部分。")).message();
    } catch (const Error& error) {
        DrawPicturePlaceholder(painter, area);
        status.pictureShown = false;
        status.message = error.message();
    }
    painter.restore();
    return status;
}

template <typename Load> QImage panelWith(QSize panelSize, ThumbnailStatus* status, Load load) {
    QImage panel(panelSize, QImage::Format_RGB32);
    panel.fill(Qt::white);
    QPainter painter(&panel);
    const ThumbnailStatus result = load(painter);
    if (status)
        *status = result;
    return panel;
}

} // namespace

ThumbnailStatus ThumbnailLoader::render(const QString& path, QPainter& painter, const QRect& area,
                                        const DecodeStop& stop) const {
    return renderWith(path, painter, area, [&](const QTransform& toDevice) {
        QFile file(path);
        OpenPhotoFile(file);
        return loadPicture(file, path, area, toDevice, stop);
    });
}

ThumbnailStatus ThumbnailLoader::renderData(const QByteArray& data, const QString& name, QPainter& painter,
                                            const QRect& area, const DecodeStop& stop) const {
    return renderWith(name, painter, area, [&](const QTransform& toDevice) {
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        return loadPicture(buffer, name, area, toDevice, stop);
    });
}

QImage ThumbnailLoader::renderPanel(const QString& path, QSize panelSize, const QRect& area,
                                    ThumbnailStatus* status, const DecodeStop& stop) const {
    return panelWith(panelSize, status, [&](QPainter& painter) { return render(path, painter, area, stop); });
}

QImage ThumbnailLoader::renderDataPanel(const QByteArray& data, const QString& name, QSize panelSize,
                                        const QRect& area, ThumbnailStatus* status,
                                        const DecodeStop& stop) const {
    return panelWith(panelSize, status,
                     [&](QPainter& painter) { return renderData(data, name, painter, area, stop); });
}

} // namespace lumiset
