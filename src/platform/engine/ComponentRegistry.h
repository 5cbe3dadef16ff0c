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
    addType(std::move(name), std::type_index(typeid(T)), sizeof(T), [] { return std::make_unique<T>(); },
            [](const Component& original) { return std::make_unique<T>(static_cast<const T&>(original)); });
  }

  static bool has(std::string_view name);
  // A fresh component of the named type, or null for an unknown name.
  static std::unique_ptr<Component> create(std::string_view name);
  // A copy of `original` by its registered type; null (and logged) when its type is not registered.
  static std::unique_ptr<Component> copy(const Component& original);
  // The registered name of the component's dynamic type, or "" when unregistered.
  static std::string nameOf(const Component& component);
  // The size of the component's dynamic type, or 0 when unregistered.
  static std::size_t sizeOf(const Component& component);

 private:
  static void addType(std::string name, std::type_index type, std::size_t size, Factory factory, Copier copier);
};

}  // namespace platform
