/*
 * Keeps the album's tables consistent with each other, driven by the table schemas. RemoveRows
 * refuses a table whose rows follow another, then hands off to a recursive removeRows. That
 * function drops the rows and renumbers the table's ordinal columns. It then visits every schema:
 * follower tables lose the same row indices, and reference columns into the table are shifted,
 * emptied, or have their own rows removed in turn. AlbumProblems only reports breakage and never
 * changes anything. lookUpTemplate resolves a used-template row to a catalogue row for
 * FindUsedTemplate and UpdateTemplateReferences; the latter checks every row before it writes any.
 */
#include "core/AlbumReferences.h"

#include "core/Columns.h"
#include "core/Error.h"

#include <algorithm>
#include <vector>

namespace lumiset {

namespace {

// The row index a reference cell names, or -1 when it names none.
int referencedRow(const QString& text) {
    // Parses a cell as a row index. Empty or non-numeric text fails toInt, and a negative number
    // is rejected too: "3" gives 3, while "" and "-2" give -1.
    bool ok = false;
    const int row = text.toInt(&ok);
    return ok && row >= 0 ? row : -1;
}

// Every Ordinal column gets the 1-based position of its row. After row 0 of three rows is removed,
// the two remaining rows read "1" and "2".
void renumberOrdinals(Table& table, const TableSchema& schema) {
    for (int c = 0; c < schema.columns.size(); ++c)
        if (schema.columns[c].kind == ColumnKind::Ordinal)
            for (int r = 0; r < table.rowCount(); ++r)
                table.setCell(r, c, QString::number(r + 1));
}

// Declared ahead because RemoveRows calls it and it also calls itself for follower and referring
// tables.
void removeRows(Album& album, TableId id, QList<int> rows);

} // namespace

// The follower check happens before anything changes, so a follower table's rows can only be
// removed through the table they follow.
void RemoveRows(Album& album, TableId id, QList<int> rows) {
    const TableSchema& schema = SchemaOf(id);
    if (schema.rowsFollow)
        throw Error(
            QStringLiteral("表 %1 的行随表 %2 的行删除").arg(schema.name, SchemaOf(*schema.rowsFollow).name));
    removeRows(album, id, std::move(rows));
}

namespace {

void removeRows(Album& album, TableId id, QList<int> rows) {
    Table& target = album.table(id);
    // Sorting and deduplicating let callers pass rows in any order and more than once. The range
    // check below then only needs the first and last entries.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.isEmpty())
        return;
    // The error names one offending row, 1-based: the negative one if there is one, otherwise the
    // largest.
    if (rows.front() < 0 || rows.back() >= target.rowCount())
        throw Error(QStringLiteral("表 %1 没有第 %2 行")
                        .arg(target.name())
                        .arg((rows.front() < 0 ? rows.front() : rows.back()) + 1));

    // Where each surviving row goes; -1 for a removed one.
    std::vector<int> newIndex(target.rowCount());
    // This walk relies on `rows` being sorted. Example: with 5 rows and rows {1,3} removed,
    // newIndex becomes [0,-1,1,-1,2].
    auto next = rows.cbegin();
    for (int r = 0, kept = 0; r < target.rowCount(); ++r) {
        if (next != rows.cend() && *next == r) {
            newIndex[r] = -1;
            ++next;
        } else {
            newIndex[r] = kept++;
        }
    }
    // newIndex is built before this call because it needs the row count from before the removal.
    target.removeRows(rows);
    renumberOrdinals(target, SchemaOf(id));

    for (const TableSchema& schema : AlbumTableSchemas()) {
        if (schema.derived)
            continue; // rebuilt from the tables they follow from
        // A follower loses the same indices. The recursive call then also fixes every reference
        // into the follower.
        if (schema.rowsFollow == id) {
            removeRows(album, schema.id, rows);
            continue;
        }
        Table& referring = album.table(schema.id);
        QList<int> orphans;
        for (int c = 0; c < schema.columns.size(); ++c) {
            const ColumnSchema& column = schema.columns[c];
            if (column.kind != ColumnKind::RowReference || column.refersTo != id)
                continue;
            for (int r = 0; r < referring.rowCount(); ++r) {
                const int old = referencedRow(referring.cell(r, c));
                // A reference that is not a number or was already out of range stays as it is;
                // AlbumProblems reports it.
                if (old < 0 || old >= int(newIndex.size()))
                    continue;
                if (newIndex[old] >= 0) {
                    if (newIndex[old] != old)
                        referring.setCell(r, c, QString::number(newIndex[old]));
                } else if (column.onTargetRemoved == OnTargetRemoved::RemoveRow) {
                    // A row is appended once for each column that loses its target. The dedup at
                    // the start of the recursive call absorbs the repeats.
                    orphans.append(r);
                } else {
                    referring.setCell(r, c, QString());
                }
            }
        }
        // Removing the orphans recursively also shifts references into this referring table. An
        // empty list returns at once.
        removeRows(album, schema.id, orphans);
    }
}

} // namespace

// Collects messages instead of throwing. It checks three things: that each follower table has as
// many rows as its leader, that every reference cell names an existing target row (empty passes
// only where the column allows it), and that each template number is non-negative and, when
// catalogueSize >= 0, below it.
QStringList AlbumProblems(const Album& album, int catalogueSize) {
    QStringList problems;
    for (const TableSchema& schema : AlbumTableSchemas()) {
        const Table& table = album.table(schema.id);
        if (schema.rowsFollow) {
            const Table& leader = album.table(*schema.rowsFollow);
            if (table.rowCount() != leader.rowCount())
                problems.append(QStringLiteral("表 %1 有 %2 行, 但表 %3 有 %4 行")
                                    .arg(table.name())
                                    .arg(table.rowCount())
                                    .arg(leader.name())
                                    .arg(leader.rowCount()));
        }
        for (int c = 0; c < schema.columns.size(); ++c) {
            const ColumnSchema& column = schema.columns[c];
            for (int r = 0; r < table.rowCount(); ++r) {
                const QString& text = table.cell(r, c);
                if (column.kind == ColumnKind::RowReference) {
                    if (text.isEmpty() && column.emptyAllowed)
                        continue;
                    const int row = referencedRow(text);
                    const Table& target = album.table(*column.refersTo);
                    if (row < 0 || row >= target.rowCount())
                        problems.append(QStringLiteral("表 %1 第 %2 行第 %3 列引用了不存在的 %4 行“%5”")
                                            .arg(table.name())
                                            .arg(r + 1)
                                            .arg(c)
                                            .arg(target.name(), text));
                } else if (column.kind == ColumnKind::TemplateNumber) {
                    const int n = referencedRow(text);
                    if (n < 0 || (catalogueSize >= 0 && n >= catalogueSize))
                        problems.append(QStringLiteral("表 %1 第 %2 行的模板编号“%3”无效")
                                            .arg(table.name())
                                            .arg(r + 1)
                                            .arg(text));
                }
            }
        }
    }
    return problems;
}

namespace {

// `row` is set on success; otherwise `problem` explains the failure.
struct TemplateLookup {
    std::optional<int> row;
    QString problem; // why the template cannot be found, naming it
};

// Whether a row without a template id must carry its template's name at its number.
enum class OldRows { TrustNumber, ConfirmName };

// The number comes from the id when the row has one, else from the number text. The row found at
// that number is accepted unless confirm is set and the names differ. Example: for a row with no
// id, number "7" and name "A", TrustNumber takes catalogue number 7 whatever its name, while
// ConfirmName takes it only if that row is named "A". Otherwise the name is searched: exactly one
// match wins, several are ambiguous, and none falls through to the "gone" message.
TemplateLookup lookUpTemplate(const QStringList& used, const TemplateCatalogue& catalogue, OldRows oldRows) {
    const QString& id = used[UsedTemplateCol::TemplateId];
    const QString& name = used[UsedTemplateCol::Name];
    const QString& numberText = used[UsedTemplateCol::TemplateNumber];
    std::optional<int> number;
    if (!id.isEmpty()) {
        number = catalogue.numberOfTemplateId(id);
    } else if (const int n = referencedRow(numberText); n >= 0) {
        number = n;
    }
    const std::optional<int> row = number ? catalogue.rowOfTemplate(*number) : std::nullopt;
    const QString rowName = row ? catalogue.catalogue().cell(*row, CatalogueCol::Name) : QString();
    const bool confirm = !name.isEmpty() && (!id.isEmpty() || oldRows == OldRows::ConfirmName);
    if (row && (!confirm || rowName == name))
        return {row, {}};
    if (!name.isEmpty()) {
        const QList<int> named = catalogue.rowsNamed(name);
        if (named.size() == 1)
            return {named.front(), {}};
        if (named.size() > 1)
            return {std::nullopt, QStringLiteral("模板库中有 %1 个名为“%2”的模板, 无法确定相册用的是哪一个")
                                      .arg(named.size())
                                      .arg(name)};
    }
    const QString what = name.isEmpty() ? QStringLiteral("编号为“%1”的模板").arg(numberText)
                                        : QStringLiteral("模板“%1”").arg(name);
    QString where =
        id.isEmpty() ? QStringLiteral("编号 %1").arg(numberText) : QStringLiteral("模板文件 %1").arg(id);
    // When the number still exists but was rejected, the message also names the template now found
    // there.
    if (row)
        where += QStringLiteral(" 现在是模板“%1”").arg(rowName);
    return {std::nullopt, QStringLiteral("%1已不在模板库中 (%2)").arg(what, where)};
}

} // namespace

// Uses TrustNumber, so a row without an id is accepted at its number even if its name differs.
int FindUsedTemplate(const Album& album, const TemplateCatalogue& catalogue, int usedRow) {
    const TemplateLookup found =
        lookUpTemplate(album.usedTemplates.row(usedRow), catalogue, OldRows::TrustNumber);
    if (!found.row)
        throw Error(found.problem);
    return *found.row;
}

// The first pass resolves every row and collects all failures. It throws before any write, which
// is what keeps the album unchanged on error.
void UpdateTemplateReferences(Album& album, const TemplateCatalogue& catalogue) {
    TableOf<UsedTemplateCol::Column>& used = album.usedTemplates;
    QList<int> rows;
    QStringList gone;
    for (int r = 0; r < used.rowCount(); ++r) {
        const TemplateLookup found = lookUpTemplate(used.row(r), catalogue, OldRows::ConfirmName);
        rows.append(found.row.value_or(-1));
        if (!found.row)
            gone.append(found.problem);
    }
    if (!gone.isEmpty()) {
        gone.removeDuplicates(); // one line for a template the album uses many times
        throw Error(gone.join(u'\n'));
    }
    const auto update = [](Table& table, int row, int column, const QString& value) {
        if (table.cell(row, column) != value) // leaves rows that stay shared with other copies
            table.setCell(row, column, value);
    };
    for (int r = 0; r < used.rowCount(); ++r) {
        const QStringList& entry = catalogue.catalogue().row(rows[r]);
        const QString& number = entry[CatalogueCol::Number];
        update(used, r, UsedTemplateCol::TemplateNumber, number);
        // The id is taken from the catalogue's number for the resolved row, so a row found by name
        // gets its current id.
        update(used, r, UsedTemplateCol::TemplateId, catalogue.templateId(number.toInt()));
        if (used.cell(r, UsedTemplateCol::Name).isEmpty())
            update(used, r, UsedTemplateCol::Name, entry[CatalogueCol::Name]);
    }
    Table& slotTable = album.templateSlots;
    for (int s = 0; s < slotTable.rowCount(); ++s) {
        // Only slots whose used-row cell names an existing used row are updated; the others keep
        // their old number.
        const int r = referencedRow(slotTable.cell(s, SlotCol::UsedRow));
        if (r >= 0 && r < used.rowCount())
            update(slotTable, s, SlotCol::TemplateNumber, used.cell(r, UsedTemplateCol::TemplateNumber));
    }
}

} // namespace lumiset
