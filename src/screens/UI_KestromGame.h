// A button that opens the store page of the maker's other game.
#pragma once

#include <string>

#include "platform/engine/Component.h"

class UI_KestromGame : public platform::Component {
 public:
  UI_KestromGame();
  UI_KestromGame(const UI_KestromGame& other) = default;

  void cmd_Select();

  // Scene field: "mstr_Address" (the store link).
  void readFields(platform::FieldReader& fields) override;

  std::string mstr_Address;
};
