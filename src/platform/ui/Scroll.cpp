// Scroll views, drag-to-scroll parts and grids.
#include "platform/ui/Scroll.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Widgets.h"

namespace platform {

namespace {

// Grows `box` by the rectangles of the active widgets at and below `object`.
void growByWidgets(const GameObject& object, bool& any, Rect& box) {
  // A disabled widget adds nothing itself, but its children are still visited below.
  if (const auto* widget = object.getComponent<UIWidget>(); widget != nullptr && widget->enabled()) {
    Rect r = widget->worldRect();
    // The first rectangle replaces the box rather than joining it, otherwise the empty starting
    // box would pull the origin into the result.
    if (!any) {
      box = {r.xMin(), r.yMin(), std::fabs(r.width), std::fabs(r.height)};
      any = true;
    } else {
      float x0 = std::min(box.xMin(), r.xMin());
      float y0 = std::min(box.yMin(), r.yMin());
      float x1 = std::max(box.xMax(), r.xMax());
      float y1 = std::max(box.yMax(), r.yMax());
      // The union of both: a 10 x 10 box at (0, 0) and another at (20, -5) give 30 x 15 at (0,
      // -5).
      box = {x0, y0, x1 - x0, y1 - y0};
    }
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) {
    const GameObject* kid = object.child(i);
    // An inactive child drops out with its whole subtree. The active flag of the starting object
    // is not tested.
    if (kid->activeSelf()) growByWidgets(*kid, any, box);
  }
}

// Below this distance (canvas units) a spring-back lands exactly on the bound.
constexpr float kSnapDistance = 0.5F;
// Slower than this (canvas units per second) the content stops.
constexpr float kRestSpeed = 5.0F;

}  // namespace

// --- UIScrollView -------------------------------------------------------------------------------

// Code may set the content too, so copies re-point it whether or not a scene file named it.
UIScrollView::UIScrollView() { remapOnCopy(content_); }

GameObject* UIScrollView::content() const {
  // An explicitly set content wins; otherwise the first child serves, and with no children the
  // result is null, which the callers check for.
  if (GameObject* set = content_.get()) return set;
  return gameObject().childCount() > 0 ? gameObject().child(0) : nullptr;
}

float UIScrollView::scrollPosition() const {
  const GameObject* moved = content();
  return moved != nullptr ? axis(moved->localPosition().xy()) : 0.0F;
}

void UIScrollView::setScrollPosition(float position) {
  GameObject* moved = content();
  if (moved == nullptr) return;
  Vec3 at = moved->localPosition();
  if (direction_ == Direction::Vertical) {
    at.y = position;
  } else {
    at.x = position;
  }
  moved->setLocalPosition(at);
}

void UIScrollView::moveBy(float amount) {
  GameObject* moved = content();
  if (moved == nullptr) return;
  // World units to the content's local units.
  float parentScale = 1.0F;
  if (moved->parent() != nullptr) parentScale = axis(moved->parent()->worldScale().xy());
  // A parent scaled to zero leaves no local distance to convert to, and dividing by it would spoil
  // the position. Otherwise 10 world units under a parent of scale 2 become 5 local ones.
  if (parentScale == 0.0F) return;
  setScrollPosition(scrollPosition() + amount / parentScale);
}

Rect UIScrollView::viewRect() const {
  // A panel counts only while it clips. Without one the widget's rectangle is used, and with
  // neither the view is a point at the object's position.
  if (const auto* panel = gameObject().getComponent<UIPanel>(); panel != nullptr && panel->clipping()) {
    return panel->worldClipRect();
  }
  if (const auto* widget = gameObject().getComponent<UIWidget>()) return widget->worldRect();
  Vec3 at = gameObject().position();
  return {at.x, at.y, 0.0F, 0.0F};
}

Rect UIScrollView::contentRect() const {
  const GameObject* moved = content();
  Rect box;
  bool any = false;
  if (moved != nullptr) growByWidgets(*moved, any, box);
  // With no active widget the extent shrinks to a point at the content's position, so the bounds
  // still have something to line up.
  if (!any && moved != nullptr) {
    Vec3 at = moved->position();
    box = {at.x, at.y, 0.0F, 0.0F};
  }
  return box;
}

// Compares world rectangles, with y growing upwards. A positive result moves the content up or
// right, and moveBy takes the result as it is.
float UIScrollView::outOfBounds() const {
  Rect view = viewRect();
  Rect box = contentRect();
  if (direction_ == Direction::Vertical) {
    // Short content, or content whose top has sunk below the view's top, is lined up at the top.
    // This test comes first so that short content is not lined up at the bottom instead. With a
    // view from 0 to 100, a content top at 90 gives +10.
    if (box.height <= view.height || box.yMax() < view.yMax()) return view.yMax() - box.yMax();
    // Long content pulled too far up: with the view's bottom at 0 and the content's at 20, the
    // result is -20.
    if (box.yMin() > view.yMin()) return view.yMin() - box.yMin();
    return 0.0F;
  }
  // The horizontal case mirrors this, with the left edge as the resting side.
  if (box.width <= view.width || box.xMin() > view.xMin()) return view.xMin() - box.xMin();
  if (box.xMax() < view.xMax()) return view.xMax() - box.xMax();
  return 0.0F;
}

void UIScrollView::restrictWithinBounds() {
  moveBy(outOfBounds());
  // Any leftover speed would carry the content on in the next lateUpdate.
  velocity_ = 0.0F;
}

void UIScrollView::scrollByWheel(float notches) {
  if (notches == 0.0F || dragging_) return;
  // Upwards turns bring the top of a vertical list into view, which moves the content down.
  const float amount = direction_ == Direction::Vertical ? -notches * kWheelStep : notches * kWheelStep;
  // Taken before the move, to tell an overshoot by this notch from a list that was already out. If
  // 100 units are left above the view, one notch moves 160, the excess is 60, and the second move
  // takes those 60 back.
  const float before = outOfBounds();
  moveBy(amount);
  // A wheel never pulls the content past its bounds: it stops there (a list already beyond them,
  // still springing back, is left to the spring).
  if (before == 0.0F && outOfBounds() != 0.0F) moveBy(outOfBounds());
  velocity_ = 0.0F;
}

void UIScrollView::onPointerDown(Vec2 /*point*/) {
  dragging_ = true;
  // Cleared so that a press without movement counts as held still from its first frame.
  draggedThisFrame_ = false;
  velocity_ = 0.0F;
}

void UIScrollView::onPointerDrag(Vec2 /*point*/, Vec2 delta) {
  if (!dragging_) return;
  float amount = axis(delta);
  if (outOfBounds() != 0.0F) amount *= 0.5F;  // beyond the bounds the content lags the finger
  moveBy(amount);
  float dt = Time::deltaTime();
  // Averages the old speed with this frame's, which evens out jerky input: from rest, 10 units in
  // 0.02 s is 500 per second and gives 250, and a second such frame gives 375. A frame of zero
  // length is left out, as it has no speed.
  if (dt > 0.0F) velocity_ = velocity_ * 0.5F + amount / dt * 0.5F;
  draggedThisFrame_ = true;
}

void UIScrollView::onPointerUp(Vec2 /*point*/) {
  dragging_ = false;
  // With momentum on, the speed gathered during the drag is kept for lateUpdate to slide with.
  if (!momentum_) velocity_ = 0.0F;
}

void UIScrollView::onDisable() {
  // A release may not reach a disabled view, and a drag flag left set would block both the spring
  // and the wheel later on.
  dragging_ = false;
  velocity_ = 0.0F;
}

// One of three things happens in a frame: a held drag, a spring back or a slide. The spring goes
// before the slide, so content that slides past a bound loses its speed and is pulled back on the
// next frame.
void UIScrollView::lateUpdate() {
  float dt = Time::deltaTime();
  if (dragging_) {
    // A finger held still has no speed to carry on with.
    if (!draggedThisFrame_) velocity_ *= 0.5F;
    // Must be cleared each frame, so that only a drag event arriving since then keeps the speed
    // from being halved.
    draggedThisFrame_ = false;
    return;
  }
  float need = outOfBounds();
  if (need != 0.0F) {
    velocity_ = 0.0F;
    // The exponential makes the pull independent of the frame rate: two half-length frames leave
    // the same remainder as one whole frame. With spring 12 and a 1/60 s frame about 18% of the
    // distance is covered, so 100 becomes about 82.
    float step = need * (1.0F - std::exp(-spring_ * dt));
    // The shrinking steps alone would only creep towards the bound.
    if (std::fabs(need - step) < kSnapDistance) step = need;
    moveBy(step);
    return;
  }
  if (velocity_ == 0.0F) return;
  moveBy(velocity_ * dt);
  // The power scales the loss to the frame's length: at 0.135, a speed of 1000 is down to 135
  // after one second, whatever the number of frames.
  velocity_ *= std::pow(deceleration_, dt);
  // Multiplying only brings the speed nearer to zero, so a floor ends the slide.
  if (std::fabs(velocity_) < kRestSpeed) velocity_ = 0.0F;
}

void UIScrollView::readFields(FieldReader& fields) {
  if (fields.has("direction")) {
    std::string direction;
    fields.read("direction", direction);
    if (direction == "vertical") {
      direction_ = Direction::Vertical;
    } else if (direction == "horizontal") {
      direction_ = Direction::Horizontal;
    } else {
      // An unknown word is reported and the direction stays as it was.
      fields.error("direction", concat("expected \"vertical\" or \"horizontal\", not \"", direction, "\""));
    }
  }
  fields.readRef("content", content_);
  fields.read("momentum", momentum_);
  fields.read("deceleration", deceleration_);
  fields.read("spring", spring_);
  // A share above 1 would make the slide speed up instead of slowing down.
  if (deceleration_ < 0.0F || deceleration_ > 1.0F) fields.error("deceleration", "must lie in 0..1");
}

// --- UIDragScrollView ---------------------------------------------------------------------------

UIScrollView* UIDragScrollView::scrollView() const { return view_.get(); }

void UIDragScrollView::setScrollView(UIScrollView* view) {
  view_ = view != nullptr ? ComponentRef<UIScrollView>(view->objectRef(), view) : ComponentRef<UIScrollView>();
}

void UIDragScrollView::awake() {
  // A view named by the scene or set in code is kept. Otherwise the search starts at the parent,
  // so a scroll view on this same object is not found, and the nearest one above wins.
  if (view_) return;
  for (GameObject* at = gameObject().parent(); at != nullptr; at = at->parent()) {
    if (auto* view = at->getComponent<UIScrollView>()) {
      setScrollView(view);
      return;
    }
  }
}

void UIDragScrollView::onPointerDown(Vec2 point) {
  // Only passes the event on: the drag state and the speed live in the view, so all its cells
  // share one drag. With no view the event is dropped.
  if (UIScrollView* view = view_.get()) view->onPointerDown(point);
}

void UIDragScrollView::onPointerDrag(Vec2 point, Vec2 delta) {
  if (UIScrollView* view = view_.get()) view->onPointerDrag(point, delta);
}

void UIDragScrollView::onPointerUp(Vec2 point) {
  if (UIScrollView* view = view_.get()) view->onPointerUp(point);
}

void UIDragScrollView::readFields(FieldReader& fields) { fields.readRef("scrollView", view_); }

// --- UIGrid -------------------------------------------------------------------------------------

Vec3 UIGrid::cellPosition(int n) const {
  int perLine = maxPerLine > 0 ? maxPerLine : INT_MAX;
  float across = static_cast<float>(n % perLine);
  float line = static_cast<float>(n / perLine);
  if (arrangement == Arrangement::Horizontal) return {across * cellWidth, -line * cellHeight, 0.0F};
  return {line * cellWidth, -across * cellHeight, 0.0F};
}

void UIGrid::reposition() {
  int placed = 0;
  for (std::size_t i = 0; i < gameObject().childCount(); ++i) {
    GameObject* cell = gameObject().child(i);
    if (hideInactive && !cell->activeSelf()) continue;
    // The counter advances only for placed cells, so skipped children leave no gaps.
    Vec3 at = cellPosition(placed++);
    // Depth is not the grid's to decide, so each cell keeps its own z.
    at.z = cell->localPosition().z;
    cell->setLocalPosition(at);
  }
}

void UIGrid::readFields(FieldReader& fields) {
  fields.read("cellWidth", cellWidth);
  fields.read("cellHeight", cellHeight);
  fields.read("maxPerLine", maxPerLine);
  fields.read("hideInactive", hideInactive);
  if (fields.has("arrangement")) {
    std::string arrangementName;
    fields.read("arrangement", arrangementName);
    if (arrangementName == "horizontal") {
      arrangement = Arrangement::Horizontal;
    } else if (arrangementName == "vertical") {
      arrangement = Arrangement::Vertical;
    } else {
      fields.error("arrangement", concat("expected \"horizontal\" or \"vertical\", not \"", arrangementName, "\""));
    }
  }
  if (maxPerLine < 0) fields.error("maxPerLine", "must be 0 (one line) or more");
}

}  // namespace platform
