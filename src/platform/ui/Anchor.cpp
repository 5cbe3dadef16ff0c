// UI objects pinned to a screen edge.
#include "platform/ui/Anchor.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/UIRoot.h"

namespace platform {

void UIAnchor::apply() {
  GameObject& own = gameObject();
  const UIRoot* root = UIRoot::of(own);
  // Outside a UIRoot there is no canvas to measure, so the object keeps its position.
  if (root == nullptr) return;
  // Half the screen's height in canvas units, around the root's position.
  const float half = static_cast<float>(screenHeight()) * 0.5F / UIRoot::scale();
  // With a half height of 960 and an offset of 100, the top side gives 860 above the root and the
  // bottom side 860 below it.
  const float edge = root->gameObject().position().y + (side_ == Side::Top ? half - offset_ : offset_ - half);
  // The edge is a world height, while the object is placed relative to its parent.
  const float parentY = own.parent() != nullptr ? own.parent()->position().y : 0.0F;
  Vec3 at = own.localPosition();
  at.y = edge - parentY;
  own.setLocalPosition(at);
}

void UIAnchor::readFields(FieldReader& fields) {
  if (fields.has("side")) {
    std::string name;
    fields.read("side", name);
    if (name == "top") {
      side_ = Side::Top;
    } else if (name == "bottom") {
      side_ = Side::Bottom;
    } else {
      // The side set before is kept, and the offset is still read.
      fields.error("side", concat("expected \"top\" or \"bottom\", not \"", name, "\""));
    }
  }
  fields.read("offset", offset_);
}

}  // namespace platform
