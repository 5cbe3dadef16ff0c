// The lobby controller and the start-up redirect.
#include "screens/SceneLobby.h"

#include <string_view>

#include "data/BGMManager.h"
#include "data/GameData.h"
#include "data/StageItem.h"
#include "data/StageManager.h"
#include "picture/SpriteMaker.h"
#include "platform/app/Application.h"
#include "platform/base/Random.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/Widgets.h"
#include "screens/PopupManager.h"

namespace {

// Prepares the lobby in two steps: awake() writes the version and shows a randomly picked stage
// picture, then start() reads the saved game and starts the music. The start button branches on
// that saved game, to the stage select once the tutorial is complete and otherwise into the
// tutorial. The start check reports by named commands, which either run the same start path or
// raise a popup through PopupManager, whose OK button can send a further command back to this
// object.
constexpr const char* kVersionLabel = "UI Root/UI_LOBBY/lblVersion";

void popup(const char* header, const char* content, platform::GameObject* receiver, const std::string& yes) {
  PopupManager::showLocalised(POPUPTYPE::OK, header, content, receiver, yes, "");
}

}  // namespace

SceneLobby::SceneLobby() {
  answer("BTN_LOBBY_Start", &SceneLobby::BTN_LOBBY_Start);
  answer("BTN_LOBBY_AD", &SceneLobby::BTN_LOBBY_AD);
  // The command is bound to the private adapter, which turns the optional argument into the string
  // the public handler takes.
  answer("cmd_Start_Check_Success", &SceneLobby::startCheckAnswer);
  answer("cmd_Start_Check_Fail", &SceneLobby::cmd_Start_Check_Fail);
  answer("cmd_Start_Check_Update", &SceneLobby::cmd_Start_Check_Update);
  answer("BTN_LOBBY_DEBUG_Reset", &SceneLobby::BTN_LOBBY_DEBUG_Reset);
}

void SceneLobby::readFields(platform::FieldReader& fields) { fields.readRef("m_SpriteMaker", m_SpriteMaker); }

void SceneLobby::FirstLoad() {
  // Case-sensitive prefix test; a name shorter than the prefix does not match.
  const std::string_view name = platform::SceneManager::activeSceneName();
  if (name.substr(0, 5) == "Scene") platform::SceneManager::loadScene(kSceneName);
}

void SceneLobby::awake() {
  if (platform::GameObject* holder = platform::GameObject::find(kVersionLabel)) {
    if (auto* label = holder->getComponent<platform::UILabel>()) label->setText("v" + platform::Application::version());
  }
  StageManager& stages = StageManager::getInstance();
  const std::int32_t count = stages.getStageAllCount();
  if (count <= 0) return;
  const std::int32_t r = platform::randomRange(0, count);
  StageItem* stage = stages.getStageItemByIndex(r);
  SpriteMaker* picture = m_SpriteMaker.get();
  if (stage == nullptr || picture == nullptr) return;
  // Recorded only once both the stage and the picture widget are found, so shownStage() also stays
  // at -1 when the widget is missing.
  mn_ShownStage = r;
  picture->LoadImage(stage->mstr_DataName);
  picture->setCurrentColorTableComplete();
}

void SceneLobby::start() {
  // Every entry into the lobby reads the saved game again: a cloud restore comes back here so the
  // restored record takes effect.
  GameData::getInstance().load();
  if (BGMManager* music = BGMManager::getInstance()) music->playNext();
}

void SceneLobby::BTN_LOBBY_Start() {
  GameData& data = GameData::getInstance();
  if (data.mbln_TutorialComplete) {
    platform::SceneManager::loadScene(kStageSceneName);
    return;
  }
  // The tutorial flag and picture name are set before the play scene is requested, so they are in
  // place in GameData by the time it runs.
  data.mbln_Tutorial = true;
  data.mstr_TutorialStage = kTutorialPicture;
  platform::SceneManager::loadScene(kGameSceneName);
}

void SceneLobby::BTN_LOBBY_AD() {
  // Borrows the popup manager's handler without opening a popup, button sound included. A scene
  // without that manager makes the button do nothing.
  if (PopupManager* popups = PopupManager::getInstance()) popups->cmd_EXIT_OTHERGAME();
}

void SceneLobby::startCheckAnswer(const platform::CommandArg& arg) {
  // get_if yields null when the argument holds something other than a string; the empty string
  // passed on then differs from "false" and leads to the update popup.
  const auto* text = std::get_if<std::string>(&arg);
  cmd_Start_Check_Success(text != nullptr ? *text : std::string());
}

void SceneLobby::cmd_Start_Check_Success(const std::string& isUpdate) {
  if (isUpdate == "false") {
    BTN_LOBBY_Start();
    return;
  }
  // This object is the receiver, so pressing OK brings cmd_Start_Check_Update back here once the
  // popup has closed.
  popup("업데이트", "업데이트가 필요합니다. 확인 버튼을 누르면 다운로드 페이지로 이동합니다.", &gameObject(),
        "cmd_Start_Check_Update");
}

void SceneLobby::cmd_Start_Check_Update() { GameData::openStorePage(); }

void SceneLobby::cmd_Start_Check_Fail() {
  // With no receiver and no command, OK just closes this popup and the player stays in the lobby.
  popup("에러", "정상적인 실행이 불가능 합니다.네트워크를 확인해 주세요.", nullptr, "");
}

void SceneLobby::BTN_LOBBY_DEBUG_Reset() {
  GameData& data = GameData::getInstance();
  data.restore_Default();
  data.save();
}
