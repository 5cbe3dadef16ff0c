// Scene objects: a tree of named objects with active flags, local position and scale, a layer,
// ordered children and components. Objects are owned by the engine; game code holds raw pointers
// only for the moment and ObjectRef / ComponentRef for longer.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/ObjectRef.h"

namespace platform {

// Layers by number 0..31 and their names. The engine names "Default" 0 and "UI" 5; a game names its
// own at start-up. False (and logged) for a number out of range, a layer that already has another
// name, or a name another layer has; naming a layer again the same way is fine.
bool nameLayer(int layer, std::string_view name);
// Returns -1 for a name no layer has.
int layerByName(std::string_view name);
// The table's name for `layer`, or "" when the number has none.
std::string_view layerName(int layer);
// The bit of the named layer for layer-mask queries (0 for an unknown name).
unsigned layerMask(std::string_view name);

class GameObject {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  // --- making, finding, copying, destroying ---------------------------------------------------

  // Makes an active object named `name` under `parent` (a root of the current scene when null).
  static GameObject* create(std::string name, GameObject* parent = nullptr);
  // Finds a live object, inactive ones included. A plain name searches every object in tree order
  // (roots in order, each depth-first); a path "UI Root/UI_STAGES/lblComplete" starts at a root
  // and walks children by name. Null when not found.
  static GameObject* find(std::string_view nameOrPath);
  // Deep copy of `original` (its children and components, each component copied by its type's
  // registered copy) under `parent` (root when null), keeping the original's active flag, name,
  // position, scale and layer. Awake/onEnable run at once when the copy is active in the hierarchy.
  static GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr);
  // Destroys the object and its children: they are gone at once (finds skip them, references read
  // as null, they leave their parent's children) and their onDisable/onDestroy run at the end of
  // the current frame step (the next one when called between steps), when they are freed.
  // Destroying twice is harmless.
  void destroy();

  // The live root objects in order (keep-alive ones included).
  static std::size_t rootCount();
  static GameObject* root(std::size_t index);
  // Every live component of type T in tree order, appended to `out`; inactive objects are skipped
  // unless `includeInactive`. Reuses `out`'s storage, so a caller that keeps it allocates nothing.
  template <typename T>
  static void collectAll(std::vector<T*>& out, bool includeInactive = false);

  // --- identity -------------------------------------------------------------------------------

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  // "UI Root/UI_STAGES/lblComplete": names from the root down, for messages and lookups.
  std::string path() const;
  ObjectRef ref() const { return ObjectRef(this); }
  // True from destroy() on.
  bool isGone() const { return gone_; }

  // --- activity -------------------------------------------------------------------------------

  bool activeSelf() const { return activeSelf_; }
  // Active itself and every parent active.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Changing the flag runs awake/onEnable or onDisable at once on every component that becomes
  // active or inactive (parents before children).
  void setActive(bool active);

  // --- placement (world units; no rotation) ---------------------------------------------------

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 position) { localPosition_ = position; }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 scale) { localScale_ = scale; }
  // Parent's world position + parent's world scale * local position.
  Vec3 position() const;
  // Sets the local position that puts the object at `world`.
  void setPosition(Vec3 world);
  // Product of the scales from the root down.
  Vec3 worldScale() const;

  int layer() const { return layer_; }
  void setLayer(int layer);
  // False (and logged) for a name not in the layer table.
  bool setLayer(std::string_view name);

  // --- tree -----------------------------------------------------------------------------------

  // Null for a root.
  GameObject* parent() const { return parent_; }
  // Moves the object under `newParent` (a root when null), keeping its local position, as the last
  // child. A parent inside its own subtree is refused and logged. Activity changes run their hooks.
  void setParent(GameObject* newParent);
  std::size_t childCount() const { return children_.size(); }
  GameObject* child(std::size_t index) const { return children_[index].get(); }
  // Index among the parent's (or the roots') live children.
  std::size_t siblingIndex() const;
  // Moves the object to `index` among its siblings (the last place when beyond the end).
  void setSiblingIndex(std::size_t index);
  // A direct child by name, or a path below this object ("UI_STAGES/lblComplete"). Inactive
  // children included; null when not found.
  GameObject* findChild(std::string_view nameOrPath) const;
  // The first object named `name` anywhere below this one (depth-first), inactive ones included.
  GameObject* findInChildren(std::string_view name) const;

  // --- components -----------------------------------------------------------------------------

  // Adds a component; awake/onEnable run at once when the object is active in the hierarchy.
  template <typename T, typename... Args>
  T* addComponent(Args&&... args);
  Component* addComponent(std::unique_ptr<Component> component);

  // The first component of type T (or derived), or null.
  template <typename T>
  T* getComponent() const;
  // The first component of type T on this object or below it in tree order; inactive objects are
  // skipped unless `includeInactive` (this object itself is always searched).
  template <typename T>
  T* getComponentInChildren(bool includeInactive = false) const;
  // Every component of type T on this object or below it, in tree order.
  template <typename T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  template <typename T>
  ComponentRef<T> getComponentRef() const {
    return ComponentRef<T>(ref(), getComponent<T>());
  }
  std::size_t componentCount() const { return components_.size(); }
  Component* component(std::size_t index) const { return components_[index].get(); }

 private:
  friend struct EngineAccess;
  friend class Component;
  friend class ObjectRef;
  explicit GameObject(std::string name);

  template <typename T>
  void collectInto(std::vector<T*>& out, bool includeInactive) const;

  std::string name_;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPosition_{};
  Vec3 localScale_{1.0F, 1.0F, 1.0F};
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool gone_ = false;
  bool keepAlive_ = false;
  bool inWorld_ = false;        // false while a scene is being built off to the side
  std::uint32_t slot_ = 0;      // its ObjectRef slot
};

template <typename T, typename... Args>
T* GameObject::addComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "addComponent<T> takes a component type");
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = owned.get();
  addComponent(std::unique_ptr<Component>(std::move(owned)));
  return raw;
}

template <typename T>
T* GameObject::getComponent() const {
  for (const auto& component : components_) {
    if (auto* match = dynamic_cast<T*>(component.get())) return match;
  }
  return nullptr;
}

template <typename T>
void GameObject::collectInto(std::vector<T*>& out, bool includeInactive) const {
  for (const auto& component : components_) {
    if (auto* match = dynamic_cast<T*>(component.get())) out.push_back(match);
  }
  for (const auto& kid : children_) {
    if (includeInactive || kid->activeInHierarchy_) kid->collectInto(out, includeInactive);
  }
}

template <typename T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
  if (T* own = getComponent<T>()) return own;
  for (const auto& kid : children_) {
    if (!includeInactive && !kid->activeInHierarchy_) continue;
    if (T* found = kid->getComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <typename T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  collectInto(out, includeInactive);
  return out;
}

template <typename T>
void GameObject::collectAll(std::vector<T*>& out, bool includeInactive) {
  out.clear();
  for (std::size_t i = 0; i < rootCount(); ++i) {
    const GameObject* top = root(i);
    if (includeInactive || top->activeInHierarchy_) top->collectInto(out, includeInactive);
  }
}

}  // namespace platform
