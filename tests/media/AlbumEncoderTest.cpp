/*
 * Tests the album encoder end to end: each case encodes a short album through EncodeAlbum or
 * AlbumEncoder into a temporary folder, then probes, decodes or authors the result. The
 * parameterised suites run every type under both TV systems, every size in the type's size table,
 * several pixel formats, rising qualities, several lengths and song layouts, and a dvdauthor run.
 * Decoded pictures carry their album frame number, read back by ReadPictureNumber, which lets the
 * tests see which album frame each output frame shows. Sound checks decode the track to mono and
 * compare RMS levels over windows in seconds.
 */
#include "media/AlbumEncoder.h"
#include "core/Error.h"
#include "media/FrameConverter.h"
#include "tests/media/AlbumFixtures.h"
#include "tests/media/AudioFixtures.h"
#include "tests/media/MediaProbe.h"
#include "tests/support/CaseNames.h"
#include "tests/support/TempTree.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

extern "C" {
#include <libavutil/mathematics.h>
#include <libavutil/pixfmt.h>
}

using namespace lumiset;
using namespace lumiset::test;

namespace {

// 320:176 reduces to 20:11, the display aspect the file types are expected to read back as; both
// sides are even.
constexpr QSize kAlbumSize(320, 176);
constexpr int kFrames = 60;
// Album frames are always counted at 25 a second; these are the output rates, PAL 25/1 and NTSC
// 30000/1001.
constexpr AVRational kPal{25, 1};
constexpr AVRational kNtsc{30000, 1001};
const EncoderSettings kMp4Settings{AlbumType::MP4, TvSystem::Pal, PictureQuality::High, kAlbumSize};

// Writes a tone of `seconds` as tone.mp3 in the tree and returns its path; a second call in the
// same tree writes over the same file.
QString toneSong(const TempTree& tree, double seconds = 3.0) {
    const QString path = tree.file("tone.mp3");
    WriteAudio(path, AudioSpec{"libmp3lame", "mp3", 44100, 0, seconds, false, false, true});
    return path;
}

// Output frames of `frames` album frames at `rate`, and the album frame output frame `n` shows.
qint64 outputFrames(qint64 frames, AVRational rate) {
    // frames × num ÷ (den × 25), rounded to nearest: 60 album frames give 60 at PAL and 60 × 30000
    // ÷ 25025 = 71.93, so 72, at NTSC.
    return av_rescale_rnd(frames, rate.num, qint64(rate.den) * 25, AV_ROUND_NEAR_INF);
}
qint64 albumFrameAt(qint64 n, AVRational rate) {
    // The inverse rounded down, n × den × 25 ÷ num: at NTSC output frame 1 gives 25025 ÷ 30000 =
    // 0.83, so album frame 0 is shown twice.
    return av_rescale_rnd(n, qint64(rate.den) * 25, rate.num, AV_ROUND_DOWN);
}

// What one album type under one TV system must read back as; letterboxed marks types whose
// pictures sit between black bars.
struct TypeCase {
    const char* label;
    AlbumType type;
    TvSystem tv;
    const char* videoCodec;
    QSize frameSize;
    AVRational frameRate;
    AVRational displayAspect;
    const char* audioCodec;
    int sampleRate;
    bool letterboxed;
};

class EveryTypeAndSystem : public ::testing::TestWithParam<TypeCase> {};

} // namespace

// The file has the type's codecs and geometry, lasts as long as the album, shows every album frame at
// its time (NTSC repeating some), in the right colours, and plays the song fading out with the pictures.
TEST_P(EveryTypeAndSystem, WritesTheAlbumAsPlayersShowIt) {
    // Each case encodes 60 album frames (2.4 s) with one song segment as long as the album.
    const TypeCase& expected = GetParam();
    TempTree tree;
    // The name holds non-Latin characters, so the encoder also runs on a non-ASCII path.
    const QString path = tree.file(QStringLiteral("我的相册") + FileEnding(expected.type));
    const EncoderSettings settings{expected.type, expected.tv, PictureQuality::High, kAlbumSize};

    // EncodeAlbum returns its warnings; a well-formed song must give none.
    EXPECT_EQ(EncodeAlbum(settings, path, {{toneSong(tree), kFrames}}, kFrames), QStringList());

    const MediaFacts facts = ProbeMedia(path);
    ASSERT_TRUE(facts.video && facts.audio);
    const StreamFacts& video = *facts.video;
    // One output frame in seconds, about 0.0334 at NTSC and 0.04 at PAL, used as the tolerance for
    // every end time below.
    const double frame = 1 / av_q2d(expected.frameRate);
    // The album lasts 60 ÷ 25 = 2.4 s whatever the output rate.
    const double seconds = kFrames / 25.0;
    EXPECT_EQ(video.codec, expected.videoCodec);
    EXPECT_EQ(QSize(video.width, video.height), expected.frameSize);
    EXPECT_NEAR(av_q2d(video.frameRate), av_q2d(expected.frameRate), 1e-3);
    // MPEG-1 codes the pixel shape from a table: 4:3 reads back as 1958:1467 (PAL) or 880:657 (NTSC).
    EXPECT_NEAR(av_q2d(video.displayAspect), av_q2d(expected.displayAspect), 0.01)
        << video.displayAspect.num << ":" << video.displayAspect.den;
    EXPECT_NEAR(video.end - video.start, seconds, frame);
    const StreamFacts& audio = *facts.audio;
    EXPECT_EQ(audio.codec, expected.audioCodec);
    EXPECT_EQ(audio.sampleRate, expected.sampleRate);
    EXPECT_EQ(audio.channels, 2);
    // Sound and pictures must end together, within one output frame.
    EXPECT_NEAR(audio.end, video.end, frame);

    qint64 shown = 0;
    ForEachPicture(path, [&](const QImage& picture) {
        // Output picture n must show album frame albumFrameAt(n), so NTSC's repeated frames fall
        // where the rounding puts them.
        EXPECT_EQ(ReadPictureNumber(picture), albumFrameAt(shown, expected.frameRate)) << "picture " << shown;
        // Only picture 10 is checked for colour; the post-increment still counts every picture.
        if (shown++ != 10)
            return;
        // Points at 1/16 and 15/16 of the width, mid-height, must read as strong red and strong
        // blue, so channels are neither swapped nor washed out.
        const QRgb left = picture.pixel(picture.width() / 16, picture.height() / 2);
        const QRgb right = picture.pixel(picture.width() * 15 / 16, picture.height() / 2);
        EXPECT_TRUE(qRed(left) > 160 && qGreen(left) < 90 && qBlue(left) < 90) << std::hex << left;
        EXPECT_TRUE(qBlue(right) > 160 && qRed(right) < 90 && qGreen(right) < 90) << std::hex << right;
        // Grey level 3% down from the top: dark for letterboxed types, mid-grey (128 ± 30) where
        // the picture fills the frame.
        const int top = qGray(picture.pixel(picture.width() / 2, picture.height() * 3 / 100));
        if (expected.letterboxed) {
            EXPECT_LT(top, 40) << "a black bar above the picture";
        } else {
            EXPECT_NEAR(top, 128, 30) << "the picture reaches the top";
        }
    });
    // 60 pictures at PAL, 72 at NTSC.
    EXPECT_EQ(shown, outputFrames(kFrames, expected.frameRate));

    const MonoSound sound = DecodeMonoSound(path);
    // RMS above 0.25 between 0.2 s and 1.2 s, well before the fade.
    EXPECT_GT(sound.rms(0.2, 1.2), 0.25) << "the song plays";
    // A 0.1 s window centred half a second before the end must fall between the full level and
    // silence.
    const double halfway = sound.rms(seconds - 0.55, seconds - 0.45);
    EXPECT_TRUE(halfway > 0.1 && halfway < 0.25) << "half way through the fade: " << halfway;
    // The last 50 ms must be nearly silent.
    EXPECT_LT(sound.rms(seconds - 0.05, seconds), 0.03) << "faded out";
}

// VCD alone is letterboxed: its 4:3 frame takes the 20:11 album with bars; SVCD and DVD are 16:9,
// the file types keep the album's size and 20:11. Test names come from each case's label.
INSTANTIATE_TEST_SUITE_P(
    Albums, EveryTypeAndSystem,
    ::testing::Values(TypeCase{"VCD_PAL",
                               AlbumType::VCD,
                               TvSystem::Pal,
                               "mpeg1video",
                               {352, 288},
                               kPal,
                               {4, 3},
                               "mp2",
                               44100,
                               true},
                      TypeCase{"VCD_NTSC",
                               AlbumType::VCD,
                               TvSystem::Ntsc,
                               "mpeg1video",
                               {352, 240},
                               kNtsc,
                               {4, 3},
                               "mp2",
                               44100,
                               true},
                      TypeCase{"SVCD_PAL",
                               AlbumType::SVCD,
                               TvSystem::Pal,
                               "mpeg2video",
                               {480, 576},
                               kPal,
                               {16, 9},
                               "mp2",
                               44100,
                               false},
                      TypeCase{"SVCD_NTSC",
                               AlbumType::SVCD,
                               TvSystem::Ntsc,
                               "mpeg2video",
                               {480, 480},
                               kNtsc,
                               {16, 9},
                               "mp2",
                               44100,
                               false},
                      TypeCase{"DVD_PAL",
                               AlbumType::DVD,
                               TvSystem::Pal,
                               "mpeg2video",
                               {720, 576},
                               kPal,
                               {16, 9},
                               "ac3",
                               48000,
                               false},
                      TypeCase{"DVD_NTSC",
                               AlbumType::DVD,
                               TvSystem::Ntsc,
                               "mpeg2video",
                               {720, 480},
                               kNtsc,
                               {16, 9},
                               "ac3",
                               48000,
                               false},
                      TypeCase{"AVI_PAL",
                               AlbumType::AVI,
                               TvSystem::Pal,
                               "mpeg4",
                               kAlbumSize,
                               kPal,
                               {20, 11},
                               "mp3",
                               44100,
                               false},
                      TypeCase{"AVI_NTSC",
                               AlbumType::AVI,
                               TvSystem::Ntsc,
                               "mpeg4",
                               kAlbumSize,
                               kNtsc,
                               {20, 11},
                               "mp3",
                               44100,
                               false},
                      TypeCase{"WMV_PAL",
                               AlbumType::WMV,
                               TvSystem::Pal,
                               "wmv2",
                               kAlbumSize,
                               kPal,
                               {20, 11},
                               "wmav2",
                               44100,
                               false},
                      // WMV, MP4 and MOV keep the album's 25 frames a second under NTSC too.
                      TypeCase{"WMV_NTSC",
                               AlbumType::WMV,
                               TvSystem::Ntsc,
                               "wmv2",
                               kAlbumSize,
                               kPal,
                               {20, 11},
                               "wmav2",
                               44100,
                               false},
                      TypeCase{"MP4_PAL",
                               AlbumType::MP4,
                               TvSystem::Pal,
                               "h264",
                               kAlbumSize,
                               kPal,
                               {20, 11},
                               "aac",
                               44100,
                               false},
                      TypeCase{"MP4_NTSC",
                               AlbumType::MP4,
                               TvSystem::Ntsc,
                               "h264",
                               kAlbumSize,
                               kPal,
                               {20, 11},
                               "aac",
                               44100,
                               false},
                      TypeCase{"MOV_PAL",
                               AlbumType::MOV,
                               TvSystem::Pal,
                               "h264",
                               kAlbumSize,
                               kPal,
                               {20, 11},
                               "aac",
                               44100,
                               false},
                      TypeCase{"MOV_NTSC",
                               AlbumType::MOV,
                               TvSystem::Ntsc,
                               "h264",
                               kAlbumSize,
                               kPal,
                               {20, 11},
                               "aac",
                               44100,
                               false}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

namespace {

// One type paired with one size from that type's size table.
struct SizeCase {
    AlbumType type;
    QSize size;
};

// Every entry of OutputSizes for every type in kAlbumTypes, so a size added to a table is tested
// without touching this file.
std::vector<SizeCase> everyTableSize() {
    std::vector<SizeCase> cases;
    for (const AlbumType type : kAlbumTypes)
        for (const QSize size : OutputSizes(type))
            cases.push_back({type, size});
    return cases;
}

class EveryTableSize : public ::testing::TestWithParam<SizeCase> {};

} // namespace

// Every size the user can pick encodes: files at the album size (discs at their own), H.264 marking the
// colours it was given (BT.709 for HD).
TEST_P(EveryTableSize, Encodes) {
    const SizeCase& param = GetParam();
    TempTree tree;
    const QString path = tree.file("a" + FileEnding(param.type));
    // Two frames and no songs; the warnings are not checked here.
    EncodeAlbum({param.type, TvSystem::Pal, PictureQuality::High, param.size}, path, {}, 2);

    const MediaFacts facts = ProbeMedia(path);
    ASSERT_TRUE(facts.video);
    const QSize frame(facts.video->width, facts.video->height);
    // Disc types ignore the picked size; under PAL VCD is 288 lines high, SVCD and DVD 576.
    if (IsDiscType(param.type)) {
        EXPECT_EQ(frame.height(), 288 * (param.type == AlbumType::VCD ? 1 : 2));
    } else {
        EXPECT_EQ(frame, param.size);
    }
    // Only H.264 outputs are checked for colour marking; a width of 1280 or more counts as HD.
    if (facts.video->codec == "h264") {
        const bool hd = param.size.width() >= 1280;
        EXPECT_EQ(facts.video->colorSpace, hd ? AVCOL_SPC_BT709 : AVCOL_SPC_SMPTE170M);
    }
}

// Names such as MP4_1280x720, from the type's word and the size.
INSTANTIATE_TEST_SUITE_P(Sizes, EveryTableSize, ::testing::ValuesIn(everyTableSize()),
                         [](const auto& testInfo) {
                             const SizeCase& c = testInfo.param;
                             return QStringLiteral("%1_%2x%3")
                                 .arg(AlbumTypeWord(c.type))
                                 .arg(c.size.width())
                                 .arg(c.size.height())
                                 .toStdString();
                         });

// Pictures converted apart from the encoder, as production converts them, are coded in the order
// given, while the converter hands its buffers out again as they come back. A picture converted for
// other settings is refused and spoils nothing.
TEST(AlbumEncoder, TakesPicturesConvertedElsewhere) {
    TempTree tree;
    const QString path = tree.file("album.mpg");
    const EncoderSettings settings{AlbumType::DVD, TvSystem::Pal, PictureQuality::High, kAlbumSize};
    // The encoder is built for 60 frames and no songs; pictures are then fed one by one with
    // addPicture and closed with finish.
    AlbumEncoder encoder(settings, path, {}, kFrames);
    FrameConverter converter(settings);
    // A converter for MP4 at 640x352, whose output does not match the DVD encoder.
    FrameConverter other({AlbumType::MP4, TvSystem::Pal, PictureQuality::High, QSize(640, 352)});
    try {
        // addPicture must throw an Error for the mismatched picture; reaching the next line means
        // it was accepted.
        encoder.addPicture(other.convert(NumberedPicture(QSize(640, 352), 0)));
        ADD_FAILURE() << "a picture of another size was taken";
    } catch (const Error& error) {
        // The refusal message must hold the word 格式.
        EXPECT_TRUE(error.message().contains(QStringLiteral("格式"))) << error.message().toStdString();
    }
    // Every converted picture comes from the one converter, so its buffers are handed back and
    // reused while the encoder codes them.
    for (int n = 0; n < kFrames; ++n)
        encoder.addPicture(converter.convert(NumberedPicture(kAlbumSize, n)));
    // finish completes the file; the pictures are read back only after it.
    encoder.finish();

    // DVD under PAL runs at 25 frames a second, so output picture n must be album frame n.
    qint64 shown = 0;
    ForEachPicture(path, [&](const QImage& picture) {
        EXPECT_EQ(ReadPictureNumber(picture), shown) << "picture " << shown;
        ++shown;
    });
    EXPECT_EQ(shown, kFrames);
}

// An album size no encoder codes (odd) becomes the even size just below it.
TEST(AlbumEncoder, CodesAnOddAlbumSizeAsTheEvenOneBelow) {
    TempTree tree;
    // 321x177 is odd in both sides; each file type must write 320x176.
    for (const AlbumType type : {AlbumType::AVI, AlbumType::WMV, AlbumType::MP4}) {
        const QString path = tree.file("odd" + FileEnding(type));
        EncodeAlbum({type, TvSystem::Pal, PictureQuality::High, QSize(321, 177)}, path, {}, 3);
        const MediaFacts facts = ProbeMedia(path);
        ASSERT_TRUE(facts.video);
        EXPECT_EQ(QSize(facts.video->width, facts.video->height), QSize(320, 176));
    }
}

namespace {

// A QImage format to feed the encoder, and the test name it is known by.
struct FormatCase {
    const char* name;
    QImage::Format format;
};

class PictureFormats : public ::testing::TestWithParam<FormatCase> {};

} // namespace

// Frames come in any pixel format with their colours and content intact.
TEST_P(PictureFormats, KeepTheirColours) {
    TempTree tree;
    const QString path = tree.file("album.mp4");
    // The generator draws each frame numbered index + 5 and converts it to the case's format, so
    // the numbers 5, 6, 7 read back show these pictures were coded, in order.
    EncodeAlbum(kMp4Settings, path, {}, 3, [](QSize size, int index) {
        return NumberedPicture(size, index + 5).convertToFormat(GetParam().format);
    });

    int shown = 0;
    ForEachPicture(path, [&](const QImage& picture) {
        EXPECT_EQ(ReadPictureNumber(picture), shown++ + 5);
        const QRgb left = picture.pixel(picture.width() / 16, picture.height() / 2);
        const QRgb right = picture.pixel(picture.width() * 15 / 16, picture.height() / 2);
        // Red must still dominate on the left and blue on the right, so channel order and alpha
        // handling survive the conversion.
        EXPECT_TRUE(qRed(left) > 160 && qBlue(left) < 90) << std::hex << left;
        EXPECT_TRUE(qBlue(right) > 160 && qRed(right) < 90) << std::hex << right;
    });
    EXPECT_EQ(shown, 3);
}

// NamedBy takes each case's name field as its test name.
INSTANTIATE_TEST_SUITE_P(
    Formats, PictureFormats,
    ::testing::Values(FormatCase{"RGB32", QImage::Format_RGB32}, FormatCase{"ARGB32", QImage::Format_ARGB32},
                      FormatCase{"ARGB32_Premultiplied", QImage::Format_ARGB32_Premultiplied},
                      FormatCase{"RGBA8888", QImage::Format_RGBA8888},
                      FormatCase{"RGB888", QImage::Format_RGB888}),
    NamedBy(&FormatCase::name));

namespace {

class QualityRises : public ::testing::TestWithParam<AlbumType> {};

} // namespace

// 标清, 高清 and 超清 of the same pictures take more and more bytes.
TEST_P(QualityRises, FromStandardToSuper) {
    TempTree tree;
    // Starting at 0, the first quality passes with any size above zero.
    qint64 previous = 0;
    for (const PictureQuality quality :
         {PictureQuality::Standard, PictureQuality::High, PictureQuality::Super}) {
        const QString path = tree.file(PictureQualityWord(quality) + FileEnding(GetParam()));
        // Twenty noisy frames, the same for every quality, so only the quality setting changes
        // between the three files.
        EncodeAlbum({GetParam(), TvSystem::Pal, quality, kAlbumSize}, path, {}, 20, NoisyPicture);
        const qint64 size = QFileInfo(path).size();
        // Each file must be more than 10% bigger than the last, in integer arithmetic: after
        // 100000 bytes the next must pass 110000.
        EXPECT_GT(size, previous * 11 / 10) << PictureQualityWord(quality).toStdString();
        previous = size;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, QualityRises,
                         ::testing::Values(AlbumType::AVI, AlbumType::WMV, AlbumType::MP4),
                         [](const auto& testInfo) { return AlbumTypeWord(testInfo.param).toStdString(); });

namespace {

// An album type, TV system and album length in frames.
struct LengthCase {
    AlbumType type;
    TvSystem tv;
    int frames;
};

// NTSC is only tried with AVI and disc types, the ones whose output rate changes with the system;
// each gets lengths of 1, 37 and 101 frames.
std::vector<LengthCase> lengthCases() {
    std::vector<LengthCase> cases;
    for (const AlbumType type : kAlbumTypes)
        for (const TvSystem tv : {TvSystem::Pal, TvSystem::Ntsc})
            for (const int frames : {1, 37, 101})
                if (tv == TvSystem::Pal || type == AlbumType::AVI || IsDiscType(type))
                    cases.push_back({type, tv, frames});
    return cases;
}

class SoundTrack : public ::testing::TestWithParam<LengthCase> {};

} // namespace

// Whatever the album's length and the sound encoder's frame size and priming, the sound track ends
// within a frame of the pictures; without songs it is silence.
TEST_P(SoundTrack, EndsWithThePictures) {
    const LengthCase& param = GetParam();
    TempTree tree;
    const QString path = tree.file("quiet" + FileEnding(param.type));
    // No songs and standard quality: the track must still exist, be silent and end with the
    // pictures.
    EncodeAlbum({param.type, param.tv, PictureQuality::Standard, kAlbumSize}, path, {}, param.frames);

    const MediaFacts facts = ProbeMedia(path);
    ASSERT_TRUE(facts.video && facts.audio);
    // Not the rate read back: a file of one frame shows none.
    const bool ntscRate =
        param.tv == TvSystem::Ntsc && (IsDiscType(param.type) || param.type == AlbumType::AVI);
    // The output frame length that follows from the type and system.
    const double frame = 1 / av_q2d(ntscRate ? kNtsc : kPal);
    // The end of the pictures is counted from the packets, one frame each, from the video's start.
    const double videoEnd = facts.video->start + double(facts.video->packets) * frame;
    // For example 37 NTSC frames are 1.48 s; 44 packets of 1001/30000 s make 1.468 s, inside half
    // a frame (about 0.0167 s).
    EXPECT_NEAR(videoEnd - facts.video->start, param.frames / 25.0, frame / 2);
    // The sound may end up to a whole frame from the pictures.
    EXPECT_NEAR(facts.audio->end, videoEnd, frame);
    // RMS over a window from 0 to 10 s, longer than any of these albums, must be below 1e-3.
    EXPECT_LT(DecodeMonoSound(path).rms(0, 10), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Lengths, SoundTrack, ::testing::ValuesIn(lengthCases()), [](const auto& testInfo) {
    const LengthCase& c = testInfo.param;
    return QStringLiteral("%1_%2_%3")
        .arg(AlbumTypeWord(c.type), TvSystemWord(c.tv))
        .arg(c.frames)
        .toStdString();
});

namespace {

class SoundInStep : public ::testing::TestWithParam<AlbumType> {};

} // namespace

// A song that starts one second into the album is heard one second after the first picture, whatever
// the container does with the sound encoder's priming.
TEST_P(SoundInStep, WithThePictures) {
    TempTree tree;
    const QString quiet = tree.file("quiet.mp3");
    // A quiet song for the first segment.
    WriteAudio(quiet, AudioSpec{"libmp3lame", "mp3", 44100, 3.0, 0.0, false, false, true});
    const QString path = tree.file("album" + FileEnding(GetParam()));
    // 25 frames (1 s) of the quiet song, then 50 frames of tone, in a 75-frame album of 3 s.
    EncodeAlbum({GetParam(), TvSystem::Pal, PictureQuality::High, kAlbumSize}, path,
                {{quiet, 25}, {toneSong(tree), 50}}, 75);

    const MediaFacts facts = ProbeMedia(path);
    ASSERT_TRUE(facts.video);
    // The sound first passes 0.25 at the video's start plus one second, within 12 ms; measuring
    // from the video's start lets any start offset the container gives both streams cancel out.
    EXPECT_NEAR(DecodeMonoSound(path).onset(0.25f), facts.video->start + 1.0, 0.012);
}

// Every album type, named by its word.
INSTANTIATE_TEST_SUITE_P(Types, SoundInStep, ::testing::ValuesIn(kAlbumTypes),
                         [](const auto& testInfo) { return AlbumTypeWord(testInfo.param).toStdString(); });

// Each segment plays the start of its song for its length, one after the other; silence follows them.
TEST(AlbumEncoder, PlaysTheSegmentsInTurnForTheirLengths) {
    TempTree tree;
    const QString tone = toneSong(tree);
    const QString quiet = tree.file("quiet.mp3");
    WriteAudio(quiet, AudioSpec{"libmp3lame", "mp3", 44100, 3.0, 0.0, false, false, true});
    const QString path = tree.file("album.mp4");

    // Segments of 20 frames are 0.8 s each: tone 0–0.8 s, quiet 0.8–1.6 s, tone again 1.6–2.4 s,
    // then nothing until the album ends at 100 frames, 4 s.
    const QStringList warnings =
        EncodeAlbum({AlbumType::MP4, TvSystem::Pal, PictureQuality::High, kAlbumSize}, path,
                    {{tone, 20}, {quiet, 20}, {tone, 20}}, 100);

    EXPECT_EQ(warnings, QStringList());
    const MonoSound sound = DecodeMonoSound(path);
    // Each window stays 0.1 s inside its segment's bounds, away from the edges.
    EXPECT_GT(sound.rms(0.1, 0.7), 0.25);
    EXPECT_LT(sound.rms(0.9, 1.5), 0.01);
    // The second tone segment plays loudly, so it starts its song from the beginning.
    EXPECT_GT(sound.rms(1.7, 2.3), 0.25);
    EXPECT_LT(sound.rms(2.5, 4.0), 0.01);
    // The track lasts the album's 4 s, within one PAL frame.
    EXPECT_NEAR(double(sound.samples.size()) / sound.sampleRate, 4.0, 0.04);
}

namespace {

class DvdAuthoring : public ::testing::TestWithParam<TvSystem> {};

} // namespace

// dvdauthor, which makes a DVD's VIDEO_TS folder, takes the file as it is, 16:9 and in its TV system.
TEST_P(DvdAuthoring, AcceptsTheDvdFile) {
    // The test is skipped where dvdauthor is not on the path.
    const QString dvdauthor = QStandardPaths::findExecutable("dvdauthor");
    if (dvdauthor.isEmpty())
        GTEST_SKIP() << "dvdauthor is not installed";
    TempTree tree;
    const QString path = tree.file("album.mpg");
    // The HD size is picked; the DVD file still comes out at the disc's own frame size.
    EncodeAlbum({AlbumType::DVD, GetParam(), PictureQuality::High, QSize(1280, 720)}, path,
                {{toneSong(tree), kFrames}}, kFrames);

    QProcess author;
    // Merged channels put dvdauthor's standard output and error into the one report that is
    // checked below.
    author.setProcessChannelMode(QProcess::MergedChannels);
    // -o names the output folder and -t makes a title from the file.
    author.start(dvdauthor, {"-o", tree.file("disc"), "-t", path});
    // Fails if dvdauthor does not finish within 60 seconds.
    ASSERT_TRUE(author.waitForFinished(60000));
    const QString report = QString::fromUtf8(author.readAll());
    EXPECT_EQ(author.exitCode(), 0) << report.toStdString();
    // dvdauthor can exit 0 while printing errors, so the report is searched for ERR: too.
    EXPECT_FALSE(report.contains("ERR:")) << report.toStdString();
    EXPECT_TRUE(report.contains("Aspect ratio: 16:9")) << report.toStdString();
    const QString standard = GetParam() == TvSystem::Pal ? "pal" : "ntsc";
    EXPECT_TRUE(report.contains("TV standard: " + standard)) << report.toStdString();
    EXPECT_TRUE(report.contains("ac3/2ch")) << report.toStdString();
    // A non-empty first VOB shows the title was written.
    EXPECT_GT(QFileInfo(tree.file("disc/VIDEO_TS/VTS_01_1.VOB")).size(), 0);
}

INSTANTIATE_TEST_SUITE_P(Systems, DvdAuthoring, ::testing::Values(TvSystem::Pal, TvSystem::Ntsc),
                         [](const auto& testInfo) { return TvSystemWord(testInfo.param).toStdString(); });
