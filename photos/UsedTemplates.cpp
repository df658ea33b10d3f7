/*
 * Builds and fills the album's tables for templates put into use. AppendUsedTemplate adds a
 * used-template row, its background row and one slot row per counted photo, then FillPlaceholders
 * gives those slots the catalogue's placeholder pictures and sizes. PutPhotoIntoSlot later writes
 * a photo and its two crops into one slot, and UpdateMatchingState recomputes whether a used
 * template is complete. A slot belongs to a used template through that template's row number, kept
 * as text in the slot's UsedRow cell; SlotRowsOf and PhotoSitsInSlot find slots by scanning every
 * slot row.
 */
#include "photos/UsedTemplates.h"

#include "core/AlbumReferences.h"
#include "core/Columns.h"
#include "core/Error.h"
#include "core/SystemSettings.h"
#include "core/TextHelpers.h"
#include "core/Words.h"
#include "photos/CropRectangles.h"

#include <array>
#include <utility>

namespace lumiset {

namespace {

// One pass of FillPlaceholders: placeholder pictures of `orientation` go into empty slots whose
// kind equals *slotKind.
struct PlaceholderPass {
    QString orientation;
    const QString* slotKind;
};

// Which placeholder pictures fill which slots, by template category. The slot counts of the catalogue
// count a "shuheng" picture as landscape except in the portrait list, so its picture goes where it was
// counted; otherwise an advanced template would keep a counted slot without a picture.
QList<PlaceholderPass> passesFor(const QString& category) {
    // Landscape pictures fill landscape slots and portrait pictures fill portrait slots first, so
    // kEitherWord pictures only get the slots those leave empty; in any category other than the
    // three named there is no third pass, and its kEitherWord pictures are never placed.
    QList<PlaceholderPass> passes{{kLandscapeWord, &Words::LandscapeSlot},
                                  {kPortraitWord, &Words::PortraitSlot}};
    if (category == Words::PortraitCategory)
        passes.append({kEitherWord, &Words::PortraitSlot});
    else if (category == Words::LandscapeCategory || category == Words::AdvancedCategory)
        passes.append({kEitherWord, &Words::LandscapeSlot});
    return passes;
}

// Throws an Error naming the number and the template when the number does not parse as an integer
// (such as "12a") or the catalogue has no template with it.
int catalogueRow(const TemplateCatalogue& catalogue, const QString& templateNumber, const QString& name) {
    bool ok = false;
    const int number = templateNumber.toInt(&ok);
    const std::optional<int> row = ok ? catalogue.rowOfTemplate(number) : std::nullopt;
    if (!row)
        throw Error(QStringLiteral("模板库中没有编号为“%1”的模板“%2”").arg(templateNumber, name));
    return *row;
}

// SlotIndex is zero-based and shown from 1, so index "0" reads as the 1st photo frame.
QString slotName(const QStringList& slot) {
    return QStringLiteral("模板“%1”的第 %2 个照片框")
        .arg(slot[SlotCol::TemplateName])
        .arg(slot[SlotCol::SlotIndex].toInt() + 1);
}

// An empty size cell throws at once; otherwise the parsed number, with the slot's name for
// messages, is cut to int.
int slotSide(const QStringList& slot, int column) {
    const QString& text = slot[column];
    if (text.isEmpty())
        throw Error(QStringLiteral("%1没有尺寸参数，无法放入照片").arg(slotName(slot)));
    return int(ParseNumber(text, slotName(slot)));
}

// The background row of a used template: its number, the template's name, kind and category, a random
// landscape photo of the album (none when there is none) and transparency "0".
void appendBackgroundRow(Album& album, int usedRow, RandomSource& random) {
    // Counts the columns from PictureName to Path, both included. They are filled from a landscape
    // photo row starting at its Name column, or left empty so the row keeps its width.
    constexpr int kPictureCells = BackgroundCol::Path - BackgroundCol::PictureName + 1;
    const QStringList& used = album.usedTemplates.row(usedRow);
    // This runs right after the used row is appended, so rowCount() gives the same 1-based number
    // that AppendUsedTemplate gave that row. With three templates already used, both read "4".
    QStringList row{QString::number(album.usedTemplates.rowCount()), used[UsedTemplateCol::Name],
                    used[UsedTemplateCol::Kind], used[UsedTemplateCol::Category]};
    const Table& landscape = album.landscapePhotos;
    if (landscape.isEmpty())
        row << QStringList(kPictureCells, QString());
    else
        row << landscape.row(random.uniform(0, landscape.rowCount() - 1))
                   .mid(LandscapePhotoCol::Name, kPictureCells);
    row << QStringLiteral("0");
    album.backgrounds.appendRow(row);
}

// The two moderate-crop settings, portrait first, in the order of CropSwitches' members.
CropSwitches cropSwitches(const Album& album) {
    return {IsSettingChecked(album.settings, SettingControl::PortraitCropModerate),
            IsSettingChecked(album.settings, SettingControl::LandscapeCropModerate)};
}

} // namespace

AppendedTemplate AppendUsedTemplate(Album& album, const TemplateCatalogue& catalogue, int templateListRow,
                                    const QString& matchingState, RandomSource& random) {
    const QStringList& t = catalogue.templateList().row(templateListRow);
    const QString what = QStringLiteral("模板“%1”的照片数量").arg(t[TemplateListCol::Name]);
    const qint64 landscape = ParseNumber(t[TemplateListCol::LandscapeCount], what);
    const qint64 portrait = ParseNumber(t[TemplateListCol::PortraitCount], what);
    // Called only for its check: an unknown template number throws here, before any table is
    // changed.
    catalogueRow(catalogue, t[TemplateListCol::Number], t[TemplateListCol::Name]);

    AppendedTemplate added;
    // The used row starts with the template list row's first Count cells. It then gets the
    // matching state, a 1-based serial (the row count before appending, plus one) and the
    // catalogue's id for the template.
    QStringList used = t.mid(0, TemplateListCol::Count);
    // The id beside the number and the name: the album finds the template again when others are added to
    // or removed from the data folder.
    used << matchingState << QString::number(album.usedTemplates.rowCount() + 1)
         << catalogue.templateId(t[TemplateListCol::Number].toInt());
    added.usedRow = album.usedTemplates.appendRow(used);
    appendBackgroundRow(album, added.usedRow, random);

    const QStringList copied = t.mid(TemplateListCol::Name, TemplateListCol::Category);
    // Slots are numbered from k = 0; the first `landscape` slots are landscape and the rest
    // portrait. With 2 landscape and 1 portrait, slots 0 and 1 are landscape and slot 2 is
    // portrait. When both counts sum to zero or less, no slot row is made.
    for (qint64 k = 0; k < landscape + portrait; ++k) {
        QStringList slot{t[TemplateListCol::Number]};
        slot << copied << QString::number(added.usedRow)
             << (k < landscape ? Words::LandscapeSlot : Words::PortraitSlot) << QString()
             << QString::number(k);
        added.slotRows.append(album.templateSlots.appendRow(slot));
    }
    // The new rows are passed on directly, so the slot table is not scanned again.
    FillPlaceholders(album, catalogue, added.usedRow, added.slotRows);
    return added;
}

// For callers that do not hold the slot rows: they are found by scanning the slot table.
void FillPlaceholders(Album& album, const TemplateCatalogue& catalogue, int usedRow) {
    FillPlaceholders(album, catalogue, usedRow, SlotRowsOf(album, usedRow));
}

void FillPlaceholders(Album& album, const TemplateCatalogue& catalogue, int usedRow,
                      const QList<int>& slotRows) {
    const QStringList& used = album.usedTemplates.row(usedRow);
    // The four bar-separated lists from the catalogue row are read side by side, by index.
    const QStringList& c = catalogue.catalogue().row(FindUsedTemplate(album, catalogue, usedRow));
    const QStringList widths = SplitBarList(c[CatalogueCol::Widths]);
    const QStringList heights = SplitBarList(c[CatalogueCol::Heights]);
    const QStringList orientations = SplitBarList(c[CatalogueCol::Orientations]);
    const QStringList names = SplitBarList(c[CatalogueCol::PictureNames]);
    Table& table = album.templateSlots;
    for (const PlaceholderPass& pass : passesFor(used[UsedTemplateCol::Category])) {
        for (int i = 0; i < names.size(); ++i) {
            // value(i) gives an empty string wherever the orientation, width or height list is
            // shorter than the names, so such a picture matches no pass orientation and gets empty
            // sizes.
            if (!IsPhotoPlaceholder(names[i]) || orientations.value(i) != pass.orientation)
                continue;
            // Each picture goes into the first slot of the pass's kind that still has no picture;
            // when none is left, the picture is dropped. Slots that already have a picture are
            // never overwritten.
            for (int s : slotRows) {
                if (table.cell(s, SlotCol::SlotKind) == *pass.slotKind &&
                    table.cell(s, SlotCol::Picture).isEmpty()) {
                    table.setCell(s, SlotCol::Picture, names[i]);
                    table.setCell(s, SlotCol::Width, widths.value(i));
                    table.setCell(s, SlotCol::Height, heights.value(i));
                    break;
                }
            }
        }
    }
}

QList<int> SlotRowsOf(const Album& album, int usedRow) {
    // Slot rows store their used row as text, so the number is compared as the same text. Rows
    // come out in table order.
    const QString wanted = QString::number(usedRow);
    QList<int> rows;
    for (int s = 0; s < album.templateSlots.rowCount(); ++s)
        if (album.templateSlots.cell(s, SlotCol::UsedRow) == wanted)
            rows.append(s);
    return rows;
}

void PutPhotoIntoSlot(Album& album, int slotRow, int photoRow) {
    const QStringList& slot = album.templateSlots.row(slotRow);
    const QStringList& photo = album.photos.row(photoRow);
    const int slotWidth = slotSide(slot, SlotCol::Width);
    // A width of 0 stands for the whole frame. The height is then kWholeFrameHeight, and the
    // Height cell, which may be empty, is not read.
    const int slotHeight = slotWidth == 0 ? kWholeFrameHeight : slotSide(slot, SlotCol::Height);
    // A negative width or a non-positive height throws, naming the slot and both sides.
    if (slotWidth < 0 || slotHeight <= 0)
        throw Error(
            QStringLiteral("%1的尺寸 %2 × %3 无效").arg(slotName(slot)).arg(slotWidth).arg(slotHeight));
    const QString what = QStringLiteral("照片“%1”的尺寸").arg(photo[PhotoCol::Path]);
    const QSize photoSize(int(ParseNumber(photo[PhotoCol::Width], what)),
                          int(ParseNumber(photo[PhotoCol::Height], what)));
    // Both sides of the photo's stored size must be positive before a crop is computed from it.
    if (photoSize.width() <= 0 || photoSize.height() <= 0)
        throw Error(QStringLiteral("%1无效").arg(what));

    // Any slot kind other than the portrait word is cropped as landscape.
    const bool portraitSlot = slot[SlotCol::SlotKind] == Words::PortraitSlot;
    const SlotCrop crop =
        ComputeSlotCrop(portraitSlot, slotWidth, slotHeight, photoSize, cropSwitches(album));
    const QString path = photo[PhotoCol::Path];
    // Both crops are kept: fullScreen goes into the Crop cells and moderate into the Moderate
    // cells, with the chosen mode between them.
    const std::array<std::pair<SlotCol::Column, QString>, 12> cells{{
        {SlotCol::MatchState, Words::SlotFilled},
        {SlotCol::PhotoRow, QString::number(photoRow)},
        {SlotCol::PhotoPath, path},
        {SlotCol::CropLeft, QString::number(crop.fullScreen.x())},
        {SlotCol::CropTop, QString::number(crop.fullScreen.y())},
        {SlotCol::CropWidth, QString::number(crop.fullScreen.width())},
        {SlotCol::CropHeight, QString::number(crop.fullScreen.height())},
        {SlotCol::CropMode, crop.mode},
        {SlotCol::ModerateLeft, QString::number(crop.moderate.x())},
        {SlotCol::ModerateTop, QString::number(crop.moderate.y())},
        {SlotCol::ModerateWidth, QString::number(crop.moderate.width())},
        {SlotCol::ModerateHeight, QString::number(crop.moderate.height())},
    }};
    for (const auto& [column, value] : cells)
        album.templateSlots.setCell(slotRow, column, value);
    // The photo is marked placed, but the used template's Matching cell is left as it was;
    // UpdateMatchingState recomputes it.
    album.photos.setCell(photoRow, PhotoCol::Status, Words::Placed);
}

void UpdateMatchingState(Album& album, int usedRow) {
    UpdateMatchingState(album, usedRow, SlotRowsOf(album, usedRow));
}

void UpdateMatchingState(Album& album, int usedRow, const QList<int>& slotRows) {
    bool complete = true;
    // Complete only if every listed slot has a match state; with no slot rows, the template counts
    // as complete.
    for (int s : slotRows)
        complete = complete && !album.templateSlots.cell(s, SlotCol::MatchState).isEmpty();
    album.usedTemplates.setCell(usedRow, UsedTemplateCol::Matching,
                                complete ? Words::Complete : Words::Incomplete);
}

bool PhotoSitsInSlot(const Album& album, int photoRow) {
    const QString wanted = QString::number(photoRow);
    // Scans every slot row, so a photo sitting in any used template counts.
    for (const QStringList& slot : album.templateSlots.rows())
        if (slot[SlotCol::PhotoRow] == wanted)
            return true;
    return false;
}

} // namespace lumiset
