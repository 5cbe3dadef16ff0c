// The quit panel "UI_PopupQUIT": a close, a quit and a review button over either a recommendation
// or a review text. Its buttons are bound in the scene.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"

enum class QUITMODE : std::int32_t { RECOMMENDGAME = 0, EVALUATION = 1 };

class UI_PopupQuit : public platform::Component {
 public:
  static constexpr const char* kPanelName = "UI_PopupQUIT";

  // This game's review pages per store; settings.
  static std::string mstr_EvalAddressAOS;
  static std::string mstr_EvalAddressIOS;
  static std::string mstr_EvalAddressONE;

  UI_PopupQuit();
  UI_PopupQuit(const UI_PopupQuit& other) = default;

  // Shows the recommendation text, or the review text unless the player has reviewed already.
  void set(QUITMODE mode);
  void cmd_Close();
  void cmd_Exit();
  void cmd_Eval();
  // The review page of this build's store (nothing on a platform without one), remembered.
  void cmd_Eval_Move();

 protected:
  void start() override;
};
