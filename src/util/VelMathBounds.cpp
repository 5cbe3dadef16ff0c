// Bounds of drawn object trees and layer changes down a tree: the helpers that look at the scene.
#include "platform/engine/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "util/VelMath.h"
#include "util/VelUtility.h"

using platform::Bounds;
using platform::GameObject;
using platform::SpriteRenderer;

// Measures a drawn object tree and sets a layer throughout one. calcBounds() uses the object's own
// sprite box when it has width and otherwise merges the children's boxes, calling itself for a
// child that has no renderer. ChangeLayer() walks the whole subtree, parent first.
Bounds VelMath::getRenderBounds(const GameObject* obj) {
  const SpriteRenderer* renderer = obj != nullptr ? obj->getComponent<SpriteRenderer>() : nullptr;
  return renderer != nullptr ? renderer->bounds() : Bounds{};
}

Bounds VelMath::calcBounds(const GameObject* obj) {
  Bounds box = getRenderBounds(obj);
  if (obj == nullptr || box.extents.x != 0.0F) return box;
  // Starting from a point at the object's position makes that point part of the result, so a leaf
  // without a renderer still stretches its parent's box to where it stands.
  box = Bounds{obj->position(), {}};
  for (std::size_t i = 0; i < obj->childCount(); ++i) {
    const GameObject* child = obj->child(i);
    const SpriteRenderer* renderer = child->getComponent<SpriteRenderer>();
    box.encapsulate(renderer != nullptr ? renderer->bounds() : calcBounds(child));
  }
  return box;
}

void VelUtility::ChangeLayer(GameObject* trans, int layer) {
  if (trans == nullptr) return;
  trans->setLayer(layer);
  for (std::size_t i = 0; i < trans->childCount(); ++i) ChangeLayer(trans->child(i), layer);
}
