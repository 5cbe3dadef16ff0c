// The scene's back key (Escape, or a phone's back key): it presses the newest marked close button;
// with none left it saves, asks once for a review at 3, 6 or 9 completed stages, and otherwise
// offers to quit. Nothing happens while the loading panel is up.
#pragma once

#include "platform/engine/Component.h"

class UI_BackKeyScene : public platform::Component {
 public:
  static constexpr const char* kLoadingUI = "UI_LOADING";

  UI_BackKeyScene();
  UI_BackKeyScene(const UI_BackKeyScene& other) = default;

  // The review question's yes: the store page, then the quit question.
  void cmd_Review();
  // The review question's no, and the way on after a review: the quit question.
  void cmd_Review_Cancel();
  // The quit question's yes.
  void cmd_Exit();

  // Scene field: "mbln_Enable" (default true).
  void readFields(platform::FieldReader& fields) override;

  bool mbln_Enable = true;

 protected:
  void start() override;
  void update() override;
};
