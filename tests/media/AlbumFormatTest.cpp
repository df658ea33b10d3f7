/*
 * Checks the words, choice lists and size tables that the windows and the command line share.
 * Words must read back into the value they came from and match only exactly, choice lists must
 * hold each value once with at most one default, and each type's size table must have its expected
 * length, entries, launch size and file ending.
 */
#include "media/AlbumFormat.h"
#include "media/ProductionOptions.h"

#include <gtest/gtest.h>

using namespace lumiset;

// Every word round-trips, and matching is exact: lower case, a leading or trailing space, an empty
// word or a word of another kind gives no value.
TEST(AlbumFormat, EveryWordNamesItsChoiceAndOnlyThat) {
    for (const AlbumType type : kAlbumTypes)
        EXPECT_EQ(AlbumTypeFromWord(AlbumTypeWord(type)), type);
    for (const TvSystem system : {TvSystem::Pal, TvSystem::Ntsc})
        EXPECT_EQ(TvSystemFromWord(TvSystemWord(system)), system);
    for (const PictureQuality quality :
         {PictureQuality::Standard, PictureQuality::High, PictureQuality::Super})
        EXPECT_EQ(PictureQualityFromWord(PictureQualityWord(quality)), quality);

    EXPECT_EQ(AlbumTypeWord(AlbumType::SVCD), "SVCD");
    EXPECT_EQ(TvSystemWord(TvSystem::Ntsc), "NTSC");
    EXPECT_EQ(PictureQualityWord(PictureQuality::Standard), "biaoqing");
    EXPECT_EQ(PictureQualityWord(PictureQuality::Super), "chaoqing");
    for (const char* word : {"", "vcd", "MPG", " DVD", "pal", "gaoqing "}) {
        EXPECT_FALSE(AlbumTypeFromWord(QString::fromUtf8(word))) << word;
        EXPECT_FALSE(TvSystemFromWord(QString::fromUtf8(word))) << word;
        EXPECT_FALSE(PictureQualityFromWord(QString::fromUtf8(word))) << word;
    }
}

// The windows show these lists and the command line parses them: every value once, one default where a
// choice has one, and the captions and controls the windows are known by.
TEST(ProductionOptions, ListEveryValueOnceWithItsDefault) {
    // For each choice: its word finds its value, ChoiceOf gives back that same element (addresses
    // compared, not copies), and caption and control are not empty; the defaults are counted.
    const auto check = [](const auto& choices, int values, bool hasDefault) {
        EXPECT_EQ(choices.size(), values);
        int defaults = 0;
        for (const auto& choice : choices) {
            EXPECT_EQ(ChoiceFromWord(choices, choice.word), choice.value) << choice.word.toStdString();
            EXPECT_EQ(&ChoiceOf(choices, choice.value), &choice);
            EXPECT_FALSE(choice.caption.isEmpty());
            EXPECT_FALSE(choice.control.isEmpty());
            defaults += choice.isDefault;
        }
        EXPECT_EQ(defaults, hasDefault ? 1 : 0);
    };
    // Seven album types and no default among them.
    check(AlbumTypeChoices(), 7, false);
    check(TvSystemChoices(), 2, true);
    check(PictureQualityChoices(), 3, true);
    check(SyncModeChoices(), 2, true);

    EXPECT_EQ(DefaultChoice(TvSystemChoices()), TvSystem::Pal);
    EXPECT_EQ(DefaultChoice(PictureQualityChoices()), PictureQuality::High);
    EXPECT_EQ(DefaultChoice(SyncModeChoices()), SyncMode::Template);
    EXPECT_EQ(ChoiceOf(AlbumTypeChoices(), AlbumType::DVD).caption, "支持DVD格式相册 － 推荐使用");
    EXPECT_EQ(ChoiceOf(SyncModeChoices(), SyncMode::Music).caption, "随音乐文件同步  (模板循环)");
    EXPECT_EQ(ChoiceOf(PictureQualityChoices(), PictureQuality::Standard).control,
              "RadioButton_yiban_huazhi");
    // ChoiceFromWord is case sensitive unless Qt::CaseInsensitive is passed, as the next two lines
    // show.
    EXPECT_EQ(ChoiceFromWord(SyncModeChoices(), "MUSIC", Qt::CaseInsensitive), SyncMode::Music);
    EXPECT_FALSE(ChoiceFromWord(SyncModeChoices(), "MUSIC"));
}

// What a type's size table must hold: its length, the eighth entry where there is one, the size
// picked at launch and the file ending.
struct SizeTableCase {
    AlbumType type;
    qsizetype count;
    QSize eighth; // QSize() where the type has no eighth size
    QSize atLaunch;
    const char* ending;
};

class SizeTables : public ::testing::TestWithParam<SizeTableCase> {};

// Every table starts at 320x176 and has 1280x720 fifth; VCD has only five sizes and no eighth.
TEST_P(SizeTables, ListTheTypesSizesAndEnding) {
    const SizeTableCase& expected = GetParam();
    const QList<QSize> sizes = OutputSizes(expected.type);
    ASSERT_EQ(sizes.size(), expected.count);
    EXPECT_EQ(sizes.first(), QSize(320, 176));
    EXPECT_EQ(sizes[4], QSize(1280, 720));
    if (expected.eighth.isValid()) {
        EXPECT_EQ(sizes[7], expected.eighth);
    }
    // LaunchSizeIndex points at 1280x720 for every type but MOV, which starts at 1920x1088.
    EXPECT_EQ(sizes[LaunchSizeIndex(expected.type)], expected.atLaunch);
    EXPECT_EQ(FileEnding(expected.type), QString::fromUtf8(expected.ending));
    // Every listed size is even in both sides.
    for (const QSize size : sizes)
        EXPECT_TRUE(size.width() % 2 == 0 && size.height() % 2 == 0) << size.width() << "x" << size.height();
}

// WMV and MOV list 1920x1088 where the other types list 1920x1080.
INSTANTIATE_TEST_SUITE_P(
    Types, SizeTables,
    ::testing::Values(SizeTableCase{AlbumType::VCD, 5, QSize(), QSize(1280, 720), ".mpg"},
                      SizeTableCase{AlbumType::SVCD, 9, QSize(1920, 1080), QSize(1280, 720), ".mpg"},
                      SizeTableCase{AlbumType::DVD, 9, QSize(1920, 1080), QSize(1280, 720), ".mpg"},
                      SizeTableCase{AlbumType::AVI, 9, QSize(1920, 1080), QSize(1280, 720), ".avi"},
                      SizeTableCase{AlbumType::WMV, 9, QSize(1920, 1088), QSize(1280, 720), ".wmv"},
                      SizeTableCase{AlbumType::MP4, 9, QSize(1920, 1080), QSize(1280, 720), ".mp4"},
                      SizeTableCase{AlbumType::MOV, 9, QSize(1920, 1088), QSize(1920, 1088), ".mov"}),
    [](const auto& testInfo) { return AlbumTypeWord(testInfo.param.type).toStdString(); });
