// The persistent root as the scenes use it: the shared template makes the keep-alive managers with
// the first scene, before anything in it reads the saved game; later scenes bring copies that
// remove themselves, and each new scene gets its backdrop from the background collection.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "SaveTestSupport.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/TextureFiles.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/SceneBackdrop.h"
#include "online/NetworkManager.h"
#include "online/SocialManager.h"
#include "online/VelAnalytics.h"
#include "online/VelAdManager.h"
#include "data/DataComponents.h"
#include "screens/DefaultManager.h"
#include "screens/ScreenComponents.h"
#include "sound/SoundComponents.h"
#include "sound/SoundManager.h"

using save_test::SaveFixture;

namespace {

// Stands for a scene controller that reads the saved game as soon as it is made.
class SaveReader : public platform::Component {
 public:
  static inline std::string seenRecord;

 protected:
  void awake() override { seenRecord = GameData::getInstance().save_string(); }
};

std::string sourceFile(const std::string& relative) {
  std::ifstream file(std::string(TINTARO_SOURCE_DIR) + "/" + relative);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// A scene with the persistent root first, a backdrop and a controller that reads the saved game.
std::string sceneFile() {
  return R"({"objects": [
    {"include": "PersistentRoot"},
    {"name": "Backdrop", "components": [{"type": "SceneBackdrop", "material": "Scene backdrop"}]},
    {"name": "Main Camera", "components": [{"type": "SaveReader"}]}
  ]})";
}

class PersistentRoot : public SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    platform::Engine::reset();  // the fixture's hand-made managers make way for the template's
    platform::registerRenderComponents();
    platform::registerAudioComponents();
    registerSoundComponents();
    registerDataComponents();
    registerScreenComponents();  // the keep-alive root
    registerAdComponents();
    registerNetworkComponents();
    registerSocialComponents();
    registerAnalyticsComponents();
    platform::ComponentRegistry::add<SaveReader>("SaveReader");
    memory_->put("Templates/PersistentRoot.json", sourceFile("assets/Templates/PersistentRoot.json"));
    memory_->put("Scenes/SceneLobby.json", sceneFile());
    memory_->put("Scenes/SceneStage.json", sceneFile());
    // Backdrop textures for the background keys the template lists.
    auto pixel = platform::Texture::create(1, 1);
    for (int i = 1; i <= 6; ++i) memory_->put("Data/Backdrop/backdrop0" + std::to_string(i) + ".png", platform::encodePng(*pixel));
    memory_->put("Data/orvane_background.txt",
                 std::string("3^0^a^backdrop01^0^1^b^backdrop02^2^2^c^backdrop05^9"));
  }

  static int rootsNamed(const std::string& name) {
    int count = 0;
    for (std::size_t i = 0; i < platform::GameObject::rootCount(); ++i) count += platform::GameObject::root(i)->name() == name;
    return count;
  }
};

TEST_F(PersistentRoot, FirstSceneMakesTheManagersBeforeTheSavedGameIsRead) {
  ASSERT_TRUE(platform::SceneManager::loadScene("SceneLobby"));
  ASSERT_NE(DefaultManager::getInstance(), nullptr);
  ASSERT_NE(SoundManager::getInstance(), nullptr);
  ASSERT_NE(BGMManager::getInstance(), nullptr);
  ASSERT_NE(BackgroundManager::getInstance(), nullptr);
  ASSERT_NE(ClearBackgroundManager::getInstance(), nullptr);
  EXPECT_EQ(SoundManager::getInstance()->LIST_EFFECTS.size(), 12U);
  EXPECT_EQ(SoundManager::getInstance()->LIST_BGMS.size(), 6U);
  EXPECT_NE(SoundManager::getInstance()->AUDIOMIXER, nullptr);
  EXPECT_NE(SaveReader::seenRecord.find("\"BACKGROUNDMANAGER\":\"3|1|1|0|0|0|0|0|0|0\""), std::string::npos)
      << SaveReader::seenRecord;
  ASSERT_NE(NetworkManager::getInstance(), nullptr);
  ASSERT_NE(SocialManager::getInstance(), nullptr);
  ASSERT_NE(VelAnalytics::getInstance(), nullptr);
  for (const char* placeholder : {"NetworkManager", "SocialManager", "VelAdManager", "VelAnalytics"}) {
    EXPECT_EQ(rootsNamed(placeholder), 1) << placeholder;
  }
  EXPECT_EQ(DefaultManager::getInstance()->currentScene().name, "SceneLobby");
}

TEST_F(PersistentRoot, LaterScenesKeepExactlyTheFirstManagers) {
  ASSERT_TRUE(platform::SceneManager::loadScene("SceneLobby"));
  const DefaultManager* root = DefaultManager::getInstance();
  const SoundManager* sound = SoundManager::getInstance();
  BGMManager* music = BGMManager::getInstance();
  music->getItem(1)->mbln_Selected = false;  // state that a fresh copy would not have
  for (const char* scene : {"SceneStage", "SceneLobby", "SceneStage"}) {
    ASSERT_TRUE(platform::SceneManager::loadScene(scene));
    platform::Engine::step(platform::Time::kFixedDeltaTime);
    EXPECT_EQ(DefaultManager::getInstance(), root) << scene;
    EXPECT_EQ(SoundManager::getInstance(), sound) << scene;
    EXPECT_EQ(BGMManager::getInstance(), music) << scene;
    EXPECT_FALSE(music->getItem(1)->mbln_Selected) << scene;
    for (const char* name : {"DefaultManager", "SoundManager", "BGMManager", "BackgroundManager",
                             "ClearBackgroundManager", "NetworkManager", "SocialManager", "VelAnalytics"}) {
      EXPECT_EQ(rootsNamed(name), 1) << scene << ": " << name;
    }
    EXPECT_EQ(root->currentScene().name, scene);
    // Sound pools are not copied again by the copies that came and went.
    EXPECT_EQ(sound->LIST_EFFECTS.at("BUTTON").mlst_Audios.size(), 3U);
  }
}

TEST_F(PersistentRoot, EachSceneGetsABackdropFromTheSelectedBackgrounds) {
  ASSERT_TRUE(platform::SceneManager::loadScene("SceneLobby"));
  EXPECT_EQ(platform::sceneBackdrop()->name(), "backdrop01");  // the only one selected by default
  BackgroundManager::getInstance()->getItem(0)->mbln_Selected = false;
  BackgroundManager::getInstance()->getItem(1)->setOpen();
  BackgroundManager::getInstance()->getItem(1)->mbln_Selected = true;
  ASSERT_TRUE(platform::SceneManager::loadScene("SceneStage"));
  EXPECT_EQ(platform::sceneBackdrop()->name(), "backdrop02");
  // The same scene loaded again is a new scene and gets a pick of its own.
  BackgroundManager::getInstance()->getItem(0)->mbln_Selected = true;
  BackgroundManager::getInstance()->getItem(1)->mbln_Selected = false;
  ASSERT_TRUE(platform::SceneManager::loadScene("SceneStage"));
  EXPECT_EQ(platform::sceneBackdrop()->name(), "backdrop01");
}

}  // namespace
