// The game's own scenes run headless on the build's assets with every component registered: an
// in-memory preferences store, the silent audio output, a fixed random seed, recorded URLs and
// quit requests, and helpers to step frames, press the back key, click and draw.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameComponents.h"
#include "data/GameData.h"
#include "data/ShopManager.h"
#include "data/StageManager.h"
#include "platform/app/Application.h"
#include "platform/app/Backend.h"
#include "platform/app/Input.h"
#include "platform/audio/Audio.h"
#include "platform/base/DataFolder.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/base/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/DrawPass.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/Widgets.h"
#include "screens/PopupManager.h"
#include "screens/UI_Tutorial.h"
#include "sound/SoundManager.h"
#include "support/LayeredResources.h"
#include "util/VelText.h"
#include "support/LogCapture.h"
#include "support/ResourceSwap.h"
#include "support/TempDir.h"

namespace scenes_test {

using platform::GameObject;

using testing_support::LayeredResources;

class GameScenes : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Engine::reset();
    registerGameComponents();
    platform::openAudio("dummy");
    platform::seedRandom(20261224);
    previousPrefs_ = platform::setPreferences(nullptr);
    resetSingletons();
    platform::Input::state() = platform::InputState{};
    platform::Application::setRecordUrls(true);
    platform::Application::clearOpenedUrls();
    platform::Application::clearQuit();
    platform::Application::setDevelopmentHost(false);
    // Files the game writes beside its store (kept records, saved pictures) go to a scratch
    // folder, never into the folder the tests run from.
    previousDataFolder_ = platform::dataFolder();
    platform::setDataFolder(dataFolder_.str());
  }

  void TearDown() override {
    platform::Engine::reset();
    resetSingletons();
    platform::Input::state() = platform::InputState{};
    platform::Application::clearQuit();
    backend_.reset();
    platform::setScreenSize(1080, 1920);
    platform::closeAudio();
    platform::setPreferences(std::move(previousPrefs_));
    platform::setDataFolder(previousDataFolder_);
  }

  static void resetSingletons() {
    GameData::resetForTests();
    ShopManager::resetForTests();
    StageManager::resetForTests();
    GameData::mbln_Debug = false;
    UI_Tutorial::strTutorialHeaders.clear();
    UI_Tutorial::strTutorialContents.clear();
  }

  // Until the stage-select scene is built, a bare stand-in lets the way there be followed.
  void standInStageScene() {
    if (!files_->folder.read("Scenes/SceneStage.json")) {
      files_->memory.put("Scenes/SceneStage.json", R"({"objects": [{"include": "PersistentRoot"}]})");
    }
  }

  static void frames(int count) {
    for (int i = 0; i < count; ++i) {
      platform::Input::state().beginFrame();
      platform::Engine::step(platform::Time::kFixedDeltaTime);
    }
  }
  static void seconds(float s) { frames(static_cast<int>(s * 60.0F + 0.5F)); }
  // One frame with the back key (Escape) pressed.
  static void backKey() {
    platform::Input::state().beginFrame();
    platform::Input::state().backKey();
    platform::Engine::step(platform::Time::kFixedDeltaTime);
  }

  static GameObject* find(const std::string& path) {
    GameObject* object = GameObject::find(path);
    EXPECT_NE(object, nullptr) << path;
    return object;
  }
  static bool active(const std::string& path) {
    GameObject* object = GameObject::find(path);
    return object != nullptr && object->activeInHierarchy();
  }
  static std::string text(const std::string& path) {
    GameObject* object = find(path);
    auto* label = object != nullptr ? object->getComponent<platform::UILabel>() : nullptr;
    return label != nullptr ? label->text() : "<no label>";
  }
  // Runs a button's click handlers, as a click that the button accepts does.
  static void click(const std::string& path) {
    GameObject* object = find(path);
    auto* button = object != nullptr ? object->getComponent<platform::UIButton>() : nullptr;
    ASSERT_NE(button, nullptr) << path;
    button->runClickHandlers();
  }

  // The popup panels under "UI Root/Popups".
  static bool popupUp(const char* panel) { return active(std::string("UI Root/Popups/") + panel); }
  static std::string popupText(const char* panel) {
    return text(std::string("UI Root/Popups/") + panel + "/Window/lblContent");
  }

  // The record stored under "DATA", decoded; "" when none.
  static std::string storedRecord() {
    std::optional<std::string> stored = platform::preferences().getString(GameData::kDataKey);
    std::optional<std::string> record = stored ? VelText::Base64Decode(*stored) : std::nullopt;
    return record.value_or("");
  }

  // Draws the frame on a headless 1080 x 1920 screen and keeps it as a PNG in
  // $TINTARO_SCENES_SHOTS when that is set.
  platform::RenderDevice& draw(const std::string& shotName) {
    if (!backend_) backend_ = platform::HeadlessBackend::create(1080, 1920);
    platform::drawFrame(backend_->device());
    if (const char* shots = std::getenv("TINTARO_SCENES_SHOTS")) {
      std::filesystem::create_directories(shots);
      platform::saveScreenshot(backend_->device(), std::string(shots) + "/" + shotName + ".png");
    }
    return backend_->device();
  }

  testing_support::LogCapture errorLog_;  // the errors logged during the test
  std::vector<std::string>& errors_ = errorLog_.lines;
  testing_support::ResourceSwap<LayeredResources> resources_;  // memory files over the assets
  LayeredResources* files_ = &resources_.files();
  std::unique_ptr<platform::HeadlessBackend> backend_;

 private:
  std::unique_ptr<platform::Preferences> previousPrefs_;
  testing_support::TempDir dataFolder_{"tintaro-scenes"};
  std::string previousDataFolder_;
};

}  // namespace scenes_test
