// TINTARO's start-up: read the settings, point the engine at the assets and the data folder,
// open the window (or the headless screen), load the first scene and run the frame loop.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ContentFault.h"
#include "GameComponents.h"
#include "Settings.h"
#include "platform/app/App.h"
#include "platform/app/Application.h"
#include "platform/app/Backend.h"
#include "platform/app/InputScript.h"
#include "platform/audio/Audio.h"
#include "platform/base/AppIdentity.h"
#include "platform/base/DataFolder.h"
#include "platform/base/Log.h"
#include "platform/base/Localization.h"
#include "platform/base/Random.h"
#include "platform/base/Resources.h"
#include "platform/prefs/PlayerStore.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/DrawPass.h"
#include "platform/net/Http.h"
#include "platform/services/Analytics.h"
#include "platform/services/DesktopNotifications.h"
#include "platform/services/ServerGameServices.h"
#include "platform/services/SimulatedAds.h"
#include "data/GameData.h"
#include "data/LocalStages.h"
#include "data/SnapSetting.h"
#include "data/StageManager.h"
#include "online/NetworkManager.h"
#include "screens/SceneLobby.h"

namespace {

// The play scene, which --play (and --scene SceneGame) opens directly with a stage ready.
constexpr const char* kPlayScene = "SceneGame";
constexpr const char* kTutorialPicture = "tutorialstage";
// The window size a run leaves for the next, in the data folder.
constexpr const char* kWindowSizeFile = "window-size.txt";

std::unique_ptr<platform::Backend> openBackend(const Settings& settings) {
  if (settings.headless) {
    platform::InputScript script;
    if (!settings.inputScript.empty()) {
      std::string error;
      std::optional<platform::InputScript> loaded = platform::InputScript::load(settings.inputScript, error);
      if (!loaded) {
        platform::logError("input script: ", error);
        return nullptr;
      }
      script = std::move(*loaded);
    }
    return platform::HeadlessBackend::create(settings.screenWidth, settings.screenHeight, std::move(script));
  }
  if (!settings.inputScript.empty()) platform::logWarning("--input is for headless runs; the window takes real input");
  platform::WindowOptions options;
  options.width = settings.windowWidth;
  options.height = settings.windowHeight;
  options.fullscreen = settings.fullscreen;
  options.sizeFile = platform::dataFolder() + "/" + kWindowSizeFile;
  options.title = platform::appIdentity().title;
  return platform::WindowBackend::open(options);
}

// Readies the stage the play scene starts with: catalogue stage `playStage`, or the tutorial.
// False (logged) for an index the stage table does not have.
bool chooseFirstStage(int playStage) {
  GameData& data = GameData::getInstance();
  data.load();
  if (playStage < 0) {
    data.mbln_Tutorial = true;
    data.mstr_TutorialStage = kTutorialPicture;
    return true;
  }
  StageItem* stage = StageManager::getInstance().getStageItemByIndex(playStage);
  if (stage == nullptr) {
    platform::logError("--play ", playStage, ": the stage table (Data/orvane_stage) has no stage with that index");
    return false;
  }
  data.mbln_Tutorial = false;
  data.mp_WorkStage = stage;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // The names the engine shows or files for the game: window title, notifications, the simulated
  // advert's brand, and the per-user data folder (~/.local/share/orvane/tintaro).
  platform::setAppIdentity({.title = "TINTARO", .vendor = "orvane", .name = "tintaro"});
  std::vector<std::string> args(argv + 1, argv + argc);
  SettingsResult parsed = parseSettings(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "tintaro: %s\n", parsed.error.c_str());
    return 2;
  }
  Settings& settings = parsed.settings;
  if (settings.showHelp) {
    std::fputs(settingsHelp().c_str(), stdout);
    return 0;
  }
  if (settings.showVersion) {
    std::printf("tintaro %s\n", versionString().c_str());
    return 0;
  }
  if (settings.debug) platform::setLogLevel(platform::LogLevel::Debug);
  if (settings.seed >= 0) platform::seedRandom(static_cast<std::uint64_t>(settings.seed));
  if (settings.dataDir.empty()) settings.dataDir = platform::defaultDataFolder();
  // A folder that cannot be made, a damaged store or a folder that cannot be written never stops
  // the game: it plays on with what could be read, and the player is told.
  platform::setDataFolder(settings.dataDir);
  platform::PlayerStore opened = platform::openPlayerStore(platform::dataFolder(), settings.prefsKey);
  for (const std::string& note : opened.notes) platform::logError("saved game: ", note);
  platform::setPreferences(std::move(opened.store));
  if (!settings.restoreRecord.empty()) {
    std::string error;
    if (!GameData::restoreRecord(settings.restoreRecord, error)) {
      std::fprintf(stderr, "tintaro: --restore-record: %s\n", error.c_str());
      return 2;
    }
    platform::logInfo("saved game: ", settings.restoreRecord, " is now the current game; the one it replaces is kept as the previous");
  }
  // The player's own stages (data folder, "stages") are read as if they were built in.
  platform::setResources(std::make_unique<platform::MountedResources>(
      std::make_unique<platform::FolderResources>(settings.assetsDir), kLocalStageResources,
      platform::dataFolder() + "/" + kLocalStageFolder));
  // A missing or broken table is logged by the kit; the texts then stay in Korean.
  platform::localization().setLanguage(settings.language);
  if (opened.recovered) GameData::addNotice(GameData::noticeText(GameData::kNoticeStoreRecovered,
                                                                   std::filesystem::path(opened.movedAside).filename().string()));
  if (!opened.keepsProgress) GameData::addNotice(GameData::noticeText(GameData::kNoticeReadOnly));
  const bool windowSizeSaved = std::filesystem::exists(platform::dataFolder() + "/" + kWindowSizeFile);
  platform::logInfo("tintaro ", versionString(), "\n", describeSettings(settings, windowSizeSaved));
  if (settings.snapDistance > 0) SnapSetting::set(settings.snapDistance);

  platform::Application::setVersion(versionString());
  platform::Application::setDevelopmentHost(developmentHost(settings));
  // --debug is the game's debug switch too: debug-only objects show and the debug aids work.
  GameData::mbln_Debug = settings.debug;
  NetworkManager::mstr_AddressDesktop = settings.storeUrl;
  NetworkManager::mstr_BaseUrl = settings.serverUrl;
  platform::GameServices::setProvider(std::make_unique<platform::ServerGameServices>(settings.serverUrl));
  platform::Notifications::setProvider(std::make_unique<platform::DesktopNotifications>());
  if (settings.analytics) {
    platform::Analytics::setProvider(std::make_unique<platform::FileAnalytics>(
        platform::dataFolder() + "/" + platform::FileAnalytics::kFileName));
  }
  platform::Application::setRecordUrls(settings.headless);
  std::string adsError;
  if (!platform::SimulatedAdProvider::install(settings.ads, adsError)) {
    std::fprintf(stderr, "tintaro: --ads: %s\n", adsError.c_str());
    return 2;
  }
  registerGameComponents();

  std::unique_ptr<platform::Backend> backend = openBackend(settings);
  if (!backend) return 1;
  // Headless runs play silently; a window opens the sound device (silent, with a warning, if none).
  platform::openAudio(settings.headless ? "dummy" : "");
  const FirstScene first = firstScene(settings);
  const std::string& scene = first.name;
  if (first.redirect) platform::SceneManager::setFirstSceneLoadedHook(&SceneLobby::FirstLoad);
  platform::RunOptions run;
  run.frames = settings.frames > 0 ? settings.frames : (settings.headless ? kDefaultHeadlessFrames : 0);
  run.fixedStep = settings.headless ? platform::Time::kFixedDeltaTime : 0.0F;
  run.maxStep = platform::Time::kMaxDeltaTime;
  run.screenshotDir = settings.screenshotDir;
  run.screenshotEvery = settings.screenshotEvery;
  // Broken content of the game's own (its first scene, the stage table) is shown to the player in
  // the window, with the reasons the loaders log, before the game ends.
  std::vector<std::string> faults;
  platform::LogSink logged = platform::setLogSink(nullptr);
  platform::setLogSink([&faults, &logged](platform::LogLevel level, std::string_view text) {
    if (level == platform::LogLevel::Error) faults.emplace_back(text);
    logged(level, text);
  });
  const bool sceneLoaded = platform::SceneManager::loadScene(scene);
  const bool stagesLoaded = sceneLoaded && StageManager::getInstance().getStageAllCount() > 0;
  platform::setLogSink(logged);
  if (!sceneLoaded) return showContentFault(*backend, run, platform::concat("assets/Scenes/", scene, ".json"), faults);
  if (!stagesLoaded) return showContentFault(*backend, run, "assets/Data/orvane_stage.txt", faults);
  // The play scene opened directly plays the tutorial or the --play stage. The saved game needs the
  // keep-alive managers the scene has just made.
  if (scene == kPlayScene && !chooseFirstStage(settings.playStage)) return 1;

  platform::FrameHooks hooks{[](float dt) { platform::Engine::step(dt); },
                             [](platform::RenderDevice& device) { platform::drawFrame(device); }};
  int status = platform::App::run(*backend, run, hooks);
  // Objects (and the textures they own) go before the renderer they were drawn with.
  platform::Engine::reset();
  platform::Http::cancelAll();
  platform::GameServices::setProvider(nullptr);
  platform::Notifications::setProvider(nullptr);
  // A headless run's silent output is not waited for: it ends with the process.
  if (settings.headless) {
    platform::stopAudioForExit();
  } else {
    platform::closeAudio();
  }
  backend.reset();
  return status;
}
