// Bounds of drawn object trees and layer changes down a tree.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "util/VelMath.h"
#include "util/VelUtility.h"

namespace {

using platform::Bounds;
using platform::GameObject;
using platform::Vec3;

class TreeBounds : public ::testing::Test {
 protected:
  void SetUp() override { platform::Engine::reset(); }
  void TearDown() override { platform::Engine::reset(); }

  // An object at `position` under `parent`; with a w x h unit sprite when w > 0.
  static GameObject* node(const char* name, Vec3 position, GameObject* parent = nullptr, float w = 0, float h = 0) {
    GameObject* object = GameObject::create(name, parent);
    object->setLocalPosition(position);
    if (w > 0.0F) {
      auto* renderer = object->addComponent<platform::SpriteRenderer>();
      platform::TextureRef texture = platform::Texture::create(static_cast<int>(w), static_cast<int>(h));
      renderer->setSprite(platform::Sprite::create(texture, {0, 0, w, h}, {0.5F, 0.5F}, 1.0F));
    }
    return object;
  }
};

TEST_F(TreeBounds, RenderBoundsAndTreeBounds) {
  GameObject* picture = node("picture", {10, 20, 0}, nullptr, 40, 30);
  GameObject* group = node("group", {100, 0, 0});
  node("a", {10, 0, 0}, group, 4, 4);               // world 108..112 x -2..2
  GameObject* holder = node("holder", {-20, 0, 0}, group);
  node("deep", {0, 50, 0}, holder, 2, 2);           // world 79..81 x 49..51
  GameObject* lonely = node("lonely", {7, 8, 9});

  struct Case {
    const char* name;
    Bounds got;
    Vec3 min, max;
  };
  const Case cases[] = {
      {"a renderer's own box", VelMath::getRenderBounds(picture), {-10, 5, 0}, {30, 35, 0}},
      {"no renderer: empty at the origin", VelMath::getRenderBounds(group), {}, {}},
      {"calcBounds keeps a renderer's box", VelMath::calcBounds(picture), {-10, 5, 0}, {30, 35, 0}},
      {"children grow a box from the object's position", VelMath::calcBounds(group), {79, -2, 0}, {112, 51, 0}},
      {"no renderer and no children: the position", VelMath::calcBounds(lonely), {7, 8, 9}, {7, 8, 9}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.got.min(), c.min) << c.name;
    EXPECT_EQ(c.got.max(), c.max) << c.name;
  }
  // A renderer box of zero width counts as none: the object's position joins the children's box.
  GameObject* flat = node("flat", {0, 0, 0}, nullptr, 1, 1);
  flat->setLocalScale({0, 1, 1});
  node("kid", {5, 5, 0}, flat, 2, 2);
  Bounds box = VelMath::calcBounds(flat);
  EXPECT_EQ(box.min(), (Vec3{0, 0, 0}));
  EXPECT_EQ(box.max(), (Vec3{0, 6, 0}));  // the child, squashed in x by the zero scale, spans y 4..6
}

TEST_F(TreeBounds, ChangeLayerReachesEveryDescendant) {
  GameObject* root = node("root", {});
  GameObject* child = node("child", {}, root);
  GameObject* grandchild = node("grandchild", {}, child);
  grandchild->setActive(false);
  GameObject* sibling = node("sibling", {});
  int ui = platform::layerByName("UI");
  VelUtility::ChangeLayer(root, ui);
  EXPECT_EQ(root->layer(), ui);
  EXPECT_EQ(child->layer(), ui);
  EXPECT_EQ(grandchild->layer(), ui);  // inactive ones too
  EXPECT_EQ(sibling->layer(), 0);
}

}  // namespace
