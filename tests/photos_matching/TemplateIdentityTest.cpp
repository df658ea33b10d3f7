// An album finds its templates again after the data folder changed: templates added or removed before
// them, their packages renamed, or the templates themselves gone.
#include "core/AlbumDocument.h"
#include "core/AlbumFile.h"
#include "core/AlbumReferences.h"
#include "core/AlbumTime.h"
#include "core/Columns.h"
#include "core/Error.h"
#include "core/Words.h"
#include "photos/CombinationMatching.h"
#include "photos/PhotoMatching.h"
#include "photos/PhotoRows.h"
#include "photos/TemplateManagement.h"
#include "photos/UsedTemplates.h"
#include "tests/photos_matching/MatchingFixture.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace lumiset;
using namespace lumiset::test;
using ::testing::HasSubstr;

namespace {

// Every template is stored as two packages with the same stem, one under each of these folders,
// and the helpers below always change both.
const QString kParameters = QStringLiteral("korvel/wj_0_or_2/wjj_01/");
const QString kMovies = QStringLiteral("korvel/wj_0_or_2/wjj_02/");

// Both packages of template `stem`, as the data folder pairs them.
void removeTemplate(const TempTree& tree, const QString& stem) {
    // ASSERT_TRUE inside a void helper only returns from the helper, so a failed removal is
    // reported but the calling test carries on.
    for (const QString& folder : {kParameters, kMovies})
        ASSERT_TRUE(QFile::remove(tree.file(folder + stem + ".rar"))) << stem.toStdString();
}

// Moves where the template's packages sort among the others without changing what they hold.
void renameTemplate(const TempTree& tree, const QString& stem, const QString& newStem) {
    for (const QString& folder : {kParameters, kMovies})
        ASSERT_TRUE(QFile::rename(tree.file(folder + stem + ".rar"), tree.file(folder + newStem + ".rar")));
}

// The album file as albums were saved before template ids were kept.
QByteArray withoutTemplateIds(const QByteArray& json) {
    // Only the top-level "templateIds" key is dropped and everything else is written back, so the
    // file differs from a current one by that key alone.
    QJsonObject root = QJsonDocument::fromJson(json).object();
    root.remove(QStringLiteral("templateIds"));
    return QJsonDocument(root).toJson();
}

// What production plays: the complete templates, found in the catalogue.
QStringList plannedTemplates(const Album& album, const TemplateCatalogue& catalogue) {
    // Names come out in the order TemplateSpans yields them, so the comparison with templatesAfter
    // checks order as well as membership.
    QStringList names;
    for (const TemplateSpan& span : TemplateSpans(album, catalogue))
        names << catalogue.catalogue().cell(span.catalogueRow, CatalogueCol::Name);
    return names;
}

// Returns the Error message so EXPECT_THAT can match part of it; an action that throws nothing
// yields "(no refusal)", which makes the failed match readable, while exceptions of other types
// pass through.
QString refusalOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& e) {
        return e.message();
    }
    return QStringLiteral("(no refusal)");
}

// Current writes the album as AlbumToJson produces it; Older strips the template ids, so reopening
// has only numbers and names to go on.
enum class FileFormat { Current, Older };

struct FolderChange {
    const char* name;
    // Applied to the world after the album file is written and before the catalogue is rebuilt.
    void (*change)(TemplateWorld&);
    QStringList templatesAfter; // used-template names found on reopening; empty when refused
    const char* refusal;        // part of the refusal
};

// The data folder holds 甲 (t001), 乙 (t002) and 丙 (t003); the album uses 丙 and then 乙.
class DataFolderChanges : public ::testing::TestWithParam<std::tuple<FolderChange, FileFormat>> {
protected:
    // Templates are added in the order 甲, 乙, 丙, so they get the packages t001 to t003; 丙 is built
    // with two heng slots.
    DataFolderChanges() {
        world.add(LandscapeTemplate("甲"));
        world.add(PortraitTemplate("乙"));
        world.add(MakeTemplate("丙", {{"heng", "a_1"}, {"heng", "a_2", 320, 180}}));
        const TemplateManagement management(world.catalogue(), random, {});
        // The album uses 丙 before 乙, the reverse of catalogue order, so a result that followed the
        // catalogue instead of the album would read 乙, 丙.
        for (const char* name : {"丙", "乙"}) {
            const int used = *management.useTemplate(album, world.templateListRow(name));
            album.usedTemplates.setCell(used, UsedTemplateCol::Matching, Words::Complete); // so it plays
        }
    }

    TemplateWorld world;
    ScriptedRandom random;
    Album album;
};

TEST_P(DataFolderChanges, LeaveEveryTemplateInPlaceOrRefuseTheOneGone) {
    const auto& [change, format] = GetParam();
    QByteArray json = AlbumToJson(album);
    if (format == FileFormat::Older)
        json = withoutTemplateIds(json);
    const QString path = world.tree.write("album.lumiset", json);

    change.change(world);
    // Built from the folder as it is after the change, so stored template numbers may now point
    // elsewhere.
    const TemplateCatalogue catalogue = TemplateCatalogue::build(world.paths());
    // An empty templatesAfter marks a case that must be refused.
    if (change.templatesAfter.isEmpty()) {
        EXPECT_THAT(refusalOf([&] { OpenAlbum(path, catalogue); }).toStdString(), HasSubstr(change.refusal));
        // An album kept open while the data folder changed is refused before anything is produced.
        if (format == FileFormat::Current) {
            EXPECT_THAT(refusalOf([&] { TemplateSpans(album, catalogue); }).toStdString(),
                        HasSubstr(change.refusal));
        }
        return;
    }

    // The kept-open album still holds the numbers and ids from before the change, yet its planned
    // templates must already follow it.
    if (format == FileFormat::Current) {
        EXPECT_EQ(plannedTemplates(album, catalogue), change.templatesAfter);
    }
    const Album opened = OpenAlbum(path, catalogue);
    EXPECT_EQ(plannedTemplates(opened, catalogue), change.templatesAfter);
    ASSERT_EQ(opened.usedTemplates.rowCount(), change.templatesAfter.size());
    for (int r = 0; r < opened.usedTemplates.rowCount(); ++r) {
        const QString& expected = change.templatesAfter[r];
        // Production reads the template at the row's number; the lookup by id must agree with it.
        const QString& number = opened.usedTemplates.cell(r, UsedTemplateCol::TemplateNumber);
        // rowOfTemplate maps a template number to its catalogue row; an empty result would mean
        // the stored number no longer exists after reopening.
        const std::optional<int> row = catalogue.rowOfTemplate(number.toInt());
        ASSERT_TRUE(row) << number.toStdString();
        EXPECT_EQ(catalogue.catalogue().cell(*row, CatalogueCol::Name), expected);
        // The lookup by id must reach the same catalogue row as the plain number lookup, or the
        // two paths would play different templates.
        EXPECT_EQ(FindUsedTemplate(opened, catalogue, r), *row);
        // The stored id must belong to the template at the stored number, so number and id were
        // updated together.
        EXPECT_EQ(opened.usedTemplates.cell(r, UsedTemplateCol::TemplateId),
                  catalogue.templateId(number.toInt()));
        // Each slot row of the used template must carry the updated number too, not the one from
        // before the change.
        for (int slot : SlotRowsOf(opened, r))
            EXPECT_EQ(opened.templateSlots.cell(slot, SlotCol::TemplateNumber), number);
    }
}

// Removing t001 or adding t000 changes which template sits at each stored number, yet the album
// must still reach 丙 then 乙; in the last two cases 乙 itself is gone and opening must be refused
// with the given message.
const FolderChange kFolderChanges[] = {
    {"TemplateRemovedBefore", [](TemplateWorld& w) { removeTemplate(w.tree, "t001"); }, {"丙", "乙"}, ""},
    {"TemplateAddedBefore",
     [](TemplateWorld& w) { WriteTemplate(w.tree, "t000", LandscapeTemplate("丁")); },
     {"丙", "乙"},
     ""},
    // 乙 now sorts after 丙: found by its name, the one template that has it.
    {"PackageRenamed", [](TemplateWorld& w) { renameTemplate(w.tree, "t002", "t009"); }, {"丙", "乙"}, ""},
    {"UsedTemplateRemoved",
     [](TemplateWorld& w) { removeTemplate(w.tree, "t002"); },
     {},
     "模板“乙”已不在模板库中"},
    // Its package now holds a template of another name: not the template the album used.
    {"UsedTemplateRenamed",
     [](TemplateWorld& w) { WriteTemplate(w.tree, "t002", PortraitTemplate("乙二")); },
     {},
     "模板“乙”已不在模板库中"},
};

// Crosses the five changes with both formats, ten cases; older-format runs get the suffix
// _OlderFile.
INSTANTIATE_TEST_SUITE_P(Cases, DataFolderChanges,
                         ::testing::Combine(::testing::ValuesIn(kFolderChanges),
                                            ::testing::Values(FileFormat::Current, FileFormat::Older)),
                         [](const auto& testInfo) {
                             return std::string(std::get<0>(testInfo.param).name) +
                                    (std::get<1>(testInfo.param) == FileFormat::Older ? "_OlderFile" : "");
                         });

TEST(TemplateIds, AnOlderAlbumOpensWithItsIdsFilledInAndSavesThem) {
    TemplateWorld world;
    world.add(LandscapeTemplate("甲"));
    world.add(PortraitTemplate("乙"));
    ScriptedRandom random;
    Album album;
    TemplateManagement(world.catalogue(), random, {}).useTemplate(album, world.templateListRow("乙"));
    const QString path = world.tree.write("album.lumiset", withoutTemplateIds(AlbumToJson(album)));

    // 乙 was the second template added, so opening with the catalogue fills in t002.rar.
    const Album opened = OpenAlbum(path, world.catalogue());
    EXPECT_EQ(opened.usedTemplates.cell(0, UsedTemplateCol::TemplateId), "t002.rar");
    // The filled-in id is written to the file, so the next open needs no catalogue to know it.
    SaveAlbum(opened, path);
    // Read back without the catalogue: the id came from the file.
    EXPECT_EQ(OpenAlbum(path).usedTemplates.cell(0, UsedTemplateCol::TemplateId), "t002.rar");
}

// Every way of adding a used template records the template's id beside its number and name.
struct AddingWay {
    const char* name;
    void (*add)(Album&, TemplateWorld&, RandomSource&);
};

class AddingTemplates : public ::testing::TestWithParam<AddingWay> {};

TEST_P(AddingTemplates, RecordTheTemplateIds) {
    TemplateWorld world;
    world.add(LandscapeTemplate("甲"));
    world.add(PortraitTemplate("乙"));
    ScriptedRandom random;
    Album album;
    GetParam().add(album, world, random);

    // Guards against an adding way that adds nothing, which would let the loop pass without
    // checking.
    ASSERT_GT(album.usedTemplates.rowCount(), 0);
    for (const QStringList& used : album.usedTemplates.rows()) {
        const int number = used[UsedTemplateCol::TemplateNumber].toInt();
        // The expected id follows from the zero-based number: number 1 becomes 2, padded to three
        // digits, "t002.rar", the package the world wrote for its second template.
        EXPECT_EQ(used[UsedTemplateCol::TemplateId],
                  QStringLiteral("t%1.rar").arg(number + 1, 3, 10, QLatin1Char('0')));
        EXPECT_EQ(
            used[UsedTemplateCol::Name],
            world.catalogue().catalogue().cell(*world.catalogue().rowOfTemplate(number), CatalogueCol::Name));
    }
}

// One landscape photo (4000 × 3000) and one portrait (3000 × 4000); the photo lists are rebuilt
// only after both rows are appended.
void addPhotos(Album& album) {
    FakePhotos photos;
    const QStringList paths{photos.add("横", 4000, 3000), photos.add("竖", 3000, 4000)};
    for (const QString& path : paths)
        AppendPhotoRow(album, photos.reader()(path));
    album.rebuildPhotoLists();
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AddingTemplates,
    ::testing::Values(
        AddingWay{"ByHand",
                  [](Album& album, TemplateWorld& world, RandomSource& random) {
                      TemplateManagement(world.catalogue(), random, {})
                          .useTemplate(album, world.templateListRow("乙"));
                  }},
        AddingWay{"PhotoMatching",
                  [](Album& album, TemplateWorld& world, RandomSource& random) {
                      addPhotos(album);
                      Job job;
                      PhotoMatcher(album, world.catalogue(), random).matchAll(job, "匹配");
                  }},
        AddingWay{"CombinationTemplate",
                  [](Album& album, TemplateWorld& world, RandomSource& random) {
                      addPhotos(album);
                      CombinationTemplate combination;
                      combination.entries = {CutCombinationEntry("乙~0~1~"), CutCombinationEntry("甲~1~0~")};
                      Job job;
                      CombinationMatcher(album, world.catalogue(), random).run(combination, job);
                  }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(TemplateIds, TheWindowRefusesAnAlbumWhoseTemplateIsGoneAndKeepsItsOwn) {
    TemplateWorld world;
    world.add(LandscapeTemplate("甲"));
    world.add(PortraitTemplate("乙"));
    ScriptedRandom random;
    Album album;
    TemplateManagement(world.catalogue(), random, {}).useTemplate(album, world.templateListRow("乙"));
    const QString path = world.tree.file("album.lumiset");
    SaveAlbum(album, path);
    // After this removal and addition, a lookup by number alone would land on 丙; only the stored
    // id shows that 乙 is gone.
    removeTemplate(world.tree, "t002");
    world.add(LandscapeTemplate("丙")); // takes 乙's number

    // The document's current album, holding 甲, differs from the file about to be opened.
    AlbumDocument document(&world.catalogue());
    document.modify(QStringLiteral("模板"), [&](Album& a) {
        TemplateManagement(world.catalogue(), random, {}).useTemplate(a, world.templateListRow("甲"));
    });
    // Copy taken before the failed open, to show the document's album is left exactly as it was.
    const Album before = document.album();
    try {
        document.open(path);
        FAIL() << "opened an album whose template is gone";
    } catch (const Error& e) {
        // The message names both the template and its package file.
        EXPECT_THAT(e.message().toStdString(), HasSubstr("模板“乙”已不在模板库中 (模板文件 t002.rar)"));
    }
    EXPECT_EQ(document.album(), before);
}

} // namespace
