// The effects' shared switch, change notices and scene fields.
#include "platform/effects/SpriteEffect.h"

#include "platform/effects/SpriteEffectStack.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace platform {

// Setters and the enable hooks end in changed(), which bumps the version and marks the object's
// stack; drawing waits for the stack's refresh(). Setting the current state again returns early,
// so onSince_ does not restart.
void SpriteEffect::setEnable(bool on) {
  if (enable_ == on) return;
  enable_ = on;
  if (on) onSince_ = Time::time();
  changed();
}

void SpriteEffect::changed() {
  ++version_;
  if (SpriteEffectStack* worker = stack()) worker->markChanged();
}

// Looked up on each call; null without an owner or a stack.
SpriteEffectStack* SpriteEffect::stack() const {
  GameObject* owner = objectRef().get();
  return owner != nullptr ? owner->getComponent<SpriteEffectStack>() : nullptr;
}

std::uint64_t SpriteEffect::rebuildCount() const {
  SpriteEffectStack* worker = stack();
  return worker != nullptr ? worker->rebuildCount() : 0;
}

std::uint64_t SpriteEffect::uploadCount() const {
  SpriteEffectStack* worker = stack();
  return worker != nullptr ? worker->uploadCount() : 0;
}

void SpriteEffect::awake() {
  onSince_ = Time::time();
  // on() adds a missing stack, whereas changed() only looks for one.
  SpriteEffectStack::on(gameObject()).markChanged();
}

void SpriteEffect::readFields(FieldReader& fields) {
  // Stored directly, not through setEnable(), so onSince_ and the version stay put.
  fields.read("enable", enable_);
  readParams(fields);
}

}  // namespace platform
