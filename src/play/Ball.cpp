// The ball group's flood fill runs through the physics kit's overlap query: it stops at balls
// already marked, so rings of touching balls end.
#include "play/Ball.h"

#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Physics2D.h"

void Ball::start() { mn_LayerMask = platform::layerByName("BALL"); }

void Ball::update() {
  if (gameObject().layer() != mn_LayerMask) gameObject().setLayer(mn_LayerMask);
  if (mbln_Destroy) gameObject().destroy();
}

void Ball::setDestroy() {
  if (mbln_Destroy) return;
  mbln_Destroy = true;
  auto* collider = gameObject().getComponent<platform::Collider2D>();
  if (collider == nullptr) return;
  std::vector<platform::Collider2D*> touching;
  platform::Physics2D::overlapCollider(*collider, 1U << static_cast<unsigned>(mn_LayerMask), touching,
                                       kMaxNeighbours);
  // The list is ours: the recursive calls below fill lists of their own.
  for (platform::Collider2D* other : touching) {
    Ball* ball = other->gameObject().getComponent<Ball>();
    if (ball != nullptr && ball->mn_ColorIndex == mn_ColorIndex) ball->setDestroy();
  }
}

void Ball::readFields(platform::FieldReader& fields) { fields.read("mn_ColorIndex", mn_ColorIndex); }

void Wall::start() { gameObject().setLayer("GROUND"); }
