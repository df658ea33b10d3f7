/*
 * Computes how long the album plays. TemplateSpans walks the used-template rows in order, keeping
 * only the complete ones. For each it finds the catalogue row and frame count and gives it a start
 * equal to the sum of the earlier spans. PassFrames adds up the spans, AlbumFrameTotal adds the
 * closing movie or uses the music's length, and TotalClockText turns the result into the resting
 * total clock.
 */
#include "core/AlbumTime.h"

#include "core/AlbumReferences.h"
#include "core/Columns.h"
#include "core/Error.h"
#include "core/TextHelpers.h"
#include "core/Words.h"

#include <algorithm>
#include <optional>

namespace lumiset {

bool IsCompleteTemplate(const Album& album, int usedRow) {
    return album.usedTemplates.cell(usedRow, UsedTemplateCol::Matching) == Words::Complete;
}

int CatalogueRowOfUsedTemplate(const Album& album, const TemplateCatalogue& catalogue, int usedRow) {
    return FindUsedTemplate(album, catalogue, usedRow); // by the template's id, not its row
}

qint64 UsedTemplateFrames(const Album& album, const TemplateCatalogue& catalogue, int usedRow) {
    const int row = CatalogueRowOfUsedTemplate(album, catalogue, usedRow);
    // ParseNumber gets a label naming the template, so a non-numeric frame count produces an Error
    // that says which template it belongs to.
    return ParseNumber(catalogue.catalogue().cell(row, CatalogueCol::FrameCount),
                       QStringLiteral("模板“%1”的总帧数 mbdx")
                           .arg(album.usedTemplates.cell(usedRow, UsedTemplateCol::Name)));
}

QList<TemplateSpan> TemplateSpans(const Album& album, const TemplateCatalogue& catalogue,
                                  UnknownTemplate unknown) {
    QList<TemplateSpan> spans;
    qint64 start = 0;
    for (int row = 0; row < album.usedTemplates.rowCount(); ++row) {
        if (!IsCompleteTemplate(album, row))
            continue;
        TemplateSpan span;
        span.usedRow = row;
        try {
            span.catalogueRow = CatalogueRowOfUsedTemplate(album, catalogue, row);
            span.frames = UsedTemplateFrames(album, catalogue, row);
        } catch (const Error&) {
            // With PlaysNothing the skipped template does not advance `start`. Example: complete
            // templates of 100, unknown, and 200 frames give starts 0 and 100 and a pass of 300.
            if (unknown == UnknownTemplate::Refuse)
                throw;
            continue;
        }
        span.start = start;
        start += span.frames;
        spans.append(span);
    }
    return spans;
}

qint64 PassFrames(const QList<TemplateSpan>& spans) {
    qint64 frames = 0;
    for (const TemplateSpan& span : spans)
        frames += span.frames;
    return frames;
}

// Example: a pass of 600 gives 750 with template sync. With music sync, music of 1000 gives 1000,
// while music of 500 still gives 750.
qint64 AlbumFrameTotal(qint64 passFrames, SyncMode sync, qint64 musicFrames) {
    const qint64 templates = passFrames + kClosingFrames;
    return sync == SyncMode::Music ? std::max(templates, musicFrames) : templates;
}

QString TotalClockText(const Album& album, const TemplateCatalogue& catalogue, SyncMode sync) {
    if (sync == SyncMode::Music)
        return RestingClockText();
    // PlaysNothing keeps a template missing from the catalogue from making the clock throw. It
    // only shortens the pass.
    const qint64 pass = PassFrames(TemplateSpans(album, catalogue, UnknownTemplate::PlaysNothing));
    return pass == 0 ? RestingClockText() : FramesToClock(AlbumFrameTotal(pass, sync));
}

QString RestingClockText() {
    return FramesToClock(0);
}

} // namespace lumiset
