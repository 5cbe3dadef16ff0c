// The play rules on small pictures made in memory: camera framing, the drag box and the strict
// fit distance, input outside play, one completion per release, progress, the hint chain,
// restart mid-stage, stages that cannot be played and the debug aids.
#include "play/PlayFixture.h"

#include "data/DataLoader.h"
#include "data/SnapSetting.h"
#include "data/StageItem.h"
#include "picture/PictureFixture.h"
#include "platform/base/DataFolder.h"
#include "platform/engine/Tween.h"
#include "platform/render/TextureFiles.h"
#include "util/VelLocal.h"

namespace play_test {
namespace {

class Rules : public PlayScene {
 protected:
  // A W x H picture: a pre-filled bottom row, then `colours` playable colours in vertical bands.
  void putBands(const std::string& name, int width, int height, int colours) {
    std::vector<picture_test::Entry> palette{{1, 30, 30, 40}};
    for (int c = 0; c < colours; ++c) {
      palette.push_back({0, static_cast<std::uint8_t>(60 + 40 * c), 120, static_cast<std::uint8_t>(200 - 30 * c)});
    }
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        pixels[static_cast<std::size_t>(y * width + x)] =
            y == 0 || colours == 0 ? 0 : static_cast<std::uint8_t>(1 + x * colours / width);
      }
    }
    files_->put("Data/Image/" + name + ".bytes", picture_test::packPicture(width, height, palette, pixels));
  }
  // Opens the play scene on a stage whose picture is `name`, and waits for the first piece.
  void openPicture(const std::string& name, bool waitForPiece = true) {
    stage_.mstr_DataName = name;
    stage_.mbln_Complete = false;
    ASSERT_TRUE(platform::SceneManager::loadScene("SceneGame"));
    if (VelAdManager::getInstance() == nullptr) GameObject::create("Ads")->addComponent<VelAdManager>();
    GameData& data = GameData::getInstance();
    data.mbln_Tutorial = false;
    data.mp_WorkStage = &stage_;
    frames(1);
    if (waitForPiece) waitForPlay();
  }
  static std::string popupText(const char* panel) {
    GameObject* label = find((std::string("UI Root/Popups/") + panel + "/Window/lblContent").c_str());
    return label != nullptr && label->activeInHierarchy() ? label->getComponent<platform::UILabel>()->text() : "";
  }

  StageItem stage_;
};

TEST_F(Rules, CameraFramesThePictureAcrossTheWidthOrWithinTheHeight) {
  struct Case {
    float w, h, sw, sh, size;
  };
  const Case cases[] = {
      {400, 600, 1080, 1920, 355.56F},  // fits the width
      {400, 800, 1080, 1920, 502.33F * 1920.0F / 1080.0F * 0.5F},  // too tall: 800 units over 1720 pixels
      {300, 300, 1920, 1080, 184.09F},  // landscape screen: 300 units over 880 pixels
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(SceneGame::frameSize(c.w, c.h, c.sw, c.sh), c.size, 0.05F) << c.w << "x" << c.h;
  }
  putBands("tall", 400, 800, 2);
  openPicture("tall");
  EXPECT_NEAR(gameCamera().orthographicSize(), 446.5F, 0.1F);
  // 800 units span the screen height less the bar.
  EXPECT_NEAR(800.0F * pixelsPerUnit(), 1720.0F, 0.5F);
}

TEST_F(Rules, ReleasesFitOnlyStrictlyWithinTenUnits) {
  struct Case {
    Vec3 at;
    bool fits;
  };
  const Case cases[] = {
      {{10, 0, 0}, false}, {{0, -10, 0}, false}, {{7, 7, 0}, true}, {{9.99F, 0, 0}, true},
      {{6, 6, 6}, false},  // the distance counts all three axes
      {{0, 0, 0}, true},
  };
  putBands("bands", 300, 200, 2);
  for (const Case& c : cases) {
    openPicture("bands");
    ASSERT_EQ(game()->m_State, GAMESTATE::PLAY);
    hush();
    pieceObject()->setLocalPosition(c.at);
    game()->btn_backpress(nullptr, true);
    game()->btn_backpress(nullptr, false);
    EXPECT_EQ(game()->m_State, c.fits ? GAMESTATE::COMPLETE_EFFECT : GAMESTATE::PLAY) << c.at.x << "," << c.at.y;
    EXPECT_EQ(pieceObject()->localPosition(), c.fits ? Vec3{} : c.at);
    EXPECT_EQ(sounding("PLAY_SUCCESS"), c.fits);
    EXPECT_EQ(sounding("PLAY_FAIL"), !c.fits);
  }
}

// The fit distance is the player's setting: the panel steps it 10, 20, 30 and back, saves it, and
// the next release uses it; a stage started later reads the saved choice.
TEST_F(Rules, SnapDistanceSettingWidensTheFit) {
  putBands("bands", 300, 200, 2);
  openPicture("bands");
  EXPECT_EQ(game()->mn_SnapDistance, SnapSetting::kDefault);
  click("UI Root/UI_INGAME/Bar/BTN_INGAME_Setting");
  seconds(0.7F);
  const auto shown = [] {
    return find("UI Root/UI_SETTING/BTN_SETTING_Snap/value/Label")->getComponent<platform::UILabel>()->text();
  };
  EXPECT_EQ(shown(), "10");
  click("UI Root/UI_SETTING/BTN_SETTING_Snap");
  EXPECT_EQ(shown(), "20");
  EXPECT_EQ(platform::preferences().getString(SnapSetting::kKey), "20");
  click("UI Root/UI_SETTING/BTN_SETTING_Close");
  seconds(0.7F);
  struct Case {
    Vec3 at;
    bool fits;
  };
  const Case cases[] = {{{15, 0, 0}, true}, {{12, 12, 0}, true}, {{20, 0, 0}, false}};
  for (const Case& c : cases) {
    openPicture("bands");
    EXPECT_EQ(game()->mn_SnapDistance, 20);
    pieceObject()->setLocalPosition(c.at);
    game()->btn_backpress(nullptr, true);
    game()->btn_backpress(nullptr, false);
    EXPECT_EQ(game()->m_State, c.fits ? GAMESTATE::COMPLETE_EFFECT : GAMESTATE::PLAY) << c.at.x << "," << c.at.y;
  }
  EXPECT_EQ(SnapSetting::next(20), 30);
  EXPECT_EQ(SnapSetting::next(30), 10);
  EXPECT_EQ(SnapSetting::next(45), 10);  // a --snap value off the steps goes back to the first
  platform::preferences().setString(SnapSetting::kKey, "ten");
  EXPECT_EQ(SnapSetting::get(), SnapSetting::kDefault);  // a broken saved value reads as the default
}

// At a narrow window the canvas leaves room above and below: the in-game bar still sits at the
// top edge, and a piece that the new shape would hide is brought back into view below it.
TEST_F(Rules, NarrowWindowKeepsTheBarAtTheTopAndThePieceInView) {
  putBands("bands", 300, 200, 2);
  openPicture("bands");
  pieceObject()->setLocalPosition({0, 199, 0});  // near the top of the 1080 x 1920 view
  backend_ = platform::HeadlessBackend::create(400, 900);
  ASSERT_TRUE(backend_);
  frames(2);
  GameObject* bar = find("UI Root/UI_INGAME/Bar");
  const platform::Rect rect = bar->getComponent<platform::UIWidget>()->worldRect();
  const Vec2 top = uiRoot()->worldToScreen({0, rect.yMax()});
  const Vec2 bottom = uiRoot()->worldToScreen({0, rect.yMin()});
  EXPECT_NEAR(top.y, 900.0F - 22.0F * platform::UIRoot::scale(), 1.0F);  // its own 22-unit gap
  const Vec3 pieceTop = gameCamera().worldToScreenPoint(pieceObject()->position() + Vec3{0, 100, 0});
  EXPECT_LT(pieceTop.y, bottom.y);
  EXPECT_GT(gameCamera().worldToScreenPoint(pieceObject()->position() - Vec3{0, 100, 0}).y, 0.0F);
}

TEST_F(Rules, DragsFollowThePointerWithinTheBox) {
  putBands("box", 300, 200, 2);
  openPicture("box");
  gameCamera().setOrthographicSize(480.0F);  // 1920 pixels high: 2 pixels per unit
  struct Case {
    Vec3 from;
    Vec2 pixels;
    Vec3 to;
  };
  const Case cases[] = {
      {{0, 0, 0}, {100, 0}, {50, 0, 0}},
      {{0, 0, 0}, {-30, 60}, {-15, 30, 0}},
      {{0, 0, 0}, {1000, 0}, {210, 0, 0}},         // stops at the box edge on that axis only
      {{0, 0, 0}, {-2000, -2000}, {-210, -140, 0}},
      {{250, -250, 3}, {2, 0}, {210, -140, 3}},    // a start outside the box jumps to its edge
  };
  for (const Case& c : cases) {
    pieceObject()->setLocalPosition(c.from);
    game()->btn_backpress(nullptr, true);
    game()->btn_backdrag(nullptr, c.pixels);
    const Vec3 got = pieceObject()->localPosition();
    EXPECT_NEAR(got.x, c.to.x, 1e-3F) << c.pixels.x << "," << c.pixels.y;
    EXPECT_NEAR(got.y, c.to.y, 1e-3F) << c.pixels.x << "," << c.pixels.y;
    EXPECT_EQ(got.z, c.to.z);
  }
  // No drag without a press held, or while paused.
  pieceObject()->setLocalPosition({});
  game()->btn_backpress(nullptr, false);
  game()->btn_backdrag(nullptr, {100, 0});
  game()->btn_backpress(nullptr, true);
  game()->mbln_Pause = true;
  game()->btn_backdrag(nullptr, {100, 0});
  EXPECT_EQ(pieceObject()->localPosition(), Vec3{});
}

TEST_F(Rules, OutsidePlayAPressSoundsAndAReleaseDoesNothing) {
  putBands("bands", 300, 200, 2);
  openPicture("bands", false);
  ASSERT_EQ(game()->m_State, GAMESTATE::WAIT);
  pieceObject()->setLocalPosition({});
  hush();
  game()->btn_backpress(nullptr, true);
  EXPECT_TRUE(sounding("PLAY_TOUCHSTART"));
  EXPECT_TRUE(game()->mbln_TouchState);
  game()->btn_backpress(nullptr, false);
  EXPECT_EQ(game()->m_State, GAMESTATE::WAIT);
  EXPECT_FALSE(sounding("PLAY_SUCCESS"));
  EXPECT_FALSE(sounding("PLAY_FAIL"));
}

TEST_F(Rules, OneReleaseCompletesOnceAndProgressFollows) {
  putBands("four", 400, 200, 4);
  openPicture("four");
  const char* expected[] = {"25.0%", "50.0%", "75.0%", "100.0%"};
  for (int placed = 1; placed <= 4; ++placed) {
    ASSERT_EQ(game()->m_State, GAMESTATE::PLAY);
    pieceObject()->setLocalPosition({2, 1, 0});
    game()->btn_backpress(nullptr, true);
    game()->btn_backpress(nullptr, false);
    // Buttons complete every running tween too: the completion effect still ends only once.
    platform::Tweens::completeAll();
    platform::Tweens::completeAll();
    EXPECT_EQ(game()->msv_StageCurrent.get(), placed);
    seconds(1.2F);
    EXPECT_EQ(game()->msv_StageCurrent.get(), placed);
    EXPECT_EQ(percentText(), expected[placed - 1]);
  }
  EXPECT_EQ(game()->m_State, GAMESTATE::GAMECLEAR);
  EXPECT_TRUE(stage_.isComplete());
}

TEST_F(Rules, EachSnapShowsASparkleThatRemovesItself) {
  putBands("two", 400, 200, 2);
  openPicture("two");
  auto sparkles = [] {
    int shown = 0;
    for (std::size_t i = 0; i < GameObject::rootCount(); ++i) {
      const GameObject* root = GameObject::root(i);
      if (root->name() == "SnapSparkle" && root->activeSelf()) ++shown;
    }
    return shown;
  };
  EXPECT_EQ(sparkles(), 0);
  pieceObject()->setLocalPosition({30, 0, 0});  // too far: no snap, no sparkle
  game()->btn_backpress(nullptr, true);
  game()->btn_backpress(nullptr, false);
  EXPECT_EQ(sparkles(), 0);
  pieceObject()->setLocalPosition({2, 1, 0});
  game()->btn_backpress(nullptr, true);
  game()->btn_backpress(nullptr, false);
  EXPECT_EQ(sparkles(), 1);
  seconds(0.5F);
  EXPECT_EQ(sparkles(), 1);
  seconds(0.6F);
  EXPECT_EQ(sparkles(), 0);
  EXPECT_TRUE(find("SnapSparkle") != nullptr && !find("SnapSparkle")->activeSelf());  // the template stays
}

TEST_F(Rules, HintChain) {
  struct Case {
    const char* name;
    bool ready;
    bool watched;
    bool placeFirst;  // the colour is placed while the question is up
    bool shows;
    const char* notice;  // the OK popup's text, or "" for the hint notice path
    bool fitWhileShown = false;
  };
  const Case cases[] = {
      {"watched", true, true, false, true, ""},
      {"watched, then the colour placed", true, true, false, true, "", true},
      {"not ready", false, true, false, false, "영상이 아직 준비되지 않았습니다."},
      {"skipped", true, false, false, false, "영상 재생을 실패 했습니다."},
      {"state no longer PLAY", true, true, true, false, ""},
  };
  putBands("bands", 300, 200, 2);
  for (const Case& c : cases) {
    openPicture("bands");
    ads_->ready = c.ready;
    ads_->watched = c.watched;
    ads_->shown = 0;
    click("UI Root/UI_INGAME/Bar/BTN_INGAME_Hint");
    seconds(0.7F);
    if (c.ready) {
      ASSERT_TRUE(active("UI Root/Popups/UI_PopupYESNO")) << c.name;
      if (c.placeFirst) {
        pieceObject()->setLocalPosition({});
        game()->btn_backpress(nullptr, true);
        game()->btn_backpress(nullptr, false);
      }
      click("UI Root/Popups/UI_PopupYESNO/Window/btnYES");
      seconds(0.8F);
    }
    EXPECT_EQ(ads_->shown, c.ready && !c.placeFirst ? 1 : 0) << c.name;
    if (c.notice[0] != '\0') {
      EXPECT_EQ(popupText("UI_PopupOK"), VelLocal::get(c.notice)) << c.name;
    } else if (c.shows) {
      EXPECT_EQ(popupText("UI_PopupOK"), VelLocal::get("확인 버튼을 누르면, 3초동안 올바른 위치에서 깜박입니다.")) << c.name;
    }
    if (active("UI Root/Popups/UI_PopupOK")) {
      click("UI Root/Popups/UI_PopupOK/Window/btnOK");
      seconds(0.7F);
    }
    EXPECT_EQ(active("ImageHint"), c.shows) << c.name;
    if (c.shows) {
      EXPECT_EQ(find("ImageHint")->localPosition(), Vec3{});
      EXPECT_EQ(find("ImageHint")->getComponent<SpriteOnlyOneColor>()->onlyColor(), 1);
      if (c.fitWhileShown) {
        pieceObject()->setLocalPosition({});
        game()->btn_backpress(nullptr, true);
        game()->btn_backpress(nullptr, false);
      } else {
        seconds(3.0F);  // it hides itself after its three-second blink
      }
      EXPECT_FALSE(active("ImageHint")) << c.name;
    }
  }
}

TEST_F(Rules, RestartMidStageStartsOverUncoloured) {
  putBands("bands", 300, 200, 3);
  openPicture("bands");
  pieceObject()->setLocalPosition({});
  game()->btn_backpress(nullptr, true);
  game()->btn_backpress(nullptr, false);
  seconds(1.2F);
  ASSERT_EQ(game()->msv_StageCurrent.get(), 1);
  SpriteMaker* picture = find("Image")->getComponent<SpriteMaker>();
  EXPECT_NE(picture->getCurrentColorTable()[1], SceneGame::kUncoloured);

  click("UI Root/UI_INGAME/Bar/BTN_INGAME_Setting");
  seconds(0.7F);
  click("UI Root/UI_SETTING/BTN_SETTING_Restart");
  seconds(0.7F);
  EXPECT_EQ(game()->m_State, GAMESTATE::WAIT);
  EXPECT_FALSE(game()->mbln_Pause);
  EXPECT_FALSE(active("UI Root/UI_SETTING"));
  EXPECT_EQ(game()->msv_StageCurrent.get(), 0);
  EXPECT_EQ(percentText(), "0.0%");
  EXPECT_EQ(picture->getCurrentColorTable()[1], SceneGame::kUncoloured);
  EXPECT_FALSE(active("ImageFore"));
  // Started over again during the appear effect: only the latest appear offers the piece.
  seconds(1.5F);
  game()->Ready();
  seconds(1.0F);
  EXPECT_EQ(game()->m_State, GAMESTATE::WAIT);
  seconds(1.1F);
  EXPECT_EQ(game()->m_State, GAMESTATE::PLAY);
  EXPECT_EQ(pieceObject()->getComponent<SpriteOnlyOneColor>()->onlyColor(), 1);
}

TEST_F(Rules, SettingsSwitchesSaveAndLeavingIsRefusedOnlyInTheTutorial) {
  putBands("bands", 300, 200, 2);
  openPicture("bands");
  click("UI Root/UI_INGAME/Bar/BTN_INGAME_Setting");
  seconds(0.7F);
  EXPECT_FALSE(active("UI Root/UI_SETTING/BTN_SETTING_Sound/image"));
  click("UI Root/UI_SETTING/BTN_SETTING_Sound");
  EXPECT_FALSE(GameData::getInstance().mbln_Effect);
  EXPECT_TRUE(active("UI Root/UI_SETTING/BTN_SETTING_Sound/image"));
  ASSERT_TRUE(platform::preferences().hasKey(GameData::kDataKey));  // saved at once
  click("UI Root/UI_SETTING/BTN_SETTING_Sound");
  EXPECT_TRUE(GameData::getInstance().mbln_Effect);
  EXPECT_FALSE(active("UI Root/UI_SETTING/BTN_SETTING_Sound/image"));

  GameData::getInstance().mbln_Tutorial = true;
  click("UI Root/UI_SETTING/BTN_SETTING_Exit");
  seconds(0.7F);
  EXPECT_EQ(popupText("UI_PopupOK"), VelLocal::get("튜토리얼 스테이지를 취소하고 나갈 수 없습니다."));
  EXPECT_TRUE(active("UI Root/UI_SETTING"));
  click("UI Root/Popups/UI_PopupOK/Window/btnOK");
  seconds(0.7F);

  GameData::getInstance().mbln_Tutorial = false;
  click("UI Root/UI_SETTING/BTN_SETTING_Exit");
  seconds(0.7F);
  // Left for the stage-select screen; nothing of the stage is kept.
  EXPECT_EQ(platform::SceneManager::activeSceneName(), "SceneStage");
  EXPECT_EQ(game(), nullptr);
  EXPECT_FALSE(stage_.isComplete());
}

TEST_F(Rules, UnplayableStagesSayWhyAndLeave) {
  putBands("blank", 300, 200, 0);
  for (const char* name : {"missing", "blank"}) {
    errors_.clear();
    openPicture(name, false);
    seconds(0.7F);
    EXPECT_EQ(popupText("UI_PopupOK"), VelLocal::get("스테이지 그림을 불러올 수 없습니다.")) << name;
    ASSERT_FALSE(errors_.empty()) << name;
    EXPECT_NE(errors_.front().find(std::string("Data/Image/") + name), std::string::npos) << errors_.front();
    EXPECT_FALSE(active("ImageFore"));
    click("UI Root/Popups/UI_PopupOK/Window/btnOK");
    seconds(0.7F);
    EXPECT_EQ(platform::SceneManager::activeSceneName(), "SceneStage") << name;
  }
}

TEST_F(Rules, DebugAidsStepThroughColoursAndFinishTheStage) {
  putBands("four", 400, 200, 4);
  openPicture("four");
  SpriteMaker* picture = find("Image")->getComponent<SpriteMaker>();
  SpriteOnlyOneColor* fore = pieceObject()->getComponent<SpriteOnlyOneColor>();
  // One read of the picture per stage: the model, the piece and the hint share it.
  ASSERT_TRUE(picture->picture());
  EXPECT_EQ(fore->picture(), picture->picture());
  EXPECT_EQ(find("ImageHint")->getComponent<SpriteOnlyOneColor>()->picture(), picture->picture());
  // Playable colour n is palette entry n + 1 (entry 0 is pre-filled).
  game()->BTN_INGAME_DEBUG_Pass();
  EXPECT_EQ(game()->m_State, GAMESTATE::PLAY);
  EXPECT_EQ(game()->msv_StageCurrent.get(), 1);
  EXPECT_EQ(picture->getCurrentColorTable()[1], picture->getStageColor(0));
  EXPECT_EQ(fore->onlyColor(), 2);

  game()->BTN_INGAME_DEBUG_Prev();
  EXPECT_EQ(game()->msv_StageCurrent.get(), 0);
  EXPECT_EQ(picture->getCurrentColorTable()[1], SceneGame::kUncoloured);
  EXPECT_EQ(fore->onlyColor(), 1);
  game()->BTN_INGAME_DEBUG_Prev();  // nothing before the first colour
  EXPECT_EQ(game()->msv_StageCurrent.get(), 0);

  // Clear finishes at once and keeps a 256-pixel-high picture of the finished stage.
  const std::string previousFolder = platform::dataFolder();
  ASSERT_TRUE(platform::setDataFolder(scratch_.path().string()));
  stage_.mstr_ThumbComplete = "four_complete.png";
  game()->BTN_INGAME_DEBUG_Clear();
  const auto png = DataLoader::BinaryLoad("four_complete.png");
  platform::setDataFolder(previousFolder);
  EXPECT_EQ(game()->m_State, GAMESTATE::GAMECLEAR);
  EXPECT_TRUE(stage_.isComplete());
  EXPECT_TRUE(platform::preferences().hasKey(GameData::kDataKey));
  for (int n = 0; n < 4; ++n) EXPECT_EQ(picture->getCurrentColorTable()[n + 1], picture->colors()[n + 1]) << n;
  ASSERT_TRUE(png);
  const platform::TextureRef thumb = platform::decodePng(*png);
  ASSERT_TRUE(thumb);
  EXPECT_EQ(thumb->width(), 512);
  EXPECT_EQ(thumb->height(), 256);
}

}  // namespace
}  // namespace play_test
