// The UI gallery scene with the real assets: it loads, fills its grid, moves its bar, fades its
// popup and draws its Korean title; and scene files with faulty UI fields are refused by name.
#include <cstdlib>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/app/App.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/UIProgressBar.h"
#include "platform/ui/UITweener.h"
#include "platform/ui/Scroll.h"

namespace uitest {
namespace {

TEST_F(UiTest, GallerySceneShowsEveryWidget) {
  RenderDevice& device = screen(540, 960);
  ASSERT_TRUE(SceneManager::loadScene("UiGallery")) << (errors_.empty() ? "" : errors_.front());
  // Frames can be kept for a look: TINTARO_UI_SHOTS=<folder>.
  const char* shots = std::getenv("TINTARO_UI_SHOTS");
  for (int i = 0; i < 90; ++i) {
    Engine::step(Time::kFixedDeltaTime);
    drawFrame(device);
    if (shots != nullptr && (i == 0 || i % 30 == 29)) saveScreenshot(device, App::framePath(shots, i));
  }
  EXPECT_TRUE(errors_.empty()) << errors_.front();

  GameObject* grid = GameObject::find("UI Root/Scroll View/Grid");
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->childCount(), 30U);
  // Three per line: the fifth cell is the middle of the second line.
  EXPECT_EQ(grid->child(4)->localPosition().xy(), (Vec2{280.0F, -280.0F}));
  EXPECT_EQ(grid->child(29)->localPosition().xy(), (Vec2{560.0F, -9.0F * 280.0F}));
  auto* progress = GameObject::find("UI Root/Progress")->getComponent<UIProgressBar>();
  EXPECT_GT(progress->value(), 0.3F);  // 1.5 s into a 4 s fill
  auto* popup = GameObject::find("UI Root/Popup")->getComponent<UIPanel>();
  EXPECT_GT(popup->alpha(), 0.5F);

  // The title's box holds drawn glyphs over the background colour.
  auto* title = GameObject::find("UI Root/Title")->getComponent<UILabel>();
  auto* root = GameObject::find("UI Root")->getComponent<UIRoot>();
  Rect box = title->worldRect();
  Vec2 a = root->worldToScreen({box.xMin(), box.yMin()});
  Vec2 b = root->worldToScreen({box.xMax(), box.yMax()});
  int w = static_cast<int>(b.x - a.x);
  int h = static_cast<int>(b.y - a.y);
  ASSERT_GT(w, 100);
  std::vector<Color32> pixels = device.readPixels(static_cast<int>(a.x), static_cast<int>(a.y), w, h);
  const Color32 background{0xFC, 0xEF, 0xF3, 255};
  int inked = 0;
  for (const Color32& p : pixels) inked += p == background ? 0 : 1;
  EXPECT_GT(inked, w * h / 10);
}

TEST_F(UiTest, SceneFieldFaultsNameTheFieldAndRefuseTheScene) {
  struct Case {
    std::string component;
    std::string field;
  };
  const std::vector<Case> cases = {
      {R"({"type": "UILabel", "alignment": "middle"})", "alignment"},
      {R"({"type": "UISprite", "spriteType": "tiled"})", "spriteType"},
      {R"({"type": "UISprite", "border": [1, 2]})", "border"},
      {R"({"type": "UIButton", "onClick": [{"target": "Nowhere", "method": "BTN_X"}]})", "onClick"},
      {R"({"type": "UIButton", "onClick": [{"target": "Holder"}]})", "onClick"},
      {R"({"type": "UIScrollView", "direction": "diagonal"})", "direction"},
      {R"({"type": "UIGrid", "maxPerLine": -1})", "maxPerLine"},
      {R"({"type": "UITweenAlpha", "style": "bounce"})", "style"},
      {R"({"type": "UIProgressBar", "foreground": "Nowhere"})", "foreground"},
  };
  for (const Case& c : cases) {
    errors_.clear();
    files_->put("Scenes/Bad.json", R"({"objects": [{"name": "Holder", "components": [)" + c.component + "]}]}");
    EXPECT_FALSE(SceneManager::loadScene("Bad")) << c.component;
    bool named = false;
    for (const std::string& line : errors_) named = named || line.find(c.field) != std::string::npos;
    EXPECT_TRUE(named) << c.component;
  }
}

}  // namespace
}  // namespace uitest
