// The stage popup "UI_STAGESELECT": the chosen stage's large preview on a stage background drawn
// from the player's selection, and a centred row of the buttons that apply to the stage.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/ObjectRef.h"
#include "platform/render/Texture.h"

class UI_StageSelect : public platform::Component {
 public:
  // Gap between the popup's buttons, canvas units.
  static constexpr float kButtonGap = 10.0F;

  UI_StageSelect() = default;
  UI_StageSelect(const UI_StageSelect& other) = default;

  // Draws a stage background, shows the play group when the stage may be played and lays the
  // active buttons of "Buttons/ShowArea" out in a row centred on 0.
  void Refresh();

  // Scene fields: "mp_Buttons_Play" (object path of the play button group).
  void readFields(platform::FieldReader& fields) override;

  platform::ObjectRef mp_Buttons_Play;
  platform::TextureRef mp_BackTexture;

 protected:
  void onDisable() override;

 private:
  void layOutButtons();
};
