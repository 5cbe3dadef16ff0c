// Buttons: a list of click handlers (code, or a named command with an argument delivered to an
// object), and the normal / hover / pressed / disabled states shown by briefly tweening the
// colour of a target widget. Subclasses override SetState to add their own state effects.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/Tween.h"
#include "platform/ui/FreshOnCopy.h"
#include "platform/ui/UIRoot.h"

namespace platform {

class UIWidget;

// One thing to do on a click (or at the end of a UI tween): run `action` when it is set, else
// deliver `method` with `argument` to `target`.
struct UIEventHandler {
  ObjectRef target;
  std::string method;
  CommandArg argument;
  std::function<void()> action;

  static UIEventHandler call(std::function<void()> action);
  static UIEventHandler command(GameObject* target, std::string method, CommandArg argument = {});
  void run() const;
};

// Reads a list of handlers written [{"target": "Main Camera", "method": "BTN_X", "arg": 3}, ...]
// ("arg" optional: an integer or a string).
void readEventHandlers(FieldReader& fields, std::string_view field, std::vector<UIEventHandler>& out);
// Runs a copy of the list, so a handler may replace the list it is in.
void runEventHandlers(const std::vector<UIEventHandler>& handlers);

enum class UIButtonState { Normal, Hover, Pressed, Disabled };

class UIButton : public Component, public UIPointerHandler {
 public:
  UIButton();
  UIButton(const UIButton& other);

  // --- clicks ---
  const std::vector<UIEventHandler>& clickHandlers() const { return onClick_; }
  // Makes `handler` the only click handler.
  void setClick(UIEventHandler handler);
  void addClick(UIEventHandler handler);
  void clearClicks() { onClick_.clear(); }
  // Runs every click handler in order (what a click does once the button accepts it).
  void runClickHandlers() const { runEventHandlers(onClick_); }

  // --- states ---
  // A button that is not interactable shows the disabled state and ignores the pointer.
  bool interactable() const { return interactable_; }
  void setInteractable(bool on);
  UIButtonState state() const { return state_; }
  // Moves to `state`: tweens the target's colour to the state's colour over `duration` seconds,
  // or sets it at once when `immediate`. Subclasses extend this and call it first.
  virtual void SetState(UIButtonState state, bool immediate);
  // Takes the target's present colour as the normal colour, and the other states' colours from it
  // where the scene set none.
  void initColors();

  // The widget whose colour shows the state (the own object's by default).
  UIWidget* target() const;
  // Colours `object`'s widget instead (null: the own object's); its colour becomes the normal one.
  void setTweenTarget(GameObject* object);
  Color stateColor(UIButtonState state) const;
  float duration() const { return duration_; }

  // Pointer events from the UI Root.
  void onPointerEnter() override;
  void onPointerExit() override;
  void onPointerDown(Vec2 point) override;
  void onPointerUp(Vec2 point) override;
  void onPointerClick() override;
  void onPointerCancel() override;

  // Scene fields: "onClick" (handlers), "interactable" (true), "tweenTarget" (object path of the
  // coloured widget; default the own object), "hover", "pressed", "disabledColor" (colours;
  // default from the normal colour), "duration" (0.2 s).
  void readFields(FieldReader& fields) override;

 protected:
  void awake() override;
  void onDisable() override;

 private:
  UIButtonState wantedState() const;
  void refreshState();

  std::vector<UIEventHandler> onClick_;
  bool interactable_ = true;
  ObjectRef tweenTarget_;
  bool hasHover_ = false;
  bool hasPressed_ = false;
  bool hasDisabled_ = false;
  Color normal_ = Color::white();
  Color hover_ = Color::white();
  Color pressed_ = Color::white();
  Color disabled_ = Color::white();
  float duration_ = 0.2F;
  bool colorsReady_ = false;

  UIButtonState state_ = UIButtonState::Normal;
  bool pointerOver_ = false;
  bool pointerDown_ = false;
  FreshOnCopy<Tween> tween_;
};

}  // namespace platform
