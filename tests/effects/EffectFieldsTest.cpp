// The effects' scene-file fields: values read as written, and a value out of range refused with
// a message naming the file, the object and the field.
#include <memory>

#include "EffectsTestSupport.h"
#include "platform/base/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/RenderComponents.h"
#include "support/ResourceSwap.h"

namespace effectstest {
namespace {

using namespace platform;

// Each test passes component JSON to load(), which wraps it into a one-object scene, stores it in
// memory files and runs the real scene loader on it. The tests then judge the result by load()'s
// return value, by the getters of the components on "Piece", or by the messages gathered in
// errors_. Component types are registered in SetUp, ahead of any load, because the scenes refer to
// them by type name.
class EffectFields : public EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    registerRenderComponents();
    registerEffectComponents();
  }
  void TearDown() override {
    EffectsTest::TearDown();
  }
  // A scene with one object "Piece" carrying a renderer and the given components (JSON text).
  bool load(const std::string& components) {
    // The text is spliced in after the renderer's trailing comma, so it must hold at least one
    // JSON object, with commas between several and none at the end.
    files_->put("Scenes/Fx.json", R"({"objects": [{"name": "Piece", "components": [{"type": "SpriteRenderer"}, )" +
                                      components + "]}]}");
    return SceneManager::loadScene("Fx");
  }

  testing_support::ResourceSwap<> resources_;  // memory files for the test
  // Points into resources_, so it must stay declared after it: members are initialised in
  // declaration order.
  MemoryResources* files_ = &resources_.files();

 private:
};

TEST_F(EffectFields, ReadsEveryParameter) {
  ASSERT_TRUE(load(R"({"type": "PixelDissolveEffect", "enable": true, "amount": 0.25},
                      {"type": "TeleportInEffect", "fade": 0.5, "alpha": 0.75},
                      {"type": "PlasmaRainbowEffect", "enable": true, "alpha": 0.4},
                      {"type": "ShinyReflectionEffect", "enable": true},
                      {"type": "OutlineEffect", "color": [1, 0.5, 0, 0.5], "spread": 0.02},
                      {"type": "PixelDieEffect", "amount": 0.6})"))
      << (errors_.empty() ? "" : errors_.front());
  GameObject* piece = GameObject::find("Piece");
  ASSERT_NE(piece, nullptr);
  EXPECT_TRUE(piece->getComponent<PixelDissolveEffect>()->enable());
  EXPECT_FLOAT_EQ(piece->getComponent<PixelDissolveEffect>()->amount(), 0.25F);
  // The JSON leaves "enable" out here, so this checks that the effect stays off unless the scene
  // switches it on.
  EXPECT_FALSE(piece->getComponent<TeleportInEffect>()->enable());
  EXPECT_FLOAT_EQ(piece->getComponent<TeleportInEffect>()->fade(), 0.5F);
  EXPECT_FLOAT_EQ(piece->getComponent<TeleportInEffect>()->alpha(), 0.75F);
  EXPECT_FLOAT_EQ(piece->getComponent<PlasmaRainbowEffect>()->alpha(), 0.4F);
  EXPECT_TRUE(piece->getComponent<ShinyReflectionEffect>()->enable());
  // Exact comparison works because 1, 0.5 and 0 have exact float values.
  EXPECT_EQ(piece->getComponent<OutlineEffect>()->color(), (Color{1.0F, 0.5F, 0.0F, 0.5F}));
  EXPECT_FLOAT_EQ(piece->getComponent<OutlineEffect>()->spread(), 0.02F);
  EXPECT_FLOAT_EQ(piece->getComponent<PixelDieEffect>()->amount(), 0.6F);
  // The first effect brought the worker along.
  EXPECT_NE(piece->getComponent<SpriteEffectStack>(), nullptr);
}

TEST_F(EffectFields, RefusesValuesOutOfRange) {
  struct Bad {
    const char* component;
    const char* field;
  };
  // Each entry breaks one field: above the range, below it, a single colour channel of 2 among
  // valid ones, and text where a number belongs.
  const Bad cases[] = {
      {R"({"type": "PixelDissolveEffect", "amount": 1.5})", "PixelDissolveEffect.amount"},
      {R"({"type": "TeleportInEffect", "fade": -0.1})", "TeleportInEffect.fade"},
      {R"({"type": "PlasmaRainbowEffect", "alpha": 2})", "PlasmaRainbowEffect.alpha"},
      {R"({"type": "OutlineEffect", "color": [1, 2, 0, 1]})", "OutlineEffect.color"},
      {R"({"type": "PixelDieEffect", "amount": "all"})", "PixelDieEffect.amount"},
  };
  for (const Bad& bad : cases) {
    SCOPED_TRACE(bad.field);
    // Without this, messages from an earlier case would still be searched.
    errors_.clear();
    EXPECT_FALSE(load(bad.component));
    bool named = false;
    for (const std::string& line : errors_) {
      // Object and field must appear in the same message; two messages naming one each do not
      // count.
      named = named || (line.find("Piece") != std::string::npos && line.find(bad.field) != std::string::npos);
    }
    EXPECT_TRUE(named) << (errors_.empty() ? "no error" : errors_.front());
  }
}

}  // namespace
}  // namespace effectstest
