// The play scene run headless with the real assets: every component registered, an in-memory
// preferences store, adverts that answer at once, a fixed random seed, and helpers that play as a
// player would (find the piece on screen, press, drag over several frames, release, click buttons).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameComponents.h"
#include "data/GameData.h"
#include "data/ShopManager.h"
#include "data/StageManager.h"
#include "online/VelAdManager.h"
#include "picture/SpriteMaker.h"
#include "picture/SpriteOnlyOneColor.h"
#include "platform/app/Backend.h"
#include "platform/app/Input.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/base/Resources.h"
#include "platform/effects/SpriteEffects.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawPass.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/Screen.h"
#include "platform/services/Ads.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/Widgets.h"
#include "play/PlayComponents.h"
#include "play/SceneGame.h"
#include "screens/DefaultManager.h"
#include "screens/ScreenComponents.h"
#include "screens/UI_Tutorial.h"
#include "sound/SoundManager.h"
#include "support/LayeredResources.h"
#include "support/TempDir.h"
#include "support/LogCapture.h"
#include "support/ResourceSwap.h"

namespace play_test {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

// Adverts that are ready or not, and end at once as watched (or skipped) when shown.
class InstantAds final : public platform::AdProvider {
 public:
  bool ready = true;
  bool watched = true;
  int shown = 0;
  bool isInitialized() const override { return true; }
  void initialize() override {}
  void showBanner() override {}
  void hideBanner() override {}
  void destroyBanner() override {}
  bool isInterstitialReady() const override { return false; }
  void showInterstitial(const std::string&) override {}
  bool isRewardedReady(const std::string&) const override { return ready; }
  void showRewarded(const std::string& network, const std::string& location) override {
    ++shown;
    platform::Ads::raise(watched ? platform::AdEvent::RewardedCompleted : platform::AdEvent::RewardedSkipped, network,
                         location);
  }
};

using testing_support::LayeredResources;

class PlayScene : public ::testing::Test {
 protected:
  static constexpr int kScreenWidth = 1080;
  static constexpr int kScreenHeight = 1920;

  void SetUp() override {
    platform::Engine::reset();
    registerGameComponents();
    platform::openAudio("dummy");
    platform::seedRandom(20261222);
    previousPrefs_ = platform::setPreferences(nullptr);
    auto ads = std::make_unique<InstantAds>();
    ads_ = ads.get();
    previousAds_ = platform::Ads::setProvider(std::move(ads));
    resetSingletons();
    platform::Input::state() = platform::InputState{};
    backend_ = platform::HeadlessBackend::create(kScreenWidth, kScreenHeight);
  }

  void TearDown() override {
    platform::Engine::reset();
    resetSingletons();
    platform::Input::state() = platform::InputState{};
    backend_.reset();
    platform::setScreenSize(1080, 1920);
    platform::closeAudio();
    platform::Ads::setProvider(std::move(previousAds_));
    platform::setPreferences(std::move(previousPrefs_));
  }

  static void resetSingletons() {
    GameData::resetForTests();
    ShopManager::resetForTests();
    StageManager::resetForTests();
    GameData::mbln_Debug = false;
    UI_Tutorial::strTutorialHeaders.clear();
    UI_Tutorial::strTutorialContents.clear();
  }

  // Loads the play scene for the tutorial (stage < 0) or catalogue stage `stage`; the first frame
  // step then starts the stage.
  void openStage(int stage) {
    ASSERT_TRUE(platform::SceneManager::loadScene("SceneGame"));
    // The adverts' keep-alive object is a placeholder in the persistent root until it gets its
    // component; the hint needs one.
    if (VelAdManager::getInstance() == nullptr) GameObject::create("Ads")->addComponent<VelAdManager>();
    GameData& data = GameData::getInstance();
    if (stage < 0) {
      data.mbln_Tutorial = true;
      data.mstr_TutorialStage = "tutorialstage";
    } else {
      data.mbln_Tutorial = false;
      data.mp_WorkStage = StageManager::getInstance().getStageItemByIndex(stage);
      ASSERT_NE(data.mp_WorkStage, nullptr);
    }
    frames(1);
    ASSERT_NE(game(), nullptr);
  }

  static SceneGame* game() { return SceneGame::getInstance(); }
  static GameObject* find(const char* path) { return GameObject::find(path); }
  static GameObject* pieceObject() { return find("ImageFore"); }
  static platform::UIRoot* uiRoot() { return find("UI Root")->getComponent<platform::UIRoot>(); }
  static platform::Camera& gameCamera() { return *find("Main Camera/Game Camera")->getComponent<platform::Camera>(); }
  static bool active(const char* path) {
    GameObject* object = find(path);
    return object != nullptr && object->activeInHierarchy();
  }
  static std::string percentText() {
    return find("UI Root/UI_INGAME/Bar/lblCompletePercent")->getComponent<platform::UILabel>()->text();
  }

  // One frame in which `feed` writes this frame's input, then the engine steps.
  template <typename Feed>
  static void frame(Feed feed) {
    platform::Input::state().beginFrame();
    feed(platform::Input::state());
    platform::Engine::step(platform::Time::kFixedDeltaTime);
  }
  static void frames(int count) {
    for (int i = 0; i < count; ++i) frame([](platform::InputState&) {});
  }
  static void seconds(float s) { frames(static_cast<int>(std::ceil(s * 60.0F))); }

  // Whether one of the named effect's players is sounding now.
  static bool sounding(const std::string& effect) {
    SoundManager* sound = SoundManager::getInstance();
    if (sound == nullptr) return false;
    auto it = sound->LIST_EFFECTS.find(effect);
    if (it == sound->LIST_EFFECTS.end()) return false;
    for (const auto& player : it->second.mlst_Audios) {
      if (player && player->isPlaying()) return true;
    }
    return false;
  }
  // Stops every effect so the next check sees only new plays.
  static void hush() {
    SoundManager* sound = SoundManager::getInstance();
    if (sound == nullptr) return;
    for (auto& [name, item] : sound->LIST_EFFECTS) {
      for (const auto& player : item.mlst_Audios) {
        if (player) player->stop();
      }
    }
  }

  // Screen pixels per world unit of the game camera.
  static float pixelsPerUnit() { return static_cast<float>(kScreenHeight) / (2.0F * gameCamera().orthographicSize()); }

  // Presses at `from`, moves by `delta` pixels in `steps` frames, and releases there.
  static void drag(Vec2 from, Vec2 delta, int steps) {
    frame([&](platform::InputState& in) { in.mouseDown(0, from); });
    for (int i = 1; i <= steps; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(steps);
      frame([&](platform::InputState& in) { in.mouseMove({from.x + delta.x * t, from.y + delta.y * t}); });
    }
    frame([&](platform::InputState& in) { in.mouseUp(0, {from.x + delta.x, from.y + delta.y}); });
  }
  // Drags the piece by `offset` world units from where it is, with the pointer path centred on the
  // screen so it stays on the play area.
  static void dragPieceBy(Vec3 offset, int steps = 12) {
    const float ppu = pixelsPerUnit();
    const Vec2 delta{offset.x * ppu, offset.y * ppu};
    const Vec2 from{kScreenWidth * 0.5F - delta.x * 0.5F, kScreenHeight * 0.45F - delta.y * 0.5F};
    drag(from, delta, steps);
  }
  // Reads where the piece lies and drags it home.
  static void dragPieceHome() {
    const Vec3 at = pieceObject()->localPosition();
    dragPieceBy({-at.x, -at.y, 0.0F});
  }

  // Presses and releases the pointer on the widget of the object at `path`.
  static void click(const char* path) {
    GameObject* object = find(path);
    ASSERT_NE(object, nullptr) << path;
    const Vec2 at = uiRoot()->worldToScreen(object->position().xy());
    frame([&](platform::InputState& in) { in.mouseDown(0, at); });
    frame([&](platform::InputState& in) { in.mouseUp(0, at); });
  }
  // Confirms tutorial messages until the panel is gone.
  static void readTutorial() {
    for (int i = 0; i < 8 && active("UI Root/UI_TUTORIAL"); ++i) {
      click("UI Root/UI_TUTORIAL/Window/btnConfirm");
      seconds(1.2F);
    }
  }
  // Waits out the appear effect until the piece is offered.
  static void waitForPlay() {
    for (int i = 0; i < 400 && game()->m_State != GAMESTATE::PLAY; ++i) frames(1);
  }

  // Draws the present frame into a PNG under the scratch folder (and into $TINTARO_PLAY_SHOTS
  // when set, to look at) and returns it.
  platform::TextureRef shot(const std::string& name) {
    platform::drawFrame(backend_->device());
    const std::filesystem::path file = scratch_.path() / (name + ".png");
    EXPECT_TRUE(platform::saveScreenshot(backend_->device(), file.string()));
    if (const char* keep = std::getenv("TINTARO_PLAY_SHOTS")) {
      std::filesystem::create_directories(keep);
      std::filesystem::copy_file(file, std::filesystem::path(keep) / file.filename(),
                                 std::filesystem::copy_options::overwrite_existing);
    }
    auto texture = platform::Texture::create(kScreenWidth, kScreenHeight);
    texture->setPixels32(backend_->device().readPixels(0, 0, kScreenWidth, kScreenHeight));
    return texture;
  }

  testing_support::LogCapture errorLog_;  // the errors logged during the test
  std::vector<std::string>& errors_ = errorLog_.lines;
  testing_support::ResourceSwap<LayeredResources> resources_;  // memory files over the assets
  platform::MemoryResources* files_ = &resources_.files().memory;
  InstantAds* ads_ = nullptr;
  std::unique_ptr<platform::HeadlessBackend> backend_;
  testing_support::TempDir scratch_{"tintaro-play"};

 private:
  std::unique_ptr<platform::Preferences> previousPrefs_;
  std::unique_ptr<platform::AdProvider> previousAds_;
};

}  // namespace play_test
