#include "production/ProductionProfile.h"

#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>

using namespace lumiset;

namespace {

struct ProfileCase {
    const char* name;
    AlbumType type;
    QSize size;
    int composers;
    int runLength;
    QSize composedPixels;
    bool keepBigBuffers;
};

class ProductionProfiles : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(ProductionProfiles, AreDecidedFromTheRequest) {
    const ProfileCase& expected = GetParam();
    ProductionRequest request = DefaultProductionRequest(expected.type);
    request.size = expected.size;
    const ProductionProfile profile = DecideProfile(request);
    EXPECT_EQ(profile.composers, expected.composers);
    EXPECT_EQ(profile.runLength, expected.runLength);
    EXPECT_EQ(profile.composed.pixels, expected.composedPixels);
    EXPECT_EQ(profile.keepBigBuffers, expected.keepBigBuffers);
    // Disc encoders get the cores the composers leave, at least one; the others choose for themselves.
    if (IsDiscType(expected.type))
        EXPECT_GE(profile.encoderThreads, 1);
    else
        EXPECT_EQ(profile.encoderThreads, 0);
    // Every composer has a run in reach, and the encoder's side one frame more.
    EXPECT_GT(profile.queueCapacity(), profile.composers * profile.runLength);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ProductionProfiles,
    ::testing::Values(ProfileCase{"Mp4At720p", AlbumType::MP4, {1280, 720}, 1, 1, {1280, 720}, true},
                      ProfileCase{"Mp4At1080p", AlbumType::MP4, {1920, 1080}, 1, 1, {1920, 1080}, false},
                      ProfileCase{"AviAt720p", AlbumType::AVI, {1280, 720}, 2, 1, {1280, 720}, true},
                      ProfileCase{"AviAt1080p", AlbumType::AVI, {1920, 1080}, 1, 1, {1920, 1080}, false},
                      ProfileCase{"DvdAt720p", AlbumType::DVD, {1280, 720}, 2, 12, {720, 576}, true},
                      ProfileCase{"DvdAt1080p", AlbumType::DVD, {1920, 1080}, 2, 12, {720, 576}, true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A window that produces an album must find the process as it was: Qt's pool back at its size.
TEST(RunSettingsScope, GrowsTheGlobalPoolForTheRunAndRestoresIt) {
    QThreadPool* pool = QThreadPool::globalInstance();
    const int before = pool->maxThreadCount();
    ProductionProfile profile;
    profile.composers = 2;
    {
        const RunSettingsScope scope(profile);
        EXPECT_GE(pool->maxThreadCount(), 2 + QThread::idealThreadCount());
    }
    EXPECT_EQ(pool->maxThreadCount(), before);
}

} // namespace
