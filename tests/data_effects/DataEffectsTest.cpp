// Checks the shipped effect libraries and the sample song as the build generated them in the program
// folder: what the effect windows, the automatic placement, the player and the production rely on.
#include "core/DataPaths.h"
#include "core/IniFile.h"
#include "core/Package.h"
#include "effects/EffectFrames.h"
#include "media/AudioInput.h"
#include "tests/support/CaseNames.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace lumiset;

namespace {

// The section of the parameter .ini files that every key below is read from.
const QString kSection = QStringLiteral("wj_x_g_c_l_0");
// Production frames are 2.4 times the stage in each dimension: 800 × 2.4 = 1920 and 450 × 2.4 =
// 1080. The caption checks further down use the same factor.
const QSize kStage(800, 450);
const QSize kProduction(1920, 1080);
// The exact number of numbered text-effect category folders the library must have.
constexpr int kCategories = 20;

// The program folder this build fills (the test main names it).
DataPaths programPaths() {
    return DataPaths::forRunningProgram();
}

// Effect folders wj_x_g_c_l_1 … counted the way the program does: up to the first missing number.
int countNumbered(const QString& folder) {
    // Counting stops at the first missing number. With folders 1, 2 and 4 the count is 2, and
    // expectNoStrayNumbers then reports folder 4.
    int n = 0;
    while (QDir(folder + QStringLiteral("/wj_x_g_c_l_%1").arg(n + 1)).exists())
        ++n;
    return n;
}

// Every numbered folder must lie inside the counted range, or the program would never list it.
void expectNoStrayNumbers(const QString& folder, int count) {
    // The pattern is anchored, so only exact wj_x_g_c_l_<digits> names match; any other folder
    // fails the ASSERT, which returns only from this helper.
    const QRegularExpression numbered(QStringLiteral("^wj_x_g_c_l_(\\d+)$"));
    for (const QString& name : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const auto match = numbered.match(name);
        ASSERT_TRUE(match.hasMatch()) << qPrintable(folder + u'/' + name);
        EXPECT_LE(match.captured(1).toInt(), count)
            << qPrintable(folder + u'/' + name) << " lies after a gap";
    }
}

// toInt gives 0 when the text is not a number. The failure is recorded but the 0 is still
// returned, so the caller's range checks run on it.
int requireNumber(const IniFile& ini, const QString& key, const QString& file) {
    bool ok = false;
    const int value = ini.value(kSection, key).toInt(&ok);
    EXPECT_TRUE(ok) << qPrintable(file) << ": " << qPrintable(key) << " is not a number";
    return value;
}

QSize frameSize(const QString& path) {
    // A missing or unreadable file gives an invalid QSize, which fails any comparison against a
    // real size.
    return QImageReader(path).size(); // header only
}

// Whether any pixel of `area` shows something.
bool showsAnything(const QImage& image, const QRect& area) {
    // Both bounds are inclusive, since QRect's bottom() and right() are the last row and column.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
        }
    }
    return false;
}

// A production frame lies within the whole frame the production places, and is cropped to what it
// shows: within the one transparent pixel kept around the content, every edge touches it.
void expectCroppedWithin(const QString& path, const QSize& whole) {
    // offset places the cropped image inside the whole production frame.
    const EffectFrame frame = LoadEffectFrame(path);
    const QRect placed(frame.offset, frame.image.size());
    EXPECT_TRUE(QRect(QPoint(0, 0), whole).contains(placed)) << qPrintable(path);
    const QRect all = frame.image.rect();
    // A 1×1 frame shows nothing, so there is no content that must reach its edges.
    if (all.size() == QSize(1, 1))
        return; // an empty frame
    const int w = all.width(), h = all.height();
    // Each edge is a strip two pixels deep: with one transparent pixel of margin, the content must
    // reach the second row or column. The min and max calls keep the strips inside images only one
    // pixel thick.
    for (const QRect& edge :
         {QRect(0, 0, w, std::min(2, h)), QRect(0, std::max(0, h - 2), w, std::min(2, h)),
          QRect(0, 0, std::min(2, w), h), QRect(std::max(0, w - 2), 0, std::min(2, w), h)})
        EXPECT_TRUE(showsAnything(frame.image, edge)) << qPrintable(path) << " is larger than its content";
}

IniFile loadParameters(const QString& effectFolder) {
    // The folder's number is the text after the last underscore; for example, …/wj_x_g_c_l_7 gives
    // wj_x_g_c_l_7.ini inside that folder.
    const QString number = effectFolder.section(u'_', -1);
    return IniFile::load(effectFolder + QStringLiteral("/wj_x_g_c_l_%1.ini").arg(number));
}

} // namespace

TEST(PictureEffectLibrary, NumberedWithoutGapsAndHoldsTheCombinationEffects) {
    const QString root = programPaths().pictureEffectLibrary();
    const int count = countNumbered(root);
    // The automatic combinations use effects 1, 2, 3, 5 and 6.
    EXPECT_GE(count, 8) << qPrintable(root);
    expectNoStrayNumbers(root, count);
}

TEST(PictureEffectLibrary, EveryEffectHasItsParametersAndBothFrameSizes) {
    const DataPaths paths = programPaths();
    const int count = countNumbered(paths.pictureEffectLibrary());
    ASSERT_GT(count, 0);
    QSet<QString> names;
    for (int n = 1; n <= count; ++n) {
        const QString folder = paths.pictureEffectFolder(n);
        SCOPED_TRACE(folder.toStdString());
        const IniFile ini = loadParameters(folder);
        // The effect's display name, which must be non-empty and unique across the library.
        const QString name = ini.value(kSection, QStringLiteral("wj_x_g_c_l_0"));
        EXPECT_FALSE(name.isEmpty());
        EXPECT_FALSE(names.contains(name)) << "two picture effects named " << qPrintable(name);
        names.insert(name);
        // The frame count, where 25 to 75 inclusive are accepted.
        const int frames = requireNumber(ini, QStringLiteral("wj_x_g_c_l_sum"), folder);
        EXPECT_GE(frames, 25);
        EXPECT_LE(frames, 75);
        for (int k = 1; k <= frames; ++k) {
            // k.png is the stage frame and is always exactly 800×450; 2_k.png is the production
            // frame, which must be cropped within 1920×1080.
            ASSERT_EQ(frameSize(folder + QStringLiteral("/%1.png").arg(k)), kStage) << "frame " << k;
            expectCroppedWithin(folder + QStringLiteral("/2_%1.png").arg(k), kProduction);
        }
        // No frame past the declared count may exist.
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/%1.png").arg(frames + 1)));
    }
}

TEST(TextEffectLibrary, HasExactlyTheTwentyCategoriesOfTheSelector) {
    const QString root = programPaths().textEffectLibrary();
    // Exactly twenty categories, no more and no fewer, with no gaps.
    EXPECT_EQ(countNumbered(root), kCategories) << qPrintable(root);
    expectNoStrayNumbers(root, kCategories);
}

class TextEffectCategory : public ::testing::TestWithParam<int> {};

TEST_P(TextEffectCategory, EffectsAreCompleteFitTheStageAndCoverEveryMark) {
    const DataPaths paths = programPaths();
    const int category = GetParam();
    const QString categoryFolder = paths.textEffectCategory(category);
    const int count = countNumbered(categoryFolder);
    // Each category must hold at least four effects.
    EXPECT_GE(count, 4) << qPrintable(categoryFolder);
    expectNoStrayNumbers(categoryFolder, count);

    // The union of marks over the whole category, checked against A to D after the loop.
    QSet<QChar> marks;
    for (int e = 1; e <= count; ++e) {
        const QString folder = paths.textEffectFolder(category, e);
        SCOPED_TRACE(folder.toStdString());
        const IniFile ini = loadParameters(folder);
        EXPECT_FALSE(ini.value(kSection, QStringLiteral("wj_x_g_c_l_0")).isEmpty());
        const int frames = requireNumber(ini, QStringLiteral("wj_x_g_c_l_sum"), folder);
        // The index of the still frame, which must lie within 1 to frames; its size is taken as
        // the caption's size.
        const int still = requireNumber(ini, QStringLiteral("wj_x_g_c_l_1"), folder);
        const int x = requireNumber(ini, QStringLiteral("wj_x_g_c_l_wz1"), folder);
        const int y = requireNumber(ini, QStringLiteral("wj_x_g_c_l_wz2"), folder);
        // Mode z centres the caption on the stage; n uses x and y as its top-left corner.
        const QString mode = ini.value(kSection, QStringLiteral("wj_x_g_c_l_wz"));
        EXPECT_GE(frames, 25);
        EXPECT_LE(frames, 75);
        EXPECT_GE(still, 1);
        EXPECT_LE(still, frames);
        EXPECT_TRUE(mode == QStringLiteral("n") || mode == QStringLiteral("z")) << qPrintable(mode);

        const QString effectMarks = ini.value(kSection, QStringLiteral("wxcs03"));
        EXPECT_FALSE(effectMarks.isEmpty());
        // Each character is one mark and must be A, B, C or D.
        for (const QChar mark : effectMarks) {
            EXPECT_TRUE(QStringLiteral("ABCD").contains(mark))
                << "unknown mark " << qPrintable(QString(mark));
            marks.insert(mark);
        }

        const QSize size = frameSize(folder + QStringLiteral("/%1.png").arg(still));
        // isValid fails when the still frame is missing or unreadable.
        ASSERT_TRUE(size.isValid()) << "no still frame " << still;
        // The caption sits wholly on the stage where the window places it by default.
        const QPoint topLeft = mode == QStringLiteral("z") ? QPoint(kStage.width() / 2 - size.width() / 2,
                                                                    kStage.height() / 2 - size.height() / 2)
                                                           : QPoint(x, y);
        // Worked example for z: a 200×100 still goes to (400 − 100, 225 − 50) = (300, 175), well
        // inside the 800×450 stage.
        EXPECT_TRUE(QRect(QPoint(0, 0), kStage).contains(QRect(topLeft, size)));
        // Production frames are 2.4 times the stage picture (rounded), cropped within that.
        const QSize production(qRound(size.width() * 2.4), qRound(size.height() * 2.4));
        for (int k = 1; k <= frames; ++k) {
            // Every stage frame must match the size of the still.
            ASSERT_EQ(frameSize(folder + QStringLiteral("/%1.png").arg(k)), size) << "frame " << k;
            expectCroppedWithin(folder + QStringLiteral("/2_%1.png").arg(k), production);
        }
    }
    // Any template's marks can then be served from any category.
    EXPECT_EQ(marks, (QSet<QChar>{u'A', u'B', u'C', u'D'}));
}

// Range excludes its end, so this runs categories 1 to 20.
INSTANTIATE_TEST_SUITE_P(All, TextEffectCategory, ::testing::Range(1, kCategories + 1),
                         test::Numbered("category"));

namespace {

// Totals from a full decode; sampleRate and channels come from the last frame seen.
struct DecodedAudio {
    double seconds = 0;
    int sampleRate = 0;
    int channels = 0;
};

// Decodes every frame: the only exact length of an MP3 stream.
DecodedAudio decodeWholeFile(const QString& path) {
    DecodedAudio result;
    qint64 samples = 0;
    // The callback runs once per decoded frame and adds that frame's samples to the total.
    DecodeAudio(OpenAudioInput(path, path), path, [&](const AVFrame* frame) {
        samples += frame->nb_samples;
        result.sampleRate = frame->sample_rate;
        result.channels = frame->ch_layout.nb_channels;
    });
    // A file that yields no frames keeps a rate of 0, so seconds stays 0 instead of dividing by
    // zero. For example, 3,307,500 samples at 44100 Hz give 75 s.
    result.seconds = result.sampleRate > 0 ? double(samples) / result.sampleRate : 0;
    return result;
}

} // namespace

TEST(SampleSong, DecodesToAStereoSongOfSixtyToNinetySeconds) {
    const DecodedAudio audio = decodeWholeFile(programPaths().sampleMusic());
    // 44.1 kHz stereo, lasting 60 to 90 s inclusive.
    EXPECT_EQ(audio.sampleRate, 44100);
    EXPECT_EQ(audio.channels, 2);
    EXPECT_GE(audio.seconds, 60);
    EXPECT_LE(audio.seconds, 90);
}

TEST(SampleSong, LyricsAreGbkWithTagsAndRisingTimesWithinTheSong) {
    const DataPaths paths = programPaths();
    // Read as raw bytes so that the GBK round trip below compares the exact file content.
    const QByteArray bytes = ReadWholeFile(paths.sampleLyrics());
    const QString text = DecodeGbk(bytes);
    // Text that survives the round trip unchanged was valid GBK.
    EXPECT_EQ(EncodeGbk(text), bytes);
    // Lines are separated by CRLF, and empty ones are dropped.
    const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.contains(QStringLiteral("[ti:甜蜜蜜]")));
    // Exactly one artist tag, and it must have a non-empty value.
    EXPECT_TRUE(lines.filter(QRegularExpression(QStringLiteral("^\\[ar:.+\\]$"))).size() == 1);

    // Timestamps are checked against the decoded length of the song, not against a tag.
    const double songSeconds = decodeWholeFile(paths.sampleMusic()).seconds;
    // The lookup of the player needs two-digit minutes and seconds.
    const QRegularExpression timed(QStringLiteral("^\\[(\\d\\d):(\\d\\d)\\.(\\d\\d)\\](.+)$"));
    double previous = -1;
    int sung = 0;
    for (const QString& line : lines) {
        const auto match = timed.match(line);
        if (!match.hasMatch()) {
            EXPECT_TRUE(line.startsWith(u'[') && line.endsWith(u']'))
                << "neither tag nor lyric: " << qPrintable(line);
            continue;
        }
        // Minutes, seconds and hundredths: [01:02.50] gives 62.5 s.
        const double at =
            match.captured(1).toInt() * 60 + match.captured(2).toInt() + match.captured(3).toInt() / 100.0;
        // Times must rise strictly, so equal times fail too. previous starts at −1, so 00:00.00 is
        // allowed as the first time.
        EXPECT_GT(at, previous) << qPrintable(line);
        EXPECT_LT(at, songSeconds) << qPrintable(line);
        // A timed line must carry lyric text after its stamp.
        EXPECT_FALSE(match.captured(4).trimmed().isEmpty());
        EXPECT_FALSE(line.endsWith(u']')) << "the reader would take it for a tag line: " << qPrintable(line);
        previous = at;
        ++sung;
    }
    // There must be at least eight timed lines.
    EXPECT_GE(sung, 8);
}
