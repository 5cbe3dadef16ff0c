// List entries: copies of a template whose parts are found by name.
#include "screens/UI_ListEntry.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/Widgets.h"
#include "util/VelUtility.h"

// Copies a list template under a grid and reaches the copy's parts by name. The methods show,
// setText and bindClick go through find, so its two kinds of name work in each. A ListEntry merely
// points at the copy, which stays in the grid when the ListEntry goes out of scope.
ListEntry::ListEntry(const platform::GameObject& original, platform::GameObject& grid)
    : object_(platform::GameObject::instantiate(original, &grid)) {
  object_->setLocalScale({1.0F, 1.0F, 1.0F});
  object_->setActive(true);
}

platform::GameObject* ListEntry::find(std::string_view name) const {
  // A slash selects the path lookup; without one the part may sit at any depth.
  if (name.find('/') != std::string_view::npos) return object_->findChild(name);
  return object_->findInChildren(name);
}

void ListEntry::show(std::string_view name, bool visible) const {
  if (platform::GameObject* part = find(name)) part->setActive(visible);
}

void ListEntry::setText(std::string_view name, const std::string& text) const {
  platform::GameObject* part = find(name);
  if (auto* label = part != nullptr ? part->getComponent<platform::UILabel>() : nullptr) label->setText(text);
}

void ListEntry::bindClick(std::string_view name, platform::Component& target, const std::string& method,
                          int argument) const {
  // An empty name stands for the entry itself, which makes the whole entry clickable.
  platform::GameObject* part = name.empty() ? object_ : find(name);
  auto* button = part != nullptr ? part->getComponent<platform::UIButton>() : nullptr;
  VelUtility::AddClickEvent(&target, button, method, argument);
}

void ListEntry::clear(platform::GameObject& grid) {
  // Counting down, 3 children go as 2, 1, 0, so the indexes still to come hold even if a removal
  // shortens the list at once.
  for (std::size_t i = grid.childCount(); i > 0; --i) grid.child(i - 1)->destroy();
}

std::string ListEntry::format(std::string pattern, const std::vector<std::string>& arguments) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string mark = "{" + std::to_string(i) + "}";
    // The search resumes behind the inserted text, so an argument that contains its own mark
    // cannot loop forever.
    for (std::size_t at = pattern.find(mark); at != std::string::npos; at = pattern.find(mark, at + arguments[i].size())) {
      pattern.replace(at, mark.size(), arguments[i]);
    }
  }
  return pattern;
}
