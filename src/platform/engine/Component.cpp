// Components: the enable switch, lifecycle bookkeeping and the per-component command table.
#include "platform/engine/Component.h"

#include <cstdint>
#include <typeinfo>

#include "platform/base/Log.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/EngineInternal.h"
#include "platform/engine/GameObject.h"

namespace platform {

// The cases follow the order of the alternatives in CommandArg, so the two must change together; a
// further alternative would be named "int64" by the default.
std::string_view commandArgKind(const CommandArg& arg) {
  switch (arg.index()) {
    case 0: return "none";
    case 1: return "int";
    case 2: return "string";
    default: return "int64";
  }
}

// Only these three are carried over; the owner pointer and lifecycle flags keep their initial
// values. The handlers stay usable in the copy because each is passed its component when run.
Component::Component(const Component& other)
    : enabled_(other.enabled_), commands_(other.commands_), copiedRefs_(other.copiedRefs_) {}

ObjectRef Component::objectRef() const { return ObjectRef(object_); }

// The switch is stored even with no object or a destroyed one, but then no hook runs.
// enabledCalled_ keeps the hooks paired: onDisable runs only after an onEnable that is still open.
void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (object_ == nullptr || object_->isGone()) return;
  if (enabled) {
    if (object_->activeInHierarchy() && !enabledCalled_) EngineAccess::runEnable(*this);
  } else if (enabledCalled_) {
    EngineAccess::runDisable(*this);
  }
}

bool Component::isActiveAndEnabled() const {
  return object_ != nullptr && enabled_ && object_->activeInHierarchy() && !object_->isGone();
}

std::string Component::typeName() const {
  std::string name = ComponentRegistry::nameOf(*this);
  return name.empty() ? std::string(typeid(*this).name()) : name;
}

void Component::readFields(FieldReader& /*fields*/) {}

void Component::addCopiedRef(const void* field, RefRemap remap) {
  const auto at = reinterpret_cast<std::uintptr_t>(field);
  // A copy has the same layout, so the member sits at the same distance from its Component part.
  // Only members of the component itself qualify, never values it keeps elsewhere.
  const auto whole = reinterpret_cast<std::uintptr_t>(dynamic_cast<const void*>(this));
  // A size of 0 skips the range check, and the mark is then accepted as given.
  const std::size_t size = ComponentRegistry::sizeOf(*this);
  if (size != 0 && (at < whole || at >= whole + size)) {
    logError("remapOnCopy() on ", typeName(), ": the reference is not a member of the component; it is not remapped");
    return;
  }
  // Measured from the Component part, not from the start of the whole object, since
  // remapCopiedRefs adds it to its own `this`.
  const auto offset = static_cast<std::ptrdiff_t>(at - reinterpret_cast<std::uintptr_t>(this));
  for (const CopiedRef& ref : copiedRefs_) {
    if (ref.offset == offset) return;
  }
  copiedRefs_.push_back(CopiedRef{offset, std::move(remap)});
}

void Component::remapCopiedRefs(const CloneMap& map) {
  for (const CopiedRef& ref : copiedRefs_) ref.remap(reinterpret_cast<char*>(this) + ref.offset, map);
}

void Component::addHandler(std::string command, Handler handler) {
  // Replacing in place keeps one entry per name, which lets answers and runCommand stop at the
  // first match.
  for (auto& entry : commands_) {
    if (entry.name == command) {
      entry.handler = std::move(handler);
      return;
    }
  }
  commands_.push_back(CommandEntry{std::move(command), std::move(handler)});
}

bool Component::answers(std::string_view command) const {
  for (const auto& entry : commands_) {
    if (entry.name == command) return true;
  }
  return false;
}

bool Component::runCommand(std::string_view command, const CommandArg& arg) {
  for (const auto& entry : commands_) {
    // Copy the handler: the handler itself may register commands and move the table.
    if (entry.name == command) {
      Handler handler = entry.handler;
      return handler(*this, arg, command);
    }
  }
  return false;
}

void Component::reportMismatch(const Component& self, std::string_view command, std::string_view expected,
                               const CommandArg& got) {
  logError("command \"", command, "\" on \"", self.object_ != nullptr ? self.object_->path() : std::string("?"),
           "\" (", self.typeName(), ") takes ", expected, " but was given ", commandArgKind(got));
}

// --- CloneMap ---------------------------------------------------------------------------------------

GameObject* CloneMap::map(const GameObject* original) const {
  // A linear search for each lookup; an object without a pair comes back unchanged, which is how
  // references out of the copied tree survive.
  for (const auto& [from, to] : pairs_) {
    if (from == original) return to;
  }
  return const_cast<GameObject*>(original);
}

// `original` must not be null, as it is dereferenced at once; the ComponentRef remap checks this
// before calling.
Component* CloneMap::map(const Component* original) const {
  const GameObject& from = original->gameObject();
  const GameObject* target = map(&from);
  if (target == &from) return const_cast<Component*>(original);
  // The copy has the same components in the same order: take the one at the same index.
  for (std::size_t i = 0; i < from.componentCount(); ++i) {
    if (from.component(i) == original) return i < target->componentCount() ? target->component(i) : nullptr;
  }
  return nullptr;
}

void CloneMap::add(const GameObject* original, GameObject* copy) { pairs_.emplace_back(original, copy); }

void EngineAccess::runEnable(Component& component) {
  // Set before onEnable runs, so a handler that switches the component off again gets its
  // onDisable.
  component.enabledCalled_ = true;
  // Switched on, off and on again before its start, a component is still queued once.
  if (!component.started_ && !component.startQueued_) {
    component.startQueued_ = true;
    world().pendingStart.push_back(&component);
  }
  component.onEnable();
}

void EngineAccess::runDisable(Component& component) {
  // Cleared first, so switching the component back on from within onDisable runs onEnable.
  component.enabledCalled_ = false;
  component.onDisable();
}

void EngineAccess::runStart(Component& component) {
  // Cleared even when the start is refused below: a component disabled while waiting leaves the
  // queue unstarted, and its next runEnable queues it again.
  component.startQueued_ = false;
  if (component.started_ || !component.enabledCalled_ || component.object_->isGone()) return;
  // Set before start(), so a component that toggles itself there is not queued a second time.
  component.started_ = true;
  component.start();
}

}  // namespace platform
