// Removes a one-shot effect object (a sparkle, a burst) a while after it starts, and can tell a
// receiver by a named command when the effect is done.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectRef.h"

class ParticleRemover : public platform::Component {
 public:
  ParticleRemover() = default;
  ParticleRemover(const ParticleRemover& other) = default;

  // Seconds from the start until the object removes itself.
  float TimeDelayToReactivate = 2.0F;
  // Removal is wanted; when off, nothing is scheduled at the start.
  bool objDestroy = true;
  // Receiver and command of the finish event, sent `mf_Time` seconds after the start.
  platform::ObjectRef mp_Receiver;
  std::string mstr_Method;
  float mf_Time = 0.0F;

  void setObjectActive(platform::GameObject* pReceiver, float fTime);
  void setFinishEvent(platform::GameObject* pReceiver, const std::string& strMethod, float fTime);
  // Schedules both timed steps now, whatever `objDestroy` says.
  void StartImmidiately();
  // The finish event: delivers `mstr_Method` to the receiver.
  void ObjectActive();
  // Removes the own object when removal is wanted.
  void DestroyParticle();

  // Scene fields: "TimeDelayToReactivate", "objDestroy", "mp_Receiver" (object path),
  // "mstr_Method", "mf_Time".
  void readFields(platform::FieldReader& fields) override;

 protected:
  void start() override;

 private:
  void schedule();
};
