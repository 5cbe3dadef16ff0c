// The stage cell's thumbnail.
#include "screens/UI_StageItem.h"

#include "data/StageItem.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Widgets.h"

// Picks the thumbnail by the stage's completion and has the stage put it on the sprite; without a
// stage or an "Image" child nothing changes.
void UI_StageItem::Refresh() {
  if (mp_StageItem == nullptr) return;
  platform::GameObject* image = gameObject().findChild("Image");
  if (image == nullptr) return;
  mp_StageItem->setThumbTexture(mp_StageItem->isComplete(), image->getComponent<platform::UISprite>());
}
