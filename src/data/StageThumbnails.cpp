// Stage thumbnails on the stage list's UI sprites and on world sprites.
#include <string>

#include "data/StageItem.h"
#include "platform/render/TextureFiles.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Widgets.h"

namespace {

// Side of the box a UI thumbnail is fitted into, canvas units.
constexpr int kThumbBox = 200;

platform::SpriteRef wholeSprite(const platform::TextureRef& texture) {
  platform::Rect whole{0.0F, 0.0F, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  return platform::Sprite::create(texture, whole, {0.5F, 0.5F}, 1.0F);
}

}  // namespace

std::string StageItem::getThumbPath(bool blnComplete) const {
  return "Data/Image/" + (blnComplete ? mstr_ThumbComplete : mstr_ThumbReady);
}

void StageItem::setThumbTexture(bool blnComplete, platform::UISprite* sprite) const {
  if (sprite == nullptr) return;
  // Shared: a grid that shows the same thumbnail many times, or is rebuilt, decodes it once.
  platform::TextureRef texture = platform::loadSharedTexture(getThumbPath(blnComplete));
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return;
  sprite->setTexture(texture);
  const int w = texture->width();
  const int h = texture->height();
  // Whole-number arithmetic on purpose: the list cells are laid out on these exact sizes.
  if (w > h) {
    sprite->setSize(static_cast<float>(kThumbBox), static_cast<float>(h * kThumbBox / w));
  } else {
    sprite->setSize(static_cast<float>(w * kThumbBox / h), static_cast<float>(kThumbBox));
  }
}

void StageItem::setThumbTexture(bool blnReady, platform::SpriteRenderer* renderer) const {
  if (renderer == nullptr) return;
  platform::TextureRef texture = platform::loadTexture(getThumbPath(!blnReady));
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return;
  renderer->material().setMainTexture(texture);
  renderer->setSprite(wholeSprite(texture));
}
