// The clear background's rainbow fade: alpha 0 when created, 0 to 1 over two seconds whenever the
// object is enabled again.
#include "play/ClearBackground.h"

#include "platform/effects/SpriteEffects.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Tween.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace {

// A plain white sheet large enough to fill the screen behind any stage picture: few texels (the
// rainbow is drawn per texel) stretched over 1920 x 3200 world units, smoothed by bilinear filtering.
constexpr int kSheetWidth = 48;
constexpr int kSheetHeight = 80;
constexpr float kSheetPixelsPerUnit = 0.025F;

void giveSheet(platform::SpriteRenderer& renderer) {
  platform::TextureRef sheet = platform::Texture::create(kSheetWidth, kSheetHeight);
  sheet->setPixels32(std::vector<platform::Color32>(kSheetWidth * kSheetHeight, platform::Color32{255, 255, 255, 255}));
  sheet->apply();
  platform::Rect whole{0.0F, 0.0F, static_cast<float>(kSheetWidth), static_cast<float>(kSheetHeight)};
  renderer.setSprite(platform::Sprite::create(sheet, whole, {0.5F, 0.5F}, kSheetPixelsPerUnit));
}

}  // namespace

void ClearBackground::awake() {
  auto* renderer = gameObject().getComponent<platform::SpriteRenderer>();
  if (renderer != nullptr && !renderer->sprite()) giveSheet(*renderer);
  if (!mp_Effector) mp_Effector = gameObject().getComponentRef<platform::PlasmaRainbowEffect>();
  if (auto* effect = mp_Effector.get()) effect->setAlpha(0.0F);
}

void ClearBackground::onEnable() {
  mp_Effector = gameObject().getComponentRef<platform::PlasmaRainbowEffect>();
  platform::PlasmaRainbowEffect* effect = mp_Effector.get();
  if (effect == nullptr) return;
  effect->setAlpha(0.0F);
  platform::Tweens::property(&gameObject(), mp_Effector, &platform::PlasmaRainbowEffect::alpha,
                             &platform::PlasmaRainbowEffect::setAlpha, 1.0F, kFadeSeconds, 1.0F);
}
