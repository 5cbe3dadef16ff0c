// Components: the behaviour attached to scene objects. The engine calls their lifecycle hooks in a
// fixed order and delivers named commands to the handlers each component registers.
#pragma once

#include <cstddef>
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

  // Marks `field`, a member of this component holding references (ObjectRef, ComponentRef<T> or a
  // vector of either), to follow a copy of the object tree: in the copy it points at the copies of
  // objects inside the copied tree, and stays as it is for objects outside it. Every reference
  // read through FieldReader::readRef is marked already; mark the ones code sets. `remap(field,
  // map)` re-points a member of another kind. Marking a member twice keeps the first mark.
  template <typename Field>
  void remapOnCopy(Field& field);
  template <typename Field, typename Remap>
  void remapOnCopy(Field& field, Remap remap);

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

  // A member to re-point in a copy: its place from the start of the Component part of the object,
  // and how to re-point it.
  using RefRemap = std::function<void(void* field, const CloneMap& map)>;
  struct CopiedRef {
    std::ptrdiff_t offset;
    RefRemap remap;
  };
  void addCopiedRef(const void* field, RefRemap remap);
  void remapCopiedRefs(const CloneMap& map);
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
  std::vector<CopiedRef> copiedRefs_;
};

// During a template copy: maps each object of the copied tree to its copy, so a copied component
// can point its references at the copies. Objects outside the copied tree map to themselves.
class CloneMap {
 public:
  GameObject* map(const GameObject* original) const;
  // The copy's counterpart of a component of the copied tree; `original` itself when outside it,
  // null when the copy lacks it.
  Component* map(const Component* original) const;

  void remap(ObjectRef& ref) const { ref = ObjectRef(map(ref.get())); }
  template <typename T>
  void remap(ComponentRef<T>& ref) const;
  template <typename Ref>
  void remap(std::vector<Ref>& refs) const {
    for (Ref& ref : refs) remap(ref);
  }

  // Used by the engine while copying.
  void add(const GameObject* original, GameObject* copy);

 private:
  std::vector<std::pair<const GameObject*, GameObject*>> pairs_;
};

template <typename T>
void CloneMap::remap(ComponentRef<T>& ref) const {
  T* original = ref.get();
  if (original == nullptr) return;
  Component* copy = map(static_cast<const Component*>(original));
  if (copy == original) return;
  T* typed = dynamic_cast<T*>(copy);
  ref = typed != nullptr ? ComponentRef<T>(copy->objectRef(), typed) : ComponentRef<T>();
}

template <typename Field, typename Remap>
void Component::remapOnCopy(Field& field, Remap remap) {
  addCopiedRef(&field, [remap](void* copied, const CloneMap& map) { remap(*static_cast<Field*>(copied), map); });
}

template <typename Field>
void Component::remapOnCopy(Field& field) {
  remapOnCopy(field, [](Field& copied, const CloneMap& map) { map.remap(copied); });
}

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
