// The ball-matching mechanic: a mark spreads through touching balls of one colour only, ends on
// rings, and the marked group goes on the next frame; walls go to the ground layer.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "picture/PictureFixture.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Physics2D.h"
#include "play/Ball.h"
#include "play/PlayComponents.h"

namespace {

using platform::GameObject;

class Balls : public picture_test::PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    registerPlayComponents();  // and with them the ball and ground layers
  }
  static Ball* ball(float x, float y, int color) {
    GameObject* object = GameObject::create("Ball");
    object->setLocalPosition({x, y, 0.0F});
    object->addComponent<platform::CircleCollider2D>()->radius = 10.0F;
    Ball* ball = object->addComponent<Ball>();
    ball->mn_ColorIndex = color;
    return ball;
  }
  // `count` touching balls of colour 1 on a circle: each touches its two neighbours only.
  static std::vector<Ball*> ring(int count) {
    const float step = 2.0F * 3.14159265F / static_cast<float>(count);
    const float around = 19.5F / (2.0F * std::sin(step / 2.0F));  // neighbours 19.5 apart: they overlap
    std::vector<Ball*> balls;
    for (int i = 0; i < count; ++i) {
      float a = step * static_cast<float>(i);
      balls.push_back(ball(around * std::cos(a), around * std::sin(a), 1));
    }
    return balls;
  }
  static int marked(const std::vector<Ball*>& balls) {
    int n = 0;
    for (Ball* b : balls) n += b->mbln_Destroy ? 1 : 0;
    return n;
  }
};

TEST_F(Balls, ARingIsMarkedWholeFromAnyOneOfItsBalls) {
  for (int start = 0; start < 12; ++start) {
    platform::Engine::reset();
    std::vector<Ball*> balls = ring(12);
    Ball* other = ball(500.0F, 0.0F, 1);  // same colour, touching none of them
    frames(1);                            // each ball looks up its layer and moves onto it
    ASSERT_EQ(balls[0]->gameObject().layer(), platform::layerByName("BALL"));
    balls[static_cast<std::size_t>(start)]->setDestroy();
    EXPECT_EQ(marked(balls), 12) << "from ball " << start;
    EXPECT_FALSE(other->mbln_Destroy);
    // Marking again (the fill meets marked balls the same way) changes nothing and ends.
    balls[static_cast<std::size_t>((start + 5) % 12)]->setDestroy();
    EXPECT_EQ(marked(balls), 12);
  }
}

TEST_F(Balls, AnotherColourStopsTheSpreadAndTheGroupGoesNextFrame) {
  // A row: three of colour 1, one of colour 2, three of colour 1, each touching the next.
  std::vector<Ball*> row;
  for (int i = 0; i < 7; ++i) row.push_back(ball(static_cast<float>(i) * 19.0F, 0.0F, i == 3 ? 2 : 1));
  frames(1);
  row[1]->setDestroy();
  std::vector<bool> expected{true, true, true, false, false, false, false};
  for (std::size_t i = 0; i < row.size(); ++i) EXPECT_EQ(row[i]->mbln_Destroy, expected[i]) << "ball " << i;

  std::vector<platform::ObjectRef> refs;
  for (Ball* b : row) refs.push_back(b->gameObject().ref());
  frames(1);
  for (std::size_t i = 0; i < refs.size(); ++i) EXPECT_EQ(refs[i].get() == nullptr, expected[i]) << "ball " << i;
  EXPECT_EQ(platform::Physics2D::colliderCount(), 4U);
}

TEST_F(Balls, AWallGoesToTheGroundLayer) {
  GameObject* wall = GameObject::create("Wall");
  wall->addComponent<Wall>();
  frames(1);
  EXPECT_EQ(wall->layer(), platform::layerByName("GROUND"));
}

}  // namespace
