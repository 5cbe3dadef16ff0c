// The UI operations of VelUtility: the UI hit test and binding a button's click to a command.
#include "platform/base/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIRoot.h"
#include "util/VelUtility.h"

// Asks the UI root whether a screen point hits a UI box, and turns a component and a method name
// into a button's click command. AddClickEvent sets the handler only after its checks pass, so a
// refused call leaves the button's earlier handler in place.
bool VelUtility::isUIObject(const platform::Camera* uicamera, platform::Vec3 pos) {
  if (uicamera == nullptr) return false;
  return platform::UIRoot::isOverUI(*uicamera, pos);
}

bool VelUtility::AddClickEvent(platform::Component* target, platform::UIButton* btn, const std::string& method,
                               const platform::CommandArg& value, std::string_view type) {
  if (btn == nullptr || target == nullptr || method.empty()) {
    platform::logError("VelUtility::AddClickEvent: needs a button, a target and a method (method \"", method, "\")");
    return false;
  }
  // An empty type skips the comparison, so the value is then bound whatever its kind.
  if (!type.empty() && type != platform::commandArgKind(value)) {
    platform::logError("VelUtility::AddClickEvent: \"", method, "\" on '", btn->gameObject().path(), "' expects a ",
                       type, " argument but was given ", platform::commandArgKind(value));
    return false;
  }
  // The command is addressed to the component's object, not to the component.
  btn->setClick(platform::UIEventHandler::command(&target->gameObject(), method, value));
  return true;
}
