// The stage-select grid on the headless screen (1080 x 1920): entering the scene (the first grid
// build, every thumbnail read), a rebuild on the live scene, and a frame while the grid scrolls,
// for the shipped catalogue and for a generated one of 300 stages in 10 packs whose thumbnails
// are the shipped ones in turn; beside them, for reference, the draw of an empty scene and of the
// stage screen without its grid.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameComponents.h"
#include "data/GameData.h"
#include "data/ShopManager.h"
#include "data/StageManager.h"
#include "platform/app/Backend.h"
#include "platform/app/Input.h"
#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/base/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/DrawPass.h"
#include "screens/SceneStage.h"

namespace {

constexpr const char* kPictures[] = {"cat",    "dog",       "fox",     "bear",    "rabbit",   "penguin", "owl",   "frog",
                                     "chef",   "knight",    "princess", "wizard", "pirate",   "astronaut", "painter", "farmer",
                                     "dragon", "unicorn",   "ghost",   "robot",   "alien",    "mermaid", "slime", "phoenix",
                                     "teapot", "cactus",    "cupcake", "rocket",  "sun",      "cloud",   "strawberry", "lamp"};

// Generated tables first, then the build's assets.
class Layered final : public platform::ResourceProvider {
 public:
  platform::MemoryResources memory;
  platform::FolderResources folder{TINTARO_ASSETS_DIR};
  std::optional<platform::Bytes> read(const std::string& fileName) const override {
    if (auto bytes = memory.read(fileName)) return bytes;
    return folder.read(fileName);
  }
};

// A stage table of `stages` rows in packs of 30, every stage open, and its pack table.
void putTables(platform::MemoryResources& files, int stages) {
  constexpr int kPerPack = 30;
  const int packs = (stages + kPerPack - 1) / kPerPack;
  std::string stageTable = std::to_string(stages) + "^\n";
  for (int i = 0; i < stages; ++i) {
    const std::string name = kPictures[i % std::size(kPictures)];
    stageTable += platform::concat(i, "^", name, "^", name, "_ready^", name, "_complete^2^7^6^101^1^", i / kPerPack, "^\n");
  }
  std::string shopTable = std::to_string(packs) + "^\n";
  const char* thumbs[] = {"pack_animals", "pack_townsfolk", "pack_creatures", "pack_things"};
  for (int p = 0; p < packs; ++p) {
    shopTable += platform::concat(p, "^동물 친구들^", p * kPerPack, "^", std::min(stages, (p + 1) * kPerPack) - 1, "^-^",
                                  thumbs[p % 4], "^-^-^\n");
  }
  files.put("Data/orvane_stage.txt", stageTable);
  files.put("Data/orvane_shop.txt", shopTable);
}

// The stage scene with `stages` stages (0: the shipped catalogue), a few of them complete.
class StageScreen {
 public:
  explicit StageScreen(int stages) {
    platform::setLogLevel(platform::LogLevel::Error);
    platform::Engine::reset();
    GameData::resetForTests();
    ShopManager::resetForTests();
    StageManager::resetForTests();
    registerGameComponents();
    platform::openAudio("dummy");
    auto layered = std::make_unique<Layered>();
    if (stages > 0) putTables(layered->memory, stages);
    platform::setResources(std::move(layered));
    backend_ = platform::HeadlessBackend::create(1080, 1920);
    enter();
    StageManager& catalogue = StageManager::getInstance();
    for (int i = 0; i < catalogue.getStageCount(); i += 3) catalogue.getStageItem(i)->setComplete();
  }
  ~StageScreen() {
    platform::Engine::reset();
    platform::closeAudio();
  }

  // Loads the scene and runs its first frame step, which builds the grid.
  void enter() {
    platform::SceneManager::loadScene("SceneStage");
    step();
  }
  static void step() {
    platform::Input::state().beginFrame();
    platform::Engine::step(platform::Time::kFixedDeltaTime);
  }
  // A second of frames, so the entry fades are over and the grid is drawn as a player sees it.
  static void settle() {
    for (int i = 0; i < 60; ++i) step();
  }
  void draw() { platform::drawFrame(backend_->device()); }

 private:
  std::unique_ptr<platform::HeadlessBackend> backend_;
};

void BM_EnterStageScreen(benchmark::State& state) {
  StageScreen screen(static_cast<int>(state.range(0)));
  for (auto _ : state) screen.enter();
  state.counters["cells"] = static_cast<double>(platform::GameObject::find(SceneStage::kGridPath)->childCount());
}
BENCHMARK(BM_EnterStageScreen)->Arg(0)->Arg(300)->Unit(benchmark::kMillisecond);

// The grid built with no thumbnail in memory: every one is read and decoded.
void BM_BuildGridCold(benchmark::State& state) {
  StageScreen screen(static_cast<int>(state.range(0)));
  platform::GameObject* grid = platform::GameObject::find(SceneStage::kGridPath);
  for (auto _ : state) {
    state.PauseTiming();
    while (grid->childCount() > 0) grid->child(0)->destroy();
    StageScreen::step();  // frees the cells and, with them, the last holders of the thumbnails
    state.ResumeTiming();
    SceneStage::getInstance()->cmd_Refresh();
  }
  state.counters["cells"] = static_cast<double>(grid->childCount());
}
BENCHMARK(BM_BuildGridCold)->Arg(0)->Arg(300)->Unit(benchmark::kMillisecond);

// A rebuild on the live screen: the thumbnails the old cells show are still in memory.
void BM_RebuildGrid(benchmark::State& state) {
  StageScreen screen(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    SceneStage::getInstance()->cmd_Refresh();
    // The old cells are freed at the end of the step, as in a real frame.
    StageScreen::step();
  }
}
BENCHMARK(BM_RebuildGrid)->Arg(0)->Arg(300)->Unit(benchmark::kMillisecond);

// One frame step while the wheel scrolls the grid, turning back at either end; and the draw of
// such a frame on the software screen, timed apart.
void scrollFrames(benchmark::State& state, bool timeDraw) {
  StageScreen screen(static_cast<int>(state.range(0)));
  StageScreen::settle();
  float notches = -1.0F;
  float last = 0.0F;
  for (auto _ : state) {
    if (timeDraw) state.PauseTiming();
    platform::Input::state().beginFrame();
    platform::Input::state().mouseWheel(notches, {540.0F, 900.0F});
    platform::Engine::step(platform::Time::kFixedDeltaTime);
    const float now = platform::GameObject::find(SceneStage::kGridPath)->localPosition().y;
    if (now == last) notches = -notches;
    last = now;
    if (timeDraw) {
      state.ResumeTiming();
      screen.draw();
    }
  }
}
void BM_ScrollStep(benchmark::State& state) { scrollFrames(state, false); }
void BM_ScrollDraw(benchmark::State& state) { scrollFrames(state, true); }
BENCHMARK(BM_ScrollStep)->Arg(0)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollDraw)->Arg(0)->Arg(300)->Unit(benchmark::kMillisecond);

// References for the draw: a scene with nothing in it (the screen cleared), and the stage screen
// with its scroll view hidden (backdrop, progress header and button bar).
void BM_DrawEmptyScene(benchmark::State& state) {
  StageScreen screen(0);
  platform::Engine::reset();
  for (auto _ : state) screen.draw();
}
BENCHMARK(BM_DrawEmptyScene)->Unit(benchmark::kMillisecond);

void BM_DrawWithoutGrid(benchmark::State& state) {
  StageScreen screen(0);
  StageScreen::settle();
  platform::GameObject::find(SceneStage::kScrollViewPath)->setActive(false);
  for (auto _ : state) screen.draw();
}
BENCHMARK(BM_DrawWithoutGrid)->Unit(benchmark::kMillisecond);

}  // namespace
