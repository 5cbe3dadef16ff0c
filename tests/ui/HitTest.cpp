// The UI hit test seen from game code: VelUtility::isUIObject over and beside a hit box, through
// the UI camera, at screen sizes that fit the canvas differently.
#include <vector>

#include "UiFixture.h"
#include "util/VelUtility.h"

namespace uitest {
namespace {

TEST_F(UiTest, IsUIObjectTellsWhetherAScreenPointLiesOverAHitBox) {
  struct Case {
    int width, height;
  };
  const std::vector<Case> screens = {{1080, 1920}, {540, 960}, {1920, 1080}, {720, 1600}};
  for (const Case& s : screens) {
    Engine::reset();
    screen(s.width, s.height);
    UIRoot* root = makeRoot();
    Camera* camera = root->gameObject().findChild("Camera")->getComponent<Camera>();
    // A 200 x 100 box at canvas (100, 200), and the same on the default layer.
    UISprite* box = block("Box", &root->gameObject(), {100.0F, 200.0F}, 200.0F, 100.0F, Color::white());
    box->gameObject().addComponent<UIBoxCollider>();
    UISprite* plain = block("Plain", &root->gameObject(), {-300.0F, -300.0F}, 200.0F, 100.0F, Color::white());
    plain->gameObject().addComponent<UIBoxCollider>();
    plain->gameObject().setLayer(0);
    Engine::step(Time::kFixedDeltaTime);

    auto over = [&](Vec2 canvas) {
      Vec2 p = root->worldToScreen(canvas);
      return VelUtility::isUIObject(camera, {p.x, p.y, 0.0F});
    };
    std::string size = std::to_string(s.width) + " x " + std::to_string(s.height);
    EXPECT_TRUE(over({100.0F, 200.0F})) << size;
    EXPECT_TRUE(over({195.0F, 245.0F})) << size;   // inside a corner
    EXPECT_FALSE(over({210.0F, 200.0F})) << size;  // beside it
    EXPECT_FALSE(over({100.0F, 260.0F})) << size;  // above it
    EXPECT_FALSE(over({-300.0F, -300.0F})) << size;  // a box off the UI layer does not count
    // An inactive box is not there.
    box->gameObject().setActive(false);
    EXPECT_FALSE(over({100.0F, 200.0F})) << size;
  }
  EXPECT_FALSE(VelUtility::isUIObject(nullptr, {0.0F, 0.0F, 0.0F}));
}

}  // namespace
}  // namespace uitest
