// How long the album plays, asked once for everyone: which used templates play, how many frames each
// lasts, where each starts, the album's frame total and the clock texts. The main window's clocks,
// playback, the automatic effects, production and the command line all read these, so the rules live in
// one place.
#pragma once

#include "core/Album.h"
#include "core/TemplateCatalogue.h"

#include <QList>
#include <QString>

namespace lumiset {

// Frames of the closing movie that follows the last template.
constexpr int kClosingFrames = 150;

// "template": the album follows the templates and the music repeats; "music": the album follows the
// music and the templates repeat.
enum class SyncMode { Template, Music };

// "照片匹配" of a used template reads "已完成": it plays.
bool IsCompleteTemplate(const Album& album, int usedRow);

// The catalogue row of a used template's template. Throws Error naming the template when it is not in
// the catalogue.
int CatalogueRowOfUsedTemplate(const Album& album, const TemplateCatalogue& catalogue, int usedRow);

// The total frames of a used template (catalogue column 10 of its template). Throws Error naming the
// template when it is not in the catalogue or its frame count is not a number.
qint64 UsedTemplateFrames(const Album& album, const TemplateCatalogue& catalogue, int usedRow);

// One complete template on one pass of the album.
struct TemplateSpan {
    int usedRow = 0;
    int catalogueRow = 0;
    qint64 start = 0;  // frames of the complete templates before it
    qint64 frames = 0; // its frame count
};

// What to do with a complete template whose template is not in the catalogue (an album made with other
// templates): refuse (throw the Error naming it, as production must), or let it play nothing.
enum class UnknownTemplate { Refuse, PlaysNothing };

// The complete templates in album order, each with its start within one pass and its length.
QList<TemplateSpan> TemplateSpans(const Album& album, const TemplateCatalogue& catalogue,
                                  UnknownTemplate unknown = UnknownTemplate::Refuse);
// Frames of one pass of the templates: the sum of their lengths.
qint64 PassFrames(const QList<TemplateSpan>& spans);

// The album's frames, closing movie included. Template sync: one pass of the templates and the closing
// movie. Music sync: one pass of the music (`musicFrames`), but at least that.
qint64 AlbumFrameTotal(qint64 passFrames, SyncMode sync, qint64 musicFrames = 0);

// The total clock ("相册总时间") while the album does not play. Template sync: the clock text of one pass
// plus the closing movie, or "00:00:00" when no template is complete. Music sync: "00:00:00" (the music's
// length is known once playback measures it).
QString TotalClockText(const Album& album, const TemplateCatalogue& catalogue, SyncMode sync);

// What the elapsed clock ("已播放时间") shows at rest.
QString RestingClockText();

} // namespace lumiset
