/*
 * Checks how an album is saved to its JSON file and read back. A sample album with rows in most
 * tables is saved and reopened, then compared table by table along with its settings and facts.
 * Helpers parse the sample's JSON, apply one edit and serialise it again, so each damaged file
 * differs from a good one in a single place. Reading rebuilds derived photo lists a file leaves
 * out, and template ids are kept in a templateIds object beside the rows. Every kind of damage
 * must raise an Error naming the file and the fault, while the caller's album stays unchanged.
 */
#include "core/AlbumFile.h"
#include "core/Columns.h"
#include "core/Error.h"
#include "tests/support/TempTree.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace lumiset;
using lumiset::test::TempTree;
using ::testing::HasSubstr;

namespace {

// Two photos in one used template with one slot, a song, a lyric file and one effect of each kind.
Album sampleAlbum() {
    // The first photo has cells of 4000 and 3000 and the second 3000 and 4000. The derived rows
    // set below are what reading rebuilds from them.
    Album a;
    a.photos.appendRow({"1", "IMG_1", ".jpg", "4000", "3000", "/photos/IMG_1.jpg", "完成"});
    a.photos.appendRow({"2", "竖照", ".JPG", "3000", "4000", "/photos/竖照.JPG", ""});
    a.pendingPortrait.appendRow({"2", "竖照", ".JPG", "3000", "4000", "/photos/竖照.JPG", ""});
    a.landscapePhotos.appendRow({"1", "IMG_1", ".jpg", "4000", "3000", "/photos/IMG_1.jpg", "0"});
    // The last cell is the template id, which the file stores apart from the row.
    a.usedTemplates.appendRow(
        {"4", "浪漫", "单张模板", "1", "0", "00:00:10", "横照模板", "已完成", "1", "01_langman/浪漫.rar"});
    QStringList slot{"4",
                     "浪漫",
                     "单张模板",
                     "1",
                     "0",
                     "00:00:10",
                     "横照模板",
                     "0",
                     "heng_zhaopian",
                     "zp_1",
                     "0",
                     "yi_pipei",
                     "0",
                     "/photos/IMG_1.jpg",
                     "640",
                     "360",
                     "0",
                     "0",
                     "640",
                     "480",
                     "quanping_or_jubuquanping",
                     "80",
                     "0",
                     "480",
                     "360",
                     "",
                     ""};
    // The slot names used-template row 0 and one photo. The damaged cases overwrite its UsedRow
    // and PhotoRow to point past those tables.
    a.templateSlots.appendRow(slot);
    // One background for the one used template, so the two tables are in step.
    a.backgrounds.appendRow({"1", "浪漫", "单张模板", "横照模板", "", "", "", "", "", "0"});
    a.music.appendRow({"1", "甜蜜蜜", ".mp3", "00:01:12", "/m/甜蜜蜜.mp3"});
    a.lyrics.appendRow({"1", "甜蜜蜜", ".lrc", "/m/甜蜜蜜.lrc"});
    a.lyricSettings.appendRow({"1", "甜蜜蜜", ".lrc", "/m/甜蜜蜜.lrc", "moren_xianshi", "386", "0", "386",
                               "黑体", "cuti", "10", "wu", "暂时不用", "clWhite", "16777215", "jianti"});
    a.pictureEffects.appendRow({"50", "00:00:01", "暂无", "tingzhi", "花瓣", "0", "自动添加", "wu"});
    a.textEffects.appendRow({"40", "00:00:02", "暂无", "tingzhi", "永结同心", "2", "250", "180", "1",
                             "143005_0", "A", "0", "50", "自动添加", "wu"});
    // Settings and facts are saved and compared as well as the tables.
    a.settings.insert("RadioButton_huamiantexiao_tianjia", "1");
    a.facts.Edit_mobanfashi = "shiyong_zuhemoban";
    a.facts.Edit_zuhemoban_xuanhao = "2";
    return a;
}

QByteArray edited(const std::function<void(QJsonObject&)>& edit) {
    // Starts from the sample's JSON each time, so an edit changes one thing and the rest remains a
    // valid file.
    QJsonObject root = QJsonDocument::fromJson(AlbumToJson(sampleAlbum())).object();
    edit(root);
    return QJsonDocument(root).toJson();
}

void setTable(QJsonObject& root, const QString& name, const QJsonValue& value) {
    // root["tables"] hands back a copy of the nested object, so the change is made in the copy and
    // written back. An undefined value removes the table instead.
    QJsonObject tables = root["tables"].toObject();
    if (value.isUndefined())
        tables.remove(name);
    else
        tables[name] = value;
    root["tables"] = tables;
}

// Replaces one cell of the first row of a table.
QByteArray withFirstRowCell(const QString& table, int column, const QString& value) {
    return edited([&](QJsonObject& root) {
        // Reads the row and cell through copies and writes each level back, for the same reason as
        // setTable.
        QJsonArray rows = root["tables"][table].toArray();
        QJsonArray row = rows[0].toArray();
        row[column] = value;
        rows[0] = row;
        setTable(root, table, rows);
    });
}

} // namespace

TEST(AlbumFile, RoundTripsEveryTableAndSetting) {
    TempTree tree;
    const Album album = sampleAlbum();
    SaveAlbum(album, tree.file("sub/album.lumiset"));
    const Album back = OpenAlbum(tree.file("sub/album.lumiset"), 5);
    // Tables are compared by index in tables() order, and a failure is labelled with the table's
    // name.
    for (int t = 0; t < album.tables().size(); ++t)
        EXPECT_EQ(*back.tables()[t], *album.tables()[t]) << album.tables()[t]->name().toStdString();
    EXPECT_EQ(back.settings, album.settings);
    EXPECT_EQ(back.facts, album.facts);
    // The format marker is written at the top level of the file.
    EXPECT_THAT(AlbumToJson(album).toStdString(), HasSubstr("\"format\": \"lumiset-album\""));
}

TEST(AlbumFile, DerivesThePhotoListsWhenAFileLeavesThemOut) {
    const QByteArray json = edited([](QJsonObject& root) {
        // Removes all three derived photo lists from the file.
        for (const char* name : {"ListView_heng_zhao", "ListView_shu_zhao", "ListView_qubu_hengzhao"})
            setTable(root, name, QJsonValue::Undefined);
    });
    // AlbumFromJson reads the bytes directly, with no file involved.
    const Album back = AlbumFromJson(json);
    const Album original = sampleAlbum();
    EXPECT_EQ(back.pendingPortrait, original.pendingPortrait);
    EXPECT_EQ(back.pendingLandscape, original.pendingLandscape);
    EXPECT_EQ(back.landscapePhotos, original.landscapePhotos);
}

// Readers that do not know template ids find the table's cells as they always were.
TEST(AlbumFile, KeepsTemplateIdsBesideTheTableCells) {
    const QJsonObject root = QJsonDocument::fromJson(AlbumToJson(sampleAlbum())).object();
    // The stored row ends just before the TemplateId column, so its length equals that column's
    // index. The id goes under templateIds instead, one per row, keyed by table name.
    EXPECT_EQ(root["tables"]["ListView_moban_shiyong"][0].toArray().size(), UsedTemplateCol::TemplateId);
    EXPECT_EQ(root["templateIds"].toObject(),
              (QJsonObject{{"ListView_moban_shiyong", QJsonArray{"01_langman/浪漫.rar"}}}));
}

// A save that fails on a full disk keeps the old file: WriteOnFullDisk/AlbumFile.
TEST(AlbumFile, SavesOverAnExistingFileAndFailsWhereNoFolderCanBeMade) {
    TempTree tree;
    // A file with other content already exists at the path, so the save has to replace it.
    const QString path = tree.write("album.lumiset", "old");
    SaveAlbum(sampleAlbum(), path);
    EXPECT_NO_THROW(OpenAlbum(path));
    // A save into a folder that cannot be created fails and leaves nothing behind.
    tree.write("blocker", "x");
    EXPECT_THROW(SaveAlbum(sampleAlbum(), tree.file("blocker/album.lumiset")), Error);
}

// One damaged-file case: a test name, a function building the file's bytes, and a phrase the error
// message must contain.
struct DamagedFile {
    const char* name;
    // A plain function pointer, so only lambdas without captures fit here.
    QByteArray (*make)();
    const char* message;
};

class DamagedAlbumFile : public ::testing::TestWithParam<DamagedFile> {};

TEST_P(DamagedAlbumFile, IsRejectedAndTheCurrentAlbumStaysUntouched) {
    TempTree tree;
    const QString path = tree.write("bad.lumiset", GetParam().make());
    Album current = sampleAlbum();
    try {
        // OpenAlbum throws before the assignment happens, so current keeps the sample album. FAIL
        // is reached only if the file was accepted.
        current = OpenAlbum(path, 5);
        FAIL() << "accepted a damaged file";
    } catch (const Error& e) {
        // The message must name the file as well as the fault.
        EXPECT_THAT(e.message().toStdString(), HasSubstr("bad.lumiset"));
        EXPECT_THAT(e.message().toStdString(), HasSubstr(GetParam().message));
    }
    EXPECT_EQ(current.photos, sampleAlbum().photos);
}

// Each case breaks one thing. The faults are bytes that are not JSON or are cut at 300 bytes, and
// a wrong format or a higher version. Others add an unknown table, remove a required one, shorten
// a row or give a cell that is not text. The rest point the slot past the one used template or the
// two photos, give a template number outside the catalogue, malform templateIds, or leave
// backgrounds out of step with used templates.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedAlbumFile,
    ::testing::Values(
        DamagedFile{"NotJson", [] { return QByteArray("{\"format\": \"lumiset-album\", "); },
                    "不是有效的相册文件"},
        DamagedFile{"Truncated", [] { return AlbumToJson(sampleAlbum()).left(300); }, "不是有效的相册文件"},
        DamagedFile{"WrongFormat", [] { return edited([](QJsonObject& r) { r["format"] = "something"; }); },
                    "不是 Lumiset 相册文件"},
        DamagedFile{"FutureVersion", [] { return edited([](QJsonObject& r) { r["version"] = 2; }); }, "版本"},
        DamagedFile{"UnknownTable",
                    [] { return edited([](QJsonObject& r) { setTable(r, "ListView_x", QJsonArray()); }); },
                    "ListView_x"},
        DamagedFile{"MissingTable",
                    [] {
                        return edited([](QJsonObject& r) {
                            setTable(r, "ListView_moban_shiyong", QJsonValue::Undefined);
                        });
                    },
                    "缺少表 ListView_moban_shiyong"},
        DamagedFile{"ShortRow",
                    [] {
                        return edited([](QJsonObject& r) {
                            // A row of two cells, shorter than the table's column count.
                            setTable(r, "ListView_daoru_yinyue", QJsonArray{QJsonArray{"1", "x"}});
                        });
                    },
                    "ListView_daoru_yinyue"},
        DamagedFile{"NonTextCell",
                    [] {
                        return edited([](QJsonObject& r) {
                            // The fourth cell is the number 5 instead of a string.
                            setTable(r, "ListView_daoru_LRC", QJsonArray{QJsonArray{"1", "x", ".lrc", 5}});
                        });
                    },
                    "非文字"},
        DamagedFile{"SlotPointsPastUsedTemplates",
                    [] { return withFirstRowCell("ListView_moban_shiyong_canshu", SlotCol::UsedRow, "1"); },
                    "ListView_moban_shiyong_canshu"},
        DamagedFile{"SlotPointsPastPhotos",
                    [] { return withFirstRowCell("ListView_moban_shiyong_canshu", SlotCol::PhotoRow, "7"); },
                    "“7”"},
        DamagedFile{
            "TemplateOutsideCatalogue",
            [] { return withFirstRowCell("ListView_moban_shiyong", UsedTemplateCol::TemplateNumber, "9"); },
            "模板编号"},
        DamagedFile{"TemplateIdsNotAnObject",
                    [] { return edited([](QJsonObject& r) { r["templateIds"] = QJsonArray(); }); },
                    "templateIds 不是对象"},
        DamagedFile{"TemplateIdsOfATableWithoutTemplates",
                    [] {
                        return edited([](QJsonObject& r) {
                            // templateIds may only name tables that carry template ids.
                            r["templateIds"] = QJsonObject{{"ListView_daoru_yinyue", QJsonArray{"a.rar"}}};
                        });
                    },
                    "ListView_daoru_yinyue"},
        DamagedFile{"TemplateIdMissing",
                    [] {
                        return edited([](QJsonObject& r) {
                            // An empty id list for a table that has one row.
                            r["templateIds"] = QJsonObject{{"ListView_moban_shiyong", QJsonArray()}};
                        });
                    },
                    "应有 1 个模板标识"},
        DamagedFile{"TemplateIdNotText",
                    [] {
                        return edited([](QJsonObject& r) {
                            // An id given as a number instead of text.
                            r["templateIds"] = QJsonObject{{"ListView_moban_shiyong", QJsonArray{7}}};
                        });
                    },
                    "模板标识不是文字"},
        DamagedFile{"BackgroundRowsOutOfStep",
                    [] {
                        return edited(
                            [](QJsonObject& r) { setTable(r, "ListView_moban_beijing", QJsonArray()); });
                    },
                    "ListView_moban_beijing"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });
