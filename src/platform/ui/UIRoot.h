// The root of the UI: a virtual 1080 x 1920 portrait canvas fitted whole into the screen
// (letterboxed on the long side), its camera at "UI Root/Camera", the UI draw pass over the
// world, UI hit boxes and the pointer (mouse, or the first touch) driving the widgets.
//
// UI coordinates are canvas units with the origin at the UI Root's position and y up. One canvas
// unit is `scale()` screen pixels, where scale = min(screen width / 1080, screen height / 1920).
// The UI camera is kept orthographic with half the screen's height in canvas units as its size,
// so its screen-to-world conversion lands on canvas points.
//
// Hit test: objects on the "UI" layer carry a UIBoxCollider; a screen point lies over one when it
// falls inside its box in canvas space (and inside every clipping panel above it). Presses and
// releases go to the topmost such object: highest panel depth, then widget depth, then the later
// in tree order.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/ObjectRef.h"
#include "platform/render/RenderDevice.h"

namespace platform {

class Camera;

// Widgets that react to the pointer implement this next to Component. Positions are world points
// of the UI tree (canvas points offset by the root's position); deltas are canvas units.
class UIPointerHandler {
 public:
  virtual ~UIPointerHandler() = default;
  virtual void onPointerEnter() {}
  virtual void onPointerExit() {}
  virtual void onPointerDown(Vec2 /*point*/) {}
  virtual void onPointerDrag(Vec2 /*point*/, Vec2 /*delta*/) {}
  virtual void onPointerUp(Vec2 /*point*/) {}
  virtual void onPointerClick() {}
  // The press turned into a scroll: a button stops showing pressed and will not click.
  virtual void onPointerCancel() {}
  // True when a drag over this object scrolls something, so the press no longer counts as a click.
  virtual bool takesDrag() const { return false; }
};

// A hit box on a UI object: `size` canvas units around the object's position shifted by
// `center`; a size of [0, 0] takes the rectangle of the object's widget. Counts only on objects
// of the "UI" layer.
class UIBoxCollider : public Component {
 public:
  Vec2 center() const { return center_; }
  Vec2 size() const { return size_; }
  void setBox(Vec2 center, Vec2 size) {
    center_ = center;
    size_ = size;
  }
  // The box in world units.
  Rect worldBox() const;

  // Scene fields: "center" ([0, 0]), "size" ([0, 0]: the widget's rectangle).
  void readFields(FieldReader& fields) override;

 private:
  Vec2 center_;
  Vec2 size_;
};

class UIRoot : public Component {
 public:
  static constexpr float kCanvasWidth = 1080.0F;
  static constexpr float kCanvasHeight = 1920.0F;
  // A press that moves further than this (canvas units) over a scrolling part becomes a scroll.
  static constexpr float kDragThreshold = 20.0F;

  // Screen pixels per canvas unit for a screen of the given size (the whole canvas fits).
  static float fitScale(int screenWidth, int screenHeight);
  // The same for the present screen.
  static float scale();

  // Screen pixels (origin bottom-left) to the world point of this UI tree, and back.
  Vec2 screenToWorld(Vec2 pixels) const;
  Vec2 worldToScreen(Vec2 world) const;

  // The root above `object` (itself included), or null.
  static UIRoot* of(const GameObject& object);
  // The topmost hit box object under the world point, or null.
  GameObject* objectAt(Vec2 world) const;
  // Whether the screen point (pixels) lies over any UI hit box, using `camera`'s projection.
  static bool isOverUI(const Camera& camera, Vec3 screen);

  // The object the pointer pressed (null when the pointer is up).
  GameObject* pressedObject() const { return pressed_.get(); }
  GameObject* hoveredObject() const { return hovered_.get(); }

  // Puts the camera at "Camera" below the root to the canvas fit for the present screen.
  void fitCamera() const;

  // Draws every active UI Root's widgets (installed as the UI pass by registerUiComponents).
  static void drawAll(RenderDevice& device);

 protected:
  void awake() override;
  void update() override;
  void lateUpdate() override;
  void onDisable() override;

 private:
  struct Pointer {
    bool down = false;      // pressed this frame
    bool held = false;      // down now
    bool up = false;        // released (or cancelled) this frame
    bool cancelled = false; // the system took the touch away: released, but no click
    bool touch = false;
    Vec2 pixels;
  };
  static Pointer readPointer();
  void setHovered(GameObject* object);
  void draw(RenderDevice& device) const;

  ObjectRef pressed_;
  ObjectRef hovered_;
  Vec2 pressPoint_;
  Vec2 lastPoint_;
  bool scrolling_ = false;
};

}  // namespace platform
