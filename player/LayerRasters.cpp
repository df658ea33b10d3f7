#include "player/LayerRasters.h"

#include <algorithm>

namespace lumiset {

namespace {

// Kept pixels of one player stay within six surfaces and 24 MB, which holds six surfaces up to
// 1280 × 720. Six surfaces of the largest album frames (2048 × 1152, 56 MB) would take a production
// over its 300 MB: with 24 MB it peaks at 292 MB, for about 6 % more composing time.
constexpr qint64 kSurfaces = 6;
constexpr qint64 kMostPixels = 6 << 20;

qint64 PixelsOf(const QImage& image) {
    return qint64(image.width()) * image.height();
}

} // namespace

LayerRasters::Raster& LayerRasters::of(Key key) {
    Raster& raster = rasters_[key];
    raster.used = true;
    return raster;
}

void LayerRasters::beginFrame(QSize size) {
    if (size != surface_)
        rasters_.clear();
    surface_ = size;
}

void LayerRasters::endFrame() {
    for (auto it = rasters_.begin(); it != rasters_.end();) {
        if (!it->second.used) {
            it = rasters_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

bool LayerRasters::fits(const Raster& raster, qint64 pixels) const {
    qint64 total = pixels - PixelsOf(raster.pixels);
    for (const auto& [layer, kept] : rasters_)
        total += PixelsOf(kept.pixels);
    return total <= std::min(kSurfaces * qint64(surface_.width()) * surface_.height(), kMostPixels);
}

} // namespace lumiset
