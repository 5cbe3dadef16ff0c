// The lobby on "Main Camera": the version, a random stage picture in its finished colours, the
// saved game read and the music started before the first frame, the way on into the tutorial or
// the stage select, the start check's answers and the debug commands. Also the start-up rule that
// sends a run that begins in one of the game's scenes to the lobby first.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Commands.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectRef.h"

class SpriteMaker;

class SceneLobby : public platform::Component {
 public:
  static constexpr const char* kSceneName = "SceneLobby";
  static constexpr const char* kStageSceneName = "SceneStage";
  static constexpr const char* kGameSceneName = "SceneGame";
  static constexpr const char* kTutorialPicture = "tutorialstage";

  SceneLobby();
  SceneLobby(const SceneLobby& other) = default;

  // Runs once per run, right after the first scene has loaded: a first scene whose name begins
  // with "Scene" is replaced by the lobby; any other (a gallery, a demo) is left to run.
  static void FirstLoad();

  void BTN_LOBBY_Start();
  // The other-games button: the exit popup's other-game page.
  void BTN_LOBBY_AD();
  // The start check's answer: exactly "false" goes on as the start button does; anything else
  // asks for the update.
  void cmd_Start_Check_Success(const std::string& isUpdate);
  void cmd_Start_Check_Fail();
  void cmd_Start_Check_Update();
  // Debug: the saved game back to a fresh one, stored.
  void BTN_LOBBY_DEBUG_Reset();

  // The catalogue index of the stage pictured, -1 when the catalogue is empty.
  std::int32_t shownStage() const { return mn_ShownStage; }

  // Scene field: "m_SpriteMaker" (object path of the picture widget).
  void readFields(platform::FieldReader& fields) override;

  platform::ComponentRef<SpriteMaker> m_SpriteMaker;

 protected:
  void awake() override;
  void start() override;

 private:
  // The start check may deliver its answer without a text; that counts as "not false".
  void startCheckAnswer(const platform::CommandArg& arg);

  std::int32_t mn_ShownStage = -1;
};
