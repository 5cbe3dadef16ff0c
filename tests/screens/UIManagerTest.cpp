// The UI register of a scene: fades on show and hide, the pending hide's completion, the shown
// list, the back-key list, the common button and the pressed-scale button.
#include <gmock/gmock.h>

#include "ScreensFixture.h"
#include "platform/base/Localization.h"
#include "platform/engine/Tween.h"
#include "screens/UIManager.h"
#include "screens/VelButton.h"
#include "screens/VelButton2.h"

namespace screentest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kSample = "UI_SAMPLE";
constexpr const char* kTutorial = "UI_TUTORIAL";
constexpr const char* kCloseButton = "UI Root/UI_SAMPLE/Card/BTN_SAMPLE_Close";

float panelAlpha(const char* path) { return GameObject::find(path)->getComponent<platform::UIPanel>()->alpha(); }

class UIManagerTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    loadGallery();
    manager_ = UIManager::getInstance();
    ASSERT_NE(manager_, nullptr);
  }
  GameObject* ui(const char* name) { return manager_->getUI(name); }

  UIManager* manager_ = nullptr;
};

TEST_F(UIManagerTest, ShowFadesInAndHideDeliversItsCompletionOnceAfterTheFadeOut) {
  manager_->showUI(kSample);
  ASSERT_TRUE(ui(kSample)->activeSelf());
  EXPECT_EQ(manager_->getLastUI(), ui(kSample));
  EXPECT_FLOAT_EQ(panelAlpha("UI Root/UI_SAMPLE"), 0.0F);
  run(0.8F);
  EXPECT_FLOAT_EQ(panelAlpha("UI Root/UI_SAMPLE"), 1.0F);

  manager_->hideUI(kSample, receiver_, "cmd_Done");
  EXPECT_TRUE(manager_->mbln_HideUIEffect);
  // Three parts: the last starts at once, part 0 after 0.2 s and ends 0.5 s later.
  run(0.65F);
  EXPECT_THAT(heard(), IsEmpty());
  EXPECT_TRUE(ui(kSample)->activeSelf());
  run(0.1F);
  EXPECT_THAT(heard(), ElementsAre("Receiver:cmd_Done"));
  EXPECT_FALSE(ui(kSample)->activeSelf());
  EXPECT_FALSE(manager_->mbln_HideUIEffect);
  EXPECT_EQ(manager_->showUICount(), 0);
  run(1.0F);
  EXPECT_THAT(heard(), ElementsAre("Receiver:cmd_Done"));

  // Shown again, it fades back in to its full alphas.
  manager_->showUI(kSample);
  run(0.8F);
  EXPECT_FLOAT_EQ(panelAlpha("UI Root/UI_SAMPLE"), 1.0F);
  EXPECT_THAT(errors_, IsEmpty());
}

TEST_F(UIManagerTest, ShowingAgainMovesToTheEndAndUnknownOrUnshownNamesDoNothing) {
  manager_->showUI(kSample);
  manager_->showUI(kTutorial);
  manager_->showUI(kSample);
  EXPECT_EQ(manager_->showUICount(), 2);
  EXPECT_EQ(manager_->getLastUI(), ui(kSample));

  manager_->showUI("UI_NOPE");
  manager_->activeUI("UI_NOPE");
  EXPECT_EQ(manager_->showUICount(), 2);
  // The loading panel is registered but never shown through showUI: no completion for it.
  manager_->activeUI("UI_LOADING");
  manager_->hideUI("UI_LOADING", receiver_, "cmd_Done");
  run(1.0F);
  EXPECT_THAT(heard(), IsEmpty());
  EXPECT_TRUE(ui("UI_LOADING")->activeSelf());

  // Without a receiver the UI is still faded out and hidden.
  manager_->hideUI(kTutorial);
  run(1.0F);
  EXPECT_FALSE(ui(kTutorial)->activeSelf());
  EXPECT_EQ(manager_->showUICount(), 1);
  EXPECT_THAT(heard(), IsEmpty());

  manager_->DeactiveUIAll();
  EXPECT_FALSE(ui(kSample)->activeSelf());
  EXPECT_FALSE(ui("UI_LOADING")->activeSelf());
  EXPECT_EQ(manager_->showUICount(), 1);  // the list is left alone
  EXPECT_THAT(errors_, IsEmpty());
}

TEST_F(UIManagerTest, SecondHideBeforeTheFirstEndsTakesOverTheNameAndTheCompletion) {
  manager_->showUI(kSample);
  manager_->showUI(kTutorial);
  run(0.8F);
  manager_->hideUI(kSample, receiver_, "cmd_Done");
  run(0.3F);
  manager_->hideUI(kTutorial, receiver_, "cmd_Other");
  // The sample's fade ends 0.4 s later and completes the pending hide: the tutorial's.
  run(0.45F);
  EXPECT_THAT(heard(), ElementsAre("Receiver:cmd_Other"));
  EXPECT_FALSE(ui(kTutorial)->activeSelf());
  EXPECT_TRUE(ui(kSample)->activeSelf());
  run(1.0F);
  EXPECT_THAT(heard(), ElementsAre("Receiver:cmd_Other"));
  EXPECT_EQ(manager_->showUICount(), 1);
  EXPECT_EQ(manager_->getLastUI(), ui(kSample));
}

TEST_F(UIManagerTest, BackKeyPressesTheNewestRegisteredButtonUnlessAFadeRunsOrItIsInactive) {
  EXPECT_FALSE(manager_->doBackKey());
  manager_->showUI(kSample);
  steps(1);  // the common button binds its click before its first frame
  GameObject* close = find(kCloseButton);
  manager_->addBackKey(close);

  ASSERT_TRUE(manager_->doBackKey());
  EXPECT_THAT(heard(), ElementsAre("Main Camera:BTN_SAMPLE_Close"));

  manager_->hideUI(kSample);
  EXPECT_TRUE(manager_->doBackKey());  // swallowed while the fade-out runs
  run(1.0F);
  EXPECT_TRUE(manager_->doBackKey());  // the button's screen is hidden: swallowed too
  EXPECT_THAT(heard(), ElementsAre("Main Camera:BTN_SAMPLE_Close"));

  manager_->removeBackKey(close);
  EXPECT_FALSE(manager_->doBackKey());
}

TEST_F(UIManagerTest, CommonButtonFinishesRunningFadesBeforeItsOwnCommand) {
  manager_->showUI(kSample);
  run(0.8F);
  manager_->hideUI(kSample, receiver_, "cmd_Done");
  steps(2);
  platform::Tween unrelated = platform::Tweens::fromTo(nullptr, 0.0F, 1.0F, 5.0F, [](float) {});
  click(kCloseButton);
  EXPECT_THAT(heard(), ElementsAre("Receiver:cmd_Done", "Main Camera:BTN_SAMPLE_Close"));
  EXPECT_FALSE(ui(kSample)->activeSelf());
  EXPECT_TRUE(unrelated.isComplete());

  // A button whose name no controller operation has is ignored without an error line.
  GameObject* stray = GameObject::create("BTN_NOWHERE_Tap", find("UI Root"));
  auto* button = stray->addComponent<VelButton2>();
  steps(1);
  button->runClickHandlers();
  EXPECT_THAT(errors_, IsEmpty());
}

TEST_F(UIManagerTest, PressedButtonSwellsAndSettlesBack) {
  GameObject* object = find("UI Root/Popups/UI_PopupOK/Window/btnOK");
  object->parent()->parent()->setActive(true);
  auto* button = object->getComponent<VelButton>();
  ASSERT_NE(button, nullptr);
  button->SetState(platform::UIButtonState::Pressed, false);
  run(0.25F);
  EXPECT_FLOAT_EQ(object->localScale().x, VelButton::kPressedScale);

  button->SetState(platform::UIButtonState::Pressed, false);
  steps(3);
  // A release while the press tween still runs finishes that tween first.
  button->SetState(platform::UIButtonState::Normal, false);
  EXPECT_FLOAT_EQ(object->localScale().x, VelButton::kPressedScale);
  run(0.15F);
  EXPECT_FLOAT_EQ(object->localScale().x, 1.0F);

  button->SetState(platform::UIButtonState::Hover, false);
  run(0.3F);
  EXPECT_FLOAT_EQ(object->localScale().x, 1.0F);
}

struct DebugCase {
  bool debug;
  bool developmentHost;
  bool shown;
};

class DebugObjectTest : public ScreensTest, public ::testing::WithParamInterface<DebugCase> {};

TEST_P(DebugObjectTest, DebugOnlyObjectsFollowTheDebugSwitch) {
  GameData::mbln_Debug = GetParam().debug;
  platform::Application::setDevelopmentHost(GetParam().developmentHost);
  loadGallery();
  EXPECT_EQ(find("UI Root/DebugInfo")->activeSelf(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Switch, DebugObjectTest, ::testing::Values(DebugCase{false, false, false}, DebugCase{true, false, true},
                                                                     DebugCase{false, true, true}));

TEST_F(ScreensTest, SceneCaptionsFollowTheLanguage) {
  ASSERT_TRUE(platform::localization().setLanguage("English"));
  loadGallery();
  // Captions are looked up when their object is first active.
  find("UI Root/UI_SAMPLE")->setActive(true);
  find("UI Root/Popups/UI_PopupYESNO")->setActive(true);
  platform::localization().setLanguage("Korean");
  EXPECT_EQ(text("UI Root/UI_SAMPLE/Card/BTN_SAMPLE_Close/Label"), "Close");
  EXPECT_EQ(text("UI Root/Popups/UI_PopupYESNO/Window/btnNO/Label"), "No");
}

}  // namespace
}  // namespace screentest
