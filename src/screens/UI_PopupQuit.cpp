// The quit panel's texts and buttons.
#include "screens/UI_PopupQuit.h"

#include "data/GameData.h"
#include "platform/app/Application.h"
#include "platform/engine/GameObject.h"
#include "screens/UIManager.h"
#include "sound/SoundManager.h"

// The review pages are the store pages themselves.
std::string UI_PopupQuit::mstr_EvalAddressAOS = "market://details?id=com.tintaro.puzzle";
// Serves the quit panel's buttons, which arrive as the commands registered in the constructor, and
// chooses which of its two texts is shown. The review command opens a store page, then sets and
// saves mbln_Evaluation in GameData. The set method reads that flag back, so a player who has been
// through the review command gets the recommendation from then on.
std::string UI_PopupQuit::mstr_EvalAddressIOS = "https://tintaro.example/store/ios";
std::string UI_PopupQuit::mstr_EvalAddressONE = "https://tintaro.example/store/one";

namespace {

void playButton() {
  if (SoundManager* sound = SoundManager::getInstance()) sound->PlayButton();
}

void showChild(platform::GameObject& panel, const char* name, bool on) {
  // A panel without the named child is left as it is.
  if (platform::GameObject* child = panel.findInChildren(name)) child->setActive(on);
}

}  // namespace

UI_PopupQuit::UI_PopupQuit() {
  answer("cmd_Close", &UI_PopupQuit::cmd_Close);
  answer("cmd_Exit", &UI_PopupQuit::cmd_Exit);
  answer("cmd_Eval", &UI_PopupQuit::cmd_Eval);
  answer("cmd_Eval_Move", &UI_PopupQuit::cmd_Eval_Move);
}

// The panel may be the last thing the player sees before quitting.
void UI_PopupQuit::start() { GameData::getInstance().save(); }

void UI_PopupQuit::set(QUITMODE mode) {
  // A review request is turned into a recommendation once the flag is set, so exactly one of the
  // two texts is switched on below.
  if (mode == QUITMODE::EVALUATION && GameData::getInstance().mbln_Evaluation) mode = QUITMODE::RECOMMENDGAME;
  const bool recommend = mode == QUITMODE::RECOMMENDGAME;
  showChild(gameObject(), "lblContent_Recomm", recommend);
  showChild(gameObject(), "lblContent_Eval", !recommend);
}

void UI_PopupQuit::cmd_Close() {
  playButton();
  // No receiver is passed, so nothing is reported back when the fade-out ends.
  if (UIManager* manager = UIManager::getInstance()) manager->hideUI(kPanelName);
}

void UI_PopupQuit::cmd_Exit() {
  playButton();
  platform::Application::quit();
}

void UI_PopupQuit::cmd_Eval() {
  playButton();
  // The command proper is kept apart from the click sound, so "cmd_Eval_Move" can be sent without
  // it.
  cmd_Eval_Move();
}

void UI_PopupQuit::cmd_Eval_Move() {
  GameData& data = GameData::getInstance();
  const std::string system = platform::Application::platformName();
  // Tested before the platform name, so the build flag decides whatever system is reported.
  if (data.mbln_isOnestoreBuild) {
    platform::Application::openURL(mstr_EvalAddressONE);
  } else if (system == "iOS") {
    platform::Application::openURL(mstr_EvalAddressIOS);
  } else if (system == "Android") {
    platform::Application::openURL(mstr_EvalAddressAOS);
  }
  data.mbln_Evaluation = true;
  // Saved at once, so the flag does not depend on a later save.
  data.save();
}
