// Component types by name, for scene files and template copies: each type registers a factory and
// a copy, and reads its own fields from its scene-file entry through a FieldReader (FieldReader.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/FieldReader.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ObjectRef.h"

namespace platform {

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

}  // namespace platform
