// The piece's pixel bounds and the clamp that brings them into the visible play area.
#include <gtest/gtest.h>

#include "play/PieceView.h"

namespace {

using platform::Rect;
using platform::Vec2;

TEST(PieceView, ColourBoundsAreAroundThePictureCentre) {
  // 4 x 3, bottom row first: colour 2 covers x 1..2 of rows 1..2; colour 5 is absent.
  const std::vector<std::uint8_t> pixels{0, 0, 0, 0, 0, 2, 2, 0, 0, 0, 2, 255};
  EXPECT_EQ(piece_view::colourBounds(pixels, 4, 3, 2), (Rect{-1.0F, -0.5F, 2.0F, 2.0F}));
  EXPECT_EQ(piece_view::colourBounds(pixels, 4, 3, 0), (Rect{-2.0F, -1.5F, 4.0F, 3.0F}));
  EXPECT_FALSE(piece_view::colourBounds(pixels, 4, 3, 5).has_value());
  EXPECT_FALSE(piece_view::colourBounds(pixels, 4, 4, 2).has_value());  // fewer pixels than the size says
}

TEST(PieceView, KeepInViewMovesTheLeastAndKeepsTheBox) {
  const Rect area{-100.0F, -200.0F, 200.0F, 300.0F};  // x -100..100, y -200..100
  const Rect box{-150.0F, -150.0F, 300.0F, 300.0F};
  const Rect small{-10.0F, -10.0F, 20.0F, 20.0F};
  struct Case {
    const char* what;
    Vec2 at;
    Rect bounds;
    Vec2 kept;
  };
  const Case cases[] = {
      {"already inside stays", {30, -40}, small, {30, -40}},
      {"off the right edge comes back to it", {240, 0}, small, {90, 0}},
      {"under the top comes below it", {0, 95}, small, {0, 90}},
      {"off a corner comes in on both axes", {-200, -240}, small, {-90, -150}},  // y stops at the box
      {"pixels beside the position count", {30, 0}, {60, 0, 30, 10}, {10, 0}},
      {"wider than the area is centred on it", {70, 0}, {-150, -5, 300, 10}, {0, 0}},
  };
  for (const Case& c : cases) {
    const Vec2 got = piece_view::keepInView(c.at, c.bounds, area, box);
    EXPECT_FLOAT_EQ(got.x, c.kept.x) << c.what;
    EXPECT_FLOAT_EQ(got.y, c.kept.y) << c.what;
  }
}

}  // namespace
