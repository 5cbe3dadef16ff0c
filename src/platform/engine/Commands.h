// Named commands: a receiver object and a command name, invoked later with at most one argument.
// This is how popups, fades, the server client and adverts hand results back.
#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ObjectRef.h"

namespace platform {

// Runs `command` on every component of `receiver` that answers it, in component order, and returns
// true when at least one handler ran. A receiver that is null, destroyed or inactive, or where no
// component answers the command, is an error logged with the receiver's path and the command.
// A handler may destroy or deactivate objects: removal waits for the end of the frame, and once the
// receiver is gone or inactive its remaining handlers are skipped.
bool deliver(GameObject* receiver, std::string_view command, const CommandArg& arg = {});
bool deliver(const ObjectRef& receiver, std::string_view command, const CommandArg& arg = {});

// The same without the error line: false when nothing answered (the common button uses this).
bool deliverQuiet(GameObject* receiver, std::string_view command, const CommandArg& arg = {});
bool deliverQuiet(const ObjectRef& receiver, std::string_view command, const CommandArg& arg = {});

}  // namespace platform
