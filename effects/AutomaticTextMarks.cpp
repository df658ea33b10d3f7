#include "effects/AutomaticTextMarks.h"

#include "core/AlbumTime.h"
#include "core/Columns.h"
#include "core/TextHelpers.h"

#include <QHash>
#include <QList>
#include <utility>

namespace lumiset {

int LastSlotRow(const Album& album, int usedRow) {
    const QString wanted = QString::number(usedRow);
    for (int s = album.templateSlots.rowCount() - 1; s >= 0; --s)
        if (album.templateSlots.cell(s, SlotCol::UsedRow) == wanted)
            return s;
    return -1;
}

QList<int> LastSlotRows(const Album& album) {
    QList<int> last(album.usedTemplates.rowCount(), -1);
    const Table& slotTable = album.templateSlots;
    for (int s = 0; s < slotTable.rowCount(); ++s) {
        // The same test as LastSlotRow: the cell spells the used row's number exactly.
        const QString& cell = slotTable.cell(s, SlotCol::UsedRow);
        bool ok = false;
        const int usedRow = cell.toInt(&ok);
        if (ok && usedRow >= 0 && usedRow < last.size() && QString::number(usedRow) == cell)
            last[usedRow] = s;
    }
    return last;
}

QString TemplateMark(const QTime& time, int usedRow) {
    return time.toString(QStringLiteral("hhmmss")) + u'_' + QString::number(usedRow);
}

void RetimeAutomaticTextEffects(Album& album, const TemplateCatalogue& catalogue) {
    Table& effects = album.textEffects;
    QList<std::pair<int, QString>> starts; // effect row, new start; written only once all are known
    // Effect rows by template mark and the last slot rows, each found in one pass: looking them up
    // template by template would make the cost grow with the square of the album.
    QHash<QString, QList<int>> effectsByMark;
    for (int e = 0; e < effects.rowCount(); ++e)
        effectsByMark[effects.cell(e, TextEffectCol::TemplateMark)].append(e);
    const QList<int> lastSlots = LastSlotRows(album);
    for (const TemplateSpan& span : TemplateSpans(album, catalogue)) {
        const int last = lastSlots[span.usedRow];
        const QString mark = last >= 0 ? album.templateSlots.cell(last, SlotCol::TextEffectMark) : QString();
        if (!mark.isEmpty()) {
            for (const int e : effectsByMark.value(mark)) {
                const qint64 position = ParseNumber(
                    effects.cell(e, TextEffectCol::FramePosition),
                    QStringLiteral("文字特效“%1”的帧位置").arg(effects.cell(e, TextEffectCol::Name)));
                starts.append({e, FramesToClock(position + span.start)});
            }
        }
    }
    for (const auto& [row, start] : starts)
        effects.setCell(row, TextEffectCol::Start, start);
}

int RemoveAutomaticTextEffects(Album& album, const QString& mark) {
    if (mark.isEmpty())
        return 0;
    int removed = 0;
    Table& effects = album.textEffects;
    for (int e = effects.rowCount() - 1; e >= 0; --e) {
        if (effects.cell(e, TextEffectCol::TemplateMark) == mark) {
            effects.removeRow(e);
            ++removed;
        }
    }
    Table& slotTable = album.templateSlots;
    for (int s = 0; s < slotTable.rowCount(); ++s)
        if (slotTable.cell(s, SlotCol::TextEffectMark) == mark)
            slotTable.setCell(s, SlotCol::TextEffectMark, QString());
    return removed;
}

} // namespace lumiset
