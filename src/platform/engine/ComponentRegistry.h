// Component types by name, for scene files and template copies: each type registers a factory and
// a copy, and reads its own fields from its scene-file entry through a FieldReader.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/ObjectRef.h"

namespace platform {

using Json = nlohmann::ordered_json;

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  using Copier = std::function<std::unique_ptr<Component>(const Component&)>;

  // Registers T under `name`: made default-constructed from scene files, copied with its copy
  // constructor for template copies. Registering a name again replaces it (tests do).
  template <typename T>
  static void add(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "ComponentRegistry::add<T> takes a component type");
    static_assert(std::is_default_constructible_v<T>, "registered components need a default constructor");
    static_assert(std::is_copy_constructible_v<T>, "registered components need a copy constructor");
    addType(std::move(name), std::type_index(typeid(T)), [] { return std::make_unique<T>(); },
            [](const Component& original) { return std::make_unique<T>(static_cast<const T&>(original)); });
  }

  static bool has(std::string_view name);
  // A fresh component of the named type, or null for an unknown name.
  static std::unique_ptr<Component> create(std::string_view name);
  // A copy of `original` by its registered type; null (and logged) when its type is not registered.
  static std::unique_ptr<Component> copy(const Component& original);
  // The registered name of the component's dynamic type, or "" when unregistered.
  static std::string nameOf(const Component& component);

 private:
  static void addType(std::string name, std::type_index type, Factory factory, Copier copier);
};

// During a template copy: maps each object of the copied tree to its copy, so a copied component
// can point its references at the copies. Objects outside the copied tree map to themselves.
class CloneMap {
 public:
  GameObject* map(const GameObject* original) const;
  void remap(ObjectRef& ref) const { ref = ObjectRef(map(ref.get())); }
  template <typename T>
  void remap(ComponentRef<T>& ref) const;

  // Used by the engine while copying.
  void add(const GameObject* original, GameObject* copy);

 private:
  std::vector<std::pair<const GameObject*, GameObject*>> pairs_;
};

template <typename T>
void CloneMap::remap(ComponentRef<T>& ref) const {
  T* original = ref.get();
  if (original == nullptr) return;
  GameObject* target = map(&original->gameObject());
  if (target == &original->gameObject()) return;
  // The copy has the same components in the same order: take the one at the same index.
  const GameObject& from = original->gameObject();
  for (std::size_t i = 0; i < from.componentCount(); ++i) {
    if (from.component(i) == original && i < target->componentCount()) {
      ref = ComponentRef<T>(target->ref(), dynamic_cast<T*>(target->component(i)));
      return;
    }
  }
  ref.reset();
}

// Reads one component's fields from its scene-file entry. Every getter leaves `out` unchanged when
// the field is absent; a field of the wrong type is recorded as an error naming the file, the
// object path and the field. References (object paths) are resolved after the whole scene is
// built; a path that leads nowhere is an error too. Fields never read count as unknown.
class FieldReader {
 public:
  FieldReader(const Json& entry, std::string file, std::string objectPath, std::string type);

  bool has(std::string_view field) const;

  void read(std::string_view field, bool& out);
  void read(std::string_view field, int& out);
  void read(std::string_view field, std::int64_t& out);
  void read(std::string_view field, float& out);
  void read(std::string_view field, std::string& out);
  void read(std::string_view field, Vec2& out);      // [x, y]
  void read(std::string_view field, Vec3& out);      // [x, y, z]; [x, y] leaves z at 0
  void read(std::string_view field, Color& out);     // [r, g, b, a] floats 0..1, or "#RRGGBB"/"#RRGGBBAA"
  void read(std::string_view field, std::vector<int>& out);
  void read(std::string_view field, std::vector<float>& out);
  void read(std::string_view field, std::vector<std::string>& out);
  void read(std::string_view field, std::vector<Color>& out);  // ["#RRGGBB" or "#RRGGBBAA", ...]
  // The raw JSON of a field, for a component with a structure of its own; null when absent.
  const Json* raw(std::string_view field);

  // An object by path from the scene's roots ("UI Root/UI_STAGES"); JSON null leaves it empty.
  void readRef(std::string_view field, ObjectRef& out);
  // A component of type T on the object at the path.
  template <typename T>
  void readRef(std::string_view field, ComponentRef<T>& out);
  void readRefs(std::string_view field, std::vector<ObjectRef>& out);
  template <typename T>
  void readRefs(std::string_view field, std::vector<ComponentRef<T>>& out);

  // Records a fault of the component's own (a value out of range): "<file>: <object>: <type>.<field>: <message>".
  void error(std::string_view field, std::string_view message);

  // --- used by the scene loader -----------------------------------------------------------------
  // A reference waiting for the tree: `resolve` gets the object found at `path` (null when none)
  // and returns false when it cannot use it.
  struct PendingRef {
    std::string field;
    std::string path;
    std::function<bool(GameObject*)> resolve;
  };
  std::vector<PendingRef>& pendingRefs() { return pending_; }
  std::vector<std::string>& errors() { return errors_; }
  // Records every field of the entry that no getter asked for as unknown.
  void finish();
  std::string where(std::string_view field) const;

 private:
  const Json* take(std::string_view field);
  void wrongType(std::string_view field, std::string_view expected);
  void addPending(std::string_view field, const Json& value, std::function<bool(GameObject*)> resolve);
  template <typename T>
  static std::function<bool(GameObject*)> componentResolver(ComponentRef<T>& out);

  const Json& entry_;
  std::string file_;
  std::string objectPath_;
  std::string type_;
  std::vector<std::string> read_;
  std::vector<PendingRef> pending_;
  std::vector<std::string> errors_;
};

template <typename T>
std::function<bool(GameObject*)> FieldReader::componentResolver(ComponentRef<T>& out) {
  return [&out](GameObject* object) {
    T* component = object != nullptr ? object->getComponent<T>() : nullptr;
    if (component == nullptr) return false;
    out = ComponentRef<T>(object->ref(), component);
    return true;
  };
}

template <typename T>
void FieldReader::readRef(std::string_view field, ComponentRef<T>& out) {
  const Json* value = take(field);
  if (value == nullptr || value->is_null()) return;
  addPending(field, *value, componentResolver(out));
}

template <typename T>
void FieldReader::readRefs(std::string_view field, std::vector<ComponentRef<T>>& out) {
  const Json* value = take(field);
  if (value == nullptr) return;
  if (!value->is_array()) {
    wrongType(field, "an array of object paths");
    return;
  }
  out.assign(value->size(), ComponentRef<T>());
  for (std::size_t i = 0; i < value->size(); ++i) addPending(field, (*value)[i], componentResolver(out[i]));
}

}  // namespace platform
