/*
 * Tests for the layout arithmetic of photos: FitPhotoSize scales a size into a frame and keeps its
 * proportions, PlacePicture fits a photo into a rectangle and centres it there, and
 * LayOutPhotoTile centres a framed picture inside a tile. Every expected value is an exact
 * integer, so any change in rounding fails a case.
 */
#include "photos/PhotoFit.h"
#include "tests/support/CaseNames.h"

#include <gtest/gtest.h>

using namespace lumiset;
using lumiset::test::LabelName;

struct FitCase {
    const char* label;
    QSize photo;
    QSize frame;
    QSize fitted;
};

class FitRule : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitRule, KeepsTheProportionsInIntegerArithmetic) {
    EXPECT_EQ(FitPhotoSize(GetParam().photo, GetParam().frame), GetParam().fitted);
}

// 4000 x 3000 into 117 x 72: at full height the width is 72 × 4000 / 3000 = 96, which fits, so the
// height limits. For the panorama, 117 × 1000 / 10000 = 11.7 gives 11, so fractions are dropped. A
// zero side in either size gives 0 x 0.
INSTANTIATE_TEST_SUITE_P(
    Photos, FitRule,
    ::testing::Values(FitCase{"height limits", {4000, 3000}, {117, 72}, {96, 72}},   // tile 125 x 80 less 8
                      FitCase{"width limits", {4000, 3000}, {195, 163}, {195, 146}}, // details preview
                      FitCase{"portrait takes the height", {3000, 4000}, {195, 163}, {122, 163}},
                      FitCase{"narrow frame portrait takes the width", {1000, 4000}, {30, 163}, {30, 120}},
                      FitCase{"square fits like landscape", {1000, 1000}, {195, 163}, {163, 163}},
                      FitCase{"panorama", {10000, 1000}, {117, 72}, {117, 11}},
                      FitCase{"photo without width", {0, 1000}, {117, 72}, {0, 0}},
                      FitCase{"frame without width", {4000, 3000}, {0, 72}, {0, 0}}),
    LabelName());

struct PlaceCase {
    const char* label;
    QSize photo;
    QRect area;
    QRect placed;
};

class Placement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(Placement, FitsAndCentresInTheArea) {
    EXPECT_EQ(PlacePicture(GetParam().photo, GetParam().area), GetParam().placed);
}

// Landscape into 200 x 200 is 200 x 150, moved down (200 − 150) / 2 = 25 from top 20, giving 45.
// For the portrait, 150 × 3000 / 4000 = 112.5 gives width 112, and (200 − 112) / 2 = 44. Areas
// partly left of x 0 are kept as given.
INSTANTIATE_TEST_SUITE_P(
    Areas, Placement,
    ::testing::Values(
        PlaceCase{"landscape centred down", {4000, 3000}, {10, 20, 200, 200}, {10, 45, 200, 150}},
        PlaceCase{"portrait centred across", {3000, 4000}, {0, 0, 200, 150}, {44, 0, 112, 150}},
        PlaceCase{
            "same proportions past the left edge", {4000, 3000}, {-80, 0, 1440, 1080}, {-80, 0, 1440, 1080}},
        // 145.5 rounded up is still the whole area: no hairline
        PlaceCase{"area rounded up by the caller", {4000, 3000}, {0, 0, 194, 146}, {0, 0, 194, 146}},
        PlaceCase{"wide photo past the left edge", {1000, 500}, {-80, 0, 1440, 720}, {-80, 0, 1440, 720}}),
    LabelName());

// The picture is fitted into the tile less 4 on each side (117 x 72 for 125 x 80), and the frame
// is the picture grown by 3 on each side; both are centred. With an unknown size, the frame is the
// tile less 1 on each side.
TEST(PhotoTile, FramesTheFittedPhotoAndCentresBothInTheTile) {
    struct Case {
        QSize photo, tile;
        QRect frame, picture;
    };
    const Case cases[] = {
        {{4000, 3000}, {125, 80}, {11, 1, 102, 78}, {14, 4, 96, 72}},     // the height limits
        {{3000, 4000}, {125, 80}, {32, 1, 60, 78}, {35, 4, 54, 72}},      // portrait
        {{4000, 3000}, {375, 240}, {30, 1, 315, 238}, {33, 4, 309, 232}}, // enlarged tiles
        {{10000, 1000}, {125, 80}, {1, 31, 123, 17}, {4, 34, 117, 11}},   // panorama
        {{0, 0}, {125, 80}, {1, 1, 123, 78}, {4, 4, 117, 72}},            // size unknown: the whole inside
    };
    for (const Case& c : cases) {
        const PhotoTile tile = LayOutPhotoTile(c.photo, c.tile);
        EXPECT_EQ(tile.frame, c.frame) << c.photo.width() << "x" << c.photo.height();
        EXPECT_EQ(tile.picture, c.picture) << c.photo.width() << "x" << c.photo.height();
    }
}
