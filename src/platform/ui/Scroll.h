// Scrolling lists: the scroll view (drag with momentum, spring back at the bounds, clipping by a
// panel on its object), the drag-to-scroll part that lets a drag over a cell scroll its view, and
// the grid that lays cells out in lines.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/ObjectRef.h"
#include "platform/ui/UIRoot.h"

namespace platform {

// Moves its content (a child object) along one axis as the pointer drags. The view is the clip
// rectangle of the UIPanel on the same object (else its widget's rectangle); the content's
// extent is the box around every active widget below the content. Within bounds the content
// keeps sliding after a release and slows down; beyond them it follows a drag at half speed and
// springs back once let go. A content smaller than the view rests at its top (or left) edge.
class UIScrollView : public Component, public UIPointerHandler {
 public:
  UIScrollView();

  enum class Direction { Vertical, Horizontal };

  Direction direction() const { return direction_; }
  void setDirection(Direction direction) { direction_ = direction; }
  GameObject* content() const;
  void setContent(GameObject* content) { content_ = ObjectRef(content); }

  // The content's local position along the axis (canvas units), growing as the content moves up
  // (vertical) or right (horizontal).
  float scrollPosition() const;
  void setScrollPosition(float position);
  // How far (canvas units, signed) the content must move along the axis to be back within
  // bounds; 0 when it is.
  float outOfBounds() const;
  // Puts the content within bounds at once and stops it.
  void restrictWithinBounds();
  // The mouse wheel: moves the content by `notches` x kWheelStep towards its later part (a
  // positive notch shows what lies above or to the left), stopping at the bounds.
  void scrollByWheel(float notches);
  static constexpr float kWheelStep = 160.0F;  // canvas units per notch
  float velocity() const { return velocity_; }
  bool dragging() const { return dragging_; }

  // The view and the content's extent in world units.
  Rect viewRect() const;
  Rect contentRect() const;

  // Pointer, from the UI Root or from a drag-to-scroll part.
  void onPointerDown(Vec2 point) override;
  void onPointerDrag(Vec2 point, Vec2 delta) override;
  void onPointerUp(Vec2 point) override;
  bool takesDrag() const override { return true; }

  // Scene fields: "direction" ("vertical" or "horizontal"), "content" (object path; default the
  // first child), "momentum" (true), "deceleration" (share of the speed kept per second, 0.135),
  // "spring" (pull back per second, 12).
  void readFields(FieldReader& fields) override;

 protected:
  void lateUpdate() override;
  void onDisable() override;

 private:
  float axis(Vec2 v) const { return direction_ == Direction::Vertical ? v.y : v.x; }
  void moveBy(float amount);

  Direction direction_ = Direction::Vertical;
  ObjectRef content_;
  bool momentum_ = true;
  float deceleration_ = 0.135F;
  float spring_ = 12.0F;
  bool dragging_ = false;
  bool draggedThisFrame_ = false;
  float velocity_ = 0.0F;  // canvas units per second along the axis
};

// On a cell of a scroll view: presses and drags over the cell scroll the view.
class UIDragScrollView : public Component, public UIPointerHandler {
 public:
  UIScrollView* scrollView() const;
  void setScrollView(UIScrollView* view);

  void onPointerDown(Vec2 point) override;
  void onPointerDrag(Vec2 point, Vec2 delta) override;
  void onPointerUp(Vec2 point) override;
  bool takesDrag() const override { return true; }

  // Scene fields: "scrollView" (object path of the scroll view; default the nearest one above).
  void readFields(FieldReader& fields) override;

 protected:
  void awake() override;

 private:
  ComponentRef<UIScrollView> view_;
};

// Lays its active children out in lines: `maxPerLine` cells per line (0: one line), the first
// cell's centre at the grid's position, cells `cellWidth` apart across and `cellHeight` apart
// down. "horizontal" fills lines left to right and stacks them downwards; "vertical" fills
// columns top to bottom and stacks them rightwards. Lays out when it starts and on reposition().
class UIGrid : public Component {
 public:
  enum class Arrangement { Horizontal, Vertical };

  float cellWidth = 200.0F;
  float cellHeight = 200.0F;
  int maxPerLine = 0;
  Arrangement arrangement = Arrangement::Horizontal;
  bool hideInactive = true;

  // Places the children now (inactive ones are skipped unless `hideInactive` is off).
  void reposition();
  // The local position of the n-th placed cell.
  Vec3 cellPosition(int n) const;

  // Scene fields: "cellWidth", "cellHeight", "maxPerLine", "arrangement", "hideInactive".
  void readFields(FieldReader& fields) override;

 protected:
  void start() override { reposition(); }
};

}  // namespace platform
