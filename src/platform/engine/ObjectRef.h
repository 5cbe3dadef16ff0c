// Weak references to scene objects and their components: a destroyed object's reference reads as
// gone (null) from the moment it is destroyed, never as freed memory. Safe to keep in timers,
// tweens, commands and component fields.
#pragma once

#include <cstdint>

namespace platform {

class GameObject;

// A slot number plus the generation the slot had when the reference was taken; slots are reused
// only with a new generation, so an old reference can never see a newer object.
class ObjectRef {
 public:
  ObjectRef() = default;
  // Takes a reference to `object` (null gives an empty reference).
  explicit ObjectRef(const GameObject* object);

  // The object, or null when the reference is empty or the object has been destroyed.
  GameObject* get() const;
  bool alive() const { return get() != nullptr; }
  explicit operator bool() const { return alive(); }
  GameObject* operator->() const { return get(); }
  void reset() { slot_ = 0; generation_ = 0; }

  friend bool operator==(const ObjectRef& a, const ObjectRef& b) = default;

 private:
  std::uint32_t slot_ = 0;        // 0 is the empty reference
  std::uint32_t generation_ = 0;
};

// A reference to a component of type T on some object. Components live exactly as long as their
// object, so the component is valid whenever its object is.
template <typename T>
class ComponentRef {
 public:
  ComponentRef() = default;
  ComponentRef(ObjectRef object, T* component) : object_(object), component_(component) {}

  // The component, or null when empty or its object has been destroyed.
  T* get() const { return object_.alive() ? component_ : nullptr; }
  bool alive() const { return get() != nullptr; }
  explicit operator bool() const { return alive(); }
  T* operator->() const { return get(); }
  const ObjectRef& object() const { return object_; }
  void reset() { *this = ComponentRef(); }

 private:
  ObjectRef object_;
  T* component_ = nullptr;
};

}  // namespace platform
