// The tutorial panel: queued messages shown one per confirmation, in order, until the queue is
// empty; messages queued while it is open join the end; a second press during the fade skips
// nothing.
#include <gmock/gmock.h>

#include "ScreensFixture.h"
#include "screens/UIManager.h"
#include "util/VelLocal.h"

namespace screentest {
namespace {

// Drives the tutorial panel in the gallery scene. Each test fills the static queues of
// UI_Tutorial, opens the panel with showAll, then alternates between letting time pass and
// clicking the confirm button. The waits matter, since a press that lands in a running fade does
// not count as a confirmation.
constexpr const char* kPanel = "UI Root/UI_TUTORIAL";
constexpr const char* kConfirm = "UI Root/UI_TUTORIAL/Window/btnConfirm";
constexpr const char* kContent = "UI Root/UI_TUTORIAL/Window/lblContent";
constexpr const char* kHeader = "UI Root/UI_TUTORIAL/Window/Tag/lblHeader";

class TutorialTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    loadGallery();
  }
  static void queue(std::initializer_list<const char*> contents) {
    for (const char* content : contents) UI_Tutorial::addTutorialMessage(VelLocal::get("튜토리얼"), VelLocal::get(content));
  }
  bool open() { return find(kPanel)->activeSelf(); }
};

TEST_F(TutorialTest, EachConfirmationShowsTheNextMessageUntilTheQueueIsEmpty) {
  const std::vector<const char*> messages = {"반갑습니다. TINTARO에 오신것을 환영합니다.",
                                             "TINTARO은 색이 칠해져 있지 않은 그림에 적당한 색을 입혀주는 게임이에요.",
                                             "화면을 터치하고 이동해서, 반짝이는 조각을 캐릭터의 머리 모양에 맞춰 옮겨 보세요."};
  queue({messages[0], messages[1], messages[2]});
  UI_Tutorial::showAll();
  ASSERT_TRUE(open());
  EXPECT_EQ(text(kHeader), "튜토리얼");
  for (std::size_t i = 0; i < messages.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(text(kContent), messages[i]);
    // The message on the panel has already left the queue, so with three messages the sizes run 2,
    // 1, 0.
    EXPECT_EQ(UI_Tutorial::strTutorialHeaders.size(), messages.size() - i - 1);
    run(0.7F);
    click(kConfirm);
    run(0.7F);
    // The last confirmation closes the panel: for i = 2 of three messages, 3 < 3 is false.
    EXPECT_EQ(open(), i + 1 < messages.size());
  }
  run(2.0F);
  EXPECT_FALSE(open());
  EXPECT_EQ(UIManager::getInstance()->showUICount(), 0);
  EXPECT_TRUE(UI_Tutorial::strTutorialContents.empty());
}

TEST_F(TutorialTest, MessagesQueuedWhileOpenJoinTheEnd) {
  queue({"축하드립니다. 첫번째 캐릭터를 완료 했습니다."});
  UI_Tutorial::showAll();
  // No second showAll follows; the open panel has to find this message in the queue when the first
  // one is confirmed.
  queue({"어려울건 없죠? 다양한 캐릭터들이 있는 TINTARO을 마음껏 즐겨 보세요."});
  run(0.7F);
  click(kConfirm);
  run(0.7F);
  ASSERT_TRUE(open());
  EXPECT_EQ(text(kContent), "어려울건 없죠? 다양한 캐릭터들이 있는 TINTARO을 마음껏 즐겨 보세요.");
  click(kConfirm);
  run(0.7F);
  EXPECT_FALSE(open());
}

TEST_F(TutorialTest, SecondPressDuringTheFadeSkipsNoMessage) {
  queue({"배경음악을 설정 할 수 있습니다.", "게임 전반적으로 바탕에 깔리는 배경 이미지를 바꿀 수 있습니다.",
         "스테이지를 선택하면 나오는 이미지의 배경을 교체 합니다."});
  UI_Tutorial::showAll();
  run(0.7F);
  click(kConfirm);
  // Short enough that the fade begun by the first press is still running at the second.
  steps(3);
  click(kConfirm);
  run(0.8F);
  // Had the second press counted, the third message would be up by now.
  EXPECT_EQ(text(kContent), "게임 전반적으로 바탕에 깔리는 배경 이미지를 바꿀 수 있습니다.");
}

TEST_F(TutorialTest, PanelIsDrawnWithItsMessage) {
  queue({"화면을 터치하고 이동해서, 반짝이는 조각을 캐릭터의 머리 모양에 맞춰 옮겨 보세요."});
  UI_Tutorial::showAll();
  run(0.8F);
  draw("tutorial");
  EXPECT_GT(pixel({-400.0F, -560.0F}).r, 240);       // the cream window low on the screen
  // The red value must stay below 222 (0xFC is 252, less 30).
  EXPECT_LT(pixel({-500.0F, 600.0F}).r, 0xFC - 30);  // the screen above is dimmed
}

}  // namespace
}  // namespace screentest
