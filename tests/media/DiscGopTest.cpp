// Disc players and authoring tools expect a key frame at least every 15 coded frames on PAL discs and every
// 18 on NTSC discs (about 0.6 s): the longest gap between key frames is read back from every disc file.
#include "media/AlbumEncoder.h"
#include "media/FfmpegHolders.h"
#include "media/MediaError.h"
#include "media/MediaLog.h"
#include "tests/media/AlbumFixtures.h"
#include "tests/media/AudioFixtures.h"
#include "tests/support/TempTree.h"

#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace lumiset;
using namespace lumiset::test;

namespace {

// Whether each decoded picture, in showing order, is a key (intra) frame.
std::vector<bool> KeyFrames(const QString& path) {
    const MediaLogRedirect quiet;
    AVFormatContext* raw = nullptr;
    CheckMedia(avformat_open_input(&raw, QFile::encodeName(path).constData(), nullptr, nullptr), "open");
    const InputFormatHolder input(raw);
    CheckMedia(avformat_find_stream_info(raw, nullptr), "stream info");
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    CheckMedia(index, "video stream");
    const CodecContextHolder decoder(avcodec_alloc_context3(codec));
    CheckMedia(avcodec_parameters_to_context(decoder.get(), raw->streams[index]->codecpar), "parameters");
    CheckMedia(avcodec_open2(decoder.get(), codec, nullptr), "decoder");
    const PacketHolder packet = NewPacket();
    const FrameHolder frame = NewFrame();
    std::vector<bool> keys;
    const auto drain = [&] {
        while (avcodec_receive_frame(decoder.get(), frame.get()) >= 0) {
            keys.push_back(frame->pict_type == AV_PICTURE_TYPE_I);
            av_frame_unref(frame.get());
        }
    };
    while (av_read_frame(raw, packet.get()) >= 0) {
        if (packet->stream_index == index) {
            avcodec_send_packet(decoder.get(), packet.get());
            drain();
        }
        av_packet_unref(packet.get());
    }
    avcodec_send_packet(decoder.get(), nullptr);
    drain();
    return keys;
}

// The most coded frames from one key frame to the next, counting the first; the last group, cut short by
// the end of the film, counts too.
int LongestGroup(const std::vector<bool>& keys) {
    int longest = 0;
    int current = 0;
    for (const bool key : keys) {
        if (key && current > 0) {
            longest = std::max(longest, current);
            current = 0;
        }
        ++current;
    }
    return std::max(longest, current);
}

struct DiscCase {
    const char* label;
    AlbumType type;
    TvSystem tv;
    int longestGroup; // at most
};

class DiscGroups : public ::testing::TestWithParam<DiscCase> {};

TEST_P(DiscGroups, HaveAKeyFrameAsOftenAsTheDiscAsks) {
    const DiscCase& disc = GetParam();
    TempTree tree;
    const QString song = tree.file("tone.mp3");
    WriteAudio(song, AudioSpec{});
    const QString path = tree.file(QStringLiteral("disc") + FileEnding(disc.type));
    constexpr int kFrames = 100; // four seconds: several groups on either system
    const EncoderSettings settings{disc.type, disc.tv, PictureQuality::High, {352, 288}};
    EXPECT_EQ(EncodeAlbum(settings, path, {{song, 25}}, kFrames, NoisyPicture), QStringList());

    const std::vector<bool> keys = KeyFrames(path);
    ASSERT_GE(keys.size(), size_t(kFrames));
    EXPECT_GE(std::count(keys.begin(), keys.end(), true), 4) << "too few groups to measure";
    EXPECT_LE(LongestGroup(keys), disc.longestGroup);
}

INSTANTIATE_TEST_SUITE_P(Discs, DiscGroups,
                         ::testing::Values(DiscCase{"VCD_PAL", AlbumType::VCD, TvSystem::Pal, 15},
                                           DiscCase{"VCD_NTSC", AlbumType::VCD, TvSystem::Ntsc, 18},
                                           DiscCase{"SVCD_PAL", AlbumType::SVCD, TvSystem::Pal, 15},
                                           DiscCase{"SVCD_NTSC", AlbumType::SVCD, TvSystem::Ntsc, 18},
                                           DiscCase{"DVD_PAL", AlbumType::DVD, TvSystem::Pal, 15},
                                           DiscCase{"DVD_NTSC", AlbumType::DVD, TvSystem::Ntsc, 18}),
                         [](const ::testing::TestParamInfo<DiscCase>& testInfo) {
                             return testInfo.param.label;
                         });

} // namespace
