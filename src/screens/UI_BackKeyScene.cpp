// The back key's order: the services' screen, marked close buttons, then the review or quit question.
#include "screens/UI_BackKeyScene.h"

#include "data/GameData.h"
#include "platform/app/Application.h"
#include "platform/app/Input.h"
#include "platform/base/Log.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/services/GameServices.h"
#include "screens/PopupManager.h"
#include "screens/UIManager.h"

namespace {

// Turns a press of the back key into at most one action per frame, through a chain of early
// returns in update. The questions are popups that answer by command name, so the names given to
// ask must match those registered in the constructor. Both review answers run into
// cmd_Review_Cancel, so the quit question follows either way.
constexpr const char* kQuitHeader = "종료";

void ask(POPUPTYPE type, const char* content, platform::GameObject* receiver, const char* yes, const char* no) {
  PopupManager::showLocalised(type, kQuitHeader, content, receiver, yes, no);
}

}  // namespace

UI_BackKeyScene::UI_BackKeyScene() {
  answer("cmd_Review", &UI_BackKeyScene::cmd_Review);
  answer("cmd_Review_Cancel", &UI_BackKeyScene::cmd_Review_Cancel);
  answer("cmd_Exit", &UI_BackKeyScene::cmd_Exit);
}

void UI_BackKeyScene::readFields(platform::FieldReader& fields) { fields.read("mbln_Enable", mbln_Enable); }

void UI_BackKeyScene::start() {
  UIManager* manager = UIManager::getInstance();
  if (manager == nullptr || manager->getUI(kLoadingUI) == nullptr) {
    platform::logError("UI_BackKeyScene on '", gameObject().path(),
                       "': the scene's UIManager does not list \"UI_LOADING\"; the back key stays off");
  }
}

void UI_BackKeyScene::update() {
  if (!platform::Input::backKeyDown() || !mbln_Enable) return;
  UIManager* manager = UIManager::getInstance();
  platform::GameObject* loading = manager != nullptr ? manager->getUI(kLoadingUI) : nullptr;
  // A loading panel that is not listed blocks the key just as a visible one does; start logs that
  // case.
  if (loading == nullptr || loading->activeSelf()) return;
  // The services' own screen (the leaderboard) lies over every panel of the game.
  if (platform::GameServices::provider().closeScreen()) return;
  // True also when the key was merely swallowed, so no quit question appears while a panel is
  // still fading out.
  if (manager->doBackKey()) return;
  GameData& data = GameData::getInstance();
  // Saved before any question is put, because cmd_Exit quits without saving.
  data.save();
  if (data.checkReviewPageShow()) {
    ask(POPUPTYPE::YESNO, "유저의 의견을 기다리고 있습니다. 잠시만 시간을 내서 리뷰를 써주시겠습니까?", &gameObject(),
        "cmd_Review", "cmd_Review_Cancel");
    return;
  }
  cmd_Review_Cancel();
}

void UI_BackKeyScene::cmd_Review() {
  GameData::getInstance().ShowReviewPage();
  cmd_Review_Cancel();
}

void UI_BackKeyScene::cmd_Review_Cancel() {
  // The empty last name means that no command of this class is asked for on a no.
  ask(POPUPTYPE::EXIT, "게임을 종료 하겠습니까?", &gameObject(), "cmd_Exit", "");
}

void UI_BackKeyScene::cmd_Exit() { platform::Application::quit(); }
