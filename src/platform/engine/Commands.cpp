// Named command delivery to the components of a receiver object.
#include "platform/engine/Commands.h"

#include "platform/base/Log.h"

namespace platform {

namespace {

bool deliverTo(GameObject* receiver, std::string_view command, const CommandArg& arg, bool loud) {
  if (receiver == nullptr || receiver->isGone()) {
    if (loud) logError("command \"", command, "\": the receiver is missing or destroyed");
    return false;
  }
  if (!receiver->activeInHierarchy()) {
    if (loud) logError("command \"", command, "\": the receiver \"", receiver->path(), "\" is inactive");
    return false;
  }
  // Handlers may add components; only those present now are asked. Once the receiver is gone or
  // inactive, the rest are skipped.
  const std::size_t count = receiver->componentCount();
  bool answered = false;
  bool ran = false;
  for (std::size_t i = 0; i < count; ++i) {
    if (receiver->isGone() || !receiver->activeInHierarchy()) break;
    Component* component = receiver->component(i);
    if (!component->answers(command)) continue;
    answered = true;
    ran = component->runCommand(command, arg) || ran;
  }
  if (!answered && loud) {
    logError("command \"", command, "\": no component of \"", receiver->path(), "\" answers it");
  }
  return ran;
}

}  // namespace

bool deliver(GameObject* receiver, std::string_view command, const CommandArg& arg) {
  return deliverTo(receiver, command, arg, true);
}

bool deliver(const ObjectRef& receiver, std::string_view command, const CommandArg& arg) {
  return deliverTo(receiver.get(), command, arg, true);
}

bool deliverQuiet(GameObject* receiver, std::string_view command, const CommandArg& arg) {
  return deliverTo(receiver, command, arg, false);
}

bool deliverQuiet(const ObjectRef& receiver, std::string_view command, const CommandArg& arg) {
  return deliverTo(receiver.get(), command, arg, false);
}

}  // namespace platform
