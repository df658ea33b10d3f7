#include "photos/JpegDecoder.h"

#include "photos/PhotoFile.h"

#include <QSysInfo>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <optional>

namespace lumiset {
namespace {

// 32 megapixels (128 MB of pixels): covers any picture the program shows, even a full-screen one
// from a 100-megapixel photo, while a forged header cannot make a thumbnail take gigabytes.
constexpr qint64 kMaxDecodedPixels = 32LL * 1024 * 1024;

// Crafted progressive files with endless scans would otherwise take minutes.
constexpr int kMaxScans = 500;

// Rows decoded between two looks at the stop request.
constexpr int kRowBatch = 16;

enum class Abort { None, Damaged, TooManyScans, Stopped };

// libjpeg reports errors by calling error_exit, which must not return: it jumps back to the decoding
// step that is running (see Decoder::guarded).
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    Abort abort = Abort::None;
    char message[JMSG_LENGTH_MAX] = {};
};

struct ProgressMonitor {
    jpeg_progress_mgr pub;
    const DecodeStop* stop = nullptr;
};

ErrorManager& errorsOf(j_common_ptr info) {
    return *reinterpret_cast<ErrorManager*>(info->err);
}

[[noreturn]] void abortDecoding(j_common_ptr info, Abort why) {
    ErrorManager& errors = errorsOf(info);
    errors.abort = why;
    std::longjmp(errors.jump, 1);
}

extern "C" void onError(j_common_ptr info) {
    info->err->format_message(info, errorsOf(info).message);
    abortDecoding(info, Abort::Damaged);
}

// Warnings (data cut short, stray bytes) are counted by libjpeg, never printed.
extern "C" void onMessage(j_common_ptr info) {
    ErrorManager& errors = errorsOf(info);
    if (errors.message[0] == 0)
        info->err->format_message(info, errors.message);
}

// Called by libjpeg for every row of blocks it reads or decodes.
extern "C" void onProgress(j_common_ptr info) {
    const auto* monitor = reinterpret_cast<const ProgressMonitor*>(info->progress);
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans)
        abortDecoding(info, Abort::TooManyScans);
    if (*monitor->stop && (*monitor->stop)())
        abortDecoding(info, Abort::Stopped);
}

const unsigned char* bytesOf(QByteArrayView data) {
    return reinterpret_cast<const unsigned char*>(data.data());
}

// One libjpeg decompressor over data in memory. Every libjpeg call goes through guarded(), so that an
// error jumps back there and no C++ object's life is cut short by the jump.
class Decoder {
public:
    Decoder(QByteArrayView data, const DecodeStop& stop) {
        info_.err = jpeg_std_error(&errors_.pub);
        errors_.pub.error_exit = onError;
        errors_.pub.output_message = onMessage;
        progress_.pub.progress_monitor = onProgress;
        progress_.stop = &stop;
        ready_ = guarded([this, data](jpeg_decompress_struct& info) {
            jpeg_create_decompress(&info); // clears every field but the error manager
            info.progress = &progress_.pub;
            // A net below the checks of the callers: libjpeg refuses to take more than this at all.
            info.mem->max_memory_to_use = static_cast<long>(kMaxWholeJpegBytes + (qint64(64) << 20));
            jpeg_mem_src(&info, bytesOf(data), static_cast<unsigned long>(data.size()));
        });
    }
    ~Decoder() { jpeg_destroy_decompress(&info_); }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // Runs `step` (libjpeg calls and plain data only); false when libjpeg gave up on the way.
    template <typename Step> bool guarded(Step step) {
        if (setjmp(errors_.jump) != 0)
            return false;
        step(info_);
        return true;
    }

    bool readHeader() {
        return ready_ && guarded([](jpeg_decompress_struct& info) { jpeg_read_header(&info, TRUE); });
    }

    jpeg_decompress_struct& info() { return info_; }
    Abort abort() const { return errors_.abort; }
    QString message() const { return QString::fromLocal8Bit(errors_.message); }
    bool hadWarnings() const { return errors_.pub.num_warnings > 0; }

private:
    ErrorManager errors_;
    ProgressMonitor progress_;
    jpeg_decompress_struct info_{};
    bool ready_ = false;
};

qint64 pixels(QSize size) {
    return qint64(size.width()) * size.height();
}

QSize scaled(QSize size, int eighths) {
    return QSize(static_cast<int>((qint64(size.width()) * eighths + 7) / 8),
                 static_cast<int>((qint64(size.height()) * eighths + 7) / 8));
}

struct DecodeSize {
    QSize size;
    int eighths = 8;
};

// The smallest reduction that still covers `minimum`; within the memory budget.
std::optional<DecodeSize> chooseDecodedSize(QSize stored, QSize minimum) {
    std::optional<DecodeSize> covering, largest;
    for (int eighths = 1; eighths <= 8; ++eighths) { // never enlarge while decoding: painting scales better
        const QSize size = scaled(stored, eighths);
        if (pixels(size) > kMaxDecodedPixels)
            continue;
        if (size.width() >= minimum.width() && size.height() >= minimum.height() && !covering)
            covering = DecodeSize{size, eighths};
        largest = DecodeSize{size, eighths};
    }
    return covering ? covering : largest;
}

// The coefficients libjpeg holds for the whole picture while it reads a progressive or multi-scan JPEG
// (none for a single-scan one, which is decoded a few rows at a time). Known once the header is read.
qint64 wholePictureBytes(const jpeg_decompress_struct& info) {
    if (!info.progressive_mode && info.comps_in_scan >= info.num_components)
        return 0;
    qint64 bytes = 0;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        const qint64 width = component.width_in_blocks + component.h_samp_factor;
        const qint64 height = component.height_in_blocks + component.v_samp_factor;
        bytes += width * height * qint64(sizeof(JBLOCK));
    }
    return bytes;
}

// Adobe CMYK JPEGs store inverted inks; libjpeg cannot turn them into RGB itself.
QImage cmykToRgb(const QImage& cmyk) {
    QImage rgb(cmyk.size(), QImage::Format_RGB32);
    for (int y = 0; y < cmyk.height(); ++y) {
        const uchar* in = cmyk.constScanLine(y);
        auto* out = reinterpret_cast<QRgb*>(rgb.scanLine(y));
        for (int x = 0; x < cmyk.width(); ++x, in += 4) {
            const int k = in[3];
            out[x] = qRgb(in[0] * k / 255, in[1] * k / 255, in[2] * k / 255);
        }
    }
    return rgb;
}

QSize storedSize(const jpeg_decompress_struct& info) {
    return QSize(static_cast<int>(info.image_width), static_cast<int>(info.image_height));
}

} // namespace

QSize JpegDataSize(QByteArrayView data) {
    const DecodeStop never;
    Decoder decoder(data, never);
    if (!decoder.readHeader())
        return QSize();
    return storedSize(decoder.info());
}

DecodedJpeg DecodeJpegScaled(QByteArrayView data, QSize minimumSize, const QString& path,
                             const DecodeStop& stop) {
    Decoder decoder(data, stop);
    const auto failed = [&] {
        switch (decoder.abort()) {
        case Abort::Stopped:
            return PhotoError(path, QStringLiteral("的解码已停止。"));
        case Abort::TooManyScans:
            return PhotoError(
                path, QStringLiteral("的图片数据已损坏，无法显示（扫描次数超过 %1）。").arg(kMaxScans));
        default:
            return PhotoError(path,
                              QStringLiteral("的图片数据已损坏，无法显示（%1）。").arg(decoder.message()));
        }
    };
    jpeg_decompress_struct& info = decoder.info();
    if (!decoder.readHeader())
        throw failed();
    const QSize stored = storedSize(info);
    const auto tooBig = [&] {
        return PhotoError(
            path,
            QStringLiteral("的图片太大（%1 × %2），无法显示。").arg(stored.width()).arg(stored.height()));
    };
    const std::optional<DecodeSize> size = chooseDecodedSize(stored, minimumSize);
    if (!size || wholePictureBytes(info) > kMaxWholeJpegBytes)
        throw tooBig();

    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.scale_num = static_cast<unsigned int>(size->eighths);
    info.scale_denom = 8;
    // Format_RGB32 is 0xffRRGGBB in native byte order, the format QPainter draws fastest; libjpeg sets the
    // alpha byte of its "A" layouts to 0xff.
    info.out_color_space =
        cmyk ? JCS_CMYK : (QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRA : JCS_EXT_ARGB);
    QImage image(size->size, cmyk ? QImage::Format_RGBA8888 : QImage::Format_RGB32);
    if (image.isNull())
        throw PhotoError(path, QStringLiteral("的图片太大，内存不足，无法显示。"));
    if (!decoder.guarded([](jpeg_decompress_struct& i) { jpeg_start_decompress(&i); }))
        throw failed();
    if (QSize(static_cast<int>(info.output_width), static_cast<int>(info.output_height)) != image.size() ||
        info.output_components != 4)
        throw failed(); // libjpeg chose another size: never write past the picture
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const bool read = decoder.guarded([bits, stride](jpeg_decompress_struct& i) {
        JSAMPROW rows[kRowBatch];
        while (i.output_scanline < i.output_height) {
            const JDIMENSION first = i.output_scanline;
            const JDIMENSION count = std::min<JDIMENSION>(kRowBatch, i.output_height - first);
            for (JDIMENSION r = 0; r < count; ++r)
                rows[r] = bits + (first + r) * stride;
            jpeg_read_scanlines(&i, rows, count);
        }
        jpeg_finish_decompress(&i);
    });
    if (!read)
        throw failed();
    DecodedJpeg decoded;
    // Data that ends early or is damaged part-way is decoded as grey from there on.
    decoded.complete = !decoder.hadWarnings();
    decoded.image = cmyk ? cmykToRgb(image) : image;
    return decoded;
}

} // namespace lumiset
