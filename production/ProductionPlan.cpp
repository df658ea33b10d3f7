/*
 * Builds the production plan: each template span becomes a job row, their frames make one pass,
 * each song is measured once, and songs are then laid end to end, cycling through the music table,
 * until they cover the frame total.
 */
#include "production/ProductionPlan.h"

#include "core/Error.h"
#include "core/TextHelpers.h"
#include "media/MusicFile.h"

namespace lumiset {

namespace {

QList<TemplateJob> FinishedTemplates(const Album& album, const TemplateCatalogue& catalogue) {
    QList<TemplateJob> jobs;
    for (const TemplateSpan& span : TemplateSpans(album, catalogue)) {
        TemplateJob job;
        job.usedRow = span.usedRow;
        job.catalogueRow = span.catalogueRow;
        job.frames = static_cast<int>(span.frames);
        // A used row with no row in the backgrounds table leaves the transparency empty.
        if (span.usedRow < album.backgrounds.rowCount())
            job.transparency = album.backgrounds.cell(span.usedRow, BackgroundCol::Transparency);
        jobs.append(job);
    }
    return jobs;
}

} // namespace

ProductionPlan PlanProduction(const Album& album, const TemplateCatalogue& catalogue, SyncMode sync,
                              const MusicLength& musicLength, const std::function<bool()>& stopRequested) {
    ProductionPlan plan;
    plan.sync = sync;
    plan.templates = FinishedTemplates(album, catalogue);
    for (const TemplateJob& job : plan.templates)
        plan.passFrames += job.frames;
    // The template-sync total stays when there is no music, when a stop is asked or when no song
    // is audible.
    plan.totalFrames = AlbumFrameTotal(plan.passFrames, SyncMode::Template);
    if (album.music.isEmpty())
        return plan;

    // Each song is measured once, even when the plan repeats it.
    const int songCount = album.music.rowCount();
    // -1 marks a song whose length could not be read, so the song loop skips it.
    QList<qint64> frames(songCount, -1);
    for (int row = 0; row < songCount; ++row) {
        if (stopRequested && stopRequested())
            return plan;
        const QString path = album.music.cell(row, MusicCol::Path);
        try {
            // The integer division keeps whole seconds only: 2999 ms gives 2 × kFramesPerSecond
            // frames, and 999 ms gives 0.
            frames[row] = musicLength(path) / 1000 * kFramesPerSecond;
            if (frames[row] == 0)
                plan.warnings.append(
                    QStringLiteral("跳过过短的音乐文件: %1不到一秒。").arg(MusicSubject(path)));
        } catch (const Error& error) {
            plan.warnings.append(QStringLiteral("跳过无法读取的音乐文件: %1").arg(error.message()));
        }
    }
    qint64 onePass = 0;
    for (qint64 f : frames)
        onePass += std::max<qint64>(f, 0);
    if (onePass == 0) {
        // Nothing audible: the plan would never cover the album.
        for (int row = 0; row < songCount; ++row)
            if (frames[row] == 0)
                plan.songs.append({row, album.music.cell(row, MusicCol::Path), 0});
        return plan;
    }
    plan.totalFrames = AlbumFrameTotal(plan.passFrames, sync, onePass);

    qint64 covered = 0;
    // This ends because onePass > 0. For example, with a total of 1000 and songs of 400,
    // unreadable and 300 frames, the rows are 0, 2 and 0, covering 1100.
    for (int row = 0; covered < plan.totalFrames; row = (row + 1) % songCount) {
        if (frames[row] < 0)
            continue;
        plan.songs.append({row, album.music.cell(row, MusicCol::Path), frames[row]});
        covered += frames[row];
    }
    return plan;
}

} // namespace lumiset
