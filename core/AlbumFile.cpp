/*
 * Turns an album into its JSON file and back. Writing stores each non-derived table's file cells
 * as string arrays, the settings with the album facts folded in under their field names, and the
 * template ids in a separate "templateIds" object. Reading checks the format and version, refuses
 * unknown tables, rows of the wrong width and non-text cells, pads each row with empty template-id
 * cells, fills them from "templateIds", rebuilds the derived lists, takes the facts back out of
 * the settings and refuses the album if AlbumProblems finds anything. Opening wraps any such Error
 * in a message naming the file.
 */
#include "core/AlbumFile.h"

#include "core/AlbumReferences.h"
#include "core/Error.h"
#include "core/Package.h"
#include "core/TextHelpers.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace lumiset {

namespace {

// The album facts travel among the settings, under their field names.
struct FactField {
    const char* name;
    // A pointer to member lets this one table drive both writing and reading the facts.
    QString AlbumFacts::*field;
};
const FactField kFactFields[] = {
    {"Edit_mobanfashi", &AlbumFacts::Edit_mobanfashi},
    {"Edit_zuhemoban_xuanhao", &AlbumFacts::Edit_zuhemoban_xuanhao},
    {"Edit_zidongtianjia_wenzitexiao_wancheng", &AlbumFacts::Edit_zidongtianjia_wenzitexiao_wancheng},
    {"Edit_zidongtianjia_huamiantexiao_wancheng", &AlbumFacts::Edit_zidongtianjia_huamiantexiao_wancheng},
};

const QString kTemplateIds = QStringLiteral("templateIds");

// Each table's template ids, one list per template id column (at most one per table), by table name.
QJsonObject templateIdsOf(const Album& album) {
    // Ids are listed in row order, so reading can put id r back into row r.
    QJsonObject out;
    for (const TableSchema& schema : AlbumTableSchemas()) {
        const Table& table = album.table(schema.id);
        for (int column : TemplateIdColumns(schema)) {
            QJsonArray ids;
            for (const QStringList& row : table.rows())
                ids.append(row[column]);
            out.insert(table.name(), ids);
        }
    }
    return out;
}

// Puts the ids of "templateIds" into their columns. Tables it leaves out keep empty ids (older files).
void readTemplateIds(const QJsonValue& value, Album& album) {
    // An absent key leaves every template id empty.
    if (value.isUndefined())
        return;
    if (!value.isObject())
        throw Error(QStringLiteral("相册文件的 %1 不是对象").arg(kTemplateIds));
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::optional<TableId> id = TableNamed(it.key());
        const QList<int> columns = id ? TemplateIdColumns(SchemaOf(*id)) : QList<int>();
        // An unknown table name gives an empty column list, so this one check refuses unknown
        // tables and tables without exactly one id column before `*id` is used.
        if (columns.size() != 1)
            throw Error(QStringLiteral("相册文件的 %1 中有不记模板的表: %2").arg(kTemplateIds, it.key()));
        Table& table = album.table(*id);
        const QJsonArray ids = it.value().toArray();
        // The id count must equal the row count, so the tables' rows must already be set when this
        // runs.
        if (!it.value().isArray() || ids.size() != table.rowCount())
            throw Error(QStringLiteral("相册文件的 %1 中表 %2 应有 %3 个模板标识")
                            .arg(kTemplateIds, table.name())
                            .arg(table.rowCount()));
        for (int r = 0; r < table.rowCount(); ++r) {
            if (!ids[r].isString())
                throw Error(QStringLiteral("相册文件的 %1 中表 %2 第 %3 个模板标识不是文字")
                                .arg(kTemplateIds, table.name())
                                .arg(r + 1));
            table.setCell(r, columns.front(), ids[r].toString());
        }
    }
}

} // namespace

// Only the first FileCellCount cells of each row are written; the cells past them are left out,
// the template ids travelling in "templateIds" instead.
QByteArray AlbumToJson(const Album& album) {
    QJsonObject tables;
    for (const TableSchema& schema : AlbumTableSchemas()) {
        if (schema.derived)
            continue; // follows from the other tables; never trusted from a file
        const Table* table = &album.table(schema.id);
        const int cells = FileCellCount(schema);
        QJsonArray rows;
        for (const QStringList& row : table->rows())
            rows.append(QJsonArray::fromStringList(row.mid(0, cells)));
        tables.insert(table->name(), rows);
    }
    QJsonObject settings;
    for (auto it = album.settings.begin(); it != album.settings.end(); ++it)
        settings.insert(it.key(), it.value());
    // Empty facts are not written; reading takes a missing key as an empty string, so they come
    // back the same.
    for (const FactField& fact : kFactFields)
        if (!(album.facts.*fact.field).isEmpty())
            settings.insert(QLatin1String(fact.name), album.facts.*fact.field);
    const QJsonObject root{{QStringLiteral("format"), kAlbumFormat},
                           {QStringLiteral("version"), kAlbumVersion},
                           {QStringLiteral("tables"), tables},
                           {QStringLiteral("settings"), settings},
                           {kTemplateIds, templateIdsOf(album)}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

Album AlbumFromJson(const QByteArray& json, int catalogueSize) {
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw Error(QStringLiteral("不是有效的相册文件 (第 %1 个字符处: %2)")
                        .arg(parseError.offset)
                        .arg(parseError.errorString()));
    // doc.object() of a non-object document is empty, and the isObject check refuses that case
    // anyway.
    const QJsonObject root = doc.object();
    if (!doc.isObject() || root.value(QStringLiteral("format")).toString() != kAlbumFormat)
        throw Error(QStringLiteral("不是 Lumiset 相册文件"));
    const QJsonValue version = root.value(QStringLiteral("version"));
    // The version must be a number equal to kAlbumVersion; any other value is refused, naming it.
    if (!version.isDouble() || version.toInt() != kAlbumVersion)
        throw Error(QStringLiteral("不支持的相册文件版本: %1").arg(version.toVariant().toString()));

    Album album;
    const QJsonObject tables = root.value(QStringLiteral("tables")).toObject();
    // Every table name is checked before any table is read, so an unknown table is refused even
    // when all known ones are fine.
    for (auto it = tables.begin(); it != tables.end(); ++it)
        if (!TableNamed(it.key()))
            throw Error(QStringLiteral("相册文件中有未知的表: %1").arg(it.key()));
    for (const TableSchema& schema : AlbumTableSchemas()) {
        // Older files hold the derived lists too; they may be stale, so they are rebuilt below.
        if (schema.derived)
            continue;
        Table* table = &album.table(schema.id);
        const int cellCount = FileCellCount(schema);
        const QJsonValue value = tables.value(table->name());
        if (!value.isArray())
            throw Error(QStringLiteral("相册文件缺少表 %1").arg(table->name()));
        QList<QStringList> rows;
        const QJsonArray jsonRows = value.toArray();
        for (qsizetype r = 0; r < jsonRows.size(); ++r) {
            const QJsonArray cells = jsonRows[r].toArray();
            // A non-array row converts to an empty array, which the isArray check refuses in any
            // case.
            if (!jsonRows[r].isArray() || cells.size() != cellCount)
                throw Error(
                    QStringLiteral("表 %1 第 %2 行应有 %3 列").arg(table->name()).arg(r + 1).arg(cellCount));
            QStringList row;
            for (const QJsonValue& cell : cells) {
                if (!cell.isString())
                    throw Error(
                        QStringLiteral("表 %1 第 %2 行有非文字的单元格").arg(table->name()).arg(r + 1));
                row.append(cell.toString());
            }
            // Example: with a file cell count of 5 and 6 columns, one empty cell is added for
            // readTemplateIds to fill.
            while (row.size() < table->columnCount())
                row.append(QString()); // the template ids, read below
            rows.append(row);
        }
        table->setRows(std::move(rows));
    }
    readTemplateIds(root.value(kTemplateIds), album);
    // The derived lists are rebuilt before AlbumProblems so its checks see them fresh.
    album.refreshDerived();

    const QJsonValue settings = root.value(QStringLiteral("settings"));
    // A missing settings object is allowed and reads as none.
    if (!settings.isUndefined() && !settings.isObject())
        throw Error(QStringLiteral("相册文件的 settings 不是对象"));
    const QJsonObject settingsObject = settings.toObject();
    for (auto it = settingsObject.begin(); it != settingsObject.end(); ++it) {
        if (!it.value().isString())
            throw Error(QStringLiteral("设置 %1 的值不是文字").arg(it.key()));
        album.settings.insert(it.key(), it.value().toString());
    }
    // take removes each fact from the settings, so it is held only once, in album.facts.
    for (const FactField& fact : kFactFields)
        album.facts.*fact.field = album.settings.take(QLatin1String(fact.name));

    const QStringList problems = AlbumProblems(album, catalogueSize);
    if (!problems.isEmpty())
        throw Error(QStringLiteral("相册文件已损坏:\n%1").arg(problems.join(u'\n')));
    return album;
}

// The album is read without a catalogue, then UpdateTemplateReferences matches its templates
// against `catalogue`.
Album AlbumFromJson(const QByteArray& json, const TemplateCatalogue& catalogue) {
    // Template numbers are checked by finding the templates: an older album's number that lies beyond
    // today's catalogue may still name a template that is there, by its name.
    Album album = AlbumFromJson(json);
    UpdateTemplateReferences(album, catalogue);
    return album;
}

void SaveAlbum(const Album& album, const QString& path) {
    WriteWholeFile(path, AlbumToJson(album));
}

namespace {

// ReadWholeFile is outside the try, so only errors from parsing and checking get the file-naming
// prefix.
template <typename Catalogue> Album openAlbum(const QString& path, const Catalogue& catalogue) {
    const QByteArray json = ReadWholeFile(path);
    try {
        return AlbumFromJson(json, catalogue);
    } catch (const Error& e) {
        throw Error(
            QStringLiteral("无法打开相册文件 %1: %2").arg(QDir::toNativeSeparators(path), e.message()));
    }
}

} // namespace

Album OpenAlbum(const QString& path, int catalogueSize) {
    return openAlbum(path, catalogueSize);
}

Album OpenAlbum(const QString& path, const TemplateCatalogue& catalogue) {
    return openAlbum(path, catalogue);
}

} // namespace lumiset
