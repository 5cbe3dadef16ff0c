// Components: the behaviour attached to scene objects. The engine calls their lifecycle hooks in a
// fixed order and delivers named commands to the handlers each component registers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/ObjectRef.h"

namespace platform {

class GameObject;
class FieldReader;
class CloneMap;

// The one optional argument a named command carries: none, an int, a string or a 64-bit int.
using CommandArg = std::variant<std::monostate, int, std::string, std::int64_t>;

// Name of the kind of value held in `arg` ("none", "int", "string", "int64"), for messages.
std::string_view commandArgKind(const CommandArg& arg);

// Base class of every component.
//
// Lifecycle, per component (see Engine.h for the frame order):
//   awake      once, when its object is first active in the hierarchy (or at once when added to an
//              active object); runs for every component of an object before any of its onEnable;
//              once an awake deactivates or destroys its object, the later components wait
//   onEnable   each time the component becomes active and enabled (after awake the first time)
//   start      once, at the start of the first frame step after it was first enabled; a component
//              enabled during a step's updates therefore starts, and first updates, in the next step
//   update     each step, in tree order, while active and enabled and started
//   lateUpdate each step after every update, same order
//   onDisable  each time it stops being active and enabled (also before onDestroy)
//   onDestroy  once, at the end of the step in which its object was destroyed, or of the next step
//              when destroyed between steps (only if awoken)
class Component {
 public:
  virtual ~Component() = default;
  Component& operator=(const Component&) = delete;

  // The object this component belongs to (always set once added).
  GameObject& gameObject() const { return *object_; }
  // A weak reference to the own object.
  ObjectRef objectRef() const;

  // The per-component switch; turning it off runs onDisable, on runs onEnable (if the object is
  // active in the hierarchy).
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled and its object active in the hierarchy and not destroyed.
  bool isActiveAndEnabled() const;

  // The registered type name ("SceneGame"), or the C++ type name for unregistered types.
  std::string typeName() const;

  // True when this component has a handler for the named command.
  bool answers(std::string_view command) const;
  // Runs the handler for `command`; false when there is none or the argument does not fit it
  // (the mismatch is logged). Callers normally use deliver() in Commands.h.
  bool runCommand(std::string_view command, const CommandArg& arg);

  // Reads this component's fields from its scene-file entry. Report faults through `fields`; every
  // field present in the file must be read, or it counts as unknown. The default reads none.
  virtual void readFields(FieldReader& fields);

  // Called on the copy after an object tree was copied from a template, so references into the
  // copied tree can be pointed at the copies (CloneMap::remap). The default does nothing.
  virtual void onCloned(const CloneMap& map);

 protected:
  Component() = default;
  // Copies made for template copies keep the enabled switch and the command table, and start a
  // fresh lifecycle.
  Component(const Component& other);

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

  // Registers `method` as this component's handler for `command`; a second registration for the
  // same name replaces the first. Methods may take no argument, int, std::int64_t,
  // std::string / const std::string&, or const CommandArg& (which receives any argument).
  // An int argument is widened for an std::int64_t handler; any other mismatch is an error.
  // Use in the constructor: answer("cmd_Complete_Effect_Next", &SceneGame::cmd_Complete_Effect_Next);
  template <typename C, typename... Params>
  void answer(std::string command, void (C::*method)(Params...));

 private:
  friend class GameObject;
  friend struct EngineAccess;

  using Handler = std::function<bool(Component&, const CommandArg&, std::string_view command)>;
  struct CommandEntry {
    std::string name;
    Handler handler;
  };
  void addHandler(std::string command, Handler handler);
  static void reportMismatch(const Component& self, std::string_view command, std::string_view expected,
                             const CommandArg& got);

  template <typename Param>
  static bool convertArg(const CommandArg& arg, std::remove_cvref_t<Param>& out);

  GameObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;   // onEnable ran and onDisable has not yet
  bool startQueued_ = false;
  std::vector<CommandEntry> commands_;
};

template <typename Param>
bool Component::convertArg(const CommandArg& arg, std::remove_cvref_t<Param>& out) {
  using P = std::remove_cvref_t<Param>;
  if constexpr (std::is_same_v<P, CommandArg>) {
    out = arg;
    return true;
  } else if constexpr (std::is_same_v<P, std::int64_t>) {
    if (const auto* wide = std::get_if<std::int64_t>(&arg)) {
      out = *wide;
      return true;
    }
    if (const auto* narrow = std::get_if<int>(&arg)) {
      out = *narrow;
      return true;
    }
    return false;
  } else {
    static_assert(std::is_same_v<P, int> || std::is_same_v<P, std::string>,
                  "command handlers take no argument, int, std::int64_t, std::string or CommandArg");
    if (const auto* value = std::get_if<P>(&arg)) {
      out = *value;
      return true;
    }
    return false;
  }
}

template <typename C, typename... Params>
void Component::answer(std::string command, void (C::*method)(Params...)) {
  static_assert(std::is_base_of_v<Component, C>, "answer() takes a method of a component class");
  static_assert(sizeof...(Params) <= 1, "a command handler takes at most one argument");
  if constexpr (sizeof...(Params) == 0) {
    addHandler(std::move(command), [method](Component& self, const CommandArg& arg, std::string_view name) {
      if (!std::holds_alternative<std::monostate>(arg)) {
        reportMismatch(self, name, "none", arg);
        return false;
      }
      (static_cast<C&>(self).*method)();
      return true;
    });
  } else {
    addHandler(std::move(command), [method](Component& self, const CommandArg& arg, std::string_view name) {
      using P = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<Params...>>>;
      P value{};
      if (!convertArg<P>(arg, value)) {
        reportMismatch(self, name, commandArgKind(CommandArg(P{})), arg);
        return false;
      }
      (static_cast<C&>(self).*method)(value);
      return true;
    });
  }
}

}  // namespace platform
