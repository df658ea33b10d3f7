/*
 * Tests how music and lyric files are added to an album and how rows are deleted from either list.
 * A fake length function and a recording Confirm callback stand in for the audio reader and the
 * dialogs, so results do not depend on real media or user input. Lyric files are real files in a
 * TempTree, because adding them reads them. After each edit, rows must be numbered 1 to n without
 * gaps, each lyric row must keep its row in lyricSettings, and AlbumProblems must find nothing.
 */
#include "audio/MusicRows.h"
#include "audio/LrcReader.h"
#include "core/AlbumFile.h"
#include "core/Columns.h"
#include "core/Error.h"
#include "tests/support/TempTree.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace lumiset;
using lumiset::test::TempTree;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Lengths by file name, as a music reader would measure them; any other file cannot be read.
qint64 fakeLength(const QString& path) {
    // Lengths are in milliseconds. 245'000 is 245 s, shown as "00:04:05". 3'725'999 is 3725 s,
    // shown as "00:62:05": minutes are not carried into hours and the 999 ms are dropped. 999 is
    // shown as "00:00:00".
    if (path.endsWith("甜蜜蜜.mp3"))
        return 245'000;
    if (path.endsWith("长歌.MP3"))
        return 3'725'999;
    if (path.endsWith("短.mp3"))
        return 999;
    // Any other name throws, the way an unreadable file would, so the error must come back as a
    // message naming the path.
    throw Error(QStringLiteral("音乐文件“%1”不包含声音。").arg(path));
}

QStringList column(const Table& table, int column) {
    QStringList cells;
    for (const QStringList& row : table.rows())
        cells.append(row[column]);
    return cells;
}

// Returns a Confirm that records every prompt as "caption|question" and gives a fixed answer.
// `asked` is captured by reference, so it must outlive the callback.
Confirm answering(bool answer, QStringList& asked) {
    return [answer, &asked](const QString& caption, const QString& question) {
        asked.append(caption + u'|' + question);
        return answer;
    };
}

} // namespace

TEST(MusicRows, AppendsFilesNumberedAfterTheExistingRowsWithTheirLengths) {
    Album album;
    // The first call leaves one row, so the second call's rows are numbered on from 2. The
    // repeated 甜蜜蜜.mp3 is added again, not merged.
    AddMusicFiles(album, {"/m/甜蜜蜜.mp3"}, fakeLength);
    const EditResult result = AddMusicFiles(album, {"/m/长歌.MP3", "/m/短.mp3", "/m/甜蜜蜜.mp3"}, fakeLength);
    EXPECT_TRUE(result.changed);
    EXPECT_TRUE(result.messages.isEmpty());
    EXPECT_THAT(column(album.music, MusicCol::Number), ElementsAre("1", "2", "3", "4"));
    // The row holds the number, the name without extension, the extension with its case kept, the
    // length and the full path.
    EXPECT_EQ(album.music.row(1), QStringList({"2", "长歌", ".MP3", "00:62:05", "/m/长歌.MP3"}));
    EXPECT_THAT(column(album.music, MusicCol::Length),
                ElementsAre("00:04:05", "00:62:05", "00:00:00", "00:04:05"));
}

TEST(MusicRows, AnUnreadableFileIsNamedAndTheOthersAreAdded) {
    Album album;
    // The unreadable first file takes no number, so the next one is numbered 1.
    const EditResult result = AddMusicFiles(album, {"/m/坏.mp3", "/m/短.mp3"}, fakeLength);
    EXPECT_THAT(column(album.music, MusicCol::Name), ElementsAre("短"));
    EXPECT_EQ(album.music.cell(0, MusicCol::Number), "1");
    ASSERT_EQ(result.messages.size(), 1);
    EXPECT_THAT(result.messages[0].toStdString(), HasSubstr("/m/坏.mp3"));
}

TEST(MusicRows, AStoppedAddAddsNothing) {
    Album album;
    Job job;
    // Stopping the Job before the call means nothing is added and changed is false.
    job.requestStop();
    EXPECT_FALSE(AddMusicFiles(album, {"/m/短.mp3"}, fakeLength, &job).changed);
    EXPECT_TRUE(album.music.isEmpty());
}

TEST(MusicRows, LyricFilesGetTheDefaultDisplaySettings) {
    TempTree tree;
    const QString first = tree.write("歌词/甜蜜蜜.lrc", "[00:01.00]hi");
    // An empty lyric file is accepted.
    const QString second = tree.write("歌词/二.LRC", "");
    Album album;
    // The missing file becomes one message, and the two readable files are numbered 1 and 2.
    const EditResult result = AddLyricFiles(album, {first, tree.file("missing.lrc"), second});
    EXPECT_THAT(column(album.lyrics, LyricCol::Number), ElementsAre("1", "2"));
    EXPECT_EQ(album.lyrics.row(1), QStringList({"2", "二", ".LRC", second}));
    // With no height given, both the default and the custom top are 335.
    EXPECT_EQ(album.lyricSettings.row(0),
              QStringList({"1", "甜蜜蜜", ".lrc", first, "moren_xianshi", "335", "0", "335", "黑体", "cuti",
                           "10", "wu", "暂时不用", "clWhite", "16777215", "jianti"}));
    ASSERT_EQ(result.messages.size(), 1);
    EXPECT_THAT(result.messages[0].toStdString(), HasSubstr("missing.lrc"));

    // 480 div 7 is 68 in integer division, hence 412 for both tops.
    AddLyricFiles(album, {first}, 480);
    EXPECT_EQ(album.lyricSettings.cell(2, LyricSettingsCol::DefaultTop), "412"); // 480 - 480 div 7
    EXPECT_EQ(album.lyricSettings.cell(2, LyricSettingsCol::CustomTop), "412");
    // The lyric list and its settings are still consistent after three adds.
    EXPECT_TRUE(AlbumProblems(album).isEmpty());
}

// What production would refuse is refused at import, naming the file; the files around it are added.
TEST(MusicRows, LyricFilesTheReaderRefusesAreNotAdded) {
    TempTree tree;
    const QString good = tree.write("好.lrc", "[00:01.00]Café");
    const QString tooBig = tree.write("大.lrc", QByteArray(kMaxLyricFileSize + 1, '['));
    const QString notText = tree.write("乱.lrc", "[00:01.00]\xFF\xFE\xFF");
    // The length of 6 is passed explicitly because the literal holds zero bytes, at which the
    // plain const char* constructor would stop. These bytes are UTF-16 without a mark, the form
    // the decoder refuses.
    const QString utf16 = tree.write("宽.lrc", QByteArray("[\0"
                                                          "0\0"
                                                          "0\0",
                                                          6));
    Album album;
    // Messages follow the order of the input, skipping the accepted file in between.
    const EditResult result = AddLyricFiles(album, {tooBig, good, notText, utf16});
    EXPECT_THAT(column(album.lyrics, LyricCol::Path), ElementsAre(good));
    // The settings row keeps the path in the same column as the lyric row, so LyricCol::Path
    // serves both tables.
    EXPECT_THAT(column(album.lyricSettings, LyricCol::Path), ElementsAre(good));
    ASSERT_EQ(result.messages.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_THAT(result.messages[i].toStdString(),
                    HasSubstr(QList{tooBig, notText, utf16}[i].toStdString()));
}

TEST(MusicRows, TheSampleFileIsOfferedOnlyTheFirstTime) {
    TempTree tree;
    const QString sample = tree.write("yinyuegeciwenjian/甜蜜蜜.mp3", "x");
    QString flag = "0";
    // The first call returns the sample and sets the flag to "1". Any later call returns empty.
    EXPECT_EQ(FirstUseSample(flag, sample), sample);
    EXPECT_EQ(flag, "1");
    EXPECT_TRUE(FirstUseSample(flag, sample).isEmpty());

    QString fresh = "0";
    // A missing sample is not offered, but the flag is still set, so it is never offered later.
    EXPECT_TRUE(FirstUseSample(fresh, tree.file("none.mp3")).isEmpty());
    EXPECT_EQ(fresh, "1");
}

// The music and the lyric window delete alike, with their own texts; a lyric row goes with its settings row.
struct ListKind {
    const char* name;
    // The delete functions are taken as plain function pointers, so one set of tests covers both
    // lists.
    EditResult (*deleteOne)(Album&, int, const Confirm&);
    EditResult (*deleteAll)(Album&, const Confirm&);
    const char* caption;
    const char* empty;
    const char* askOne;
    const char* noSelection;
    const char* deletedOne;
    const char* askAll;
    const char* deletedAll;
};

class ListDeletion : public ::testing::TestWithParam<ListKind> {
protected:
    // Three rows named 一, 二, 三 in the list (and its settings).
    void SetUp() override {
        // The tree is local to SetUp; the tests below work only on the rows.
        TempTree tree;
        for (const char* name : {"一", "二", "三"}) {
            // Each name adds one music row and one lyric row with its settings row, so every table
            // holds three rows.
            AddMusicFiles(album, {QStringLiteral("/m/%1.mp3").arg(name)},
                          [](const QString&) { return 1000; });
            AddLyricFiles(album, {tree.write(QStringLiteral("%1.lrc").arg(name), "")});
        }
    }
    const QList<const Table*> tables() const {
        // Compared as a std::string because `name` is a const char*. The lyric list has two tables
        // that must change together.
        return GetParam().name == std::string("music")
                   ? QList<const Table*>{&album.music}
                   : QList<const Table*>{&album.lyrics, &album.lyricSettings};
    }

    Album album;
    QStringList asked;
};

TEST_P(ListDeletion, DeletesTheSelectedRowAndRenumbers) {
    const ListKind& k = GetParam();
    // The index is 0-based, so 1 selects 二.
    const EditResult result = k.deleteOne(album, 1, answering(true, asked));
    EXPECT_THAT(asked, ElementsAre(QStringLiteral("%1|%2").arg(k.caption, k.askOne)));
    EXPECT_THAT(result.messages, ElementsAre(k.deletedOne));
    for (const Table* t : tables()) {
        // Column 0 holds the number, which is renumbered after the deletion. Column 1 holds the
        // name.
        EXPECT_THAT(column(*t, 0), ElementsAre("1", "2")) << t->name().toStdString();
        EXPECT_THAT(column(*t, 1), ElementsAre("一", "三")) << t->name().toStdString();
    }
    EXPECT_TRUE(AlbumProblems(album).isEmpty());
}

TEST_P(ListDeletion, ChangesNothingWhenDeclinedOrWithoutSelection) {
    const ListKind& k = GetParam();
    const Album before = album;
    // A declined prompt deletes nothing and gives no message.
    EXPECT_TRUE(k.deleteOne(album, 1, answering(false, asked)).messages.isEmpty());
    EXPECT_THAT(k.deleteOne(album, -1, answering(true, asked)).messages, ElementsAre(k.noSelection));
    EXPECT_TRUE(k.deleteAll(album, answering(false, asked)).messages.isEmpty());
    // The three calls together prompt three times, and none of them deletes a row.
    EXPECT_EQ(asked.size(), 3);
    for (const Table* t : tables())
        EXPECT_EQ(t->rowCount(), 3);
    EXPECT_EQ(album.music, before.music);
    EXPECT_EQ(album.lyricSettings, before.lyricSettings);
}

TEST_P(ListDeletion, DeletesAllAndThenHasNothingToDelete) {
    const ListKind& k = GetParam();
    EXPECT_THAT(k.deleteAll(album, answering(true, asked)).messages, ElementsAre(k.deletedAll));
    EXPECT_THAT(asked, ElementsAre(QStringLiteral("%1|%2").arg(k.caption, k.askAll)));
    for (const Table* t : tables())
        EXPECT_TRUE(t->isEmpty());
    // Once the list is empty, neither function prompts: `asked` still holds only the delete-all
    // prompt. Both functions report the list's empty message instead.
    EXPECT_THAT(k.deleteOne(album, 0, answering(true, asked)).messages, ElementsAre(k.empty));
    EXPECT_THAT(k.deleteAll(album, answering(true, asked)).messages, ElementsAre(k.empty));
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(AlbumProblems(album).isEmpty());
}

// The name "music" also selects which tables the fixture checks.
INSTANTIATE_TEST_SUITE_P(Lists, ListDeletion,
                         ::testing::Values(ListKind{"music", DeleteMusic, DeleteAllMusic, "删除音乐",
                                                    "没有添加音乐文件！", "是否确定要删除当前选中的音乐文件?",
                                                    "没有选中音乐文件！", "选中的音乐文件已经删除！",
                                                    "是否确定要删除全部音乐文件?", "音乐文件已经全部删除！"},
                                           ListKind{"lyrics", DeleteLyrics, DeleteAllLyrics, "删除歌词",
                                                    "没有添加歌词文件！", "是否确定要删除当前选中的歌词文件?",
                                                    "没有选中歌词文件！", "选中的歌词文件已经删除！",
                                                    "是否确定要删除全部歌词文件?", "歌词文件已经全部删除！"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });
