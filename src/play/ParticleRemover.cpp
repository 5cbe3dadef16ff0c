// The one-shot effect remover: two timed steps tied to the own object, so both are dropped when
// the object goes first.
#include "play/ParticleRemover.h"

#include "platform/engine/Commands.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Timers.h"

void ParticleRemover::setObjectActive(platform::GameObject* pReceiver, float fTime) {
  // A null receiver is kept as an empty reference, and schedule() then sets no timer for the
  // finish event.
  mp_Receiver = pReceiver != nullptr ? pReceiver->ref() : platform::ObjectRef();
  mf_Time = fTime;
}

void ParticleRemover::setFinishEvent(platform::GameObject* pReceiver, const std::string& strMethod, float fTime) {
  setObjectActive(pReceiver, fTime);
  mstr_Method = strMethod;
}

void ParticleRemover::start() {
  if (objDestroy) schedule();
}

void ParticleRemover::StartImmidiately() { schedule(); }

// Both delays count from this call. While `objDestroy` is on, `mf_Time` has to be shorter than
// `TimeDelayToReactivate`: with a removal after 2.0 seconds and an event due at 3.0, the object
// goes first and takes the event's timer with it.
void ParticleRemover::schedule() {
  platform::GameObject* self = &gameObject();
  platform::Timers::after(self, TimeDelayToReactivate, [this] { DestroyParticle(); });
  if (mp_Receiver) platform::Timers::after(self, mf_Time, [this] { ObjectActive(); });
}

void ParticleRemover::ObjectActive() {
  if (mp_Receiver && !mstr_Method.empty()) platform::deliver(mp_Receiver, mstr_Method);
}

void ParticleRemover::DestroyParticle() {
  // `objDestroy` is read when the timer fires, so after StartImmidiately() with it off the object
  // stays.
  if (objDestroy) gameObject().destroy();
}

void ParticleRemover::readFields(platform::FieldReader& fields) {
  fields.read("TimeDelayToReactivate", TimeDelayToReactivate);
  fields.read("objDestroy", objDestroy);
  fields.readRef("mp_Receiver", mp_Receiver);
  fields.read("mstr_Method", mstr_Method);
  fields.read("mf_Time", mf_Time);
}
