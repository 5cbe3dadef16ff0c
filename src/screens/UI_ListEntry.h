// One entry of a list screen, copied from the screen's template under its grid: finds the entry's
// parts by name and sets what they show. Shared by the collection, store and upgrade lists.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"

namespace platform {
class GameObject;
}

class ListEntry {
 public:
  // A copy of `original` as the last child of `grid`, at local scale 1, active.
  ListEntry(const platform::GameObject& original, platform::GameObject& grid);

  platform::GameObject& object() const { return *object_; }
  // A part by path below the entry ("BTN_SELECT/check"), or by plain name anywhere below it;
  // null when the entry has none.
  platform::GameObject* find(std::string_view name) const;
  // Makes the part active or inactive; a missing part is skipped.
  void show(std::string_view name, bool visible) const;
  // Sets the text of the part's label.
  void setText(std::string_view name, const std::string& text) const;
  // Makes "deliver `method` with `argument` to `target`" the only click handler of the part's button.
  void bindClick(std::string_view name, platform::Component& target, const std::string& method, int argument) const;

  // Removes every entry of a grid (gone at once, freed at the end of the frame).
  static void clear(platform::GameObject& grid);
  // `pattern` with "{0}", "{1}", ... replaced by the arguments.
  static std::string format(std::string pattern, const std::vector<std::string>& arguments);

 private:
  platform::GameObject* object_;
};
