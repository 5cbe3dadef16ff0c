// Buttons: click handler lists and the state colours.
#include "platform/ui/Button.h"

#include <algorithm>
#include <cstdint>

#include "platform/base/Log.h"
#include "platform/engine/Commands.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Widgets.h"

namespace platform {

// --- handlers -----------------------------------------------------------------------------------

UIEventHandler UIEventHandler::call(std::function<void()> action) {
  // Target and method stay empty; run() looks at `action` first and does not need them.
  UIEventHandler handler;
  handler.action = std::move(action);
  return handler;
}

UIEventHandler UIEventHandler::command(GameObject* target, std::string method, CommandArg argument) {
  UIEventHandler handler;
  handler.target = ObjectRef(target);
  handler.method = std::move(method);
  handler.argument = std::move(argument);
  return handler;
}

void UIEventHandler::run() const {
  // A callable wins over a command: when one is set, the target and method are ignored.
  if (action) {
    action();
    return;
  }
  deliver(target, method, argument);
}

void runEventHandlers(const std::vector<UIEventHandler>& handlers) {
  // Runs over a copy because a handler may change the list it is in, for example by calling
  // setClick() on its own button, which would invalidate the loop's iterators.
  const std::vector<UIEventHandler> copy = handlers;
  for (const UIEventHandler& handler : copy) handler.run();
}

namespace {

// Copies of the owner's object tree point the handlers' targets at the copies.
void remapTargetsOnCopy(Component& owner, std::vector<UIEventHandler>& handlers) {
  // Without this a copied button would send its commands to the objects of the original tree.
  owner.remapOnCopy(handlers, [](std::vector<UIEventHandler>& copied, const CloneMap& map) {
    for (UIEventHandler& handler : copied) map.remap(handler.target);
  });
}

}  // namespace

void readEventHandlers(FieldReader& fields, std::string_view field, std::vector<UIEventHandler>& out) {
  // Registered before any check, so handlers added in code are remapped on copies even when the
  // field is absent or malformed.
  remapTargetsOnCopy(fields.component(), out);
  const Json* list = fields.raw(field);
  // An absent field leaves the handlers already in `out` as they are.
  if (list == nullptr) return;
  if (!list->is_array()) {
    fields.error(field, "expected a list of {\"target\": path, \"method\": name, \"arg\": value}");
    return;
  }
  // Sized once, before the loop, because the pending references below keep pointers to the
  // elements. `out` must not grow, shrink or move until those references are resolved. An entry
  // that is refused keeps its place as an empty handler.
  out.assign(list->size(), UIEventHandler{});
  for (std::size_t i = 0; i < list->size(); ++i) {
    const Json& entry = (*list)[i];
    std::string where = concat("[", i, "]");
    if (!entry.is_object() || !entry.contains("target") || !entry["target"].is_string() || !entry.contains("method") ||
        !entry["method"].is_string()) {
      fields.error(field, where + ": needs a \"target\" object path and a \"method\" name");
      continue;
    }
    UIEventHandler& handler = out[i];
    handler.method = entry["method"].get<std::string>();
    if (entry.contains("arg")) {
      const Json& arg = entry["arg"];
      if (arg.is_number_integer()) {
        std::int64_t wide = arg.get<std::int64_t>();
        // The argument's type follows its size: 5 is passed as an int, 3000000000 is above
        // 2147483647 and is passed as a 64-bit integer. A receiver that can get large values has
        // to accept both.
        if (wide >= INT32_MIN && wide <= INT32_MAX) {
          handler.argument = static_cast<int>(wide);
        } else {
          handler.argument = wide;
        }
      } else if (arg.is_string()) {
        handler.argument = arg.get<std::string>();
      } else {
        fields.error(field, where + ": \"arg\" must be an integer or a string");
      }
    }
    for (const auto& item : entry.items()) {
      if (item.key() != "target" && item.key() != "method" && item.key() != "arg") {
        // An unknown key is reported, but the handler is still filled in.
        fields.error(field, concat(where, ": unknown key \"", item.key(), "\""));
      }
    }
    // The target is only recorded as a path here and filled in through this pointer later. The
    // setter returns false when no object was found, which leaves the reference empty.
    ObjectRef* slot = &handler.target;
    fields.pendingRefs().push_back(FieldReader::PendingRef{std::string(field), entry["target"].get<std::string>(),
                                                           [slot](GameObject* object) {
                                                             if (object == nullptr) return false;
                                                             *slot = object->ref();
                                                             return true;
                                                           }});
  }
}

// --- UIButton -----------------------------------------------------------------------------------

namespace {

// Each channel is capped at 1, so 0.95 brightened by 1.1 gives 1 and not 1.045. Alpha is kept, so
// a translucent button stays equally translucent in its derived states.
Color scaled(Color c, float k) {
  return {std::min(1.0F, c.r * k), std::min(1.0F, c.g * k), std::min(1.0F, c.b * k), c.a};
}

}  // namespace

// Code may set the handlers and the tween target too, so copies re-point them whether or not a
// scene file named them.
UIButton::UIButton() {
  remapTargetsOnCopy(*this, onClick_);
  remapOnCopy(tweenTarget_);
}

// state_ and tween_ are not in this list, so a copy starts without the original's running fade. A
// new member has to be added here by hand or copies lose it.
UIButton::UIButton(const UIButton& other)
    : Component(other),
      UIPointerHandler(other),
      onClick_(other.onClick_),
      interactable_(other.interactable_),
      tweenTarget_(other.tweenTarget_),
      hasHover_(other.hasHover_),
      hasPressed_(other.hasPressed_),
      hasDisabled_(other.hasDisabled_),
      normal_(other.normal_),
      hover_(other.hover_),
      pressed_(other.pressed_),
      disabled_(other.disabled_),
      duration_(other.duration_),
      colorsReady_(other.colorsReady_) {}

void UIButton::setClick(UIEventHandler handler) {
  onClick_.clear();
  onClick_.push_back(std::move(handler));
}

void UIButton::addClick(UIEventHandler handler) { onClick_.push_back(std::move(handler)); }

UIWidget* UIButton::target() const {
  GameObject* holder = tweenTarget_.get();
  // Without a tween target the button colours the widget on its own object. The result is null
  // when that object has no widget, which callers have to check.
  if (holder == nullptr) holder = &gameObject();
  return holder->getComponent<UIWidget>();
}

void UIButton::setTweenTarget(GameObject* object) {
  tweenTarget_ = ObjectRef(object);
  // The normal colour and those derived from it belong to the widget, so they are taken again from
  // the new one.
  initColors();
}

void UIButton::initColors() {
  // Whatever colour the widget shows now becomes the normal one, so this has to run while it is at
  // rest and not in the middle of a fade. A channel of 0.5 gives 0.55 for hover and 0.39 for
  // pressed; colours named in the scene are kept.
  if (UIWidget* widget = target()) normal_ = widget->color();
  if (!hasHover_) hover_ = scaled(normal_, 1.1F);
  if (!hasPressed_) pressed_ = scaled(normal_, 0.78F);
  if (!hasDisabled_) disabled_ = {0.62F, 0.62F, 0.64F, normal_.a};
  colorsReady_ = true;
}

Color UIButton::stateColor(UIButtonState state) const {
  switch (state) {
    case UIButtonState::Normal: return normal_;
    case UIButtonState::Hover: return hover_;
    case UIButtonState::Pressed: return pressed_;
    case UIButtonState::Disabled: return disabled_;
  }
  return normal_;
}

void UIButton::SetState(UIButtonState state, bool immediate) {
  state_ = state;
  // A state can be set before awake() has run, and stateColor() needs the colours.
  if (!colorsReady_) initColors();
  // Ends the fade in progress first; two fades on one widget would both write its colour.
  tween_.value.kill();
  UIWidget* widget = target();
  if (widget == nullptr) return;
  Color to = stateColor(state);
  if (immediate || duration_ <= 0.0F) {
    widget->setColor(to);
    return;
  }
  // The fade can outlast the widget, so both callbacks go through a checked reference instead of
  // the raw pointer.
  ComponentRef<UIWidget> ref(widget->objectRef(), widget);
  tween_.value = Tweens::to(
      &widget->gameObject(), [ref] { return ref ? ref->color() : Color{}; },
      [ref](Color c) {
        if (ref) ref->setColor(c);
      },
      to, duration_);
}

UIButtonState UIButton::wantedState() const {
  if (!interactable_) return UIButtonState::Disabled;
  // The order is the priority: disabled, pressed, hover. A press dragged off the button shows as
  // normal, and as pressed again on return, because pointerDown_ stays set until the release.
  if (pointerDown_ && pointerOver_) return UIButtonState::Pressed;
  if (pointerOver_) return UIButtonState::Hover;
  return UIButtonState::Normal;
}

void UIButton::refreshState() {
  UIButtonState wanted = wantedState();
  // Only a real change starts a fade, so repeated pointer events do not restart it.
  if (wanted != state_) SetState(wanted, false);
}

void UIButton::setInteractable(bool on) {
  interactable_ = on;
  // Forgets a press in progress, so the button does not come back as pressed when it is enabled
  // again.
  if (!on) pointerDown_ = false;
  if (colorsReady_) {
    refreshState();
  } else {
    // The colours are not read yet, so only the state is noted; awake() paints it.
    state_ = wantedState();
  }
}

void UIButton::awake() {
  initColors();
  state_ = wantedState();
  // The normal state needs no painting, since its colour has just been read from the widget.
  if (state_ != UIButtonState::Normal) SetState(state_, true);
}

void UIButton::onDisable() {
  pointerOver_ = false;
  pointerDown_ = false;
  // Set at once without a fade, after both pointer flags are cleared, so no hover or pressed
  // colour remains when the button is shown again.
  if (colorsReady_ && state_ != wantedState()) SetState(wantedState(), true);
}

void UIButton::onPointerEnter() {
  pointerOver_ = true;
  refreshState();
}

void UIButton::onPointerExit() {
  pointerOver_ = false;
  refreshState();
}

void UIButton::onPointerDown(Vec2 /*point*/) {
  if (!interactable_) return;
  pointerDown_ = true;
  // wantedState() needs both flags for the pressed look, and a press may come without an enter
  // event before it, as with touch.
  pointerOver_ = true;
  refreshState();
}

void UIButton::onPointerUp(Vec2 /*point*/) {
  pointerDown_ = false;
  refreshState();
}

void UIButton::onPointerCancel() {
  pointerDown_ = false;
  // Unlike a release, which leaves the pointer over the button, a cancel also drops the hover.
  pointerOver_ = false;
  refreshState();
}

void UIButton::onPointerClick() {
  // Checked again here because the button may have been disabled between press and click.
  if (interactable_) runClickHandlers();
}

void UIButton::readFields(FieldReader& fields) {
  readEventHandlers(fields, "onClick", onClick_);
  fields.read("interactable", interactable_);
  fields.readRef("tweenTarget", tweenTarget_);
  // These flags tell initColors() which colours the scene gave; the others are derived from the
  // normal colour and overwrite the member's value.
  hasHover_ = fields.has("hover");
  hasPressed_ = fields.has("pressed");
  hasDisabled_ = fields.has("disabledColor");
  fields.read("hover", hover_);
  fields.read("pressed", pressed_);
  fields.read("disabledColor", disabled_);
  fields.read("duration", duration_);
}

}  // namespace platform
