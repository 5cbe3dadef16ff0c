// The decoration gallery scenes on the real assets: the ball toy removes a tapped ball's group
// (and only balls of its colour), and the mascots show their sheet recoloured and animated.
#include "play/PlayFixture.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"
#include "play/Ball.h"
#include "play/colorReplacer.h"

namespace play_test {
namespace {

class ToyScenes : public PlayScene {};

TEST_F(ToyScenes, ATapOnTheBallToyRemovesTheTappedGroupOnly) {
  ASSERT_TRUE(platform::SceneManager::loadScene("BallToy")) << (errors_.empty() ? "" : errors_.front());
  frames(2);
  GameObject* balls = find("Balls");
  ASSERT_EQ(balls->childCount(), 9U * 12U);
  Ball* tapped = balls->child(0)->getComponent<Ball>();
  const int color = tapped->mn_ColorIndex;
  // Balls of other colours, counted before the tap, all stay.
  auto othersLeft = [&] {
    int n = 0;
    for (std::size_t i = 0; i < balls->childCount(); ++i) n += balls->child(i)->getComponent<Ball>()->mn_ColorIndex != color ? 1 : 0;
    return n;
  };
  const int others = othersLeft();
  const std::size_t count = balls->childCount();
  const platform::ObjectRef tappedRef = tapped->gameObject().ref();

  const platform::Camera* camera = platform::Camera::main();
  const Vec3 at = camera->worldToScreenPoint(tapped->gameObject().position());
  frame([&](platform::InputState& in) { in.mouseDown(0, {at.x, at.y}); });
  frame([&](platform::InputState& in) { in.mouseUp(0, {at.x, at.y}); });

  EXPECT_FALSE(tappedRef);
  EXPECT_LT(balls->childCount(), count);
  EXPECT_EQ(othersLeft(), others);
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(ToyScenes, TheMascotsAreRecolouredAndStepThroughTheirCells) {
  ASSERT_TRUE(platform::SceneManager::loadScene("MascotGallery")) << (errors_.empty() ? "" : errors_.front());
  frames(1);
  const platform::Color32 body{0x4F, 0xA3, 0xE0, 255};
  const platform::Color32 orange{0xF3, 0x92, 0x37, 255};
  auto* replacer = find("MascotOrange")->getComponent<colorReplacer>();
  int bodyLeft = 0;
  int orangeNow = 0;
  for (const platform::Color32& p : replacer->recoloredTexture2D->pixels32()) {
    bodyLeft += (p.r == body.r && p.g == body.g && p.b == body.b) ? 1 : 0;
    orangeNow += p == orange ? 1 : 0;
  }
  EXPECT_EQ(bodyLeft, 0);
  EXPECT_GT(orangeNow, 8 * 2000);  // each of the eight frames has a large body
  // The drawn-as-is mascot keeps its sheet and moves on by itself.
  auto* plain = find("MascotBlue")->getComponent<colorReplacer>();
  EXPECT_FALSE(plain->recoloredTexture2D);
  const platform::Vec2 first = platform::Material::named("MascotBlue")->mainTextureOffset();
  seconds(0.2F);
  EXPECT_FALSE(platform::Material::named("MascotBlue")->mainTextureOffset() == first);
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

}  // namespace
}  // namespace play_test
