// The walk over a UI tree shared by drawing and hit testing: each widget (or hit box) with its
// alpha, its place in the drawing order and the clip rectangle it lies in.
#pragma once

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace platform {

class UIWidget;
class UIBoxCollider;

struct UITreeItem {
  GameObject* object = nullptr;
  UIWidget* widget = nullptr;          // drawn items
  UIBoxCollider* collider = nullptr;   // hit items
  float alpha = 1.0F;
  int panelDepth = 0;
  int depth = 0;
  int order = 0;                       // tree order
  bool clipped = false;                // `clip` applies
  Rect clip;                           // world units
};

// Walks the active objects below (and including) `root` in tree order and fills `widgets` with
// the enabled widgets and `colliders` with the enabled hit boxes on the "UI" layer, each sorted
// into drawing order (the last one is on top). Items clipped away entirely are left out. The
// vectors' storage is reused.
void walkUiTree(const GameObject& root, std::vector<UITreeItem>& widgets, std::vector<UITreeItem>& colliders);

// Whether `point` lies in `rect` (edges included).
inline bool rectContains(const Rect& rect, Vec2 point) {
  return point.x >= rect.xMin() && point.x <= rect.xMax() && point.y >= rect.yMin() && point.y <= rect.yMax();
}

}  // namespace platform
