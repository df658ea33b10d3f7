#include "production/Production.h"

#include "core/AlbumTime.h"
#include "core/Error.h"
#include "core/Job.h"
#include "core/TextHelpers.h"
#include "core/Words.h"
#include "media/AlbumEncoder.h"
#include "media/FrameConverter.h"
#include "media/MusicFile.h"
#include "production/FramePainter.h"
#include "production/OrderedFrameQueue.h"
#include "production/OutputRefusal.h"
#include "production/ProductionProfile.h"
#include "production/ProductionSources.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QThreadPool>
#include <algorithm>
#include <exception>
#include <mutex>

namespace lumiset {

namespace {

constexpr int kMaxLogLines = 32000;

QString TimeText(qint64 milliseconds) {
    return SecondsToClock(std::max<qint64>(milliseconds, 0) / 1000);
}

using PictureQueue = OrderedFrameQueue<FrameHolder>;

// Composers on their own threads, putting runs of frames into the queue in turns, converted for the
// encoder. Any error ends them all and is handed to the encoder's side.
//
// They run on threads of Qt's global pool. Qt's raster engine hands the rows of a large drawing from any
// other thread to that pool in pieces and waits for them; with both cores already busy composing and
// encoding, that only adds hand-overs (about a tenth of a disc production's time). Drawing on a pool
// thread is done where it is asked for. The run's settings grow the pool by the composers, so Qt's other
// work still has its threads.
class Composers {
public:
    Composers(ProductionSources& sources, const EncoderSettings& settings, PictureQueue& queue, int count,
              int runLength)
        : queue_(queue), count_(count), run_(runLength) {
        QThreadPool* pool = QThreadPool::globalInstance();
        for (int index = 0; index < count; ++index)
            pool->start([this, &sources, settings, index, count] {
                run(sources, settings, index, count);
                finished_.release();
            });
    }
    ~Composers() {
        queue_.cancel();
        finished_.acquire(count_);
    }
    void rethrowFailure() {
        std::lock_guard lock(mutex_);
        if (failure_)
            std::rethrow_exception(failure_);
    }

private:
    void run(ProductionSources& sources, const EncoderSettings& settings, int index, int count) {
        try {
            FramePainter painter(sources);
            FrameConverter converter(settings);
            const qint64 total = sources.timeline().totalFrames();
            for (qint64 first = index * run_; first < total; first += count * run_)
                for (qint64 frame = first; frame < std::min(total, first + run_); ++frame) {
                    sources.throwIfStopped();
                    if (!queue_.put(frame, converter.convert(painter.paint(frame))))
                        return;
                }
        } catch (...) {
            {
                std::lock_guard lock(mutex_);
                if (!failure_)
                    failure_ = std::current_exception();
            }
            queue_.cancel();
        }
    }

    PictureQueue& queue_;
    int count_;
    int run_; // frames a composer paints in a row before the next composer's turn
    QSemaphore finished_;
    std::mutex mutex_;
    std::exception_ptr failure_;
};

// Said however early the stop came, so the user never gets a stop without a word.
QString StoppedMessage() {
    return QStringLiteral("相册制作已停止，没有生成视频文件。");
}

} // namespace

ProductionRequest DefaultProductionRequest(AlbumType type) {
    ProductionRequest request;
    request.type = type;
    request.size = OutputSizes(type).value(LaunchSizeIndex(type));
    return request;
}

QString SizeText(QSize size) {
    return QStringLiteral("%1 × %2").arg(size.width()).arg(size.height());
}

std::optional<QString> LaunchRefusal(const Album& album, SyncMode sync) {
    if (album.photos.isEmpty())
        return QStringLiteral("没有添加照片文件！");
    if (sync == SyncMode::Music && album.music.isEmpty())
        return QStringLiteral("没有找到音乐文件！使用随音乐文件同步,至少添加一个音乐文件！");
    if (album.usedTemplates.isEmpty())
        return QStringLiteral("没有添加模板文件！");
    for (int row = 0; row < album.usedTemplates.rowCount(); ++row)
        if (IsCompleteTemplate(album, row))
            return std::nullopt;
    return QStringLiteral("没有已完成的模板！请先为模板添加照片，再制作相册。");
}

void CheckOutputSize(AlbumType type, QSize size) {
    const QList<QSize> sizes = OutputSizes(type);
    if (sizes.contains(size))
        return;
    QStringList allowed;
    for (QSize s : sizes)
        allowed.append(SizeText(s));
    throw Error(QStringLiteral("%1相册没有 %2 的输出尺寸。可选的尺寸: %3")
                    .arg(AlbumTypeWord(type), SizeText(size), allowed.join(QStringLiteral(", "))));
}

void ProductionLog::append(const QString& line) {
    QMutexLocker lock(&mutex_);
    if (lines_.size() >= kMaxLogLines)
        lines_.removeFirst();
    lines_.append(line);
    ++appended_;
}

qint64 ProductionLog::appended() const {
    QMutexLocker lock(&mutex_);
    return appended_;
}

QStringList ProductionLog::linesAfter(qint64 count) const {
    QMutexLocker lock(&mutex_);
    const qint64 firstKept = appended_ - lines_.size();
    const qint64 from = std::max(count, firstKept) - firstKept;
    return from >= lines_.size() ? QStringList() : lines_.mid(from);
}

QStringList ProductionLog::lines() const {
    QMutexLocker lock(&mutex_);
    return lines_;
}

JobOutcome ProduceAlbum(const Album& album, const TemplateCatalogue& catalogue, const DataPaths& paths,
                        const ProductionRequest& request, Job& job, ProductionLog* log) {
    ProductionLog ownLog;
    ProductionLog& out = log ? *log : ownLog;
    if (const auto refusal = LaunchRefusal(album, request.sync))
        return JobOutcome::failed(Error(*refusal));
    CheckOutputSize(request.type, request.size);
    if (const auto refusal = OutputRefusal(album, request))
        return JobOutcome::failed(Error(*refusal));
    AlbumEncoder::CheckOutputFolder(request.outputPath);

    job.report(0, 0, QStringLiteral("正在计算音乐长度"));
    const StopCheck stop = [&job] { return job.stopRequested(); };
    const ProductionPlan plan = PlanProduction(album, catalogue, request.sync, MusicLengthMilliseconds, stop);
    if (job.stopRequested())
        return JobOutcome::stopped({StoppedMessage()});
    const ProductionProfile profile = DecideProfile(request);
    const RunSettingsScope runSettings(profile);
    const FrameShape composed = profile.composed;
    const int composerCount = profile.composers;
    // Where memory allows a third set of template pictures, the next template's photos are decoded while
    // the one before plays, instead of holding up both composers and leaving the encoder without frames.
    const auto ahead =
        composerCount > 1 ? ProductionSources::Ahead::NextTemplate : ProductionSources::Ahead::No;
    job.report(0, 0, QStringLiteral("正在准备歌词和特效"));
    std::optional<ProductionSources> made;
    try {
        made.emplace(album, catalogue, paths, plan, composed, composerCount, ahead, stop);
    } catch (const ProductionStopped&) {
        return JobOutcome::stopped({StoppedMessage()});
    }
    ProductionSources& sources = *made;
    const qint64 total = sources.timeline().totalFrames();

    QList<AudioSegment> audio;
    for (const SongPlanRow& song : plan.songs)
        if (song.frames > 0)
            audio.append({song.path, song.frames});
    const EncoderSettings settings{request.type, request.tv, request.quality, composed.shown,
                                   profile.encoderThreads};
    AlbumEncoder encoder(settings, request.outputPath, audio, total);
    out.append(QStringLiteral("Total frames:  %1").arg(total));
    out.append(QStringLiteral("Total samples: %1").arg(encoder.totalAudioSamples()));
    out.append(QStringLiteral("Preparing conversion..."));
    out.append(QStringLiteral("Starting conversion..."));

    const int runLength = profile.runLength;
    PictureQueue queue(profile.queueCapacity());
    QElapsedTimer clock;
    clock.start();
    qint64 lastLog = -1000;
    job.report(0, 0, QStringLiteral("正在准备照片"));
    {
        Composers composers(sources, settings, queue, composerCount, runLength);
        for (qint64 frame = 0; frame < total; ++frame) {
            if (job.stopRequested()) {
                out.append(QStringLiteral("Conversion ended."));
                return JobOutcome::stopped({StoppedMessage()});
            }
            std::optional<FrameHolder> picture = queue.take();
            if (!picture) {
                // A composer that saw the stop ends the queue; one that failed hands its error over.
                if (!job.stopRequested())
                    composers.rethrowFailure();
                out.append(QStringLiteral("Conversion ended."));
                return JobOutcome::stopped({StoppedMessage()});
            }
            encoder.addPicture(std::move(*picture));
            const qint64 elapsed = clock.elapsed();
            if (elapsed - lastLog >= 1000 || frame + 1 == total) {
                lastLog = elapsed;
                const qint64 left = frame + 1 < total ? elapsed * (total - frame - 1) / (frame + 1) : 0;
                out.append(QStringLiteral("Frame: %1, Sample: %2, Time Left: %3")
                               .arg(frame + 1)
                               .arg(encoder.totalAudioSamples() * (frame + 1) / std::max<qint64>(total, 1))
                               .arg(TimeText(left)));
            }
            job.report(static_cast<int>(frame + 1), static_cast<int>(total),
                       QStringLiteral("正在制作%1相册").arg(AlbumTypeWord(request.type)));
        }
    }
    encoder.finish();
    out.append(QStringLiteral("Multiplexing done: 100%"));
    out.append(QStringLiteral("Processing time: %1").arg(TimeText(clock.elapsed())));
    out.append(QStringLiteral("Conversion ended."));

    QStringList messages = plan.warnings + sources.warnings() + encoder.warnings();
    messages.append(QStringLiteral("相册制作完成: %1").arg(QDir::toNativeSeparators(request.outputPath)));
    return JobOutcome::unchanged(messages);
}

} // namespace lumiset
