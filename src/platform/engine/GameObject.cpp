// Scene objects: the tree, activity with its lifecycle hooks, placement, finds, copies and the
// reference slots that let destroyed objects read as gone.
#include "platform/engine/GameObject.h"

#include <algorithm>
#include <array>
#include <string>
#include <typeinfo>

#include "platform/base/Log.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/EngineInternal.h"

namespace platform {

// --- layers ---------------------------------------------------------------------------------------

namespace {

// Implements the scene tree, in which a parent owns its children and the world owns the roots.
// Changes to the tree or to an active flag end in refreshActive(), which works out whether an
// object is live and runs awake, enable and disable hooks down the tree. Destroying marks a
// subtree as gone and parks it in the graveyard; the frame step later runs its last hooks and
// frees it. References hold a slot number and a generation, so they read as null once their object
// is gone. Copies are built and re-pointed outside the world, then attached and activated.
constexpr int kLayerCount = 32;

// Built on first use with layers 0 and 5 already named; an empty string marks a layer without a
// name.
std::array<std::string, kLayerCount>& layerNames() {
  static std::array<std::string, kLayerCount> names = [] {
    std::array<std::string, kLayerCount> engine;
    engine[0] = "Default";
    engine[5] = "UI";
    return engine;
  }();
  return names;
}

}  // namespace

// A layer is named once and a name belongs to one layer. Giving a layer the name it already has
// succeeds, but nameLayer(5, "HUD") fails because 5 is "UI", and nameLayer(8, "UI") fails because
// 5 holds that name.
bool nameLayer(int layer, std::string_view name) {
  if (layer < 0 || layer >= kLayerCount || name.empty()) {
    logError("layer ", layer, " '", name, "': layers are numbered 0 to ", kLayerCount - 1, " and need a name");
    return false;
  }
  std::string& slot = layerNames()[static_cast<std::size_t>(layer)];
  if (slot == name) return true;
  const int other = layerByName(name);
  if (!slot.empty() || other >= 0) {
    logError("layer ", layer, " '", name, "': ", !slot.empty() ? "the layer is already named '" + slot + "'"
                                                               : "layer " + std::to_string(other) + " has that name");
    return false;
  }
  slot = name;
  return true;
}

int layerByName(std::string_view name) {
  // Without this test an empty name would match the first unnamed layer.
  if (name.empty()) return -1;
  const auto& names = layerNames();
  for (int i = 0; i < kLayerCount; ++i) {
    if (names[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

std::string_view layerName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return layerNames()[static_cast<std::size_t>(layer)];
}

// One bit per layer: "UI" is layer 5 and gives 1 << 5 = 32. An unknown name gives 0, a mask that
// matches no layer.
unsigned layerMask(std::string_view name) {
  const int layer = layerByName(name);
  return layer < 0 ? 0U : (1U << static_cast<unsigned>(layer));
}

// --- reference slots ------------------------------------------------------------------------------

namespace {

// The generation goes up at each release, which tells apart the successive objects that use the
// same slot.
struct Slot {
  GameObject* object = nullptr;
  std::uint32_t generation = 1;
};

struct SlotTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty: it is the empty reference
  std::vector<std::uint32_t> free;

  // Reuses the most recently released slot before growing the table; the slot's generation is left
  // as release() set it.
  std::uint32_t take(GameObject* object) {
    std::uint32_t index = 0;
    if (!free.empty()) {
      index = free.back();
      free.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots.size());
      slots.push_back(Slot{});
    }
    slots[index].object = object;
    return index;
  }
  // If slot 3 is at generation 1, references to its object hold (3, 1). Release makes it
  // generation 2, so those references stay empty even after a new object takes slot 3.
  void release(std::uint32_t index) {
    slots[index].object = nullptr;
    ++slots[index].generation;
    free.push_back(index);
  }
};

// Never freed: objects still alive when the program exits release their slots from static
// destructors, which may run after this table's would.
SlotTable& slotTable() {
  static auto* table = new SlotTable();
  return *table;
}

}  // namespace

ObjectRef::ObjectRef(const GameObject* object) {
  if (object == nullptr) return;
  slot_ = object->slot_;
  generation_ = slotTable().slots[slot_].generation;
}

GameObject* ObjectRef::get() const {
  if (slot_ == 0) return nullptr;
  const Slot& slot = slotTable().slots[slot_];
  // The generation test catches a reused slot. The isGone() test catches an object that is
  // destroyed but still in memory until the end-of-frame removals.
  if (slot.generation != generation_ || slot.object == nullptr || slot.object->isGone()) return nullptr;
  return slot.object;
}

// --- construction ---------------------------------------------------------------------------------

GameObject::GameObject(std::string name) : name_(std::move(name)) { slot_ = slotTable().take(this); }

GameObject::~GameObject() {
  // Components first, while the object is still whole for their destructors.
  components_.clear();
  children_.clear();
  // Last, so the slot still leads to this object while the components and children are being torn
  // down.
  slotTable().release(slot_);
}

std::unique_ptr<GameObject> EngineAccess::makeObject(std::string name) {
  return std::unique_ptr<GameObject>(new GameObject(std::move(name)));
}

void EngineAccess::setInWorld(GameObject& object, bool inWorld) {
  object.inWorld_ = inWorld;
  for (auto& kid : object.children_) setInWorld(*kid, inWorld);
}

// The flags and the place in the tree are set before refreshActive(), which reads the flags and
// may run hooks once components exist.
GameObject* GameObject::create(std::string name, GameObject* parent) {
  auto owned = EngineAccess::makeObject(std::move(name));
  GameObject* raw = owned.get();
  if (parent == nullptr) {
    raw->inWorld_ = true;
    world().roots.push_back(std::move(owned));
    EngineAccess::refreshActive(*raw, true);
    return raw;
  }
  raw->parent_ = parent;
  // A child takes over its parent's state: under a tree that is not in the world it stays
  // inactive, and under a destroyed parent it counts as gone and is freed along with it.
  raw->inWorld_ = parent->inWorld_;
  raw->gone_ = parent->gone_;
  parent->children_.push_back(std::move(owned));
  EngineAccess::refreshActive(*raw, parent->activeInHierarchy_);
  return raw;
}

// --- activity and lifecycle -----------------------------------------------------------------------

namespace {

void enableComponent(Component& component);
void disableComponent(Component& component);

}  // namespace

// An object is live when its parent is live, its own flag is set, it is in the world and it is not
// gone. Hooks run only when that result changes.
void EngineAccess::refreshActive(GameObject& object, bool parentActive) {
  const bool now = parentActive && object.activeSelf_ && object.inWorld_ && !object.gone_;
  // Children can be skipped too, since their state depends on this object only through the
  // unchanged result.
  if (now == object.activeInHierarchy_) return;
  // Stored before any hook runs, so a hook that calls back into the tree sees the new state and
  // does not start the same change again.
  object.activeInHierarchy_ = now;
  // Hooks may change the tree (destroy, deactivate, add): re-check after each one and walk the
  // children from a snapshot.
  if (now) {
    // All components awake before the first one is enabled, so an enable hook can count on its
    // siblings having run awake().
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
      // A hook has switched the object off or destroyed it, so the remaining components must not
      // be brought up.
      if (!object.activeInHierarchy_ || object.gone_) break;
      Component& component = *object.components_[i];
      if (!component.awoken_) {
        // Set before the call, so awake() runs once per component even if the hook toggles the
        // object.
        component.awoken_ = true;
        component.awake();
      }
    }
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
      if (!object.activeInHierarchy_ || object.gone_) break;
      enableComponent(*object.components_[i]);
    }
  } else {
    for (std::size_t i = 0; i < object.components_.size(); ++i) disableComponent(*object.components_[i]);
  }
  std::vector<GameObject*> kids;
  kids.reserve(object.children_.size());
  for (auto& kid : object.children_) kids.push_back(kid.get());
  for (GameObject* kid : kids) {
    // Skips kids that a hook moved away or destroyed; a destroyed kid waits in the graveyard, so
    // its pointer is still readable. The current flag is passed rather than `now`, because a hook
    // may have flipped it.
    if (kid->parent_ == &object && !kid->gone_) refreshActive(*kid, object.activeInHierarchy_);
  }
}

namespace {

void enableComponent(Component& component) {
  GameObject& object = component.gameObject();
  if (!component.enabled() || !object.activeInHierarchy() || object.isGone()) return;
  // Makes repeated calls harmless: a component added by a hook is enabled by addComponent() and
  // then met again by the loop in refreshActive().
  if (EngineAccess::enabledCalled(component)) return;
  EngineAccess::runEnable(component);
}

void disableComponent(Component& component) {
  // Keeps the hooks paired: a component that was not enabled gets no disable hook.
  if (!EngineAccess::enabledCalled(component)) return;
  EngineAccess::runDisable(component);
}

}  // namespace

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // A root counts as having an active parent. Under an inactive parent the call just stores the
  // flag, which takes effect when the parent becomes active.
  const bool parentActive = parent_ != nullptr ? parent_->activeInHierarchy_ : true;
  EngineAccess::refreshActive(*this, parentActive);
}

// Runs no hooks, which lets copyTree() fill a tree before any of it comes alive.
void EngineAccess::attachComponent(GameObject& object, std::unique_ptr<Component> component) {
  component->object_ = &object;
  object.components_.push_back(std::move(component));
}

// On an inactive object the component is just stored, and refreshActive() wakes and enables it
// later. Null is passed through.
Component* GameObject::addComponent(std::unique_ptr<Component> component) {
  if (component == nullptr) return nullptr;
  Component* raw = component.get();
  EngineAccess::attachComponent(*this, std::move(component));
  if (activeInHierarchy_ && !gone_) {
    raw->awoken_ = true;
    raw->awake();
    // Checked again because awake() may have deactivated or destroyed the object.
    if (activeInHierarchy_ && !gone_) enableComponent(*raw);
  }
  return raw;
}

// --- destroy --------------------------------------------------------------------------------------

std::unique_ptr<GameObject> EngineAccess::detach(GameObject& object) {
  // Takes the object out of the list that owns it but leaves its parent pointer alone; setParent()
  // sets the new one itself.
  auto& siblings = object.parent_ != nullptr ? object.parent_->children_ : world().roots;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &object; });
  // The object is in neither list, for instance the top of a tree still being built off to the
  // side.
  if (it == siblings.end()) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(*it);
  siblings.erase(it);
  return owned;
}

void GameObject::destroy() {
  if (gone_) return;
  struct Marker {
    static void mark(GameObject& object) {
      // The whole subtree is marked at once, so references to anything in it read as null as soon
      // as destroy() returns, although the hooks have not run yet.
      object.gone_ = true;
      for (auto& kid : object.children_) mark(*kid);
    }
  };
  if (!inWorld_) {
    logError("destroy(): \"", path(), "\" is not in a scene yet; destroy it after it is built");
    return;
  }
  Marker::mark(*this);
  auto owned = EngineAccess::detach(*this);
  // Just the top object is queued; its children go with it because it still owns them.
  if (owned != nullptr) world().graveyard.push_back(std::move(owned));
}

// Runs the disable hooks of the object's components, then their destroy hooks, then does the same
// for each child, so parents finish before their children.
void EngineAccess::runDestroyHooks(GameObject& object) {
  // By index: a hook may add components to the object and so move the list.
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& component = *object.components_[i];
    if (component.enabledCalled_) EngineAccess::runDisable(component);
  }
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& component = *object.components_[i];
    // A component that never ran awake() gets no onDestroy().
    if (component.awoken_) component.onDestroy();
  }
  for (std::size_t i = 0; i < object.children_.size(); ++i) runDestroyHooks(*object.children_[i]);
}

// --- placement ------------------------------------------------------------------------------------

Vec3 GameObject::position() const {
  // A root's local position is its world position. Otherwise the parent's scale stretches the
  // offset: a parent at x 10 with scale 2 puts a child with local x 3 at 10 + 2 * 3 = 16.
  if (parent_ == nullptr) return localPosition_;
  return parent_->position() + Vec3::scale(parent_->worldScale(), localPosition_);
}

void GameObject::setPosition(Vec3 world) {
  if (parent_ == nullptr) {
    localPosition_ = world;
    return;
  }
  const Vec3 origin = parent_->position();
  const Vec3 scale = parent_->worldScale();
  // Undoes position(): world x 16 gives (16 - 10) / 2 = 3. On an axis with scale 0 every local
  // value lands on the parent, so 0 is stored instead of dividing by zero.
  auto divide = [](float value, float by) { return by == 0.0F ? 0.0F : value / by; };
  localPosition_ = {divide(world.x - origin.x, scale.x), divide(world.y - origin.y, scale.y),
                    divide(world.z - origin.z, scale.z)};
}

Vec3 GameObject::worldScale() const {
  // Scales multiply along the chain of parents, so 2 under 3 gives 6.
  if (parent_ == nullptr) return localScale_;
  return Vec3::scale(parent_->worldScale(), localScale_);
}

void GameObject::setLayer(int layer) {
  // A layer outside the range leaves the old one in place; layerMask() has one bit for each of 0
  // to 31.
  if (layer < 0 || layer > 31) {
    logError("setLayer(): layer ", layer, " of \"", path(), "\" is outside 0..31");
    return;
  }
  layer_ = layer;
}

bool GameObject::setLayer(std::string_view name) {
  const int layer = layerByName(name);
  if (layer < 0) {
    logError("setLayer(): no layer named \"", name, "\" for \"", path(), "\"");
    return false;
  }
  layer_ = layer;
  return true;
}

// --- tree -----------------------------------------------------------------------------------------

std::string GameObject::path() const {
  if (parent_ == nullptr) return name_;
  return parent_->path() + "/" + name_;
}

void GameObject::setParent(GameObject* newParent) {
  if (newParent == parent_) return;
  if (gone_ || (newParent != nullptr && newParent->gone_)) {
    logError("setParent(): \"", path(), "\" or its new parent is destroyed; nothing moved");
    return;
  }
  // Climbs from the new parent to its root. Meeting this object, which includes being its own new
  // parent, would close a loop that path() and position() would follow without end.
  for (const GameObject* up = newParent; up != nullptr; up = up->parent_) {
    if (up == this) {
      logError("setParent(): \"", newParent->path(), "\" lies inside \"", path(), "\"; nothing moved");
      return;
    }
  }
  if (newParent != nullptr && newParent->inWorld_ != inWorld_) {
    logError("setParent(): \"", path(), "\" and \"", newParent->path(), "\" are not in the same scene");
    return;
  }
  auto owned = EngineAccess::detach(*this);
  if (owned == nullptr) return;
  // The local position is kept, so the world position can change under the new parent.
  parent_ = newParent;
  // The flag survives only on a root; once cleared by gaining a parent, it does not come back when
  // the object becomes a root again.
  keepAlive_ = keepAlive_ && newParent == nullptr;
  (newParent != nullptr ? newParent->children_ : world().roots).push_back(std::move(owned));
  EngineAccess::refreshActive(*this, newParent != nullptr ? newParent->activeInHierarchy_ : true);
}

std::size_t GameObject::siblingIndex() const {
  const auto& siblings = parent_ != nullptr ? parent_->children_ : world().roots;
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) return i;
  }
  return 0;
}

void GameObject::setSiblingIndex(std::size_t index) {
  if (gone_) return;
  auto& siblings = parent_ != nullptr ? parent_->children_ : world().roots;
  const std::size_t from = siblingIndex();
  // siblingIndex() returns 0 both for the first sibling and for an object not in the list, so the
  // entry is checked before it is moved.
  if (from >= siblings.size() || siblings[from].get() != this) return;
  std::unique_ptr<GameObject> owned = std::move(siblings[from]);
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
  // The index counts in the list without this object: moving A to 1 in [A, B, C] inserts into [B,
  // C] and gives [B, A, C]. A larger index means the end. Sibling order also decides the order of
  // updates.
  const std::size_t to = std::min(index, siblings.size());
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(to), std::move(owned));
}

std::size_t GameObject::rootCount() { return world().roots.size(); }
// The index must be below rootCount().
GameObject* GameObject::root(std::size_t index) { return world().roots[index].get(); }

namespace {

// Follows the path one name at a time, taking the first child that matches and never going back to
// try a later one of the same name. An empty path returns the starting object.
GameObject* walkPath(GameObject* from, std::string_view path) {
  while (from != nullptr && !path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    GameObject* next = nullptr;
    for (std::size_t i = 0; i < from->childCount(); ++i) {
      if (from->child(i)->name() == part) {
        next = from->child(i);
        break;
      }
    }
    from = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return from;
}

// Tests the object itself, then each child's subtree in order; inactive objects are found as well.
GameObject* searchDepthFirst(GameObject* from, std::string_view name) {
  if (from->name() == name) return from;
  for (std::size_t i = 0; i < from->childCount(); ++i) {
    if (GameObject* found = searchDepthFirst(from->child(i), name)) return found;
  }
  return nullptr;
}

}  // namespace

GameObject* findAmong(const std::vector<GameObject*>& roots, std::string_view nameOrPath) {
  if (nameOrPath.empty()) return nullptr;
  const std::size_t slash = nameOrPath.find('/');
  // A bare name is searched at any depth under each root, while a path with a slash must start at
  // a root.
  if (slash == std::string_view::npos) {
    for (GameObject* top : roots) {
      if (GameObject* found = searchDepthFirst(top, nameOrPath)) return found;
    }
    return nullptr;
  }
  const std::string_view first = nameOrPath.substr(0, slash);
  for (GameObject* top : roots) {
    if (top->name() != first) continue;
    // If the rest of the path fails under this root, a later root with the same name still gets
    // its turn.
    if (GameObject* found = walkPath(top, nameOrPath.substr(slash + 1))) return found;
  }
  return nullptr;
}

GameObject* GameObject::find(std::string_view nameOrPath) {
  std::vector<GameObject*> tops;
  tops.reserve(world().roots.size());
  for (auto& top : world().roots) tops.push_back(top.get());
  return findAmong(tops, nameOrPath);
}

GameObject* GameObject::findChild(std::string_view nameOrPath) const {
  // walkPath() would return this object itself for an empty path.
  if (nameOrPath.empty()) return nullptr;
  return walkPath(const_cast<GameObject*>(this), nameOrPath);
}

GameObject* GameObject::findInChildren(std::string_view name) const {
  // Starts at the children, so the object itself is not a result.
  for (const auto& kid : children_) {
    if (GameObject* found = searchDepthFirst(kid.get(), name)) return found;
  }
  return nullptr;
}

// --- copies ---------------------------------------------------------------------------------------

namespace {

// Builds the copy outside the world and without running hooks. The map pairs each original with
// its copy, and the list collects the new components, both for the remapping that follows.
std::unique_ptr<GameObject> copyTree(const GameObject& original, CloneMap& map,
                                     std::vector<Component*>& copiedComponents) {
  auto copy = EngineAccess::makeObject(original.name());
  map.add(&original, copy.get());
  EngineAccess::setActiveSelfQuiet(*copy, original.activeSelf());
  copy->setLocalPosition(original.localPosition());
  copy->setLocalScale(original.localScale());
  copy->setLayer(original.layer());
  for (std::size_t i = 0; i < original.componentCount(); ++i) {
    auto component = ComponentRegistry::copy(*original.component(i));
    // The component's type is not registered; copy() has logged it, and the object is copied
    // without that component.
    if (component == nullptr) continue;
    copiedComponents.push_back(component.get());
    EngineAccess::attachComponent(*copy, std::move(component));
  }
  for (std::size_t i = 0; i < original.childCount(); ++i) {
    auto kid = copyTree(*original.child(i), map, copiedComponents);
    EngineAccess::setParentPointer(*kid, copy.get());
    EngineAccess::children(*copy).push_back(std::move(kid));
  }
  return copy;
}

}  // namespace

GameObject* GameObject::instantiate(const GameObject& original, GameObject* parent) {
  if (parent != nullptr && parent->gone_) {
    logError("instantiate(): the parent \"", parent->path(), "\" is destroyed; no copy of \"", original.path(),
             "\" made");
    return nullptr;
  }
  CloneMap map;
  std::vector<Component*> copiedComponents;
  auto copy = copyTree(original, map, copiedComponents);
  // Waits until the whole tree is copied, since a reference may point to an object that is copied
  // later than the component holding it.
  for (Component* component : copiedComponents) component->remapCopiedRefs(map);
  GameObject* raw = copy.get();
  EngineAccess::setParentPointer(*raw, parent);
  const bool inWorld = parent == nullptr || parent->inWorld_;
  EngineAccess::setInWorld(*raw, inWorld);
  (parent != nullptr ? parent->children_ : world().roots).push_back(std::move(copy));
  // Comes last, so awake and enable hooks meet a complete, attached tree whose references already
  // lead to the copies.
  EngineAccess::refreshActive(*raw, parent != nullptr ? parent->activeInHierarchy_ : true);
  return raw;
}

}  // namespace platform
