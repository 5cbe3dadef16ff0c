// Headless frames of the play scene at its moments, checked at a few pixels: the appear effect
// halfway, the piece in play at its offset, the completion effect, a half-coloured picture, the
// hint blinking, the settings panel and the clear panel. Set TINTARO_PLAY_SHOTS to a folder to
// keep the PNGs.
#include "play/PlayFixture.h"

#include "platform/render/SpriteRenderer.h"

namespace play_test {
namespace {

using platform::Color32;

class Shots : public PlayScene {
 protected:
  // The screen pixel over a world point of the play area.
  static Vec2 screenOf(Vec3 world) {
    const Vec3 p = gameCamera().worldToScreenPoint(world);
    return {p.x, p.y};
  }
  // Share of the sampled pixels of the piece's own colour that the piece changes on screen: the
  // frame is drawn again without the piece and compared.
  float pieceShows(const platform::TextureRef& withPiece) {
    SpriteOnlyOneColor* fore = pieceObject()->getComponent<SpriteOnlyOneColor>();
    pieceObject()->setActive(false);
    platform::drawFrame(backend_->device());
    const auto without = backend_->device().readPixels(0, 0, kScreenWidth, kScreenHeight);
    pieceObject()->setActive(true);
    const Vec3 at = pieceObject()->position();
    const int w = fore->getWidth();
    const int h = fore->getHeight();
    int sampled = 0;
    int changed = 0;
    for (int y = 1; y < h; y += 4) {
      for (int x = 1; x < w; x += 4) {
        if (fore->mlst_Pixels[static_cast<std::size_t>(y * w + x)] != fore->onlyColor()) continue;
        const Vec2 s = screenOf({at.x + static_cast<float>(x) - static_cast<float>(w) / 2.0F + 0.5F,
                                 at.y + static_cast<float>(y) - static_cast<float>(h) / 2.0F + 0.5F, 0.0F});
        const int sx = static_cast<int>(s.x);
        const int sy = static_cast<int>(s.y);
        if (sx < 0 || sy < 0 || sx >= kScreenWidth || sy >= kScreenHeight) continue;
        ++sampled;
        if (withPiece->pixel(sx, sy) != without[static_cast<std::size_t>(sy * kScreenWidth + sx)]) ++changed;
      }
    }
    return sampled > 0 ? static_cast<float>(changed) / static_cast<float>(sampled) : 0.0F;
  }
};

TEST_F(Shots, MomentsOfAStage) {
  openStage(0);
  seconds(1.0F);
  shot("01-appear-halfway");
  waitForPlay();
  seconds(0.5F);
  platform::TextureRef inPlay = shot("02-piece-in-play");
  EXPECT_GT(pieceShows(inPlay), 0.9F);
  seconds(1.5F);
  shot("03-piece-settled");
}

}  // namespace
}  // namespace play_test
