// Adverts: the rotation over the rewarded networks, the success and failure commands, the
// loading panel while an advert runs, the interstitial, the readiness setting and the simulated
// advert panel as drawn.
#include <gmock/gmock.h>

#include "online/VelAdManager.h"
#include "platform/base/AppIdentity.h"
#include "platform/services/SimulatedAds.h"
#include "screens/ScreensFixture.h"
#include "screens/UIManager.h"

namespace screentest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using platform::AdReadiness;
using platform::SimulatedAdProvider;

// Runs the advert manager against a simulated provider whose ready networks are chosen by name;
// readyOnly turns the "all" switch off so that just the given names count. The fixture installs
// the provider, loads the gallery scene and creates the manager. Showing an advert puts up a
// panel, the test then advances time and clicks skip or close, and the command sent to the
// receiver is read from heard(). The manager's network index carries over from one advert to the
// next and is checked along the way. Two tests without the fixture cover the readiness setting's
// text and installing a provider from it.
AdReadiness readyOnly(std::vector<std::string> names) {
  AdReadiness readiness;
  readiness.all = false;
  readiness.names = std::move(names);
  return readiness;
}

class AdTest : public ScreensTest {
 protected:
  // Components are registered and the provider is installed before the scene loads and the manager
  // is created, so both are in place when the manager first needs them.
  void SetUp() override {
    ScreensTest::SetUp();
    registerAdComponents();
    useReadiness(AdReadiness{});
    loadGallery();
    GameObject::create("VelAdManager")->addComponent<VelAdManager>();
    ads_ = VelAdManager::getInstance();
    ASSERT_NE(ads_, nullptr);
    steps(1);
  }
  // The screens are torn down while the provider still exists. Passing null then brings back the
  // default provider and leaves provider_ dangling, so nothing may use it after this.
  void TearDown() override {
    ScreensTest::TearDown();
    platform::Ads::setProvider(nullptr);
  }
  void useReadiness(AdReadiness readiness) {
    auto provider = std::make_unique<SimulatedAdProvider>(std::move(readiness));
    // The raw pointer has to be taken before the move, which leaves the local unique_ptr empty.
    // platform::Ads owns the provider from then on.
    provider_ = provider.get();
    platform::Ads::setProvider(std::move(provider));
  }
  bool loading() const { return UIManager::getInstance()->getUI("UI_LOADING")->activeSelf(); }

  VelAdManager* ads_ = nullptr;
  SimulatedAdProvider* provider_ = nullptr;
};

TEST_F(AdTest, SelectionTakesTheFirstReadyNetworkFromTheCurrentOne) {
  struct Case {
    int current;
    std::vector<std::string> ready;
    bool selected;
    int after;
  };
  // The search starts at the current index and wraps round the two networks, video1 being 0 and
  // video2 being 1. From 1 with just video1 ready it passes over 1 and settles on 0. With nothing
  // ready it fails and the index stays at 1.
  const std::vector<Case> cases = {
      {1, {"video1"}, true, 0},
      {1, {"video1", "video2"}, true, 1},
      {0, {"video1", "video2"}, true, 0},
      {0, {"video2"}, true, 1},
      {1, {}, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.current << " with " << c.ready.size() << " ready");
    provider_->setReadiness(readyOnly(c.ready));
    ads_->mn_RewardedNetwork = c.current;
    EXPECT_EQ(ads_->Select_Rewarded(), c.selected);
    EXPECT_EQ(ads_->mn_RewardedNetwork, c.after);
  }
  // On the development host (the debug setting) a selection never fails.
  platform::Application::setDevelopmentHost(true);
  // The last case left no network ready, so success here comes from the development-host setting
  // alone.
  EXPECT_TRUE(ads_->Select_Rewarded());
}

TEST_F(AdTest, WatchedToTheEndReportsSuccessAndMovesToTheNextNetwork) {
  provider_->setReadiness(readyOnly({"video1"}));
  // Starting at 1 with just video1 ready makes the selection wrap to 0, so the final index of 1
  // proves that the advert moved it on.
  ads_->mn_RewardedNetwork = 1;
  ASSERT_TRUE(ads_->Select_Rewarded());
  ads_->Show_Rewarded(receiver_, "cmd_Success", "cmd_Fail");
  ASSERT_NE(provider_->panel(), nullptr);
  EXPECT_TRUE(loading());
  GameObject* close = provider_->panel()->findInChildren("btnAdClose");
  EXPECT_FALSE(close->activeSelf());  // not before the countdown has run out
  // The extra 0.1 seconds carries the clock past the end of the countdown, so the check does not
  // sit exactly on the limit.
  run(SimulatedAdProvider::kCountdownSeconds + 0.1F);
  ASSERT_TRUE(close->activeSelf());
  click("UI Root/SimulatedAd/Card/btnAdClose");
  EXPECT_THAT(heard(), ElementsAre("Receiver:cmd_Success"));
  EXPECT_FALSE(loading());
  EXPECT_EQ(provider_->panel(), nullptr);
  EXPECT_EQ(ads_->mn_RewardedNetwork, 1);  // network 0 was used; the next search starts at 1
  EXPECT_THAT(errors_, IsEmpty());
}

TEST_F(AdTest, SkippedOrNotReadyReportsFailure) {
  ads_->Show_Rewarded(receiver_, "cmd_Success", "cmd_Fail");
  click("UI Root/SimulatedAd/btnAdSkip");
  EXPECT_THAT(heard(), ElementsAre("Receiver:cmd_Fail"));
  EXPECT_FALSE(loading());
  // A skipped advert moves the rotation on just as a watched one does.
  EXPECT_EQ(ads_->mn_RewardedNetwork, 1);

  // Emptied so that the next check sees the second request's message alone.
  heard().clear();
  provider_->setReadiness(readyOnly({}));
  ads_->Show_Rewarded(receiver_, "cmd_Success", "cmd_Fail");
  EXPECT_THAT(heard(), ElementsAre("Receiver:cmd_Fail"));
  // With no network ready the failure is reported at once, without a panel or a loading screen
  // left up.
  EXPECT_EQ(provider_->panel(), nullptr);
  EXPECT_FALSE(loading());
}

TEST_F(AdTest, LaterRequestReplacesTheReceiverAndNoReceiverHearsNothing) {
  ads_->Show_Rewarded(receiver_, "cmd_Success", "cmd_Fail");
  // Asked for while the first advert is still up. The one skip below yields one message, for the
  // second receiver, and the first receiver hears nothing.
  ads_->Show_Rewarded(find("Main Camera"), "cmd_Yes", "cmd_No");
  click("UI Root/SimulatedAd/btnAdSkip");
  EXPECT_THAT(heard(), ElementsAre("Main Camera:cmd_No"));

  heard().clear();
  // A null receiver still gets an advert that runs to its end; there is just no command to deliver
  // and no error logged.
  ads_->Show_Rewarded(nullptr, "cmd_Success", "cmd_Fail");
  ASSERT_NE(provider_->panel(), nullptr);
  run(SimulatedAdProvider::kCountdownSeconds + 0.1F);
  click("UI Root/SimulatedAd/Card/btnAdClose");
  EXPECT_THAT(heard(), IsEmpty());
  EXPECT_THAT(errors_, IsEmpty());
}

TEST_F(AdTest, DebugSwitchesGrantTheRewardAtOnceOnlyWhenAllAreSet) {
  struct Case {
    bool developmentHost;
    bool debug;
    bool debugAd;
    bool atOnce;
  };
  // Being on the development host is enough by itself. Elsewhere both GameData switches must be
  // on; either one alone still shows the advert.
  const std::vector<Case> cases = {
      {true, false, false, true},
      {false, true, true, true},
      {false, true, false, false},
      {false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.developmentHost << c.debug << c.debugAd);
    heard().clear();
    // All three settings are static and keep their values between rounds, so each case sets every
    // one of them.
    platform::Application::setDevelopmentHost(c.developmentHost);
    GameData::mbln_Debug = c.debug;
    GameData::mbln_Debug_AD = c.debugAd;
    ads_->Show_Rewarded(receiver_, "cmd_Success", "cmd_Fail");
    if (c.atOnce) {
      EXPECT_THAT(heard(), ElementsAre("Receiver:cmd_Success"));
      EXPECT_EQ(provider_->panel(), nullptr);
    } else {
      EXPECT_THAT(heard(), IsEmpty());
      ASSERT_NE(provider_->panel(), nullptr);
      // Closes the panel so the next case starts without one. The failure this sends is cleared at
      // the top of the loop.
      click("UI Root/SimulatedAd/btnAdSkip");
    }
  }
}

TEST_F(AdTest, InterstitialReportsSuccessWhenClosedAndNothingWhenNotReady) {
  provider_->setReadiness(readyOnly({"video1"}));
  EXPECT_FALSE(ads_->Ready_Wall());
  ads_->Show_Wall(receiver_, "cmd_Success", "cmd_Fail");
  EXPECT_EQ(provider_->panel(), nullptr);

  provider_->setReadiness(readyOnly({"wall"}));
  ads_->Show_Wall(receiver_, "cmd_Success", "cmd_Fail");
  ASSERT_NE(provider_->panel(), nullptr);
  EXPECT_EQ(provider_->panel()->findInChildren("btnAdSkip"), nullptr);
  run(SimulatedAdProvider::kCountdownSeconds + 0.1F);
  click("UI Root/SimulatedAd/Card/btnAdClose");
  // heard() was not cleared after the first Show_Wall, so a single entry also proves that the call
  // with no interstitial ready reported nothing.
  EXPECT_THAT(heard(), ElementsAre("Receiver:cmd_Success"));
}

TEST_F(AdTest, SceneChangeDuringAnAdvertCountsAsSkipped) {
  ads_->Show_Rewarded(receiver_, "cmd_Success", "cmd_Fail");
  int before = ads_->mn_RewardedNetwork;
  ASSERT_TRUE(platform::SceneManager::loadScene("ScreensGallery"));
  steps(1);
  EXPECT_EQ(provider_->panel(), nullptr);
  // The old scene's receiver is gone; the rotation still moves on.
  EXPECT_EQ(ads_->mn_RewardedNetwork, (before + 1) % 2);
  EXPECT_THAT(heard(), IsEmpty());
}

TEST(AdReadinessTest, SettingNamesTheReadyNetworks) {
  struct Case {
    const char* text;
    bool ok;
    bool video1;
    bool video2;
    bool wall;
  };
  // "ready" and "none" stand for all and no networks; otherwise the text is a comma-separated list
  // of names. Names are case-sensitive, so "Video1" is refused, and so is a list with an empty
  // item between two commas.
  const std::vector<Case> cases = {
      {"ready", true, true, true, true},   {"none", true, false, false, false},
      {"video2,wall", true, false, true, true}, {"video1", true, true, false, false},
      {"", false, false, false, false},    {"Video1", false, false, false, false},
      {"video1,,wall", false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    AdReadiness readiness;
    std::string error;
    ASSERT_EQ(AdReadiness::parse(c.text, readiness, error), c.ok);
    if (!c.ok) {
      EXPECT_THAT(error, testing::HasSubstr(c.text));
      continue;
    }
    EXPECT_EQ(readiness.rewardedReady("video1"), c.video1);
    EXPECT_EQ(readiness.rewardedReady("video2"), c.video2);
    EXPECT_EQ(readiness.interstitialReady(), c.wall);
  }
}

TEST(AdReadinessTest, InstallReplacesTheProviderOnlyForAValidSetting) {
  std::string error;
  ASSERT_TRUE(SimulatedAdProvider::install("video2", error));
  EXPECT_FALSE(platform::Ads::provider().isRewardedReady("video1"));
  EXPECT_TRUE(platform::Ads::provider().isRewardedReady("video2"));
  EXPECT_FALSE(SimulatedAdProvider::install("video 1", error));
  EXPECT_TRUE(platform::Ads::provider().isRewardedReady("video2"));  // unchanged
  // There is no fixture to clean up here, so the test itself puts the default back for the tests
  // that follow.
  platform::Ads::setProvider(nullptr);
  EXPECT_TRUE(platform::Ads::provider().isRewardedReady("video1"));  // the default: all ready
}

TEST_F(AdTest, AdvertIsDrawnOverEverythingWithItsCountdown) {
  // The identity is shared by the whole process, so it is restored below. The checks in between
  // are EXPECTs, which carry on after a failure and so still reach that restore.
  const platform::AppIdentity before = platform::appIdentity();
  platform::setAppIdentity({.title = "GAME TITLE", .vendor = "", .name = ""});  // what the game passes in
  UIManager::getInstance()->showUI("UI_SAMPLE");
  ads_->Show_Rewarded(receiver_, "cmd_Success", "cmd_Fail");
  run(1.2F);
  draw("advert-running");
  EXPECT_EQ(text("UI Root/SimulatedAd/Card/lblAdCountdown"), "광고가 끝날 때까지 2초");
  EXPECT_EQ(text("UI Root/SimulatedAd/Card/Screen/lblAdBrand"), "GAME TITLE");
  platform::setAppIdentity(before);
  EXPECT_LT(pixel({-520.0F, -920.0F}).r, 40);  // the dark backdrop over the loading panel
  auto* root = find("UI Root")->getComponent<platform::UIRoot>();
  // The hit lands on the advert's own root and not on UI_SAMPLE, so touches beside the card do not
  // reach the screens underneath.
  EXPECT_EQ(root->objectAt({0.0F, -700.0F}), find("UI Root/SimulatedAd"));
  // A full countdown on top of the 1.2 seconds already run is sure to pass the end.
  run(SimulatedAdProvider::kCountdownSeconds);
  draw("advert-ended");
  EXPECT_EQ(text("UI Root/SimulatedAd/Card/lblAdCountdown"), "광고가 끝났습니다");
  EXPECT_EQ(root->objectAt({0.0F, -390.0F}), find("UI Root/SimulatedAd/Card/btnAdClose"));
  // Once the countdown is over the skip button goes and the close button takes the touches, so an
  // advert watched to the end can no longer be reported as skipped.
  EXPECT_FALSE(find("UI Root/SimulatedAd/btnAdSkip")->activeSelf());
}

}  // namespace
}  // namespace screentest
