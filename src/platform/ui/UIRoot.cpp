// The UI Root: canvas fit, its camera, the UI draw pass, hit boxes and the pointer.
#include "platform/ui/UIRoot.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Input.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Scroll.h"
#include "platform/ui/UiTree.h"
#include "platform/ui/Widgets.h"

namespace platform {

namespace {

// Storage reused from frame to frame, so a steady frame allocates nothing.
std::vector<UITreeItem>& widgetScratch() {
  // Drawing and hit testing share this vector and the one below, so each tree walk replaces the
  // results of the one before. Don't keep references to the items across a call that may walk
  // again.
  static std::vector<UITreeItem> items;
  return items;
}
std::vector<UITreeItem>& colliderScratch() {
  static std::vector<UITreeItem> items;
  return items;
}

// Every handler on `object` that is live, in component order.
template <typename Action>
void forHandlers(GameObject* object, Action action) {
  if (object == nullptr) return;
  for (std::size_t i = 0; i < object->componentCount(); ++i) {
    Component* component = object->component(i);
    auto* handler = dynamic_cast<UIPointerHandler*>(component);
    if (handler != nullptr && component->isActiveAndEnabled()) action(*handler);
    // A handler may destroy the object it runs on, so this check comes before the next component
    // is touched.
    if (object->isGone()) return;
  }
}

// The scroll view the wheel turns over `hit`: the one a drag over it would scroll, else (over a
// gap between cells, where nothing is hit) an active view whose rectangle holds the point.
UIScrollView* wheelTarget(const GameObject& root, GameObject* hit, Vec2 world) {
  // The nearest ancestor wins, and on one object the drag component is asked before the view
  // itself.
  for (GameObject* at = hit; at != nullptr; at = at->parent()) {
    if (auto* drag = at->getComponent<UIDragScrollView>(); drag != nullptr && drag->isActiveAndEnabled()) {
      return drag->scrollView();
    }
    if (auto* view = at->getComponent<UIScrollView>(); view != nullptr && view->isActiveAndEnabled()) return view;
  }
  // Something was hit but no scroll view lies above it, so the wheel does nothing rather than turn
  // a view behind that object.
  if (hit != nullptr) return nullptr;
  for (UIScrollView* view : root.getComponentsInChildren<UIScrollView>()) {
    const Rect r = view->viewRect();
    const bool inside = world.x >= r.xMin() && world.x <= r.xMax() && world.y >= r.yMin() && world.y <= r.yMax();
    if (view->isActiveAndEnabled() && inside) return view;
  }
  return nullptr;
}

// Whether a draw over `drawn` can change a pixel inside `clip` (both in screen pixels); a pixel
// of margin keeps rounding at the edges on the drawing side.
bool touches(const Rect& drawn, const Rect& clip) {
  // With a clip starting at x = 100, a draw ending at 99.5 still counts as touching, while one
  // ending at 99 does not.
  return drawn.xMax() > clip.xMin() - 1.0F && drawn.xMin() < clip.xMax() + 1.0F && drawn.yMax() > clip.yMin() - 1.0F &&
         drawn.yMin() < clip.yMax() + 1.0F;
}

GameObject* topmostAt(const GameObject& root, Vec2 world) {
  std::vector<UITreeItem>& widgets = widgetScratch();
  std::vector<UITreeItem>& colliders = colliderScratch();
  walkUiTree(root, widgets, colliders);
  // The colliders are searched from the back of the list, so the first box that holds the point is
  // the topmost one.
  for (auto it = colliders.rbegin(); it != colliders.rend(); ++it) {
    // Outside its clip a collider can't be hit, but the search goes on to those beneath it.
    if (it->clipped && !rectContains(it->clip, world)) continue;
    if (rectContains(it->collider->worldBox(), world)) return it->object;
  }
  return nullptr;
}

}  // namespace

// --- UIBoxCollider ------------------------------------------------------------------------------

Rect UIBoxCollider::worldBox() const {
  // Both sizes must be zero to take the widget's rectangle. Without a widget the code falls
  // through and gives an empty box at the shifted centre.
  if (size_.x == 0.0F && size_.y == 0.0F) {
    if (const auto* widget = gameObject().getComponent<UIWidget>()) {
      Rect r = widget->worldRect();
      Vec3 scale = gameObject().worldScale();
      return {r.x + center_.x * scale.x, r.y + center_.y * scale.y, r.width, r.height};
    }
  }
  Vec3 at = gameObject().position();
  Vec3 scale = gameObject().worldScale();
  float w = size_.x * scale.x;
  float h = size_.y * scale.y;
  // The position marks the middle of the box, so half the size is taken off to get the corner. At
  // x = 100 with centre 20, size 200 and scale 0.5, the width is 100 and the left edge is 100 + 10
  // - 50 = 60.
  return {at.x + center_.x * scale.x - w * 0.5F, at.y + center_.y * scale.y - h * 0.5F, w, h};
}

void UIBoxCollider::readFields(FieldReader& fields) {
  fields.read("center", center_);
  fields.read("size", size_);
}

// --- UIRoot -------------------------------------------------------------------------------------

float UIRoot::fitScale(int screenWidth, int screenHeight) {
  float sx = static_cast<float>(screenWidth) / kCanvasWidth;
  float sy = static_cast<float>(screenHeight) / kCanvasHeight;
  // The smaller ratio keeps the whole canvas visible: a 540 x 1920 screen gives min(0.5, 1) = 0.5.
  // The floor keeps the scale above zero, because screenToWorld() and fitCamera() divide by it.
  return std::max(1e-4F, std::min(sx, sy));
}

float UIRoot::scale() { return fitScale(screenWidth(), screenHeight()); }

Vec2 UIRoot::screenToWorld(Vec2 pixels) const {
  float s = scale();
  Vec3 at = gameObject().position();
  // The screen centre maps to the root's position. On a 540 x 960 screen the scale is 0.5, so the
  // right edge lies (540 - 270) / 0.5 = 540 units to the right of it.
  return {at.x + (pixels.x - static_cast<float>(screenWidth()) * 0.5F) / s,
          at.y + (pixels.y - static_cast<float>(screenHeight()) * 0.5F) / s};
}

Vec2 UIRoot::worldToScreen(Vec2 world) const {
  float s = scale();
  Vec3 at = gameObject().position();
  return {static_cast<float>(screenWidth()) * 0.5F + (world.x - at.x) * s,
          static_cast<float>(screenHeight()) * 0.5F + (world.y - at.y) * s};
}

UIRoot* UIRoot::of(const GameObject& object) {
  for (const GameObject* at = &object; at != nullptr; at = at->parent()) {
    if (auto* root = at->getComponent<UIRoot>()) return root;
  }
  return nullptr;
}

GameObject* UIRoot::objectAt(Vec2 world) const { return topmostAt(gameObject(), world); }

bool UIRoot::isOverUI(const Camera& camera, Vec3 screen) {
  Vec3 world = camera.screenToWorldPoint({screen.x, screen.y, 0.0F});
  static std::vector<UIRoot*> roots;
  GameObject::collectAll(roots);
  for (const UIRoot* root : roots) {
    if (root->isActiveAndEnabled() && root->objectAt(world.xy()) != nullptr) return true;
  }
  return false;
}

void UIRoot::fitCamera() const {
  GameObject* holder = gameObject().findChild("Camera");
  Camera* camera = holder != nullptr ? holder->getComponent<Camera>() : nullptr;
  if (camera == nullptr) return;
  camera->setOrthographic(true);
  // An orthographic size is half the visible height. A 540 x 1920 screen at scale 0.5 gives 960 /
  // 0.5 = 1920, twice the canvas's own half height of 960, which leaves the letterbox bands above
  // and below.
  camera->setOrthographicSize(static_cast<float>(screenHeight()) * 0.5F / scale());
  // The camera sits over the canvas centre; only its distance in front is its own.
  Vec3 local = holder->localPosition();
  holder->setLocalPosition({0.0F, 0.0F, local.z});
}

void UIRoot::awake() { fitCamera(); }
// Fitting again each frame lets the camera follow a change of screen size.
void UIRoot::lateUpdate() { fitCamera(); }

void UIRoot::onDisable() {
  // The hovered object gets its exit call here, while the pressed one is let go without a release
  // or a click.
  setHovered(nullptr);
  pressed_.reset();
  scrolling_ = false;
}

UIRoot::Pointer UIRoot::readPointer() {
  Pointer p;
  // While any touch exists the mouse is not read, and only the first touch counts.
  if (Input::touchCount() > 0) {
    Touch touch = Input::getTouch(0);
    p.touch = true;
    p.pixels = touch.position;
    p.down = touch.phase == TouchPhase::Began;
    p.cancelled = touch.phase == TouchPhase::Canceled;
    // A cancelled touch also counts as released, so update() runs its release path and clears the
    // press; the separate flag only holds back the click.
    p.up = touch.phase == TouchPhase::Ended || p.cancelled;
    p.held = !p.up;
    return p;
  }
  Vec3 mouse = Input::mousePosition();
  p.pixels = mouse.xy();
  p.down = Input::getMouseButtonDown(0);
  p.up = Input::getMouseButtonUp(0);
  p.held = Input::getMouseButton(0);
  return p;
}

void UIRoot::setHovered(GameObject* object) {
  GameObject* old = hovered_.get();
  if (old == object) return;
  // The new object is stored before the handlers run, so one that asks for hoveredObject() already
  // sees it. Exit is sent before enter.
  hovered_ = ObjectRef(object);
  forHandlers(old, [](UIPointerHandler& h) { h.onPointerExit(); });
  forHandlers(object, [](UIPointerHandler& h) { h.onPointerEnter(); });
}

void UIRoot::update() {
  Pointer pointer = readPointer();
  Vec2 point = screenToWorld(pointer.pixels);
  // The hit is found once, before any handler runs, and serves the hover, the press, the click and
  // the wheel of this frame.
  GameObject* hit = objectAt(point);

  // A touch hovers only while it is down; the mouse hovers always.
  setHovered(pointer.touch && !pointer.held && !pointer.down ? nullptr : hit);

  if (pointer.down) {
    // A press over nothing stores null, so the drag and click steps below have no target until the
    // next press.
    pressed_ = ObjectRef(hit);
    pressPoint_ = point;
    lastPoint_ = point;
    scrolling_ = false;
    forHandlers(hit, [point](UIPointerHandler& h) { h.onPointerDown(point); });
  }
  GameObject* pressed = pressed_.get();
  // The release frame is included, so the last movement reaches the handlers before onPointerUp().
  if (pressed != nullptr && (pointer.held || pointer.up) && point != lastPoint_) {
    Vec2 delta = point - lastPoint_;
    lastPoint_ = point;
    // The distance is measured from the press point, not from the last frame: steps of 8 units in
    // one direction reach 8, 16 and 24, and the third passes the threshold of 20. The flag then
    // stays set until release, so the cancel is sent once per press.
    if (!scrolling_ && (point - pressPoint_).length() > kDragThreshold) {
      bool takes = false;
      forHandlers(pressed, [&takes](UIPointerHandler& h) { takes = takes || h.takesDrag(); });
      if (takes) {
        scrolling_ = true;
        forHandlers(pressed, [](UIPointerHandler& h) { h.onPointerCancel(); });
      }
    }
    // Drags are sent from the first movement, even below the threshold, and to the pressed object
    // wherever the pointer now is.
    forHandlers(pressed, [point, delta](UIPointerHandler& h) { h.onPointerDrag(point, delta); });
  }
  if (pointer.up) {
    // Read again, because the drag handlers above may have changed what is pressed. It is cleared
    // before the calls below, so pressedObject() is null inside onPointerUp() and
    // onPointerClick().
    pressed = pressed_.get();
    pressed_.reset();
    forHandlers(pressed, [point](UIPointerHandler& h) { h.onPointerUp(point); });
    // A click needs the release to land on the object that was pressed, with no scroll begun and
    // no cancelled touch.
    if (pressed != nullptr && pressed == hit && !scrolling_ && !pointer.cancelled) {
      forHandlers(pressed, [](UIPointerHandler& h) { h.onPointerClick(); });
    }
    scrolling_ = false;
    // A lifted finger points at nothing, so its hover ends in the same frame.
    if (pointer.touch) setHovered(nullptr);
  }
  if (const float notches = Input::mouseScrollDelta(); notches != 0.0F) {
    if (UIScrollView* view = wheelTarget(gameObject(), hit, point)) view->scrollByWheel(notches);
  }
}

void UIRoot::draw(RenderDevice& device) const {
  fitCamera();
  std::vector<UITreeItem>& widgets = widgetScratch();
  std::vector<UITreeItem>& colliders = colliderScratch();
  walkUiTree(gameObject(), widgets, colliders);
  UIDrawContext context{device, scale(), {static_cast<float>(screenWidth()) * 0.5F,
                                          static_cast<float>(screenHeight()) * 0.5F},
                        gameObject().position(), 1.0F};
  // Remembers whether the device holds a clip, so that it is reset only when an unclipped widget
  // follows a clipped one.
  bool clipOn = false;
  for (const UITreeItem& item : widgets) {
    if (item.alpha <= 0.0F) continue;
    if (item.clipped) {
      Rect clip = context.toScreen(item.clip);
      // A clip under one pixel wide or high shows nothing, so the widget is skipped and the
      // device's clip stays as it was.
      if (clip.width < 1.0F || clip.height < 1.0F) continue;
      // A widget wholly outside its clip (a cell scrolled away) would cost the software renderer
      // its full size in scaling work and then show no pixel.
      if (!touches(item.widget->screenRect(context), clip)) continue;
      device.setClip(&clip);
      clipOn = true;
    } else if (clipOn) {
      device.setClip(nullptr);
      clipOn = false;
    }
    context.alpha = item.alpha;
    item.widget->draw(context);
  }
  // The device outlives this pass, so a clip left by the last widget must not cut what is drawn
  // next.
  if (clipOn) device.setClip(nullptr);
}

void UIRoot::drawAll(RenderDevice& device) {
  static std::vector<UIRoot*> roots;
  GameObject::collectAll(roots);
  for (const UIRoot* root : roots) {
    if (root->isActiveAndEnabled()) root->draw(device);
  }
}

}  // namespace platform
