/*
 * Builds the album's table descriptions once, in TableId order, and checks them against the column
 * constants on first use. Small helpers make headed columns of each kind. makeSchemas() assembles
 * the tables, giving reference columns a target and what happens when the target row goes.
 * AlbumTableSchemas() keeps the result in a function-local static that SchemaOf, FileCellCount,
 * TemplateIdColumns and TableNamed read.
 */
#include "core/TableSchema.h"

#include "core/Columns.h"

namespace lumiset {

namespace {

// Builds a column with no reference target. Headings are decoded as UTF-8, so the Chinese literals
// keep their characters.
ColumnSchema column(const char* heading, ColumnKind kind) {
    ColumnSchema c;
    c.heading = QString::fromUtf8(heading);
    c.kind = kind;
    return c;
}
ColumnSchema text(const char* heading) {
    return column(heading, ColumnKind::Text);
}
ColumnSchema ordinal(const char* heading) {
    return column(heading, ColumnKind::Ordinal);
}
ColumnSchema templateNumber(const char* heading) {
    return column(heading, ColumnKind::TemplateNumber);
}
// Names are decoded as Latin-1; every name passed here is ASCII. By default a table follows no
// other table and is not derived.
TableSchema table(TableId id, const char* name, QList<ColumnSchema> columns,
                  std::optional<TableId> rowsFollow = std::nullopt, bool derived = false) {
    return {id, QString::fromLatin1(name), std::move(columns), rowsFollow, derived};
}
ColumnSchema reference(const char* heading, TableId target, bool emptyAllowed, OnTargetRemoved onRemoved) {
    return {QString::fromUtf8(heading), ColumnKind::RowReference, target, emptyAllowed, onRemoved};
}

QList<ColumnSchema> texts(std::initializer_list<const char*> headings) {
    QList<ColumnSchema> out;
    for (const char* h : headings)
        out.append(text(h));
    return out;
}

// An ordinal 序号 followed by six text columns, the last headed by statusHeading: seven columns in
// all.
QList<ColumnSchema> photoColumns(const char* statusHeading) {
    QList<ColumnSchema> c{ordinal("序号")};
    c += texts({"照片", "格式", "宽度", "高度", "位置", statusHeading});
    return c;
}

QList<TableSchema> makeSchemas() {
    using enum TableId;
    QList<TableSchema> s;
    // Append order must match the TableId values: SchemaOf indexes this list by the enum's
    // integer, and checkAgainstConstants aborts on a mismatch.
    s.append(table(Photos, "ListView_daoru_zhaopian", photoColumns("套版")));
    const QList<ColumnSchema> pending = texts({"序号", "照片", "格式", "宽度", "高度", "位置", "完成"});
    // Both pending tables share one column list whose 序号 is plain text, not an ordinal, and both
    // are marked derived.
    s.append(table(PendingLandscape, "ListView_heng_zhao", pending, std::nullopt, true));
    s.append(table(PendingPortrait, "ListView_shu_zhao", pending, std::nullopt, true));

    // The template id column 模板文件 comes last, so FileCellCount gives 9 of this table's 10 columns:
    // number, seven texts and 编号.
    QList<ColumnSchema> used{templateNumber("序号")};
    used += texts({"模板", "类型", "横照片", "竖照片", "时长", "分类", "照片匹配"});
    used.append(ordinal("编号"));
    used.append(column("模板文件", ColumnKind::TemplateId));
    s.append(table(UsedTemplates, "ListView_moban_shiyong", used));

    QList<ColumnSchema> slotColumns{templateNumber("序号")};
    slotColumns += texts({"模板名称", "模板类型", "横照片", "竖照片", "模板时长", "模板分类"});
    // A slot whose used template is removed goes with it. A removed photo only empties 照片位置行号,
    // which may be empty.
    slotColumns.append(reference("行号", UsedTemplates, false, OnTargetRemoved::RemoveRow));
    slotColumns += texts({"横照或竖照", "picture", "对应控件", "匹配状态"});
    slotColumns.append(reference("照片位置行号", Photos, true, OnTargetRemoved::ClearCell));
    slotColumns +=
        texts({"照片位置", "mobanchicun_width", "mobanchicun_height", "jiancai_left_x", "jiancai_top_y",
               "jiancai_width", "jiancai_height", "剪裁标记", "shizhong_jiancai_left_x",
               "shizhong_jiancai_top_x", "shizhong_jiancai_width", "shizhong_jiancai_height",
               "jiancha_zhaopian_shiyong_shuliang_biaoshi", "文字特效是否自动添加_标注"});
    s.append(table(TemplateSlots, "ListView_moban_shiyong_canshu", slotColumns));

    QList<ColumnSchema> landscape = texts({"序号", "照片名称", "类型", "宽度", "高度", "位置"});
    // This second 序号 is the reference to the photo row; removing that photo removes the landscape
    // row too.
    landscape.append(reference("序号", Photos, false, OnTargetRemoved::RemoveRow));
    s.append(table(LandscapePhotos, "ListView_qubu_hengzhao", landscape, std::nullopt, true));

    QList<ColumnSchema> backgrounds{ordinal("编号")};
    backgrounds +=
        texts({"名称", "类型", "分类", "图片名称", "图片类型", "宽度", "高度", "图片位置", "透明度"});
    // Background row i belongs to used template row i, so the two tables lose rows together and
    // must have equal counts.
    s.append(table(Backgrounds, "ListView_moban_beijing", backgrounds, UsedTemplates));

    QList<ColumnSchema> music{ordinal("序号")};
    music += texts({"音乐名称", "格式", "音乐时长", "位置"});
    s.append(table(Music, "ListView_daoru_yinyue", music));

    QList<ColumnSchema> lyrics{ordinal("序号")};
    lyrics += texts({"歌词名称", "类型", "位置"});
    s.append(table(Lyrics, "ListView_daoru_LRC", lyrics));

    QList<ColumnSchema> lyricSettings{ordinal("序号")};
    lyricSettings +=
        texts({"歌词内容", "类型", "位置", "默认_or_自定义", "默认显示_Top位置", "自定义_Left", "自定义_Top",
               "字体", "字形", "大小", "自定义_居中", "===", "颜色", "颜色数字", "简体繁体"});
    // Lyric settings follow the lyrics table row by row in the same way.
    s.append(table(LyricSettings, "ListView_geci_shezhi_canshu", lyricSettings, Lyrics));

    // The form prefix keeps the two ListView_Image tables apart, since TableNamed returns the
    // first table whose name matches.
    s.append(table(PictureEffects, "TForm32.ListView_Image",
                   texts({"帧数", "开始时间", "结束时间", "启动", "图片装饰特效", "顺序号", "添加方式",
                          "是否创建控件"})));

    QList<ColumnSchema> textEffects = texts({"帧数", "开始时间", "结束时间", "启动", "文字特效", "顺序号",
                                             "X_位置", "Y_位置", "分类号", "模板标注", "标注字母"});
    // Effects placed by hand name no template; automatic ones go with their template.
    textEffects.append(reference("行号", UsedTemplates, true, OnTargetRemoved::RemoveRow));
    textEffects += texts({"帧位置", "添加方式", "是否创建控件"});
    s.append(table(TextEffects, "TForm33.ListView_Image", textEffects));
    return s;
}

// The column constants and the descriptions must agree; a mismatch is a programming error caught at once.
void checkAgainstConstants(const QList<TableSchema>& schemas) {
    // Indexed by the TableId integer. The three photo-shaped tables share PhotoCol::Count, and the
    // rest follow the enum order.
    const int counts[] = {PhotoCol::Count,         PhotoCol::Count,         PhotoCol::Count,
                          UsedTemplateCol::Count,  SlotCol::Count,          LandscapePhotoCol::Count,
                          BackgroundCol::Count,    MusicCol::Count,         LyricCol::Count,
                          LyricSettingsCol::Count, PictureEffectCol::Count, TextEffectCol::Count};
    for (int i = 0; i < kAlbumTableCount; ++i) {
        // Also checks that each table sits at its own enum index, which SchemaOf relies on.
        if (schemas[i].columns.size() != counts[i] || static_cast<int>(schemas[i].id) != i)
            qFatal("table description of %s disagrees with its column constants",
                   qPrintable(schemas[i].name));
        // Column count equals file cells plus template id columns only when every TemplateId
        // column follows all others. Used templates gives 9 + 1 = 10. A TemplateId in the middle
        // would make FileCellCount stop early and the sum fall short.
        if (schemas[i].columns.size() != FileCellCount(schemas[i]) + TemplateIdColumns(schemas[i]).size())
            qFatal("template id columns of %s are not its last columns", qPrintable(schemas[i].name));
    }
}

} // namespace

const QList<TableSchema>& AlbumTableSchemas() {
    // A function-local static is initialised once even when threads race to the first call. A
    // failed check ends the program through qFatal before any table is used.
    static const QList<TableSchema> schemas = [] {
        QList<TableSchema> s = makeSchemas();
        checkAgainstConstants(s);
        return s;
    }();
    return schemas;
}

const TableSchema& SchemaOf(TableId id) {
    // No range check: id must be a real TableId, whose integer the enum-order check ties to its
    // own schema.
    return AlbumTableSchemas()[static_cast<int>(id)];
}

int FileCellCount(const TableSchema& schema) {
    int cells = 0;
    // Counts leading columns up to the first TemplateId; a table with none returns its full column
    // count.
    while (cells < schema.columns.size() && schema.columns[cells].kind != ColumnKind::TemplateId)
        ++cells;
    return cells;
}

QList<int> TemplateIdColumns(const TableSchema& schema) {
    QList<int> out;
    for (int c = 0; c < schema.columns.size(); ++c)
        if (schema.columns[c].kind == ColumnKind::TemplateId)
            out.append(c);
    return out;
}

std::optional<TableId> TableNamed(const QString& name) {
    // Exact, case-sensitive comparison over the table names; the first match wins.
    for (const TableSchema& s : AlbumTableSchemas())
        if (s.name == name)
            return s.id;
    return std::nullopt;
}

} // namespace lumiset
