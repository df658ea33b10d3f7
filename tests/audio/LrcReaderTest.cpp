/*
 * Tests the lyric reader through its four entry points. ParseLyrics turns bytes into timeline
 * rows. LookupLyric finds a row's text by a minute:second key. DecodeLyricText picks the encoding
 * or reports a problem. ReadLyricFile reads a file and throws an Error naming it when it cannot.
 * Parsing and decoding are table-driven through parameterized suites, and the decoding suite
 * parses the bytes directly and also writes them to a TempTree file, so both paths must agree.
 * Seeded random inputs check that valid UTF-8 passes the decoder unchanged and that parsing any
 * bytes never throws and keeps the "00:00" row first.
 */
#include "audio/LrcReader.h"
#include "core/Error.h"
#include "core/IniFile.h"
#include "tests/support/TempTree.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <random>

using namespace lumiset;
using lumiset::test::TempTree;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

namespace lumiset {
// Sits in namespace lumiset rather than the anonymous one so that gtest's argument-dependent
// lookup finds it and prints a failing row as (tag, text).
void PrintTo(const LyricTimelineRow& row, std::ostream* out) {
    *out << '(' << row.tag.toStdString() << ", " << row.text.toStdString() << ')';
}
} // namespace lumiset

namespace {

using Rows = QList<LyricTimelineRow>;

// The row every parsed timeline is expected to start with; the lookup test shows that "00:00"
// finds it with empty text.
const LyricTimelineRow kStartRow{"00:00", ""};

// The name becomes the gtest test name, so it may hold only letters, digits and underscores.
struct ParseCase {
    const char* name;
    QByteArray file;
    Rows rows; // after the first row "00:00"
};

class LrcParsing : public ::testing::TestWithParam<ParseCase> {};

// ElementsAreArray checks order as well as content, so the ordering rules in the cases below are
// enforced, not just the set of rows.
TEST_P(LrcParsing, GivesTheTimelineRows) {
    const ParseCase& c = GetParam();
    EXPECT_THAT(ParseLyrics(c.file).rows, ElementsAreArray(Rows{kStartRow} + c.rows));
}

// Order traced from AdjacentTagsAfterText: "Hi" takes the first tag, then the two adjacent tags
// share "Yo" and come out rightmost first, giving 00:06, 00:05, then 00:01. Information rows such
// as ti and ar always follow the time rows.
INSTANTIATE_TEST_SUITE_P(
    Lrc, LrcParsing,
    ::testing::Values(
        ParseCase{"EmptyFile", "", {}},
        ParseCase{"TimeTagWithoutTextIsAnInformationLine", "[00:12.34]\n", {}},
        ParseCase{"OneTagPerLine",
                  "[00:01.50]One\r\n[00:04.00]Two\r\n",
                  {{"00:01.50", "One"}, {"00:04.00", "Two"}}},
        ParseCase{"InformationRowsGoToTheEnd",
                  "[ti:My Song]\n[ar:Singer]\n[00:01.00]Hi\n",
                  {{"00:01.00", "Hi"}, {"ti", "My Song"}, {"ar", "Singer"}}},
        ParseCase{"AdjacentTagsShareTheTextRightmostFirst",
                  "[00:01.00][00:02.00][00:03.00]La la",
                  {{"00:03.00", "La la"}, {"00:02.00", "La la"}, {"00:01.00", "La la"}}},
        ParseCase{"TagsWithinALineEachKeepTheirOwnText",
                  "[00:01.00]Hi[00:05.00]Yo",
                  {{"00:05.00", "Yo"}, {"00:01.00", "Hi"}}},
        ParseCase{"AdjacentTagsAfterText",
                  "[00:01.00]Hi[00:05.00][00:06.00]Yo",
                  {{"00:06.00", "Yo"}, {"00:05.00", "Yo"}, {"00:01.00", "Hi"}}},
        ParseCase{"EveryKindOfLineEnd",
                  "[00:01.00]a\r\n[00:02.00]b\r[00:03.00]c\n\n[00:04.00]d",
                  {{"00:01.00", "a"}, {"00:02.00", "b"}, {"00:03.00", "c"}, {"00:04.00", "d"}}},
        // A tagged line ending in a space is a lyric line; its information tag is moved, and it comes after
        // the information lines of the file.
        ParseCase{"InformationTagOnALyricLineIsMoved",
                  "[ar:Singer] \n[ti:Song]\n[00:01.00]a",
                  {{"00:01.00", "a"}, {"ti", "Song"}, {"ar", "Singer"}}},
        ParseCase{"InformationLinesInFileOrder",
                  "[by:Me]\n[ti:Song]\n[ti]lost text",
                  {{"by", "Me"}, {"ti", "Song"}, {"ti", ""}}},
        ParseCase{"MovedInformationTagsInTagOrder",
                  "[by:Me]x\n[al:Album]x\n[ti:Song]x\n[ar:Singer]x",
                  {{"ti", "Song"}, {"ar", "Singer"}, {"al", "Album"}, {"by", "Me"}}},
        ParseCase{"OtherInformationLinesAreIgnored", "[offset:500]\n[00:01.00]a\n[x]", {{"00:01.00", "a"}}},
        ParseCase{"TextBeforeTheFirstTagIsDropped", "Intro[00:01.00]a", {{"00:01.00", "a"}}},
        ParseCase{"ClosingBracketInTheText", "[00:01.00]a]b", {{"00:01.00", "a]b"}}},
        ParseCase{"OpeningBracketWithoutClosingIsText", "[00:01.00]a [b", {{"00:01.00", "a [b"}}},
        ParseCase{"LineWithoutTags", "just words\n[00:02.00]x", {{"00:02.00", "x"}}},
        ParseCase{"ChineseText",
                  "[00:01.00]甜蜜蜜[00:02.00]像糖一样",
                  {{"00:02.00", "像糖一样"}, {"00:01.00", "甜蜜蜜"}}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(LrcParsing, LooksUpTheFirstRowBeginningWithTheTime) {
    // Rows of one line come out right to left, so 00:04.90 "d" lies before 00:04.10 "c" in the
    // timeline.
    const LyricTimeline timeline = ParseLyrics("[00:03.00]A\n[00:03.50]B\n"
                                               "[00:04.10]c[00:04.90]d\n"
                                               "[01:05.00]Two\n[1:07.00]Short\n[Ab:01]mixed\n[ti:Song]");
    // An optional with no value means no row was found, which differs from a found row whose text
    // is empty. The empty key finds nothing, even though every tag begins with the empty string.
    const std::vector<std::pair<QString, std::optional<QString>>> cases{
        {"00:00", ""},      // the first row empties the lyric line
        {"00:03", "A"},     // the first of two rows of the same second
        {"00:04", "d"},     // within a line, right to left
        {"01:05", "Two"},   //
        {"01:07", {}},      // a one-digit minute is never found
        {"00:02", {}},      //
        {"ab:01", "mixed"}, // letter case ignored
        {"", {}}};          // no time, no row
    // Streaming the key names the failing case, since all cases share one test.
    for (const auto& [mmss, text] : cases)
        EXPECT_EQ(LookupLyric(timeline, mmss), text) << mmss.toStdString();
}

// Which encoding a file is read in: the text of its one lyric row, the same whether the bytes are parsed
// or the file is read; or, for bytes that are no text, the file refused by name.
struct DecodingCase {
    // Becomes the test name, so it must be a valid gtest identifier.
    const char* name;
    QByteArray file;
    const char* text; // UTF-8; nullptr when the file is refused
};

// Writes a byte-order mark, then every UTF-16 code unit in the chosen order. For 'a' (0x0061) in
// little-endian this appends 61 00. Iterating a QString yields code units, so a character beyond
// the basic plane goes out as its two surrogate units.
QByteArray utf16(const QString& text, QSysInfo::Endian order) {
    QByteArray bytes = order == QSysInfo::LittleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        bytes.append(order == QSysInfo::LittleEndian ? low : high);
        bytes.append(order == QSysInfo::LittleEndian ? high : low);
    }
    return bytes;
}

// Mixes an accented Latin letter, CJK and a character beyond the basic plane, so the UTF-16 cases
// also carry a surrogate pair. The trailing space and CRLF are not in the expected texts below.
const QString kMixedLine = QStringLiteral("[00:01.00]Café 你好 \U0001F3B5\r\n");

class LrcDecoding : public ::testing::TestWithParam<DecodingCase> {};

// For a refused case both paths are checked: the decoder reports a problem, and reading the file
// throws. For an accepted case the decoder reports nothing and the parse yields exactly the start
// row plus one text row.
TEST_P(LrcDecoding, ReadsTheTextInItsEncodingOrRefusesTheFile) {
    const DecodingCase& c = GetParam();
    TempTree tree;
    const QString path = tree.write("歌词.lrc", c.file);
    const LyricText decoded = DecodeLyricText(c.file);
    if (!c.text) {
        EXPECT_FALSE(decoded.problem.isEmpty()) << decoded.text.toStdString();
        try {
            // Reached only when no Error is thrown, which is a failure.
            ReadLyricFile(path);
            ADD_FAILURE() << "read the file";
        } catch (const Error& e) {
            EXPECT_THAT(e.message().toStdString(), HasSubstr("歌词文件无法读取"));
            EXPECT_THAT(e.message().toStdString(), HasSubstr(path.toStdString()));
        }
        return;
    }
    EXPECT_EQ(decoded.problem, QString());
    const Rows rows = ParseLyrics(c.file).rows;
    // Asserted first so that rows[1] is never read out of range.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].text, QString::fromUtf8(c.text));
    // The file read from disk must give the same rows as the bytes parsed directly.
    EXPECT_EQ(ReadLyricFile(path).rows, rows);
}

// The UTF-16 failures cover a missing mark, an odd byte count left by chopped(1), and two trailing
// bytes that form an unpaired surrogate unit. Utf8MarkBeforeGbk shows that a UTF-8 mark commits
// the decoder: the GBK bytes after it are refused, not read as GBK.
INSTANTIATE_TEST_SUITE_P(
    Lrc, LrcDecoding,
    ::testing::Values(
        DecodingCase{"Gbk", EncodeGbk("[00:01.00]甜蜜蜜 像糖一样\r\n"), "甜蜜蜜 像糖一样"},
        DecodingCase{"GbkInformationLine", EncodeGbk("[ti:甜蜜蜜]"), "甜蜜蜜"},
        DecodingCase{"Utf8", "[00:01.00]甜蜜蜜 像糖一样\r\n", "甜蜜蜜 像糖一样"},
        // Also valid GBK: six bytes read as three GBK characters.
        DecodingCase{"Utf8ThatIsValidGbk", "[00:01.00]你好\r\n", "你好"},
        DecodingCase{"Utf8AccentsAndChinese", "[00:01.00]Café 你好", "Café 你好"},
        DecodingCase{"Utf8PinyinToneMarks", "[00:01.00]tián mì mì nǚ hái", "tián mì mì nǚ hái"},
        DecodingCase{"Utf8Greek", "[00:01.00]Καλημέρα κόσμε", "Καλημέρα κόσμε"},
        DecodingCase{"Utf8Cyrillic", "[00:01.00]Привет, мир", "Привет, мир"},
        DecodingCase{"Utf8WithByteOrderMark", "\xEF\xBB\xBF[00:01.00]你好", "你好"},
        DecodingCase{"Utf8WithByteOrderMarkAndAccents", "\xEF\xBB\xBF[00:01.00]Café ü", "Café ü"},
        DecodingCase{"CharacterBeyondTheBasicPlane", "[ti:\xF0\x9F\x8E\xB5歌]", "\xF0\x9F\x8E\xB5歌"},
        DecodingCase{"Utf16LittleEndian", utf16(kMixedLine, QSysInfo::LittleEndian),
                     "Café 你好 \xF0\x9F\x8E\xB5"},
        DecodingCase{"Utf16BigEndian", utf16(kMixedLine, QSysInfo::BigEndian), "Café 你好 \xF0\x9F\x8E\xB5"},
        // GBK that is also valid UTF-8 (U+0163): the rare price of reading UTF-8 without a mark rightly.
        DecodingCase{"GbkThatIsAlsoValidUtf8", EncodeGbk("[00:01.00]牛"), "\xC5\xA3"},
        DecodingCase{"InvalidInBoth", "[00:01.00]\xE4\xBD\xFF\xFF", nullptr},
        DecodingCase{"Utf16WithoutByteOrderMark", utf16(kMixedLine, QSysInfo::LittleEndian).mid(2), nullptr},
        DecodingCase{"Utf16CutInAUnit", utf16(kMixedLine, QSysInfo::BigEndian).chopped(1), nullptr},
        DecodingCase{"Utf16LoneSurrogate",
                     utf16(QStringLiteral("[00:01.00]a"), QSysInfo::LittleEndian) + "\x3D\xD8", nullptr},
        DecodingCase{"Utf8MarkBeforeGbk", "\xEF\xBB\xBF" + EncodeGbk("[00:01.00]甜蜜蜜"), nullptr}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Valid UTF-8 comes out of the decoder as it went in, whatever it holds, less a byte-order mark in front
// (a second mark is text: an invisible space).
TEST(LrcDecoding, KeepsValidUtf8Unchanged) {
    // A fixed seed gives the same 400 texts on every run, so a failure reproduces.
    std::mt19937 random(20261213);
    // Brackets, colon and newline let random texts form tags. U+FEFF lets marks appear in front
    // and inside. U+FFFD must not be taken as a decoding failure. U+07FF is the largest character
    // with a two-byte UTF-8 form. U+0163 is what the GbkThatIsAlsoValidUtf8 case decodes to.
    const std::vector<char32_t> pool{U'a',      U'[',      U']',      U':',      U'\n',        U'é',
                                     U'ǚ',      U'Ω',      U'Ж',      U'你',     U'甜',        U'\u00A3',
                                     U'\u0163', U'\u07FF', U'\uFEFF', U'\uFFFD', U'\U0001F3B5'};
    // Two leading marks: only the first is removed, and the second stays as text.
    QList<std::u32string> texts{U"\uFEFF\uFEFF[00:01.00]a", U"\uFEFF\uFEFF", U"\uFEFF"};
    for (int n = 0; n < 400; ++n) {
        std::u32string text;
        // Lengths run from 0 to 39, so empty texts are among the inputs.
        for (int length = int(random() % 40); length > 0; --length)
            text += pool[random() % pool.size()];
        texts.append(text);
    }
    for (const std::u32string& text : texts) {
        const QString written = QString::fromStdU32String(text);
        const QString expected = written.startsWith(QChar(0xFEFF)) ? written.mid(1) : written;
        // Bytes as a file's reader hands them over: without the terminating zero Qt's own arrays carry.
        const QByteArray bytes = written.toUtf8();
        // fromRawData does not copy, so `bytes` must stay alive across the call, which it does as
        // a local of this loop body.
        const LyricText decoded = DecodeLyricText(QByteArray::fromRawData(bytes.constData(), bytes.size()));
        // ASSERT stops at the first bad text instead of reporting hundreds of them.
        ASSERT_EQ(decoded.text, expected) << written.toStdString();
        ASSERT_EQ(decoded.problem, QString()) << written.toStdString();
    }
}

TEST(LrcParsing, BrokenBracketsAndRandomBytesNeverFail) {
    // Hand-picked malformed inputs: unbalanced and nested brackets, tags never closed, bytes that
    // are no text, and zero bytes.
    QList<QByteArray> files{"[",
                            "]",
                            "[]",
                            "][",
                            "[[",
                            "]]",
                            "[[]]",
                            "a[b]c]d[e",
                            "[00:01.00",
                            "00:01.00]x",
                            "[]]]",
                            "[[[x",
                            "]a[00:01.00]b[",
                            "[ti",
                            "[ti:",
                            "[\xFF\xFE]",
                            QByteArray(3, '\0')};
    // Fixed seed, so the random files are the same on every run.
    std::mt19937 random(20240611);
    for (int length : {1, 7, 64, 4096}) {
        for (int n = 0; n < 40; ++n) {
            QByteArray bytes(length, Qt::Uninitialized);
            // Each byte comes from the 11 listed bytes (the literal's terminating zero is excluded
            // by % 11). One time in four it is XORed with a random value, so any byte value can
            // appear.
            for (char& b : bytes)
                b = static_cast<char>("[]\r\n:0a\xB0\xA1\xFF\xE4"[random() % 11] ^
                                      (random() % 4 == 0 ? random() : 0));
            files.append(bytes);
        }
    }
    for (const QByteArray& file : files) {
        LyricTimeline timeline;
        // The hex dump identifies the input that threw, since random bytes may not print.
        ASSERT_NO_THROW(timeline = ParseLyrics(file)) << file.toHex().toStdString();
        ASSERT_FALSE(timeline.rows.isEmpty());
        // Even for garbage, the start row must come first.
        EXPECT_EQ(timeline.rows[0], kStartRow);
    }
}

TEST(LrcFile, ReadsAFileAndRefusesWhatIsNoLyricFile) {
    TempTree tree;
    // GBK bytes in a folder with a non-ASCII name. The time row comes before the ti row, although
    // the file lists ti first.
    const QString lyric = tree.write("歌词/甜蜜蜜.lrc", EncodeGbk("[ti:甜蜜蜜]\r\n[00:05.50]清晨的阳光\r\n"));
    EXPECT_THAT(ReadLyricFile(lyric).rows,
                ElementsAreArray(Rows{kStartRow, {"00:05.50", "清晨的阳光"}, {"ti", "甜蜜蜜"}}));

    // One byte more than kMaxLyricFileSize, the smallest size that must be refused.
    const QString tooBig = tree.write("big.lrc", QByteArray(kMaxLyricFileSize + 1, 'a'));
    // A missing file, a folder and a file that is too big must each throw an Error whose message
    // names the path.
    for (const QString& path : {tree.file("missing.lrc"), tree.path(), tooBig}) {
        try {
            ReadLyricFile(path);
            ADD_FAILURE() << "read " << path.toStdString();
        } catch (const Error& e) {
            EXPECT_THAT(e.message().toStdString(), HasSubstr("歌词文件"));
            EXPECT_THAT(e.message().toStdString(), HasSubstr(path.toStdString()));
        }
    }
}

} // namespace
