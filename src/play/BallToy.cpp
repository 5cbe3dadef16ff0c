// The ball toy: honeycomb rows (every other row shifted by half a ball) so each ball touches up
// to six neighbours, and taps turned into world points through the main camera.
#include "play/BallToy.h"

#include <cmath>

#include "platform/app/Input.h"
#include "platform/base/Random.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "play/Ball.h"

// Builds a grid of balls as children of this object, then turns mouse presses into group removals.
// The random index given to each ball picks its tint and is also what Ball::setDestroy() compares
// when a mark spreads. A press that finds no ball, touches nothing on the ground layer and leaves
// no Ball among the children runs the same fill again.
void BallToy::start() { fill(); }

void BallToy::fill() {
  // Runs from the last child to the first, so the indices still to visit stay valid even if a
  // destroyed child leaves the list at once. Old balls go before the template check, so a missing
  // template or empty `colors` leaves the toy empty.
  for (std::size_t i = gameObject().childCount(); i > 0; --i) gameObject().child(i - 1)->destroy();
  const platform::GameObject* original = mp_BallTemplate.get();
  if (original == nullptr || colors.empty()) return;
  // Height of an equilateral triangle with side `spacing`. For 40 it is about 34.64, and with the
  // half shift of 20 the distance to a ball in the next row is again 40.
  const float rowHeight = spacing * std::sqrt(3.0F) / 2.0F;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      platform::GameObject* ball = platform::GameObject::instantiate(*original, &gameObject());
      float shift = (row % 2 == 1) ? spacing / 2.0F : 0.0F;
      ball->setLocalPosition({origin.x + shift + spacing * static_cast<float>(column),
                              origin.y + rowHeight * static_cast<float>(row), 0.0F});
      int color = platform::randomRange(0, static_cast<int>(colors.size()));
      // The template must carry a Ball, as the result is used unchecked; the renderer is optional.
      ball->getComponent<Ball>()->mn_ColorIndex = color;
      if (auto* renderer = ball->getComponent<platform::SpriteRenderer>()) {
        renderer->setColor(colors[static_cast<std::size_t>(color)]);
      }
      // Activated last, once position, index and tint are set.
      ball->setActive(true);
    }
  }
}

bool BallToy::tapAt(platform::Vec2 world) {
  platform::Collider2D* hit = platform::Physics2D::overlapPoint(world, platform::layerMask("BALL"));
  Ball* ball = hit != nullptr ? hit->gameObject().getComponent<Ball>() : nullptr;
  if (ball == nullptr) return false;
  ball->setDestroy();
  return true;
}

void BallToy::update() {
  if (!platform::Input::getMouseButtonDown(0)) return;
  const platform::Camera* camera = platform::Camera::main();
  if (camera == nullptr) return;
  platform::Vec3 world = camera->screenToWorldPoint(platform::Input::mousePosition());
  // A tap on empty space (every group gone) fills the box again.
  if (!tapAt({world.x, world.y}) && platform::Physics2D::overlapPoint({world.x, world.y}, platform::layerMask("GROUND")) == nullptr &&
      gameObject().getComponentInChildren<Ball>() == nullptr) {
    fill();
  }
}

void BallToy::readFields(platform::FieldReader& fields) {
  fields.readRef("mp_BallTemplate", mp_BallTemplate);
  fields.read("columns", columns);
  fields.read("rows", rows);
  fields.read("spacing", spacing);
  fields.read("origin", origin);
  fields.read("colors", colors);
}
