/*
 * Builds, entirely in memory, the pictures one used template of an album needs at an output size:
 * the decoded movie, a background that covers the frame, and one picture per picture name of the
 * template. PlanPictures decides each picture's source slot and size, SlotPanelOf gives the
 * design-canvas panel and photo rectangle of a slot, and PrepareTemplatePictures renders each
 * slot's panel at the picture size and stores the results by name. Photos that cannot be shown
 * become white pictures plus a warning, and the stop check is asked before and after each photo is
 * rendered.
 */
#include "production/TemplatePictures.h"

#include "core/AlbumTime.h"
#include "core/Error.h"
#include "core/Package.h"
#include "core/TextHelpers.h"
#include "core/Words.h"
#include "photos/ThumbnailLoader.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPainter>

namespace lumiset {

namespace {

// Design canvas that slot rectangles and catalogue sizes are measured on; plan sizes are these
// numbers scaled to the target.
constexpr int kCanvasWidth = 1920;
constexpr int kCanvasHeight = 1080;

// A cell that is not a whole number in [-100000, 100000] counts as 0, so a damaged slot row gives
// an empty rectangle rather than an error.
int CellNumber(const Album& album, int slotRow, SlotCol::Column column) {
    return static_cast<int>(
        WholeNumberIn(album.templateSlots.cell(slotRow, column), -100000, 100000).value_or(0));
}

// Slot rows are matched by comparing text, so the UsedRow cell must hold exactly the number, e.g.
// "3" and not "03". Rows are returned in table order, and PlanPictures relies on that order when
// the last match wins.
QList<int> SlotsOf(const Album& album, int usedRow) {
    QList<int> slotRows;
    const QString row = QString::number(usedRow);
    for (int r = 0; r < album.templateSlots.rowCount(); ++r)
        if (album.templateSlots.cell(r, SlotCol::UsedRow) == row)
            slotRows.append(r);
    return slotRows;
}

QImage WhitePicture(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The photo rendered into `area` of a white panel, or a white panel and a warning when it cannot be
// shown. `render` draws it; a stop asked for meanwhile ends the preparation.
template <typename Render>
QImage RenderPhoto(const QString& name, QSize panel, QStringList& warnings, const StopCheck& stop,
                   Render render) {
    // The status is filled by `render`; both whether the picture was shown and any message come
    // from it.
    ThumbnailStatus status;
    QImage picture = render(status);
    // The stop is asked after decoding, so a stop during decoding discards what `render` returned
    // and adds no warning.
    ThrowIfStopped(stop);
    if (!status.pictureShown) {
        warnings.append(
            status.message.isEmpty()
                ? QStringLiteral("照片文件“%1”无法显示，以白色画面代替。").arg(QDir::toNativeSeparators(name))
                : status.message);
        return WhitePicture(panel);
    }
    // A picture that was shown may still carry a message, for example about a photo that shows
    // only in part, and that message becomes a warning.
    if (!status.message.isEmpty())
        warnings.append(status.message);
    return picture;
}

QImage RenderPhotoFile(const QString& path, QSize panel, const QRect& area, QStringList& warnings,
                       const StopCheck& stop) {
    // A slot or background without a photo path gives a white picture and no warning.
    if (path.isEmpty())
        return WhitePicture(panel);
    return RenderPhoto(path, panel, warnings, stop, [&](ThumbnailStatus& status) {
        return ThumbnailLoader().renderPanel(path, panel, area, &status, stop);
    });
}

QString AbsolutePath(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Each side is scaled and rounded separately and kept at least one pixel. Example:
// (100,40,800,600) at sx = sy = 0.25 becomes (25,10,200,150).
QRect Scaled(const QRect& r, double sx, double sy) {
    return QRect(QPoint(qRound(r.left() * sx), qRound(r.top() * sy)),
                 QSize(std::max(1, qRound(r.width() * sx)), std::max(1, qRound(r.height() * sy))));
}

QImage MakeBackground(const Album& album, const DataPaths& paths, int usedRow, QSize target,
                      QStringList& warnings, const StopCheck& stop) {
    // A row past the end of the background table, or one with no picture name, gives plain black,
    // and no warning is added.
    if (usedRow >= album.backgrounds.rowCount() ||
        album.backgrounds.cell(usedRow, BackgroundCol::PictureName).isEmpty()) {
        QImage black(target, QImage::Format_RGB32);
        black.fill(Qt::black);
        return black;
    }
    const QString path = album.backgrounds.cell(usedRow, BackgroundCol::Path);
    // Stored sizes that are missing or outside 1..1000000 fall back to the target's own size,
    // which makes the area equal to the frame.
    const QSize picture(
        static_cast<int>(WholeNumberIn(album.backgrounds.cell(usedRow, BackgroundCol::Width), 1, 1000000)
                             .value_or(target.width())),
        static_cast<int>(WholeNumberIn(album.backgrounds.cell(usedRow, BackgroundCol::Height), 1, 1000000)
                             .value_or(target.height())));
    const QRect area = BackgroundArea(picture, target);
    // The default background's work copy is unpacked at every start and removed at exit; when it is gone,
    // the picture is read from its package into memory. Preparation writes no file.
    if (!path.isEmpty() && AbsolutePath(path) == AbsolutePath(paths.defaultBackgroundPicture()) &&
        !QFileInfo::exists(path)) {
        const QString package = paths.defaultBackgroundPackage();
        QByteArray data;
        try {
            data = DecodePackageToMemory(package, PackageLayers::DefaultBackground);
        } catch (const Error& error) {
            warnings.append(error.message());
            // A package that cannot be read is handled like an unreadable photo, with a white
            // frame and its message as a warning, instead of failing the whole preparation.
            return WhitePicture(target);
        }
        return RenderPhoto(package, target, warnings, stop, [&](ThumbnailStatus& status) {
            return ThumbnailLoader().renderDataPanel(data, package, target, area, &status, stop);
        });
    }
    return RenderPhotoFile(path, target, area, warnings, stop);
}

} // namespace

// Sides below 1 are raised to 1 to avoid dividing by zero. Example: 1000x1000 on 1920x1080 gives
// width 1080, below 1920, so it becomes 1920x1920 at x = 0; 4000x1000 gives 4320x1080 at x = 960 -
// 2160 = -1200.
QRect BackgroundArea(QSize picture, QSize target) {
    const qint64 w = std::max(1, picture.width());
    const qint64 h = std::max(1, picture.height());
    qint64 height = target.height();
    // The products are computed in qint64 so that large stored sizes times the target side cannot
    // overflow int.
    qint64 width = w * target.height() / h;
    if (width < target.width()) {
        width = target.width();
        height = h * target.width() / w;
    }
    return QRect(static_cast<int>(target.width() / 2 - width / 2), 0, static_cast<int>(width),
                 static_cast<int>(height));
}

SlotPanel SlotPanelOf(const Album& album, int slotRow, const QString& category) {
    // Portrait example: moderate left 300 and width 480 give a panel 480 + 2*300 = 1080 wide and
    // 1080 high, so the photo sits centred horizontally.
    if (category == Words::PortraitCategory) {
        const QRect moderate(CellNumber(album, slotRow, SlotCol::ModerateLeft),
                             CellNumber(album, slotRow, SlotCol::ModerateTop),
                             CellNumber(album, slotRow, SlotCol::ModerateWidth),
                             CellNumber(album, slotRow, SlotCol::ModerateHeight));
        return {QSize(std::max(1, moderate.width() + 2 * moderate.left()), kCanvasHeight), moderate};
    }
    const QRect full(
        CellNumber(album, slotRow, SlotCol::CropLeft), CellNumber(album, slotRow, SlotCol::CropTop),
        CellNumber(album, slotRow, SlotCol::CropWidth), CellNumber(album, slotRow, SlotCol::CropHeight));
    if (category == Words::AdvancedCategory) {
        QSize slot(CellNumber(album, slotRow, SlotCol::Width), CellNumber(album, slotRow, SlotCol::Height));
        // Either side at 0 or below makes the whole canvas the slot size.
        if (slot.width() <= 0 || slot.height() <= 0) // "0" is the whole frame
            slot = {kCanvasWidth, kCanvasHeight};
        return {slot, full};
    }
    return {QSize(kCanvasWidth, kCanvasHeight), full};
}

QList<PicturePlan> PlanPictures(const Album& album, const TemplateCatalogue& catalogue, int usedRow,
                                QSize target) {
    // The row and column lists are read with operator[], so the used template must resolve to an
    // existing catalogue row.
    const int catalogueRow = CatalogueRowOfUsedTemplate(album, catalogue, usedRow);
    const QStringList& row = catalogue.catalogue().row(catalogueRow);
    const QStringList names = SplitBarList(row[CatalogueCol::PictureNames]);
    const QStringList widths = SplitBarList(row[CatalogueCol::Widths]);
    const QStringList heights = SplitBarList(row[CatalogueCol::Heights]);
    const QString category = album.usedTemplates.cell(usedRow, UsedTemplateCol::Category);
    const QList<int> slotRows = SlotsOf(album, usedRow);

    QList<PicturePlan> plans;
    // The source is kept across names: a name that matches no slot reuses the previous name's
    // slot, and it stays -1 (white) until the first match.
    int source = -1;
    for (int k = 0; k < names.size(); ++k) {
        for (int slot : slotRows) {
            const QString slotName = album.templateSlots.cell(slot, SlotCol::Picture);
            // Every slot is checked and the last one in table order whose name occurs in the
            // picture name wins. Matching is by substring, so a slot named "p1" also matches
            // "p10".
            if (!slotName.isEmpty() && names[k].contains(slotName))
                source = slot;
        }
        PicturePlan plan;
        plan.name = names[k];
        plan.sourceSlot = source;
        if (category == Words::PortraitCategory) {
            // As high as the frame, as wide as the last slot's panel in proportion.
            const int canvasWidth = slotRows.isEmpty()
                                        ? kCanvasHeight
                                        : SlotPanelOf(album, slotRows.last(), category).panel.width();
            // This works out to target.height(); for a 480x270 target, a 1080-wide last panel
            // gives 1080*270/1080 = 270, so the picture is 270x270.
            const int height = kCanvasHeight * target.height() / kCanvasHeight;
            plan.size = {std::max(1, canvasWidth * height / kCanvasHeight), std::max(1, height)};
        } else {
            QSize canvas(kCanvasWidth, kCanvasHeight);
            if (category == Words::AdvancedCategory) {
                // Missing or non-numeric widths and heights read as 0, which keeps the full
                // canvas.
                const int w = widths.value(k).toInt();
                const int h = heights.value(k).toInt();
                if (w > 0 && h > 0)
                    canvas = {w, h};
            }
            // Example: an advanced canvas of 960x540 at a 480x270 target gives 240x135; landscape
            // gives the target size itself.
            plan.size = {std::max(1, target.width() * canvas.width() / kCanvasWidth),
                         std::max(1, target.height() * canvas.height() / kCanvasHeight)};
        }
        plans.append(plan);
    }
    return plans;
}

TemplatePictures PrepareTemplatePictures(const Album& album, const TemplateCatalogue& catalogue,
                                         const DataPaths& paths, int usedRow, QSize target,
                                         const StopCheck& stop) {
    ThrowIfStopped(stop);
    TemplatePictures prepared;
    const int catalogueRow = CatalogueRowOfUsedTemplate(album, catalogue, usedRow);
    prepared.movieName = catalogue.catalogue().cell(catalogueRow, CatalogueCol::AnimationPath);
    // Throws Error when the movie package cannot be read. This happens before any photo is
    // decoded, so an unreadable movie fails fast.
    prepared.movie = DecodePackageToMemory(prepared.movieName, PackageLayers::TemplateAnimation);

    prepared.background = MakeBackground(album, paths, usedRow, target, prepared.warnings, stop);
    // The background is kept both as a field and under the name the template movies use for it.
    prepared.pictures.insert(kBackgroundPictureName, prepared.background);

    // Each slot's panel is rendered once, straight at the scale of the pictures cut from it, so a photo
    // is decoded once per slot and never scaled twice.
    const QString category = album.usedTemplates.cell(usedRow, UsedTemplateCol::Category);
    QHash<int, QImage> panels;
    for (const PicturePlan& plan : PlanPictures(album, catalogue, usedRow, target)) {
        ThrowIfStopped(stop);
        QImage picture;
        if (plan.sourceSlot < 0) {
            picture = WhitePicture(plan.size);
        } else {
            // operator[] inserts a null image the first time, so isNull marks a slot whose panel
            // has not been rendered yet.
            QImage& panel = panels[plan.sourceSlot];
            const SlotPanel slot = SlotPanelOf(album, plan.sourceSlot, category);
            // Example: a 480x270 plan on a 1920x1080 panel gives sx = sy = 0.25, and the photo
            // rectangle is scaled with it.
            const double sx = double(plan.size.width()) / slot.panel.width();
            const double sy = double(plan.size.height()) / slot.panel.height();
            // A cached panel is reused only at the same size; another size for the same slot
            // renders the photo again and replaces the cached panel.
            if (panel.isNull() || panel.size() != plan.size)
                panel = RenderPhotoFile(album.templateSlots.cell(plan.sourceSlot, SlotCol::PhotoPath),
                                        plan.size, Scaled(slot.photo, sx, sy), prepared.warnings, stop);
            picture = panel;
        }
        // The ".jpg" suffix is added here because plans hold bare names and the movie asks for
        // file names.
        prepared.pictures.insert(plan.name + QStringLiteral(".jpg"), std::move(picture));
    }
    // A photo used by several slots would otherwise warn once per slot.
    prepared.warnings.removeDuplicates();
    return prepared;
}

} // namespace lumiset
