// What each effect draws part-way: the dissolve's share and fixed order, the outline's band width,
// the rainbow's flow and mix, the reflection's sweep, the teleport-in's lines and the pixel-die's
// crumbling fall. Measured on the sample picture against its plain pixels.
#include <cmath>
#include <cstdlib>

#include "EffectsTestSupport.h"
#include "platform/effects/EffectImage.h"
#include "platform/render/RowBands.h"

namespace effectstest {
namespace {

using namespace platform;

bool coveredIn(const std::vector<Color32>& picture, int x, int y) {
  return picture[static_cast<std::size_t>(y * kW + x)].a != 0;
}

Color32 plainAt(const std::vector<Color32>& picture, int x, int y) {
  return picture[static_cast<std::size_t>(y * kW + x)];
}

TEST_F(EffectsTest, DissolveRemovesItsShareInAFixedOrder) {
  SpriteRenderer* renderer = picture();
  auto* dissolve = renderer->gameObject().addComponent<PixelDissolveEffect>();
  dissolve->setEnable(true);
  const std::vector<Color32> original = plain();
  std::size_t total = 0;
  for (const Color32& p : original) total += p.a != 0 ? 1 : 0;
  const Color32 front{255, 236, 170, 255};
  std::vector<bool> goneBefore(original.size(), false);
  for (float amount : {0.25F, 0.5F, 0.75F}) {
    SCOPED_TRACE(amount);
    dissolve->setAmount(amount);
    steps(1);
    Drawn shown = drawn(*renderer);
    std::size_t gone = 0;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const std::size_t i = static_cast<std::size_t>(y * kW + x);
        const Color32 now = shown.at(x, y);
        if (!coveredIn(original, x, y)) {
          EXPECT_EQ(now.a, 0);
          continue;
        }
        if (now.a == 0) {
          ++gone;
          goneBefore[i] = true;
          continue;
        }
        // What was gone at a smaller amount stays gone; what is left is the picture or nearer the
        // front's glow colour.
        EXPECT_FALSE(goneBefore[i]) << "pixel " << x << ", " << y << " came back";
        const Color32 was = original[i];
        EXPECT_LE(std::abs(now.r - front.r), std::abs(was.r - front.r));
        EXPECT_LE(std::abs(now.b - front.b), std::abs(was.b - front.b));
        EXPECT_EQ(now.a, was.a);
      }
    }
    const float share = static_cast<float>(gone) / static_cast<float>(total);
    EXPECT_NEAR(share, amount, 0.08F);
  }
}

TEST_F(EffectsTest, OutlineBandIsAsWideAsTheSpreadSays) {
  SpriteRenderer* renderer = picture();
  auto* outline = renderer->gameObject().addComponent<OutlineEffect>();
  outline->setEnable(true);
  outline->setSpread(0.1F);  // 6 pixels of the 60-pixel side
  const std::vector<Color32> original = plain();
  struct Ink {
    Color colour;
    std::uint8_t bandAlpha;
  };
  for (Ink ink : {Ink{{1.0F, 0.8F, 0.0F, 1.0F}, 255}, Ink{{0.0F, 0.5F, 1.0F, 0.5F}, 128}}) {
    SCOPED_TRACE(static_cast<int>(ink.bandAlpha));
    outline->setColor(ink.colour);
    steps(1);
    Drawn shown = drawn(*renderer);
    const Color32 want = Color32::from(ink.colour);
    for (int y = -shown.pad; y < kH + shown.pad; ++y) {
      for (int x = -shown.pad; x < kW + shown.pad; ++x) {
        const bool inside = x >= 0 && y >= 0 && x < kW && y < kH;
        if (inside && coveredIn(original, x, y)) {
          ASSERT_EQ(shown.at(x, y), plainAt(original, x, y));
          continue;
        }
        // Distance to the nearest covered pixel, by brute force.
        float nearest = 1e9F;
        for (int v = 0; v < kH; ++v) {
          for (int u = 0; u < kW; ++u) {
            if (!coveredIn(original, u, v)) continue;
            nearest = std::min(nearest, std::hypot(static_cast<float>(u - x), static_cast<float>(v - y)));
          }
        }
        const Color32 got = shown.at(x, y);
        if (nearest <= 6.0F) {
          ASSERT_EQ(got.a, ink.bandAlpha) << x << ", " << y;
          ASSERT_EQ(got.r, want.r);
          ASSERT_EQ(got.g, want.g);
        } else if (nearest >= 7.0F) {
          ASSERT_EQ(got.a, 0) << x << ", " << y;
        }
      }
    }
  }
}

TEST_F(EffectsTest, RainbowFlowsOverTheCoveredPixelsMixedInByAlpha) {
  const std::vector<Color32> original = plain();
  auto rainbowAt = [&](float alpha, int frames) {
    Engine::reset();
    SpriteRenderer* renderer = picture();
    auto* rainbow = renderer->gameObject().addComponent<PlasmaRainbowEffect>();
    rainbow->setEnable(true);
    rainbow->setAlpha(alpha);
    steps(frames);
    return drawn(*renderer);
  };
  const Drawn full = rainbowAt(1.0F, 10);
  const Drawn half = rainbowAt(0.5F, 10);
  const Drawn later = rainbowAt(1.0F, 30);
  int changed = 0;
  int moved = 0;
  int covered = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const Color32 was = plainAt(original, x, y);
      ASSERT_EQ(full.at(x, y).a, was.a);
      if (was.a == 0) continue;
      ++covered;
      changed += full.at(x, y) == was ? 0 : 1;
      moved += full.at(x, y) == later.at(x, y) ? 0 : 1;
      // Half the alpha lands between the plain colour and the full rainbow, channel by channel.
      for (auto channel : {&Color32::r, &Color32::g, &Color32::b}) {
        const int lo = std::min(was.*channel, full.at(x, y).*channel) - 1;
        const int hi = std::max(was.*channel, full.at(x, y).*channel) + 1;
        EXPECT_GE(half.at(x, y).*channel, lo);
        EXPECT_LE(half.at(x, y).*channel, hi);
      }
    }
  }
  EXPECT_GT(changed, covered * 9 / 10);
  EXPECT_GT(moved, covered / 2);
}

TEST_F(EffectsTest, ReflectionSweepsFromLeftToRightAndOnlyBrightens) {
  SpriteRenderer* renderer = picture();
  renderer->gameObject().addComponent<ShinyReflectionEffect>()->setEnable(true);
  const std::vector<Color32> original = plain();
  std::vector<float> centres;
  // 24 frames of 1/60 s cover the first 0.4 s of the sweep.
  for (int frame = 0; frame < 24; frame += 4) {
    steps(4);
    Drawn shown = drawn(*renderer);
    double sumX = 0.0;
    int lit = 0;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const Color32 was = plainAt(original, x, y);
        const Color32 now = shown.at(x, y);
        ASSERT_EQ(now.a, was.a);
        ASSERT_GE(now.r, was.r);
        ASSERT_GE(now.g, was.g);
        ASSERT_GE(now.b, was.b);
        if (now != was) {
          sumX += x + y;  // along the band's direction of travel
          ++lit;
        }
      }
    }
    if (lit > 0) centres.push_back(static_cast<float>(sumX / lit));
  }
  ASSERT_GE(centres.size(), 3U);
  for (std::size_t i = 1; i < centres.size(); ++i) EXPECT_GT(centres[i], centres[i - 1]);
  // In the pause after the sweep the picture is plain again.
  steps(static_cast<int>((ShinyReflectionEffect::kSweepSeconds + 0.2) * 60.0) - 24);
  Drawn paused = drawn(*renderer);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) ASSERT_EQ(paused.at(x, y), plainAt(original, x, y));
  }
}

TEST_F(EffectsTest, TeleportInShowsScrollingLinesWhileFadedIn) {
  SpriteRenderer* renderer = picture();
  auto* teleport = renderer->gameObject().addComponent<TeleportInEffect>();
  teleport->setEnable(true);
  teleport->setFade(0.6F);
  teleport->setAlpha(1.0F);
  const std::vector<Color32> original = plain();
  auto litRows = [&](const Drawn& shown, std::uint8_t dimAlpha) {
    std::vector<int> rows;
    for (int y = 0; y < kH; ++y) {
      int full = 0;
      for (int x = 0; x < kW; ++x) {
        const Color32 now = shown.at(x, y);
        if (!coveredIn(original, x, y)) {
          EXPECT_EQ(now.a, 0);
          continue;
        }
        // Lit pixels are whole; the others show with 1 - fade (and the alpha).
        EXPECT_TRUE(now.a == 255 || std::abs(now.a - dimAlpha) <= 1) << int(now.a);
        full += now.a == 255 ? 1 : 0;
      }
      if (full > kW / 10) rows.push_back(y);
    }
    return rows;
  };
  steps(1);
  const std::vector<int> first = litRows(drawn(*renderer), 102);
  EXPECT_FALSE(first.empty());
  steps(4);
  const std::vector<int> later = litRows(drawn(*renderer), 102);
  EXPECT_NE(first, later);
  // Alpha fades everything by itself.
  teleport->setAlpha(0.5F);
  steps(1);
  std::size_t brightest = 0;
  for (const Color32& p : drawn(*renderer).pixels) brightest = std::max<std::size_t>(brightest, p.a);
  EXPECT_NEAR(static_cast<double>(brightest), 128.0, 1.0);
}

// A picture as large as a piece on the phone screen is worked on in bands of rows over threads:
// the teleport-in (its sparkles come per block of rows) and the
// rainbow must look exactly as worked on whole.
TEST_F(EffectsTest, LargePicturesLookTheSameWorkedOnInBands) {
  constexpr int kBigW = 480;
  constexpr int kBigH = 566;  // bands then start inside blocks of four rows
  SpriteRenderer* renderer = picture("Big", kBigW, kBigH);
  auto* teleport = renderer->gameObject().addComponent<TeleportInEffect>();
  teleport->setFade(0.6F);
  teleport->setAlpha(0.8F);
  auto* rainbow = renderer->gameObject().addComponent<PlasmaRainbowEffect>();
  rainbow->setAlpha(0.7F);
  EffectImage image;
  image.assign(plain(kBigW, kBigH), kBigW, 0, 0, kBigW, kBigH, 0);
  const SpriteEffect* effects[] = {teleport, rainbow};
  for (const SpriteEffect* effect : effects) {
    for (const double seconds : {0.0, 1.37}) {
      std::vector<Color32> banded = image.pixels();
      effect->render(image, banded, seconds);
      std::vector<Color32> whole = image.pixels();
      {
        BandsOnCallerOnly oneBand;
        effect->render(image, whole, seconds);
      }
      EXPECT_NE(whole, image.pixels());
      EXPECT_EQ(banded, whole) << (effect == teleport ? "teleport-in" : "rainbow") << " at " << seconds << " s";
    }
  }
}

TEST_F(EffectsTest, PixelDieCrumblesFromTheBottomAndFadesMoreAsTheAmountGrows) {
  SpriteRenderer* renderer = picture();
  auto* die = renderer->gameObject().addComponent<PixelDieEffect>();
  die->setEnable(true);
  const std::vector<Color32> original = plain();
  int top = 0;
  int bottom = kH;
  for (int y = kH - 1; y >= 0; --y) {
    for (int x = 0; x < kW; ++x) {
      if (coveredIn(original, x, y)) {
        top = std::max(top, y);
        bottom = y;
      }
    }
  }
  double lastAlpha = 1e18;
  for (float amount : {0.0F, 0.3F, 0.6F, 0.9F}) {
    SCOPED_TRACE(amount);
    die->setAmount(amount);
    steps(1);
    Drawn shown = drawn(*renderer);
    double alpha = 0.0;
    int fallenBelow = 0;
    int inPlaceLow = 0;  // picture pixels still where they were, below and above the middle
    int inPlaceHigh = 0;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const Color32 p = shown.at(x, y);
        if (coveredIn(original, x, y) && p == plainAt(original, x, y)) (y < kH / 2 ? inPlaceLow : inPlaceHigh) += 1;
        if (y > top) {
          EXPECT_EQ(p.a, 0);  // nothing rises above the picture
        }
        alpha += p.a;
        fallenBelow += y < bottom && p.a != 0 ? 1 : 0;
      }
    }
    ASSERT_GT(alpha, 0.0);
    EXPECT_LT(alpha, lastAlpha);
    // Part-way, the picture crumbles from the bottom up and falling blocks show below its lowest
    // row (which goes first, so late on there is little left to fall there).
    if (amount == 0.0F) {
      EXPECT_EQ(fallenBelow, 0);
    } else if (amount < 0.8F) {
      EXPECT_GT(fallenBelow, 0);
      EXPECT_LT(inPlaceLow, inPlaceHigh);
    }
    lastAlpha = alpha;
  }
}

}  // namespace
}  // namespace effectstest
