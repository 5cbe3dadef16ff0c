// The play scene's frame work on the headless screen (1080 x 1920) with a real stage: a frame
// while a piece is in play, the frame of a successful release, and the frame in which the colour
// is filled into the picture and the next piece enters. The frame step (the game's work) and the
// draw of the software screen are timed apart.
#include <benchmark/benchmark.h>

#include <memory>

#include "GameComponents.h"
#include "data/GameData.h"
#include "data/StageManager.h"
#include "online/VelAdManager.h"
#include "platform/app/Backend.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/base/Resources.h"
#include "platform/effects/SpriteEffects.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Tween.h"
#include "platform/render/DrawPass.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/UiComponents.h"
#include "play/PlayComponents.h"
#include "play/SceneGame.h"
#include "screens/DefaultManager.h"
#include "screens/ScreenComponents.h"

namespace {

// The play scene on catalogue stage 0, stepped until its first piece is offered.
class Stage {
 public:
  Stage() {
    platform::setLogLevel(platform::LogLevel::Error);
    platform::Engine::reset();
    registerGameComponents();
    platform::openAudio("dummy");
    platform::seedRandom(1);
    platform::setResources(std::make_unique<platform::FolderResources>(TINTARO_ASSETS_DIR));
    backend_ = platform::HeadlessBackend::create(1080, 1920);
    platform::SceneManager::loadScene("SceneGame");
    GameData& data = GameData::getInstance();
    data.mbln_Tutorial = false;
    data.mp_WorkStage = StageManager::getInstance().getStageItemByIndex(0);
    step();
    waitForPlay();
  }
  ~Stage() {
    platform::Engine::reset();
    platform::closeAudio();
  }

  static SceneGame& game() { return *SceneGame::getInstance(); }
  void step() { platform::Engine::step(platform::Time::kFixedDeltaTime); }
  void draw() { platform::drawFrame(backend_->device()); }
  void waitForPlay() {
    for (int i = 0; i < 600 && game().m_State != GAMESTATE::PLAY; ++i) step();
  }
  // A fresh stage when the last colour is near, so every measured fill has a next piece.
  void keepColoursLeft() {
    if (game().msv_StageCurrent.get() + 1 >= game().msv_StageMax.get()) {
      game().Ready();
      waitForPlay();
    }
  }
  // Puts the piece home and lets go: the state becomes COMPLETE_EFFECT.
  void release() {
    platform::GameObject::find("ImageFore")->setLocalPosition({});
    game().btn_backpress(nullptr, true);
    game().btn_backpress(nullptr, false);
  }

 private:
  std::unique_ptr<platform::HeadlessBackend> backend_;
};

void BM_StepInPlay(benchmark::State& state) {
  Stage stage;
  for (auto _ : state) stage.step();
}
BENCHMARK(BM_StepInPlay)->Unit(benchmark::kMillisecond);

void BM_DrawInPlay(benchmark::State& state) {
  Stage stage;
  for (auto _ : state) stage.draw();
}
BENCHMARK(BM_DrawInPlay)->Unit(benchmark::kMillisecond);

void BM_StepOfASuccessfulRelease(benchmark::State& state) {
  Stage stage;
  for (auto _ : state) {
    state.PauseTiming();
    stage.keepColoursLeft();
    state.ResumeTiming();
    stage.release();
    stage.step();
    state.PauseTiming();
    platform::Tweens::completeAll();
    stage.waitForPlay();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StepOfASuccessfulRelease)->Unit(benchmark::kMillisecond);

void BM_StepThatFillsAColour(benchmark::State& state) {
  Stage stage;
  for (auto _ : state) {
    state.PauseTiming();
    stage.keepColoursLeft();
    stage.release();
    stage.step();
    state.ResumeTiming();
    // The completion effect ends: the colour is filled in and the next piece starts its entrance.
    platform::Tweens::completeAll();
    stage.step();
  }
}
BENCHMARK(BM_StepThatFillsAColour)->Unit(benchmark::kMillisecond);

}  // namespace
