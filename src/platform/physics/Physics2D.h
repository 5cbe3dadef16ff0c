// 2D colliders on scene objects (circles and boxes in world units, following their object's
// position and scale) and the overlap queries the game asks of them, filtered by layer mask.
// Colliders take part while their component is active and enabled; nothing is simulated.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {

struct ColliderBody;  // the collider's Box2D body, made while the collider takes part

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  // The shape's centre relative to the object's position, in the object's local units.
  Vec2 offset{0.0F, 0.0F};

  // True while the collider is in the physics world (active and enabled).
  bool isInWorld() const { return body_ != nullptr; }
  // The collider's body, for the physics kit only.
  ColliderBody* body() const { return body_.get(); }

  // Scene field "offset" ([x, y]); the shapes add their own.
  void readFields(FieldReader& fields) override;

 protected:
  Collider2D();
  Collider2D(const Collider2D& other);

  void onEnable() override;
  void onDisable() override;

 private:
  friend class Physics2D;
  std::unique_ptr<ColliderBody> body_;
};

class CircleCollider2D : public Collider2D {
 public:
  CircleCollider2D() = default;
  CircleCollider2D(const CircleCollider2D& other) = default;

  // Radius in local units; the object's larger scale axis scales it.
  float radius = 0.5F;

  // Scene fields "offset", "radius".
  void readFields(FieldReader& fields) override;
};

class BoxCollider2D : public Collider2D {
 public:
  BoxCollider2D() = default;
  BoxCollider2D(const BoxCollider2D& other) = default;

  // Width and height in local units, scaled by the object's scale.
  Vec2 size{1.0F, 1.0F};

  // Scene fields "offset", "size" ([w, h]).
  void readFields(FieldReader& fields) override;
};

class Physics2D {
 public:
  // Every collider other than `collider` whose shape overlaps (or touches) it and whose object's
  // layer is in `layerMask`, at most `maxResults` of them, written to `results` (cleared first).
  // Returns the number found; 0 when `collider` is not in the world.
  static std::size_t overlapCollider(const Collider2D& collider, unsigned layerMask,
                                     std::vector<Collider2D*>& results, std::size_t maxResults);
  // The first collider under the world point whose object's layer is in `layerMask`, or null.
  static Collider2D* overlapPoint(Vec2 point, unsigned layerMask);
  // Number of colliders in the world (for tests and diagnostics).
  static std::size_t colliderCount();
};

// Registers "CircleCollider2D" and "BoxCollider2D" for scene files.
void registerPhysicsComponents();

}  // namespace platform
