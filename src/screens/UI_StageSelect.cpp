// The stage popup's background, play group and button row.
#include "screens/UI_StageSelect.h"

#include "data/ClearBackgroundManager.h"
#include "data/GameData.h"
#include "data/StageItem.h"
#include "data/StageManager.h"
#include "platform/base/Log.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/render/TextureFiles.h"
#include "platform/ui/Widgets.h"

using platform::GameObject;

// Redraws the stage popup in a fixed order: background, play group, button row. The row comes last
// because layOutButtons measures only active children, so whatever is shown or hidden must be
// settled before it. The chosen stage comes from mp_WorkStage in GameData; without one, Refresh
// stops after the background. The texture reference taken by Refresh is held until the popup is
// disabled.
void UI_StageSelect::readFields(platform::FieldReader& fields) { fields.readRef("mp_Buttons_Play", mp_Buttons_Play); }

void UI_StageSelect::onDisable() { mp_BackTexture.reset(); }

void UI_StageSelect::Refresh() {
  const ClearBackgroundManager* backgrounds = ClearBackgroundManager::getInstance();
  const std::string key = backgrounds != nullptr ? backgrounds->apply() : std::string();
  // A missing picture keeps whatever background the widget shows.
  platform::TextureRef texture = key.empty() ? nullptr : platform::loadTexture(platform::concat("Data/Background/", key));
  // Assigned even when null, so a failed load also lets go of the previous picture's reference.
  mp_BackTexture = texture;
  if (texture) {
    if (GameObject* holder = gameObject().findChild("backgrounds/backimage")) {
      if (auto* sprite = holder->getComponent<platform::UISprite>()) {
        sprite->setTexture(texture);
        sprite->setSize(static_cast<float>(texture->width()), static_cast<float>(texture->height()));
      }
    }
  }

  const GameData& data = GameData::getInstance();
  if (data.mp_WorkStage == nullptr) return;
  GameObject* play = mp_Buttons_Play.get();
  if (play != nullptr) {
    const std::optional<StageInfo> info = StageManager::getInstance().getStageInfoByIndex(data.mp_WorkStage->mn_Index);
    // A stage without info is not playable. CASHBUY is enough by itself, NONE also needs
    // isPlayFree, and any other state hides the group.
    const bool playable = info && (info->state == SHOPSTATE::CASHBUY ||
                                   (info->state == SHOPSTATE::NONE && data.mp_WorkStage->isPlayFree()));
    play->setActive(playable);
  }
  layOutButtons();
}

void UI_StageSelect::layOutButtons() {
  GameObject* area = gameObject().findChild("Buttons/ShowArea");
  if (area == nullptr) return;
  auto widthOf = [](const GameObject& button) {
    const auto* widget = button.getComponent<platform::UIWidget>();
    // A child without a widget counts as 0 wide but still takes a gap in the row.
    return widget != nullptr ? widget->width() : 0.0F;
  };
  float total = 0.0F;
  for (std::size_t i = 0; i < area->childCount(); ++i) {
    const GameObject* button = area->child(i);
    // Adds a gap after each active button, one more than the row has; the start position below
    // takes it off again.
    if (button->activeSelf()) total += widthOf(*button) + kButtonGap;
  }
  // With widths 100 and 60, total is 110 + 70 = 180 and x starts at -85. The centres land at -35
  // and 55, and the row ends at 85, so it is centred on 0. With no active button the value goes
  // unused.
  float x = (total - kButtonGap) * -0.5F;
  for (std::size_t i = 0; i < area->childCount(); ++i) {
    GameObject* button = area->child(i);
    if (!button->activeSelf()) continue;
    const float width = widthOf(*button);
    platform::Vec3 at = button->localPosition();
    // Half the width is added because the position set here is the button's centre; y and z stay
    // as they were.
    at.x = x + width * 0.5F;
    button->setLocalPosition(at);
    x += width + kButtonGap;
  }
}
