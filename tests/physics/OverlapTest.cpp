// The overlap queries: which shapes touch, the layer mask, the result cap, and colliders that
// move, grow, or leave the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/EngineFixture.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Physics2D.h"

namespace {

using platform::BoxCollider2D;
using platform::CircleCollider2D;
using platform::Collider2D;
using platform::GameObject;
using platform::Physics2D;

class Overlap : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The two layers the game names at start-up, which these queries mask by.
    platform::nameLayer(8, "GROUND");
    platform::nameLayer(9, "BALL");
  }
  static CircleCollider2D* circle(float x, float y, float radius, int layer = 0) {
    GameObject* object = GameObject::create("Circle");
    object->setLocalPosition({x, y, 0.0F});
    object->setLayer(layer);
    auto* collider = object->addComponent<CircleCollider2D>();
    collider->radius = radius;
    return collider;
  }
  static BoxCollider2D* box(float x, float y, float w, float h, int layer = 0) {
    GameObject* object = GameObject::create("Box");
    object->setLocalPosition({x, y, 0.0F});
    object->setLayer(layer);
    auto* collider = object->addComponent<BoxCollider2D>();
    collider->size = {w, h};
    return collider;
  }
  static std::vector<Collider2D*> touching(const Collider2D& collider, unsigned mask = ~0U, std::size_t max = 10) {
    std::vector<Collider2D*> found;
    Physics2D::overlapCollider(collider, mask, found, max);
    return found;
  }
};

TEST_F(Overlap, ShapesThatTouchOrCrossAreFoundAndApartAreNot) {
  struct Case {
    const char* what;
    float x, y;  // the second shape's centre; the first is a circle of radius 10 at the origin
    bool asBox;
    bool expected;
  };
  const Case cases[] = {
      {"circles crossing", 15.0F, 0.0F, false, true},
      {"circles touching exactly", 20.0F, 0.0F, false, true},
      {"circles a little apart", 20.5F, 0.0F, false, false},
      {"circles apart on a diagonal", 14.5F, 14.5F, false, false},
      {"box (20 x 20) reaching the circle", 19.5F, 0.0F, true, true},
      {"box beyond the circle", 20.5F, 0.0F, true, false},
      {"box corner near but clear of the circle", 17.5F, 17.5F, true, false},
  };
  for (const Case& c : cases) {
    platform::Engine::reset();
    CircleCollider2D* first = circle(0.0F, 0.0F, 10.0F);
    Collider2D* second = c.asBox ? static_cast<Collider2D*>(box(c.x, c.y, 20.0F, 20.0F)) : circle(c.x, c.y, 10.0F);
    std::vector<Collider2D*> found = touching(*first);
    EXPECT_EQ(found.size() == 1 && found[0] == second, c.expected) << c.what;
    // The query is symmetric, and a collider never finds itself.
    EXPECT_EQ(touching(*second).size(), c.expected ? 1U : 0U) << c.what;
  }
}

TEST_F(Overlap, LayerMaskAndResultCapFilterTheFinds) {
  CircleCollider2D* centre = circle(0.0F, 0.0F, 10.0F, 9);
  std::vector<Collider2D*> sameLayer;
  for (int i = 0; i < 12; ++i) sameLayer.push_back(circle(static_cast<float>(i % 3) - 1.0F, static_cast<float>(i / 3), 5.0F, 9));
  CircleCollider2D* ground = circle(2.0F, 0.0F, 5.0F, 8);

  EXPECT_EQ(touching(*centre, platform::layerMask("BALL"), 100).size(), 12U);
  std::vector<Collider2D*> onGround = touching(*centre, platform::layerMask("GROUND"), 100);
  ASSERT_EQ(onGround.size(), 1U);
  EXPECT_EQ(onGround[0], ground);
  EXPECT_EQ(touching(*centre, platform::layerMask("BALL") | platform::layerMask("GROUND"), 100).size(), 13U);
  EXPECT_EQ(touching(*centre, platform::layerMask("UI"), 100).size(), 0U);
  std::vector<Collider2D*> capped = touching(*centre, ~0U, 10);
  EXPECT_EQ(capped.size(), 10U);
  // A layer change counts at the next query.
  ground->gameObject().setLayer(9);
  EXPECT_EQ(touching(*centre, platform::layerMask("BALL"), 100).size(), 13U);
}

TEST_F(Overlap, QueriesSeeObjectsWhereTheyAreNowAndOnlyWhileActive) {
  CircleCollider2D* a = circle(0.0F, 0.0F, 10.0F);
  CircleCollider2D* b = circle(100.0F, 0.0F, 10.0F);
  EXPECT_TRUE(touching(*a).empty());

  // Moved next to it (through its parent), then grown by scale instead.
  GameObject* holder = GameObject::create("Holder");
  b->gameObject().setParent(holder);
  holder->setLocalPosition({-85.0F, 0.0F, 0.0F});
  EXPECT_EQ(touching(*a).size(), 1U);
  holder->setLocalPosition({0.0F, 0.0F, 0.0F});
  EXPECT_TRUE(touching(*a).empty());
  b->gameObject().setLocalScale({9.5F, 9.5F, 1.0F});  // radius 95 reaches to 5 from the centre
  EXPECT_EQ(touching(*a).size(), 1U);

  // Deactivated, disabled or destroyed colliders leave the world; reactivated ones come back.
  b->gameObject().setActive(false);
  EXPECT_TRUE(touching(*a).empty());
  EXPECT_TRUE(touching(*b).empty());
  b->gameObject().setActive(true);
  EXPECT_EQ(touching(*a).size(), 1U);
  b->setEnabled(false);
  EXPECT_TRUE(touching(*a).empty());
  b->setEnabled(true);
  b->gameObject().destroy();
  steps(1);
  EXPECT_TRUE(touching(*a).empty());
  EXPECT_EQ(Physics2D::colliderCount(), 1U);
}

TEST_F(Overlap, PointQueryFindsTheShapeUnderIt) {
  CircleCollider2D* ball = circle(50.0F, 50.0F, 10.0F, 9);
  box(0.0F, 0.0F, 40.0F, 10.0F, 8);
  EXPECT_EQ(Physics2D::overlapPoint({55.0F, 55.0F}, platform::layerMask("BALL")), ball);
  EXPECT_EQ(Physics2D::overlapPoint({58.0F, 58.0F}, platform::layerMask("BALL")), nullptr);  // outside the round
  EXPECT_EQ(Physics2D::overlapPoint({55.0F, 55.0F}, platform::layerMask("GROUND")), nullptr);
  ASSERT_NE(Physics2D::overlapPoint({19.0F, -4.0F}, platform::layerMask("GROUND")), nullptr);
  EXPECT_EQ(Physics2D::overlapPoint({21.0F, 0.0F}, ~0U), nullptr);
}

}  // namespace
