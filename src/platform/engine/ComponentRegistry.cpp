// Component types by name.
#include "platform/engine/ComponentRegistry.h"

#include <map>
#include <unordered_map>

#include "platform/base/Log.h"

namespace platform {

namespace {

// Keeps one program-wide table of component types and uses it to build, copy, name and measure
// components. Registration fills two maps, one from name to factory, copier and size, the other
// from C++ type to name. Creation starts from a name; copying and measuring start from the
// object's dynamic type, find its name, and go on from there to the entry.
struct TypeEntry {
  std::type_index type;
  ComponentRegistry::Factory factory;
  ComponentRegistry::Copier copier;
  std::size_t size;
};

struct Registry {
  // The transparent comparator lets a string_view be looked up without building a std::string.
  std::map<std::string, TypeEntry, std::less<>> byName;
  std::unordered_map<std::type_index, std::string> nameByType;
};

Registry& registry() {
  static Registry table;
  return table;
}

}  // namespace

void ComponentRegistry::addType(std::string name, std::type_index type, std::size_t size, Factory factory,
                                Copier copier) {
  Registry& r = registry();
  // Copies the name before the next line moves it away; in the other order this map would get a
  // moved-from string.
  r.nameByType[type] = name;
  r.byName.insert_or_assign(std::move(name), TypeEntry{type, std::move(factory), std::move(copier), size});
}

bool ComponentRegistry::has(std::string_view name) { return registry().byName.find(name) != registry().byName.end(); }

std::unique_ptr<Component> ComponentRegistry::create(std::string_view name) {
  auto it = registry().byName.find(name);
  return it == registry().byName.end() ? nullptr : it->second.factory();
}

std::string ComponentRegistry::nameOf(const Component& component) {
  auto it = registry().nameByType.find(std::type_index(typeid(component)));
  return it == registry().nameByType.end() ? std::string() : it->second;
}

std::size_t ComponentRegistry::sizeOf(const Component& component) {
  auto named = registry().nameByType.find(std::type_index(typeid(component)));
  if (named == registry().nameByType.end()) return 0;
  auto it = registry().byName.find(named->second);
  return it == registry().byName.end() ? 0 : it->second.size;
}

std::unique_ptr<Component> ComponentRegistry::copy(const Component& original) {
  // Empty for an unregistered type, which the test below turns into a logged null.
  const std::string name = nameOf(original);
  auto it = registry().byName.find(name);
  if (name.empty() || it == registry().byName.end()) {
    logError("copy of \"", original.gameObject().path(), "\": component type ", typeid(original).name(),
             " is not registered (ComponentRegistry::add), so the copy lacks it");
    return nullptr;
  }
  return it->second.copier(original);
}

}  // namespace platform
