#include "media/AlbumSound.h"
#include "core/Error.h"
#include "media/MusicFile.h"
#include "tests/media/AudioFixtures.h"
#include "tests/support/CaseNames.h"
#include "tests/support/TempTree.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

using namespace lumiset;
using namespace lumiset::test;

namespace {

constexpr int kTrackRate = 44100;

struct Track {
    std::vector<float> left, right;
    QStringList warnings;
};

// The whole track of `segments`, read in steps of an encoder's frame as the encoder reads it.
Track ReadTrack(const QList<AudioSegment>& segments, qint64 length) {
    AlbumSound sound(segments, kTrackRate, length);
    Track track;
    track.left.resize(size_t(length));
    track.right.resize(size_t(length));
    for (qint64 done = 0; done < length;) {
        const int n = int(std::min<qint64>(1152, length - done));
        sound.read(track.left.data() + done, track.right.data() + done, n);
        done += n;
    }
    track.warnings = sound.warnings();
    return track;
}

// Rises through zero between `from` and `to` (in samples): twice the tone's frequency a second.
int upwardZeroCrossings(const std::vector<float>& samples, qint64 from, qint64 to) {
    int crossings = 0;
    for (qint64 i = from + 1; i < to; ++i)
        if (samples[size_t(i - 1)] < 0 && samples[size_t(i)] >= 0)
            ++crossings;
    return crossings;
}

struct ShapeCase {
    const char* label;
    int sampleRate;
    int channels;
    const char* refusal; // what the message names; nullptr when the song is music
};

class SoundShapes : public ::testing::TestWithParam<ShapeCase> {};

} // namespace

// A file whose rate or channels no music has is refused by name where it is measured (import and
// production's plan) and where it is played, instead of being resampled into gigabytes; the sound at
// the bounds still plays, as the tone it holds.
TEST_P(SoundShapes, AreMusicOnlyWithinTheBounds) {
    const ShapeCase& c = GetParam();
    TempTree tree;
    const qint64 frames = 2 * qint64(c.sampleRate);
    const QString path =
        tree.write(QStringLiteral("声音.wav"), WaveFile(c.sampleRate, c.channels, frames, [&](int, qint64 n) {
                       return 0.5f * float(std::sin(2 * M_PI * 100 * n / c.sampleRate));
                   }));
    const qint64 length = 2 * kTrackRate;
    if (c.refusal) {
        try {
            const qint64 measured = MusicLengthMilliseconds(path);
            ADD_FAILURE() << "measured " << measured << " ms";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().startsWith(MusicSubject(path))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.refusal))) << e.message().toStdString();
        }
        const Track track = ReadTrack({{path, 50}}, length);
        ASSERT_EQ(track.warnings.size(), 1) << track.warnings.join('\n').toStdString();
        EXPECT_TRUE(track.warnings[0].startsWith(MusicSubject(path))) << track.warnings[0].toStdString();
        for (qint64 i = 0; i < length; ++i)
            ASSERT_EQ(track.left[size_t(i)], 0.f) << "sample " << i;
        return;
    }
    EXPECT_EQ(MusicLengthMilliseconds(path), 2000);
    const Track track = ReadTrack({{path, 50}}, length);
    EXPECT_EQ(track.warnings, QStringList());
    // A second of the middle: 100 periods of the tone, whatever slices it was resampled in.
    EXPECT_NEAR(upwardZeroCrossings(track.left, kTrackRate / 2, kTrackRate * 3 / 2), 100, 1);
    EXPECT_NEAR(upwardZeroCrossings(track.right, kTrackRate / 2, kTrackRate * 3 / 2), 100, 1);
}

INSTANTIATE_TEST_SUITE_P(Files, SoundShapes,
                         ::testing::Values(ShapeCase{"one hertz", 1, 1, "采样率 1 Hz"},
                                           ShapeCase{"below the lowest rate", 999, 2, "采样率 999 Hz"},
                                           ShapeCase{"above the highest rate", 800000, 2, "采样率 800000 Hz"},
                                           ShapeCase{"too many channels", 8000, 65, "声道数 65"},
                                           ShapeCase{"lowest rate", 1000, 2, nullptr},
                                           ShapeCase{"highest rate", 768000, 2, nullptr},
                                           ShapeCase{"most channels", 8000, 64, nullptr}),
                         LabelName());

// Where one song ends and the next begins, the sound ramps down instead of stepping from the tone's
// crest to the silence after it.
TEST(AlbumSound, RampsDownAtTheCutOfASong) {
    TempTree tree;
    // 21 album frames are 0.84 s: the tone is at its crest there.
    const double frequency = 370.25 / 0.84;
    const QString tone = tree.write("tone.wav", WaveFile(kTrackRate, 1, 3 * kTrackRate, [&](int, qint64 n) {
                                        return 0.8f * float(std::sin(2 * M_PI * frequency * n / kTrackRate));
                                    }));
    const QString quiet =
        tree.write("quiet.wav", WaveFile(kTrackRate, 1, 3 * kTrackRate, [](int, qint64) { return 0.f; }));
    const Track track = ReadTrack({{tone, 21}, {quiet, 29}}, 2 * kTrackRate);
    ASSERT_EQ(track.warnings, QStringList());
    const auto largestStep = [&](qint64 from, qint64 to) {
        float step = 0;
        for (qint64 i = from + 1; i < to; ++i)
            step = std::max(step, std::abs(track.left[size_t(i)] - track.left[size_t(i - 1)]));
        return step;
    };
    const qint64 cut = 21 * kTrackRate / 25;
    const float inTheSong = largestStep(kTrackRate / 10, cut - kTrackRate / 50);
    ASSERT_GT(inTheSong, 0.03f) << "the tone plays";
    EXPECT_LE(largestStep(cut - kTrackRate / 50, cut + kTrackRate / 50), inTheSong * 1.01f);
    EXPECT_LT(std::abs(track.left[size_t(cut - 1)]), 0.01f) << "silent by the cut";
}
// A mono song is heard at its own level on both sides, as a stereo song whose sides are equal.
TEST(AlbumSound, PlaysAMonoSongAtItsLevelOnBothSides) {
    TempTree tree;
    const auto tone = [](int, qint64 n) { return 0.5f * float(std::sin(2 * M_PI * 441 * n / kTrackRate)); };
    const QString mono = tree.write("mono.wav", WaveFile(kTrackRate, 1, kTrackRate, tone));
    const QString stereo = tree.write("stereo.wav", WaveFile(kTrackRate, 2, kTrackRate, tone));
    for (const QString& path : {mono, stereo}) {
        const Track track = ReadTrack({{path, 25}}, kTrackRate / 2);
        const auto peak = [](const std::vector<float>& samples) {
            float level = 0;
            for (const float sample : samples)
                level = std::max(level, std::abs(sample));
            return level;
        };
        EXPECT_NEAR(peak(track.left), 0.5f, 0.01f) << path.toStdString();
        EXPECT_NEAR(peak(track.right), 0.5f, 0.01f) << path.toStdString();
    }
}

// A float song holding what is no sound (NaN, infinities, values far beyond full scale) gives the
// encoders, which refuse NaN and infinities, only samples within full scale; the rest plays on.
TEST(AlbumSound, KeepsAFloatSongsSamplesWithinFullScale) {
    TempTree tree;
    const float wild[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), 1e30f, -1e30f};
    const QString path =
        tree.write("wild.wav", WaveFile(
                                   kTrackRate, 2, kTrackRate,
                                   [&](int, qint64 n) {
                                       return n % 1000 == 500
                                                  ? wild[(n / 1000) % 5]
                                                  : 0.5f * float(std::sin(2 * M_PI * 441 * n / kTrackRate));
                                   },
                                   true));
    const Track track = ReadTrack({{path, 25}}, kTrackRate);
    for (const std::vector<float>* side : {&track.left, &track.right})
        for (size_t i = 0; i < side->size(); ++i)
            ASSERT_TRUE(std::isfinite((*side)[i]) && std::abs((*side)[i]) <= 1.f) << i << ": " << (*side)[i];
    EXPECT_NEAR(upwardZeroCrossings(track.left, kTrackRate / 10, kTrackRate / 10 + kTrackRate / 4), 110, 2);
}
