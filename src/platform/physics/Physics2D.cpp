// Colliders and overlap queries on one Box2D world. Each collider in the world is a static body
// with one fixture; before a query every body is moved to its object's current place and rebuilt
// when its size changed, so queries always see the scene as it is now.
#include "platform/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"

namespace platform {

namespace {

// One world for the whole run, never simulated: it is a broad phase and a shape library. Made on
// first use and kept until the process ends (bodies may still be released during shutdown).
b2World& world() {
  static b2World* instance = new b2World(b2Vec2(0.0F, 0.0F));
  return *instance;
}

bool inMask(const GameObject& object, unsigned layerMask) {
  int layer = object.layer();
  return layer >= 0 && layer < 32 && (layerMask & (1U << static_cast<unsigned>(layer))) != 0;
}

// The shape a collider has at its object's current scale, in world units, centred on the body.
struct ShapeDesc {
  bool circle = true;
  float radius = 0.0F;
  Vec2 half{0.0F, 0.0F};
  Vec2 centre{0.0F, 0.0F};
  friend bool operator==(const ShapeDesc&, const ShapeDesc&) = default;
};

ShapeDesc shapeOf(const Collider2D& collider) {
  Vec3 scale = collider.gameObject().worldScale();
  float sx = std::fabs(scale.x);
  float sy = std::fabs(scale.y);
  ShapeDesc shape;
  shape.centre = {collider.offset.x * scale.x, collider.offset.y * scale.y};
  if (const auto* circle = dynamic_cast<const CircleCollider2D*>(&collider)) {
    shape.radius = circle->radius * std::max(sx, sy);
  } else if (const auto* box = dynamic_cast<const BoxCollider2D*>(&collider)) {
    shape.circle = false;
    shape.half = {std::fabs(box->size.x) * sx * 0.5F, std::fabs(box->size.y) * sy * 0.5F};
  }
  return shape;
}

}  // namespace

struct ColliderBody {
  b2Body* body = nullptr;
  b2Fixture* fixture = nullptr;
  ShapeDesc shape;
  Vec2 position{0.0F, 0.0F};

  ~ColliderBody() {
    if (body != nullptr) world().DestroyBody(body);
  }

  // Gives the body its object's position and the fixture its shape, rebuilding the fixture only
  // when the shape changed.
  void sync(Collider2D& owner) {
    Vec3 where = owner.gameObject().position();
    Vec2 now{where.x, where.y};
    if (now != position) {
      body->SetTransform(b2Vec2(now.x, now.y), 0.0F);
      position = now;
    }
    ShapeDesc wanted = shapeOf(owner);
    if (fixture != nullptr && wanted == shape) return;
    if (fixture != nullptr) body->DestroyFixture(fixture);
    shape = wanted;
    b2CircleShape circle;
    b2PolygonShape box;
    b2FixtureDef def;
    if (shape.circle) {
      // A zero radius would make no overlap at all; keep a point-sized circle instead.
      circle.m_radius = std::max(shape.radius, b2_linearSlop);
      circle.m_p.Set(shape.centre.x, shape.centre.y);
      def.shape = &circle;
    } else {
      box.SetAsBox(std::max(shape.half.x, b2_linearSlop), std::max(shape.half.y, b2_linearSlop),
                   b2Vec2(shape.centre.x, shape.centre.y), 0.0F);
      def.shape = &box;
    }
    def.userData.pointer = reinterpret_cast<uintptr_t>(&owner);
    fixture = body->CreateFixture(&def);
  }
};

namespace {

Collider2D* colliderOf(b2Fixture* fixture) {
  return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

// Brings every body up to date with its object before a query.
void syncAll() {
  for (b2Body* body = world().GetBodyList(); body != nullptr; body = body->GetNext()) {
    auto* collider = reinterpret_cast<Collider2D*>(body->GetUserData().pointer);
    collider->body()->sync(*collider);
  }
}

// Calls `visit` for each fixture whose fat box meets `box`, in the broad phase's order, until it
// returns false.
template <typename Visit>
void queryBox(const b2AABB& box, Visit visit) {
  struct Callback : b2QueryCallback {
    Visit* visit;
    bool ReportFixture(b2Fixture* fixture) override { return (*visit)(fixture); }
  } callback;
  callback.visit = &visit;
  world().QueryAABB(&callback, box);
}

}  // namespace

Collider2D::Collider2D(const Collider2D& other) : Component(other), offset(other.offset) {}

Collider2D::Collider2D() = default;
Collider2D::~Collider2D() = default;

void Collider2D::readFields(FieldReader& fields) { fields.read("offset", offset); }

void Collider2D::onEnable() {
  if (body_) return;
  body_ = std::make_unique<ColliderBody>();
  b2BodyDef def;
  def.type = b2_staticBody;
  Vec3 where = gameObject().position();
  def.position.Set(where.x, where.y);
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_->body = world().CreateBody(&def);
  body_->position = {where.x, where.y};
  body_->sync(*this);
}

void Collider2D::onDisable() { body_.reset(); }

void CircleCollider2D::readFields(FieldReader& fields) {
  Collider2D::readFields(fields);
  fields.read("radius", radius);
  if (radius < 0.0F) fields.error("radius", "must not be negative");
}

void BoxCollider2D::readFields(FieldReader& fields) {
  Collider2D::readFields(fields);
  fields.read("size", size);
  if (size.x < 0.0F || size.y < 0.0F) fields.error("size", "must not be negative");
}

std::size_t Physics2D::overlapCollider(const Collider2D& collider, unsigned layerMask,
                                       std::vector<Collider2D*>& results, std::size_t maxResults) {
  results.clear();
  if (!collider.isInWorld() || maxResults == 0) return 0;
  syncAll();
  b2Fixture* own = collider.body()->fixture;
  const b2Transform& ownTransform = collider.body()->body->GetTransform();
  b2AABB box;
  own->GetShape()->ComputeAABB(&box, ownTransform, 0);
  queryBox(box, [&](b2Fixture* other) {
    if (other == own) return true;
    Collider2D* found = colliderOf(other);
    if (!inMask(found->gameObject(), layerMask)) return true;
    if (!b2TestOverlap(own->GetShape(), 0, other->GetShape(), 0, ownTransform, other->GetBody()->GetTransform())) {
      return true;
    }
    results.push_back(found);
    return results.size() < maxResults;
  });
  return results.size();
}

Collider2D* Physics2D::overlapPoint(Vec2 point, unsigned layerMask) {
  syncAll();
  b2Vec2 p(point.x, point.y);
  b2AABB box;
  box.lowerBound = p;
  box.upperBound = p;
  Collider2D* hit = nullptr;
  queryBox(box, [&](b2Fixture* fixture) {
    Collider2D* found = colliderOf(fixture);
    if (!inMask(found->gameObject(), layerMask) || !fixture->TestPoint(p)) return true;
    hit = found;
    return false;
  });
  return hit;
}

std::size_t Physics2D::colliderCount() { return static_cast<std::size_t>(world().GetBodyCount()); }

void registerPhysicsComponents() {
  ComponentRegistry::add<CircleCollider2D>("CircleCollider2D");
  ComponentRegistry::add<BoxCollider2D>("BoxCollider2D");
}

}  // namespace platform
