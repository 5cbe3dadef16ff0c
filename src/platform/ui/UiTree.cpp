// The UI tree walk: alpha down the tree, panel and widget depth, clipping panels.
#include "platform/ui/UiTree.h"

#include <algorithm>

#include "platform/ui/UIRoot.h"
#include "platform/ui/Widgets.h"

namespace platform {

namespace {

// Flattens a UI subtree into two sorted lists, one for drawing and one for hit testing. The
// recursive walk hands the inherited alpha, panel depth and clip rectangle down by value, so what
// one child changes does not reach its siblings, while a single order counter is shared by
// reference through the whole walk. Sorting happens only after the walk is complete.
struct WalkState {
  float alpha = 1.0F;
  int panelDepth = 0;
  bool clipped = false;
  Rect clip;
};

// `out` may be the same object as `a` because all four edges are computed before it is written.
// Rectangles that only touch count as not meeting: x 0..10 and 10..20 give width 0 and false.
bool intersect(const Rect& a, const Rect& b, Rect& out) {
  float x0 = std::max(a.xMin(), b.xMin());
  float y0 = std::max(a.yMin(), b.yMin());
  float x1 = std::min(a.xMax(), b.xMax());
  float y1 = std::min(a.yMax(), b.yMax());
  out = {x0, y0, std::max(0.0F, x1 - x0), std::max(0.0F, y1 - y0)};
  return x1 > x0 && y1 > y0;
}

void walk(const GameObject& object, WalkState state, int& order, std::vector<UITreeItem>& widgets,
          std::vector<UITreeItem>& colliders) {
  UIPanel* panel = object.getComponent<UIPanel>();
  if (panel != nullptr && panel->enabled()) {
    state.alpha *= panel->alpha();
    state.panelDepth = panel->depth();
    if (panel->clipping()) {
      Rect own = panel->worldClipRect();
      if (state.clipped) {
        if (!intersect(state.clip, own, state.clip)) return;  // nothing below can show
      } else {
        state.clip = own;
        state.clipped = true;
      }
    }
  }
  UIWidget* widget = object.getComponent<UIWidget>();
  if (widget != nullptr && widget->enabled()) {
    // Multiplied before the item is made, so the item, a hit box on the same object and the
    // children all get it: 0.5 inherited and 0.5 here give 0.25.
    state.alpha *= widget->alpha();
    UITreeItem item{const_cast<GameObject*>(&object), widget, nullptr, state.alpha, state.panelDepth,
                    widget->depth(), order++, state.clipped, state.clip};
    widgets.push_back(item);
  }
  UIBoxCollider* collider = object.getComponent<UIBoxCollider>();
  if (collider != nullptr && collider->enabled() && object.layer() == layerByName("UI")) {
    UITreeItem item{const_cast<GameObject*>(&object), nullptr, collider, state.alpha, state.panelDepth,
                    widget != nullptr ? widget->depth() : 0, order++, state.clipped, state.clip};
    colliders.push_back(item);
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) {
    const GameObject* kid = object.child(i);
    if (kid->activeInHierarchy()) walk(*kid, state, order, widgets, colliders);
  }
}

void sortItems(std::vector<UITreeItem>& items) {
  // `order` differs for each item of a walk, so ties are settled the same way each time although
  // std::sort is not stable.
  std::sort(items.begin(), items.end(), [](const UITreeItem& p, const UITreeItem& q) {
    if (p.panelDepth != q.panelDepth) return p.panelDepth < q.panelDepth;
    if (p.depth != q.depth) return p.depth < q.depth;
    return p.order < q.order;
  });
}

}  // namespace

void walkUiTree(const GameObject& root, std::vector<UITreeItem>& widgets, std::vector<UITreeItem>& colliders) {
  widgets.clear();
  colliders.clear();
  if (!root.activeInHierarchy()) return;
  int order = 0;
  walk(root, WalkState{}, order, widgets, colliders);
  sortItems(widgets);
  sortItems(colliders);
}

}  // namespace platform
