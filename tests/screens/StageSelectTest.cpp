// The stage-select scene on the build's assets: pack rows and progress labels for small stage
// tables, the completion effect for a newly cleared stage, the review question on entry, the
// stored scroll position, and the back key's order on this screen.
#include <vector>

#include <nlohmann/json.hpp>

#include "GameScenesFixture.h"
#include "data/StageItem.h"
#include "platform/render/TextureFiles.h"
#include "platform/ui/Scroll.h"
#include "screens/UI_StageItem.h"
#include "screens/SceneStage.h"
#include "screens/UIManager.h"
#include "sound/SoundManager.h"
#include "util/VelLocal.h"

namespace scenes_test {
namespace {

constexpr const char* kPictures[] = {"cat", "dog", "fox", "bear", "rabbit", "penguin", "owl", "frog"};
const char* const kReviewQuestion =
    "재미있게 즐기고 있으신가요?유저의 의견을 기다리고 있습니다.잠시만 시간을 내서 리뷰를 써주시겠습니까?";

class StageSelect : public GameScenes {
 protected:
  void SetUp() override {
    GameScenes::SetUp();
    SceneStage::mbln_ClearEffect = false;
    SceneStage::mbln_CheckReviewPage = false;
  }

  // Stage and pack tables with packs of the given sizes; stages use the shipped pictures.
  void putPacks(const std::vector<int>& sizes, const char* thumbnail = "pack_animals") {
    std::string stages;
    std::string packs = std::to_string(sizes.size()) + "^\n";
    int index = 0;
    for (std::size_t p = 0; p < sizes.size(); ++p) {
      packs += platform::concat(p, "^동물 친구들^", index, "^", index + sizes[p] - 1, "^-^", thumbnail, "^-^-^\n");
      for (int k = 0; k < sizes[p]; ++k, ++index) {
        const char* name = kPictures[index % std::size(kPictures)];
        stages += platform::concat(index, "^", name, "^", name, "_ready^", name, "_complete^2^7^6^101^1^", p, "^\n");
      }
    }
    files_->memory.put("Data/orvane_stage.txt", platform::concat(index, "^\n", stages));
    files_->memory.put("Data/orvane_shop.txt", packs);
  }
  // Loads the scene; `before` runs once the keep-alive managers exist, before the screen starts.
  template <typename Before>
  void enter(Before before) {
    ASSERT_TRUE(platform::SceneManager::loadScene("SceneStage")) << (errors_.empty() ? "" : errors_.front());
    before();
    frames(1);
  }
  void enter() {
    enter([] {});
  }
  // The saved game is made first, as the lobby does: it owns the packs, opening their stages.
  static StageItem* stage(int position) {
    GameData::getInstance();
    return StageManager::getInstance().getStageItem(position);
  }
  static void completeStages(int count) {
    for (int i = 0; i < count; ++i) stage(i)->setComplete();
  }
  static GameObject* grid() { return GameObject::find(SceneStage::kGridPath); }
  static bool isBannerRow(std::size_t cell) { return grid()->child(cell)->findChild("StoreItem") != nullptr; }
  // Cells carrying a completion effect.
  static std::vector<std::size_t> effectCells() {
    std::vector<std::size_t> cells;
    for (std::size_t i = 0; i < grid()->childCount(); ++i) {
      if (grid()->child(i)->findChild("ClearEffect") != nullptr) cells.push_back(i);
    }
    return cells;
  }
  static bool sounding(const std::string& effect) {
    auto& effects = SoundManager::getInstance()->LIST_EFFECTS;
    auto it = effects.find(effect);
    if (it == effects.end()) return false;
    for (const auto& player : it->second.mlst_Audios) {
      if (player && player->isPlaying()) return true;
    }
    return false;
  }
};

TEST_F(StageSelect, PacksStartOnAFreshRowUnderTheirBannerWithProgressLabels) {
  struct Case {
    std::vector<int> packs;
    int completed;
    std::size_t cells;
    std::vector<std::size_t> banners;  // grid children carrying a pack banner
    const char* percent;
    const char* count;
  };
  const Case cases[] = {
      {{4}, 0, 7, {1}, "0.0% 완료", "(0/4)"},
      {{4, 2}, 6, 14, {1, 10}, "100.0% 완료", "(6/6)"},
      {{4, 4}, 1, 16, {1, 10}, "12.5% 완료", "(1/8)"},
      {{3}, 1, 6, {1}, "33.3% 완료", "(1/3)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    resetSingletons();
    putPacks(c.packs);
    enter([&] { completeStages(c.completed); });
    ASSERT_EQ(grid()->childCount(), c.cells);
    std::vector<std::size_t> banners;
    std::vector<int> stagesShown;
    for (std::size_t i = 0; i < c.cells; ++i) {
      if (isBannerRow(i)) banners.push_back(i);
      GameObject* cell = grid()->child(i);
      const auto* item = cell->getComponent<UI_StageItem>();
      const bool stageCell = cell->findChild("Image") != nullptr;
      // A filler is an empty cell that still scrolls: no picture, a button that takes nothing.
      EXPECT_EQ(cell->getComponent<platform::UIButton>()->enabled(), stageCell) << i;
      EXPECT_EQ(cell->getComponent<platform::UIDragScrollView>()->scrollView(),
                GameObject::find(SceneStage::kScrollViewPath)->getComponent<platform::UIScrollView>());
      if (stageCell) stagesShown.push_back(item->mp_StageItem->mn_Index);
    }
    EXPECT_EQ(banners, c.banners);
    std::vector<int> inOrder(stagesShown.size());
    for (std::size_t k = 0; k < inOrder.size(); ++k) inOrder[k] = static_cast<int>(k);
    EXPECT_EQ(stagesShown, inOrder);
    EXPECT_EQ(text("UI Root/UI_STAGES/lblComplete"), c.percent);
    EXPECT_EQ(text("UI Root/UI_STAGES/lblCount"), c.count);
    // Every row has three places: a pack's banner sits in the middle of its own row.
    for (std::size_t b : c.banners) EXPECT_EQ(b % 3, 1U);
  }
  // The banner carries the pack's name, picture and owned label.
  GameObject* banner = grid()->child(1)->findChild("StoreItem");
  auto labelOf = [banner](const char* child) { return banner->findChild(child)->getComponent<platform::UILabel>()->text(); };
  EXPECT_EQ(labelOf("lblExplain"), VelLocal::get("동물 친구들"));
  EXPECT_TRUE(banner->findChild("pack_animals")->activeInHierarchy());
  EXPECT_FALSE(banner->findChild("background")->activeInHierarchy());
  EXPECT_EQ(labelOf("lblState"), VelLocal::get(SceneStage::kOwnedText));
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(StageSelect, APackWithoutAPictureOfItsOwnShowsItsFirstStageFinished) {
  putPacks({2}, "-");
  enter();
  GameObject* banner = grid()->child(1)->findChild("StoreItem");
  GameObject* pictures = banner->findChild(SceneStage::kStagePictures);
  ASSERT_NE(pictures, nullptr);
  EXPECT_TRUE(pictures->activeInHierarchy());
  EXPECT_EQ(pictures->findChild("Stage0")->getComponent<platform::UISprite>()->texture(),
            platform::loadSharedTexture("Data/Image/cat_complete"));
  EXPECT_FALSE(banner->findChild("background")->activeInHierarchy());
  EXPECT_FALSE(banner->findChild("pack_animals")->activeInHierarchy());
}

TEST_F(StageSelect, ThumbnailsShowWhetherEachStageIsComplete) {
  enter([] { completeStages(1); });
  // The first stage sits after the banner row.
  auto* first = grid()->child(3)->findChild("Image")->getComponent<platform::UISprite>();
  auto* second = grid()->child(4)->findChild("Image")->getComponent<platform::UISprite>();
  EXPECT_EQ(first->texture(), platform::loadSharedTexture("Data/Image/cat_complete"));
  EXPECT_EQ(second->texture(), platform::loadSharedTexture("Data/Image/dog_ready"));
  EXPECT_EQ(std::max(first->width(), first->height()), 200.0F);
  EXPECT_EQ(text("UI Root/UI_STAGES/lblCount"), platform::concat("(1/", StageManager::getInstance().getStageCount(), ")"));
}

TEST_F(StageSelect, ANewlyClearedStageGetsTheCompletionEffectOnItsCellOnce) {
  enter([] {
    GameData::getInstance().mp_WorkStage = stage(9);
    SceneStage::mbln_ClearEffect = true;
  });
  // Stage 9 is the second of the second pack: a banner row and 8 cells, 4 fillers, a banner row.
  ASSERT_EQ(effectCells(), (std::vector<std::size_t>{16}));
  EXPECT_EQ(grid()->child(16)->getComponent<UI_StageItem>()->mp_StageItem->mn_Index, 9);
  // Its caption sits below the thumbnail, never over the picture.
  platform::GameObject* cell = grid()->child(16);
  const platform::Rect caption = cell->findChild("ClearEffect")->findChild("Label")->getComponent<platform::UILabel>()->worldRect();
  const platform::Rect thumbnail = cell->findChild("Image")->getComponent<platform::UISprite>()->worldRect();
  EXPECT_GT(caption.height, 0.0F);
  EXPECT_LE(caption.yMax(), thumbnail.yMin());
  EXPECT_TRUE(sounding("STAGECOMPLETE"));
  EXPECT_FALSE(SceneStage::mbln_ClearEffect);
  // A rebuild, or coming back from a stage that was already complete, plays nothing.
  SceneStage::getInstance()->cmd_Refresh();
  EXPECT_TRUE(effectCells().empty());
  enter();
  EXPECT_TRUE(effectCells().empty());
}

TEST_F(StageSelect, AsksForTheReviewOnEntryAtThreeSixOrNineClearsAndOnlyOnce) {
  struct Case {
    int completed;
    bool flag;
    bool asks;
  };
  const Case cases[] = {{3, true, true},  {6, true, true},  {9, true, true}, {2, true, false},
                        {4, true, false}, {10, true, false}, {3, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.completed * 10 + c.flag);
    resetSingletons();
    SceneStage::mbln_CheckReviewPage = c.flag;
    enter([&] { completeStages(c.completed); });
    seconds(0.6F);
    EXPECT_EQ(popupUp("UI_PopupYESNO"), c.asks);
    // Asked: the flag is spent and the asking saved. Not asked: the flag waits for the next entry.
    EXPECT_EQ(SceneStage::mbln_CheckReviewPage, c.flag && !c.asks);
    EXPECT_EQ(GameData::getInstance().mbln_Evaluation, c.asks);
    if (c.asks) {
      EXPECT_EQ(popupText("UI_PopupYESNO"), VelLocal::get(kReviewQuestion));
      EXPECT_NE(storedRecord().find("\"EVAL\":1"), std::string::npos);
    }
  }
  // Yes opens the store page; once asked, later entries at 6 or 9 clears do not ask again.
  resetSingletons();
  SceneStage::mbln_CheckReviewPage = true;
  enter([] { completeStages(3); });
  seconds(0.6F);
  platform::Application::clearOpenedUrls();
  click("UI Root/Popups/UI_PopupYESNO/Window/btnYES");
  seconds(0.8F);
  EXPECT_EQ(platform::Application::openedUrls().size(), 1U);
  for (int completed : {6, 9}) {
    SceneStage::mbln_CheckReviewPage = true;
    enter([&] { completeStages(completed); });
    seconds(0.6F);
    EXPECT_FALSE(popupUp("UI_PopupYESNO")) << completed;
  }
}

TEST_F(StageSelect, ScrollPositionMeansNoneUntilAStageIsStartedThenIsRestored) {
  enter();
  GameObject* list = grid();
  const float placed = list->position().y;
  EXPECT_EQ(GameData::getInstance().mf_StageScrollPosition, GameData::kNoScrollPosition);
  // Nothing stored: a second entry leaves the grid where the scene puts it.
  enter();
  EXPECT_EQ(grid()->position().y, placed);

  // Scrolled down, a stage is chosen and started: the position is stored with the record.
  GameObject::find(SceneStage::kScrollViewPath)->getComponent<platform::UIScrollView>()->scrollByWheel(-6.0F);
  const float scrolled = grid()->position().y;
  ASSERT_GT(scrolled, placed);
  SceneStage::getInstance()->cmd_Stage_Select(12);
  seconds(0.8F);
  ASSERT_TRUE(active("UI Root/UI_STAGESELECT"));
  EXPECT_EQ(GameData::getInstance().mp_WorkStage, stage(12));
  click("UI Root/UI_STAGESELECT/Buttons/ShowArea/Play/UI_STAGESELECT_Start");
  seconds(2.0F);
  EXPECT_EQ(platform::SceneManager::activeSceneName(), "SceneGame");
  EXPECT_EQ(GameData::getInstance().mf_StageScrollPosition, scrolled);
  const auto record = nlohmann::json::parse(storedRecord());
  EXPECT_EQ(record["STAGEPOS"].get<double>(), static_cast<double>(scrolled));

  // Back on the screen (and in a fresh run that reads the record) the grid is where it was.
  enter();
  EXPECT_EQ(grid()->position().y, scrolled);
  resetSingletons();
  GameData::getInstance().load();
  enter();
  EXPECT_EQ(grid()->position().y, scrolled);
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(StageSelect, BackKeyClosesTheStagePopupThenOffersToQuit) {
  enter();
  SceneStage::getInstance()->cmd_Stage_Select(0);
  seconds(0.8F);
  ASSERT_TRUE(active("UI Root/UI_STAGESELECT"));
  backKey();
  seconds(1.0F);
  EXPECT_FALSE(active("UI Root/UI_STAGESELECT"));
  EXPECT_FALSE(popupUp("UI_PopupEXIT"));
  // The stage panel has faded back in.
  EXPECT_EQ(find("UI Root/UI_STAGES")->getComponent<platform::UIPanel>()->alpha(), 1.0F);
  backKey();
  EXPECT_TRUE(popupUp("UI_PopupEXIT"));
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

}  // namespace
}  // namespace scenes_test
