// The popups: each kind's answer reaches the receiver once its panel has faded out, a second
// request relabels or stacks, the other-game button opens its link, and each kind is drawn
// over a dimmed screen that takes every press.
#include <gmock/gmock.h>

#include "ScreensFixture.h"
#include "platform/ui/UIRoot.h"
#include "screens/PopupManager.h"
#include "screens/UIManager.h"
#include "util/VelLocal.h"

namespace screentest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives PopupManager directly and checks the answers through the recorders that loadGallery puts
// on "Main Camera" and "Receiver". A click only runs the button's handlers and no time passes by
// itself, so each test must run frames to let a fade finish before it checks the result.
class PopupTest : public ScreensTest {
 protected:
  // The base set-up comes first because it resets the engine and registers the components the
  // gallery scene is built from; the manager is fetched only once that scene is loaded.
  void SetUp() override {
    ScreensTest::SetUp();
    loadGallery();
    popups_ = PopupManager::getInstance();
    ASSERT_NE(popups_, nullptr);
  }
  PopupManager* popups_ = nullptr;
};

TEST_F(PopupTest, EachButtonDeliversItsAnswerAfterTheFadeOut) {
  struct Case {
    POPUPTYPE type;
    const char* panel;
    const char* button;
    const char* cmdNo;
    // Expected entries as "<object>:<command>"; empty means the button closes the popup without
    // sending anything, as EXIT's btnNO does with an empty cmdNo.
    std::vector<std::string> answer;
  };
  const std::vector<Case> cases = {
      {POPUPTYPE::OK, "UI Root/Popups/UI_PopupOK", "UI Root/Popups/UI_PopupOK/Window/btnOK", "cmd_No",
       {"Receiver:cmd_Yes"}},
      {POPUPTYPE::YESNO, "UI Root/Popups/UI_PopupYESNO", "UI Root/Popups/UI_PopupYESNO/Window/btnYES", "cmd_No",
       {"Receiver:cmd_Yes"}},
      {POPUPTYPE::YESNO, "UI Root/Popups/UI_PopupYESNO", "UI Root/Popups/UI_PopupYESNO/Window/btnNO", "cmd_No",
       {"Receiver:cmd_No"}},
      {POPUPTYPE::EXIT, "UI Root/Popups/UI_PopupEXIT", "UI Root/Popups/UI_PopupEXIT/Window/btnYES", "",
       {"Receiver:cmd_Yes"}},
      {POPUPTYPE::EXIT, "UI Root/Popups/UI_PopupEXIT", "UI Root/Popups/UI_PopupEXIT/Window/btnNO", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // The list is shared by the whole process and the base set-up clears it only once per test, so
    // an earlier case's answer would otherwise still be in it.
    heard().clear();
    popups_->show(c.type, "머리", "내용", receiver_, "cmd_Yes", c.cmdNo);
    GameObject* panel = find(c.panel);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(popups_->isShow());
    EXPECT_EQ(text((std::string(c.panel) + "/Window/lblTitle").c_str()), "머리");
    EXPECT_EQ(text((std::string(c.panel) + "/Window/lblContent").c_str()), "내용");
    run(0.7F);
    click(c.button);
    EXPECT_THAT(heard(), IsEmpty());  // not before the fade-out has ended
    run(0.7F);
    // Compares the whole list, so an answer delivered twice fails as well as a missing one.
    EXPECT_EQ(heard(), c.answer);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(popups_->isShow());
  }
  EXPECT_THAT(errors_, IsEmpty());
}

TEST_F(PopupTest, SameKindAgainRelabelsInPlaceAndTakesOverTheAnswer) {
  popups_->show(POPUPTYPE::OK, "처음", "첫 내용", receiver_, "cmd_Yes", "");
  run(0.7F);
  // Names another receiver and command, so the single answer expected below also proves that the
  // first request is dropped and not answered too.
  popups_->show(POPUPTYPE::OK, "다음", "둘째 내용", find("Main Camera"), "cmd_Other", "");
  // One frame is far shorter than a fade, so a restarted fade-in would still show as an alpha
  // below 1.
  steps(1);
  // No second fade-in: the panel stays fully shown.
  EXPECT_FLOAT_EQ(find("UI Root/Popups/UI_PopupOK")->getComponent<platform::UIPanel>()->alpha(), 1.0F);
  EXPECT_EQ(text("UI Root/Popups/UI_PopupOK/Window/lblTitle"), "다음");
  click("UI Root/Popups/UI_PopupOK/Window/btnOK");
  run(0.7F);
  EXPECT_THAT(heard(), ElementsAre("Main Camera:cmd_Other"));
}

TEST_F(PopupTest, AnotherKindStacksAndBothPanelsAnswerWithTheLatestRequest) {
  popups_->show(POPUPTYPE::OK, "알림", "하나", receiver_, "cmd_Yes", "");
  // No frames run between the two requests, so the second arrives while the first panel is still
  // fading in.
  popups_->show(POPUPTYPE::YESNO, "질문", "둘", find("Main Camera"), "cmd_Other", "cmd_No");
  EXPECT_TRUE(find("UI Root/Popups/UI_PopupOK")->activeSelf());
  EXPECT_TRUE(find("UI Root/Popups/UI_PopupYESNO")->activeSelf());
  run(0.7F);

  click("UI Root/Popups/UI_PopupOK/Window/btnOK");
  run(0.7F);
  // The OK panel was opened for "Receiver" with cmd_Yes, yet it answers with the receiver and
  // command of the later YESNO request.
  EXPECT_THAT(heard(), ElementsAre("Main Camera:cmd_Other"));
  EXPECT_FALSE(popups_->isShow());  // cleared by the first close
  EXPECT_TRUE(find("UI Root/Popups/UI_PopupYESNO")->activeSelf());

  click("UI Root/Popups/UI_PopupYESNO/Window/btnNO");
  run(0.7F);
  // The first close leaves the receiver and commands in place, so the panel still open can answer.
  // The list was not cleared, hence both entries.
  EXPECT_THAT(heard(), ElementsAre("Main Camera:cmd_Other", "Main Camera:cmd_No"));
}

TEST_F(PopupTest, OtherGameOpensItsLinkAndUnknownKindsShowNothing) {
  popups_->show(POPUPTYPE::EXIT, "종료", "게임을 종료 하겠습니까?", receiver_, "cmd_Yes", "");
  run(0.7F);
  click("UI Root/Popups/UI_PopupEXIT/Window/btnOtherGame");
  // The fixture turns on URL recording and empties the record, so this must be the one link
  // opened.
  EXPECT_THAT(platform::Application::openedUrls(), ElementsAre(PopupManager::mstr_OtherGameAddress));
  EXPECT_TRUE(find("UI Root/Popups/UI_PopupEXIT")->activeSelf());
  // Hidden by hand because the link button leaves the popup open, and the loop below expects all
  // four panels to be inactive.
  find("UI Root/Popups/UI_PopupEXIT")->setActive(false);

  popups_->show(static_cast<POPUPTYPE>(7), "머리", "내용", receiver_, "cmd_Yes", "");
  for (const char* panel : {"UI_PopupOK", "UI_PopupYESNO", "UI_PopupREVIEW", "UI_PopupEXIT"}) {
    EXPECT_FALSE(find("UI Root/Popups")->findChild(panel)->activeSelf()) << panel;
  }
  EXPECT_THAT(heard(), IsEmpty());
}

TEST_F(PopupTest, EveryKindIsDrawnOverADimmedScreenThatTakesEveryPress) {
  struct Case {
    POPUPTYPE type;
    const char* shot;
    const char* dim;
    const char* header;
    const char* content;
  };
  const std::vector<Case> cases = {
      {POPUPTYPE::OK, "popup-ok", "UI Root/Popups/UI_PopupOK/Dim", "힌트", "영상이 아직 준비되지 않았습니다."},
      {POPUPTYPE::YESNO, "popup-yesno", "UI Root/Popups/UI_PopupYESNO/Dim", "종료",
       "유저의 의견을 기다리고 있습니다. 잠시만 시간을 내서 리뷰를 써주시겠습니까?"},
      {POPUPTYPE::REVIEW, "popup-review", "UI Root/Popups/UI_PopupREVIEW/Dim", "종료",
       "재미있게 즐기고 있으신가요?유저의 의견을 기다리고 있습니다.잠시만 시간을 내서 리뷰를 써주시겠습니까?"},
      {POPUPTYPE::EXIT, "popup-exit", "UI Root/Popups/UI_PopupEXIT/Dim", "종료", "게임을 종료 하겠습니까?"},
  };
  const platform::Color32 backdrop{0xFC, 0xEF, 0xF3, 255};
  auto* root = find("UI Root")->getComponent<platform::UIRoot>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shot);
    // The commands are empty because no button is clicked here; only the drawing and the press
    // target matter.
    popups_->show(c.type, VelLocal::get(c.header), VelLocal::get(c.content), receiver_, "", "");
    run(0.8F);
    // Must come before pixel(), which reads from the backend that the first draw creates.
    draw(c.shot);
    // Canvas units from the centre: on the 540x960 screen the scale is 0.5, so this reads pixel
    // (20, 30), well outside the window.
    platform::Color32 corner = pixel({-500.0F, -900.0F});
    // The backdrop's red is 252, so the dimmed corner must be below 192.
    EXPECT_LT(corner.r, backdrop.r - 60);  // dimmed
    platform::Color32 window = pixel({-380.0F, 0.0F});
    EXPECT_GT(window.r, 240);  // the cream window
    EXPECT_GT(window.g, 235);
    // A press anywhere outside the window lands on the dim, not on what lies below.
    EXPECT_EQ(root->objectAt({-500.0F, -900.0F}), find(c.dim));
    // The dim's parent is the popup panel; switching it off directly keeps it out of the next
    // case's picture without waiting for a fade-out.
    find(c.dim)->parent()->setActive(false);
  }
  EXPECT_THAT(errors_, IsEmpty());
}

TEST_F(PopupTest, SavedGameNoticesShowOneAtATimeWhenThePopupIsFree) {
  popups_->show(POPUPTYPE::YESNO, "머리", "내용", receiver_, "cmd_Yes", "cmd_No");
  GameData::addNotice("첫째");
  GameData::addNotice("둘째");
  // Gives the waiting notices several frames in which they could wrongly replace the open popup.
  run(0.1F);
  EXPECT_EQ(text("UI Root/Popups/UI_PopupYESNO/Window/lblContent"), "내용") << "a shown popup is not replaced";
  run(0.7F);
  click("UI Root/Popups/UI_PopupYESNO/Window/btnYES");
  // Covers both the fade-out and the first notice coming up, which nothing here requests through
  // show().
  run(0.7F);
  for (const char* notice : {"첫째", "둘째"}) {
    SCOPED_TRACE(notice);
    EXPECT_TRUE(find("UI Root/Popups/UI_PopupOK")->activeSelf());
    EXPECT_EQ(text("UI Root/Popups/UI_PopupOK/Window/lblTitle"), GameData::noticeHeader());
    EXPECT_EQ(text("UI Root/Popups/UI_PopupOK/Window/lblContent"), notice);
    run(0.7F);
    click("UI Root/Popups/UI_PopupOK/Window/btnOK");
    // Closing one notice lets the next appear within this run, so the following pass finds it
    // already open, in the order added.
    run(0.7F);
  }
  EXPECT_FALSE(GameData::hasNotice());
  EXPECT_FALSE(popups_->isShow());
}

// Uses the base fixture since no popup is involved; a single frame after activation is enough for
// the panel to be drawn.
TEST_F(ScreensTest, LoadingPanelIsDrawnOverTheScreen) {
  loadGallery();
  UIManager::getInstance()->activeUI("UI_LOADING");
  steps(1);
  draw("loading");
  EXPECT_GT(pixel({-200.0F, -60.0F}).g, 235);  // the card
  EXPECT_LT(pixel({-500.0F, -900.0F}).r, 200);
}

}  // namespace
}  // namespace screentest
