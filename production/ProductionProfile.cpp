#include "production/ProductionProfile.h"

#include "media/EncoderPresets.h"

#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <cmath>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace lumiset {

namespace {

// Two composers on two cores where the encoder is cheap (discs, MPEG-4, WMV): composing is what takes
// the time there. x264 at its settings here takes about as long to code a frame as one composer takes
// to paint it, so the two share the cores: at 1280 × 720 one composer produced faster than two (34.5 s
// against 37.2 s for 120 s of album) with one player, one template's pictures and one set of work
// buffers fewer (340 MB at the peak against 440 MB). Above 1280 × 720 a second composer's player and
// pictures (over 100 MB at 1920 × 1080) would not fit the memory budget, whatever the encoder.
int ComposerCount(const ProductionRequest& request, QSize composed) {
    if (IsDiscType(request.type))
        return 2;
    const bool x264 = request.type == AlbumType::MP4 || request.type == AlbumType::MOV;
    return x264 || IsLargeFrame(composed) ? 1 : 2;
}

// Disc encoders are cheap and the composers keep the cores busy: threads of the encoder's own on those
// cores only hand its slices back and forth (a DVD was produced about 3 % faster with one, and with half
// the switches between threads).
int EncoderThreads(const ProductionRequest& request, int composerCount) {
    if (!IsDiscType(request.type))
        return 0; // the encoder's own choice
    return std::clamp(QThread::idealThreadCount() - composerCount, 1, 4);
}

// How many frames in a row each composer paints. A painter that paints neighbouring frames finds its
// player's kept layers and the effect frames of the frame before still in place: on discs, where
// composing sets the pace, runs of half a second made productions about a tenth faster than taking
// frames in turns (measured in pairs of runs). Each run waits in the queue for the one before it, so
// the queue holds two runs; at larger sizes, where the encoder sets the pace, frames go in turns.
int ComposerRun(const ProductionRequest& request) {
    return IsDiscType(request.type) ? 12 : 1;
}

// Discs code a small frame (720 × 576 at most): composing a larger album size only for the encoder to
// shrink it costs time for detail no viewer gets. The album is laid out at the smallest size of its own
// shape that still gives every coded pixel, in square pixels, at least one composed pixel, and painted
// straight at the size of its place in the coded picture, whose pixels are narrower or wider than square:
// the encoder then only converts the colours.
FrameShape CompositionShape(const ProductionRequest& request) {
    if (!IsDiscType(request.type))
        return request.size;
    const VideoPlan video = PlanEncoding({request.type, request.tv, request.quality, request.size}).video;
    const double codedWidth = video.picture.width() * av_q2d(video.sampleAspect);
    const double scale =
        std::max(codedWidth / request.size.width(), double(video.picture.height()) / request.size.height());
    const auto even = [](double side) { return std::max(2, 2 * int(std::ceil(side / 2))); };
    const QSize shown = scale >= 1
                            ? request.size
                            : QSize(even(request.size.width() * scale), even(request.size.height() * scale));
    const QSize coded = PlanEncoding({request.type, request.tv, request.quality, shown}).video.picture.size();
    if (qint64(coded.width()) * coded.height() >= qint64(shown.width()) * shown.height())
        return shown;
    return FrameShape(coded, shown);
}

// Frames, photos being decoded, kept layers and effect frames of a megabyte and more come and go all
// through a production. Up to 1280 x 720 glibc's heaps keep them when freed: taking each afresh from the
// system faulted in every page again, a quarter of a DVD production's time and 5 % of a 1280 x 720 one
// (for about 30 MB more at the peak). Above that size they go straight back to the system, as the memory
// budget there needs: kept in per-thread heaps they pile up (about 40 MB more at 1920 x 1080).
void SetBigBufferThreshold(int threshold) {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, threshold);
    mallopt(M_TRIM_THRESHOLD, 2 * threshold); // glibc's own ratio
#else
    Q_UNUSED(threshold);
#endif
}

// glibc's starting thresholds. It raises them by itself as big buffers are freed until someone sets
// them, and cannot be told to do so again: a run leaves them at these.
constexpr int kGlibcThreshold = 128 * 1024;

} // namespace

int ProductionProfile::queueCapacity() const {
    // A run of frames in reach of each composer, and two frames more; a lone composer (at large sizes,
    // where every frame weighs megabytes) one more than it paints.
    return composers == 1 ? 2 : 2 + composers * runLength;
}

ProductionProfile DecideProfile(const ProductionRequest& request) {
    ProductionProfile profile;
    profile.composed = CompositionShape(request);
    profile.composers = ComposerCount(request, profile.composed.shown);
    profile.runLength = ComposerRun(request);
    profile.encoderThreads = EncoderThreads(request, profile.composers);
    profile.keepBigBuffers = !IsLargeFrame(profile.composed.shown);
    return profile;
}

// Composers run on threads of Qt's global pool (see Production.cpp); it grows by them for the run, so
// Qt's other work still has its threads.
RunSettingsScope::RunSettingsScope(const ProductionProfile& profile)
    : poolThreads_(QThreadPool::globalInstance()->maxThreadCount()) {
    SetBigBufferThreshold(profile.keepBigBuffers ? 32 << 20 : 1 << 20);
    QThreadPool::globalInstance()->setMaxThreadCount(
        std::max(poolThreads_, profile.composers + QThread::idealThreadCount()));
}

RunSettingsScope::~RunSettingsScope() {
    QThreadPool::globalInstance()->setMaxThreadCount(poolThreads_);
    SetBigBufferThreshold(kGlibcThreshold);
}

} // namespace lumiset
