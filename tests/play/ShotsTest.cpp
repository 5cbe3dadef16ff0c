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
  float pieceShows(const platform::TextureRef& withPiece, GameObject* shown = pieceObject()) {
    SpriteOnlyOneColor* fore = shown->getComponent<SpriteOnlyOneColor>();
    shown->setActive(false);
    platform::drawFrame(backend_->device());
    const auto without = backend_->device().readPixels(0, 0, kScreenWidth, kScreenHeight);
    shown->setActive(true);
    const Vec3 at = shown->position();
    const int w = fore->getWidth();
    const int h = fore->getHeight();
    int sampled = 0;
    int changed = 0;
    for (int y = 1; y < h; y += 4) {
      for (int x = 1; x < w; x += 4) {
        if (fore->pixels()[static_cast<std::size_t>(y * w + x)] != fore->onlyColor()) continue;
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
  const platform::TextureRef first = shot("00-start");
  seconds(1.0F);
  auto* appear = find("Image")->getComponent<platform::PixelDissolveEffect>();
  EXPECT_TRUE(appear->enable());
  EXPECT_GT(appear->amount(), 0.05F);
  EXPECT_LT(appear->amount(), 0.6F);
  shot("01-appear-halfway");

  waitForPlay();
  seconds(0.5F);
  EXPECT_GT(pieceShows(shot("02-piece-in-play")), 0.9F);
  seconds(1.5F);
  EXPECT_GT(pieceShows(shot("03-piece-in-play-settled")), 0.9F);

  dragPieceHome();
  seconds(0.4F);
  EXPECT_TRUE(active("ImageFore/OutLineEffect"));
  shot("04-completion-effect");
  seconds(0.8F);

  const int half = game()->msv_StageMax.get() / 2;
  while (game()->msv_StageCurrent.get() < half) {
    waitForPlay();
    dragPieceHome();
    seconds(1.1F);
  }
  seconds(1.6F);
  shot("05-half-coloured");

  // The hint, through its buttons and popups.
  click("UI Root/UI_INGAME/Bar/BTN_INGAME_Hint");
  seconds(0.7F);
  click("UI Root/Popups/UI_PopupYESNO/Window/btnYES");
  seconds(0.8F);
  click("UI Root/Popups/UI_PopupOK/Window/btnOK");
  seconds(0.7F);
  ASSERT_TRUE(active("ImageHint"));
  for (int i = 0; i < 30 && find("ImageHint")->getComponent<platform::SpriteRenderer>()->color().a < 1.0F; ++i) frames(1);
  EXPECT_GT(pieceShows(shot("06-hint-blinking"), find("ImageHint")), 0.9F);
  seconds(3.1F);
  EXPECT_FALSE(active("ImageHint"));

  click("UI Root/UI_INGAME/Bar/BTN_INGAME_Setting");
  seconds(0.8F);
  EXPECT_TRUE(active("UI Root/UI_SETTING/Window"));
  EXPECT_FALSE(active("UI Root/UI_SETTING/BTN_SETTING_Music/image"));
  click("UI Root/UI_SETTING/BTN_SETTING_Music");
  frames(2);
  EXPECT_TRUE(active("UI Root/UI_SETTING/BTN_SETTING_Music/image"));
  EXPECT_FALSE(GameData::getInstance().mbln_BGM);
  shot("07-settings-panel");
  click("UI Root/UI_SETTING/BTN_SETTING_Music");
  click("UI Root/UI_SETTING/BTN_SETTING_Close");
  seconds(0.8F);

  while (game()->m_State != GAMESTATE::GAMECLEAR) {
    waitForPlay();
    dragPieceHome();
    seconds(1.1F);
  }
  seconds(2.5F);
  const platform::TextureRef clear = shot("08-clear-panel");
  // The rainbow background now covers the corner where the backdrop showed.
  EXPECT_NE(clear->pixel(20, 400), first->pixel(20, 400));
  EXPECT_TRUE(active("UI Root/UI_GAMECLEAR/Banner/lblClear"));
  EXPECT_EQ(find("UI Root/UI_GAMECLEAR/Banner/lblClear")->getComponent<platform::UILabel>()->alpha(), 1.0F);
}

}  // namespace
}  // namespace play_test
