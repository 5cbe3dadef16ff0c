// The play scene's controller on "Main Camera": one stage from the uncoloured picture to the
// clear panel, the player's drag and fit, the progress bar, the hint and the in-game menus.
// Its source is split by concern: SceneGame.cpp (stage start, states, progress),
// SceneGameInput.cpp, SceneGameMenus.cpp and SceneGameDebug.cpp.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/Tween.h"
#include "platform/ui/FreshOnCopy.h"
#include "play/GAMESTATE.h"
#include "util/SecureValue.h"

class SpriteMaker;
class SpriteOnlyOneColor;

namespace platform {
class Camera;
class PixelDissolveEffect;
class UILabel;
class UIProgressBar;
class UITweenColor;
}  // namespace platform

class SceneGame : public platform::Component {
 public:
  // Seconds of the picture's appear effect and of the progress bar's move.
  static constexpr float kAppearSeconds = 2.0F;
  static constexpr float kProgressSeconds = 0.8F;
  // The piece may be dragged this share of the picture's size away from home on each axis.
  static constexpr float kDragBox = 0.7F;
  // The snap sparkle starts at this share of the picture's larger side, grows by kSparkleGrowth
  // and fades out over kSparkleSeconds (its remover takes the object away after that).
  static constexpr float kSparkleStartScale = 1.1F;
  static constexpr float kSparkleGrowth = 1.25F;
  static constexpr float kSparkleSeconds = 0.8F;
  // The random start offset of a piece: -250 .. 249 units on each axis.
  static constexpr int kOffsetMin = -250;
  static constexpr int kOffsetMaxExclusive = 250;
  // Screen pixels kept free of the picture's height for the in-game bar.
  static constexpr float kBarPixels = 200.0F;
  // A piece is kept this share of the screen's width inside the edges of the visible play area.
  static constexpr float kViewMargin = 0.03F;
  // The camera shake when a piece fits: seconds, world units, moves per second, degrees.
  static constexpr float kShakeSeconds = 0.8F;
  static constexpr float kShakeStrength = 1.5F;
  static constexpr int kShakeVibrato = 10;
  static constexpr float kShakeRandomness = 90.0F;
  // Height in pixels of the thumbnail the debug finish saves; its width keeps the picture's shape.
  static constexpr std::int32_t kThumbnailHeight = 256;
  // Seconds the toast naming a saved picture stays up.
  static constexpr float kSavedToastSeconds = 4.0F;
  // The piece's uncoloured areas in the main picture.
  static constexpr platform::Color kUncoloured{1.0F, 1.0F, 1.0F, 0.8F};

  SceneGame();
  SceneGame(const SceneGame& other) = default;

  // The live controller; null outside the play scene.
  static SceneGame* getInstance() { return pInstance; }

  void Ready();
  void setState(GAMESTATE state);
  void cmd_InEffectComplete();
  void cmd_Complete_Effect_Next();
  void cmd_RefreshProgress();
  void setSliderValue();

  // --- drag and fit -------------------------------------------------------------------------------
  void Update_Touch();
  void btn_backpress(platform::GameObject* go, bool blnPress);
  // `delta` in screen pixels.
  void btn_backdrag(platform::GameObject* go, platform::Vec2 delta);

  // --- buttons and their follow-ups ---------------------------------------------------------------
  void BTN_INGAME_Hint();
  void BTN_INGAME_Hint_Do();
  void BTN_INGAME_Hint_Show();
  void BTN_INGAME_Hint_Show_Do();
  void BTN_INGAME_Hint_Fail();
  void BTN_INGAME_Setting();
  void cmd_Refresh_Setting();
  void BTN_SETTING_Music();
  void BTN_SETTING_Sound();
  // Steps the fit distance through the panel's choices and saves it.
  void BTN_SETTING_Snap();
  void BTN_SETTING_Close();
  void BTN_SETTING_Restart();
  void BTN_SETTING_Restart_Complete();
  void BTN_SETTING_Exit();
  void BTN_SETTING_Exit_Complete();
  void BTN_GAMECLEAR_Exit();
  // Saves the finished picture, plain and on a stage background, into the player's pictures
  // folder; a toast names the file, a popup says where saving failed.
  void BTN_GAMECLEAR_SavePicture();
  // The bad-content popup's OK: leave the stage.
  void cmd_BadStage_Exit();

  // --- debug aids -----------------------------------------------------------------------------------
  void cmd_Refresh_DebugInfo();
  void BTN_INGAME_DEBUG_Clear();
  void BTN_INGAME_DEBUG_Pass();
  void BTN_INGAME_DEBUG_Prev();
  void BTN_INGAME_DEBUG_Pass_Old();

  // The picture name Ready loads: the tutorial picture in tutorial mode, else the chosen stage's.
  std::string stageName() const;
  // Frames the picture with the game camera for a screen of sw x sh pixels.
  static float frameSize(float width, float height, float sw, float sh);
  // The part of the world a piece can be seen in: the game camera's view below the in-game bar,
  // less a margin. Empty without a camera.
  std::optional<platform::Rect> visiblePlayArea() const;

  // Scene fields: "mp_SpriteMaker", "mp_SpriteMakerFore", "mp_SpriteMakerHint",
  // "mp_SpriteMaker_InEffect", "mp_ClearBackground", "mp_lblCompletePercent", "mp_StageSlider",
  // "mp_TweenForeSlider", "mp_SnapSparkle" (object paths).
  void readFields(platform::FieldReader& fields) override;

  platform::ComponentRef<SpriteMaker> mp_SpriteMaker;
  platform::ComponentRef<SpriteOnlyOneColor> mp_SpriteMakerFore;
  platform::ComponentRef<SpriteOnlyOneColor> mp_SpriteMakerHint;
  platform::ComponentRef<platform::PixelDissolveEffect> mp_SpriteMaker_InEffect;
  platform::ObjectRef mp_ClearBackground;
  // The inactive one-shot effect copied over the picture each time a piece snaps home; the copy
  // removes itself (ParticleRemover).
  platform::ObjectRef mp_SnapSparkle;
  GAMESTATE m_State = GAMESTATE::WAIT;
  bool mbln_Pause = false;
  std::vector<platform::Color> mlst_StageColors;
  SVInt msv_StageMax;
  SVInt msv_StageCurrent;
  platform::ComponentRef<platform::UILabel> mp_lblCompletePercent;
  platform::ComponentRef<platform::UIProgressBar> mp_StageSlider;
  platform::ComponentRef<platform::UITweenColor> mp_TweenForeSlider;
  bool mbln_TouchState = false;
  platform::ComponentRef<platform::Camera> mp_MainCamera;
  platform::ComponentRef<platform::Camera> mp_UICamera;
  platform::Vec3 mvec_OldMouse;
  // A release strictly closer than this to home (world units = picture pixels) fits the piece:
  // the player's setting, read when the stage starts and when the panel changes it.
  std::int32_t mn_SnapDistance = 10;

 protected:
  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  void framePicture();
  void displacePiece();
  // Moves the piece the least needed to bring its own pixels whole into the visible play area.
  void keepPieceInView();
  // Copies the snap sparkle over the picture: it grows a little and fades out while its remover
  // counts down.
  void showSnapSparkle();
  void showNextPiece();
  void queueTutorial(const std::vector<const char*>& texts);
  bool overUI(platform::Vec3 screen) const;
  void playEffect(const char* name, float delay) const;
  // Marks the stage completed and saves (not in the tutorial); raises the stage screen's effect.
  void storeCompletion();
  // Leaves the play scene for the stage-select screen.
  void leaveStage();
  platform::GameObject* piece() const;
  platform::GameObject* hint() const;

  platform::FreshOnCopy<platform::Tween> progressTween_;
  platform::FreshOnCopy<platform::Tween> appearTween_;
  bool clearPanelWaits_ = false;  // the tutorial's clear: the panel shows once its messages are read
  int framedWidth_ = 0;   // screen size the camera was last framed for, pixels
  int framedHeight_ = 0;

  static SceneGame* pInstance;
};
