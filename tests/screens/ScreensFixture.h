// Shared set-up for the screen framework tests: a fresh engine with the UI and screen components,
// the build's assets, captured errors, a recorder that notes the named commands it receives, and
// the small gallery scene with its loading panel, tutorial panel and popups.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/GameData.h"
#include "platform/app/Application.h"
#include "platform/app/Backend.h"
#include "platform/app/Input.h"
#include "platform/base/Log.h"
#include "platform/base/Resources.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/DrawPass.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/Widgets.h"
#include "screens/ScreenComponents.h"
#include "screens/UI_Tutorial.h"
#include "support/LogCapture.h"
#include "support/ResourceSwap.h"

namespace screentest {

using platform::GameObject;

// Every command any recorder heard, as "<object>:<command>", in order.
inline std::vector<std::string>& heard() {
  static std::vector<std::string> lines;
  return lines;
}

inline constexpr const char* kCommands[] = {"cmd_Yes", "cmd_No", "cmd_Done", "cmd_Other", "BTN_SAMPLE_Close",
                                            "cmd_Success", "cmd_Fail"};

// Answers each command of kCommands by noting it.
class Recorder : public platform::Component {
 public:
  Recorder() { answerAll(std::make_index_sequence<std::size(kCommands)>{}); }
  Recorder(const Recorder& other) = default;

 private:
  template <std::size_t I>
  void hear() {
    heard().push_back(gameObject().name() + ":" + kCommands[I]);
  }
  template <std::size_t... I>
  void answerAll(std::index_sequence<I...>) {
    (answer(kCommands[I], &Recorder::hear<I>), ...);
  }
};

class ScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Engine::reset();
    platform::registerRenderComponents();
    platform::registerUiComponents();
    registerScreenComponents();
    platform::ComponentRegistry::add<Recorder>("Recorder");
    platform::Application::setRecordUrls(true);
    platform::Application::clearOpenedUrls();
    platform::Application::setDevelopmentHost(false);
    platform::Input::state() = platform::InputState{};
    GameData::mbln_Debug = false;
    GameData::mbln_Debug_AD = false;
    UI_Tutorial::strTutorialHeaders.clear();
    UI_Tutorial::strTutorialContents.clear();
    heard().clear();
  }
  void TearDown() override {
    platform::Engine::reset();
    backend_.reset();
    platform::setScreenSize(1080, 1920);
  }

  // Loads the gallery scene and puts recorders on "Main Camera" and on a root "Receiver".
  void loadGallery() {
    ASSERT_TRUE(platform::SceneManager::loadScene("ScreensGallery")) << (errors_.empty() ? "" : errors_.front());
    GameObject::find("Main Camera")->addComponent<Recorder>();
    receiver_ = GameObject::create("Receiver");
    receiver_->addComponent<Recorder>();
  }

  static void steps(int count) {
    for (int i = 0; i < count; ++i) platform::Engine::step(platform::Time::kFixedDeltaTime);
  }
  // Fixed frames for at least `seconds`.
  static void run(float seconds) { steps(static_cast<int>(seconds / platform::Time::kFixedDeltaTime + 0.5F)); }

  static GameObject* find(const char* path) {
    GameObject* object = GameObject::find(path);
    EXPECT_NE(object, nullptr) << path;
    return object;
  }
  // Presses a button the way a click does once the button accepts it.
  static void click(const char* path) {
    GameObject* object = find(path);
    if (object == nullptr) return;
    auto* button = object->getComponent<platform::UIButton>();
    ASSERT_NE(button, nullptr) << path;
    button->runClickHandlers();
  }
  static std::string text(const char* path) {
    GameObject* object = find(path);
    auto* label = object != nullptr ? object->getComponent<platform::UILabel>() : nullptr;
    return label != nullptr ? label->text() : "<no label>";
  }

  // Draws the frame on a headless screen and keeps it as a PNG in TINTARO_SCREENS_SHOTS when set.
  platform::RenderDevice& draw(const std::string& shotName) {
    if (!backend_) backend_ = platform::HeadlessBackend::create(540, 960);
    platform::drawFrame(backend_->device());
    if (const char* shots = std::getenv("TINTARO_SCREENS_SHOTS")) {
      std::filesystem::create_directories(shots);
      platform::saveScreenshot(backend_->device(), std::string(shots) + "/" + shotName + ".png");
    }
    return backend_->device();
  }
  // The drawn pixel at canvas point `at` (canvas units from the centre, y up).
  platform::Color32 pixel(platform::Vec2 at) {
    platform::RenderDevice& device = backend_->device();
    float scale = static_cast<float>(device.width()) / 1080.0F;
    int x = static_cast<int>(static_cast<float>(device.width()) * 0.5F + at.x * scale);
    int y = static_cast<int>(static_cast<float>(device.height()) * 0.5F + at.y * scale);
    return device.readPixels(x, y, 1, 1)[0];
  }

  GameObject* receiver_ = nullptr;
  testing_support::LogCapture errorLog_;  // the errors logged during the test
  std::vector<std::string>& errors_ = errorLog_.lines;
  std::unique_ptr<platform::HeadlessBackend> backend_;

 private:
  testing_support::ResourceSwap<platform::FolderResources> assets_{TINTARO_ASSETS_DIR};  // the built assets
};

}  // namespace screentest
