// The single-colour piece: drawing one colour alone, and the tweens of its entrance and
// completion effects with the command that reports the completion's end.
#include "picture/SpriteOnlyOneColor.h"

#include <utility>

#include "picture/PictureRecord.h"
#include "picture/SpriteMaker.h"
#include "platform/base/Log.h"
#include "platform/effects/SpriteEffects.h"
#include "platform/engine/Commands.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Tween.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Widgets.h"
#include "sound/SoundManager.h"

using platform::Color;

// Paints one palette entry of a shared picture into a texture of its own, hands that to a sprite
// renderer or a UI widget, and runs the tweened entrance and completion. The setters for picture,
// colour and size only store, so refresh() must follow them. setInEffect and setCompleteEffect
// write the same receiver and command, so the later call replaces the earlier. setOutEffect takes
// neither: when its two tweens have ended, the command stored last is delivered. The renderers and
// effects are optional parts, tested before use.
SpriteOnlyOneColor::SpriteOnlyOneColor(const SpriteOnlyOneColor& other)
    : platform::Component(other),
      m_Picture(other.m_Picture),
      mn_DestSize_Width(other.mn_DestSize_Width),
      mn_DestSize_Height(other.mn_DestSize_Height),
      mn_OnlyColor(other.mn_OnlyColor),
      mstr_Complete(other.mstr_Complete) {}

void SpriteOnlyOneColor::awake() { findParts(); }

void SpriteOnlyOneColor::findParts() {
  // Set before the lookups, so a piece that lacks some parts is not searched again on every call.
  partsFound_ = true;
  platform::GameObject& own = gameObject();
  mp_Renderer = own.getComponentRef<platform::SpriteRenderer>();
  mp_UIRenderer = own.getComponentRef<platform::UISprite>();
  mp_Effect_Rainbow = own.getComponentRef<platform::PlasmaRainbowEffect>();
  mp_Effect_Reflect = own.getComponentRef<platform::ShinyReflectionEffect>();
  // The outline and teleport-in effects sit on this child; without it their references stay empty
  // and the steps that use them are skipped.
  if (platform::GameObject* outline = own.findChild("OutLineEffect")) {
    mp_RendererOutline = outline->getComponentRef<platform::SpriteRenderer>();
    mp_Effect_Outline = outline->getComponentRef<platform::OutlineEffect>();
    mp_Effect_In = outline->getComponentRef<platform::TeleportInEffect>();
  }
}

void SpriteOnlyOneColor::onDestroy() {
  // The texture belongs to this piece alone and is destroyed explicitly, while the picture is
  // shared and only loses a reference.
  if (mp_Texture) mp_Texture->destroy();
  mp_Texture.reset();
}

void SpriteOnlyOneColor::LoadImage(const std::string& filename) { setPicture(loadSharedPicture(filename)); }

// The colour choice is kept as a palette index, not an ordinal, so it should be chosen again for
// the new picture.
void SpriteOnlyOneColor::setPicture(SharedPictureRef picture) { m_Picture.set(std::move(picture)); }

void SpriteOnlyOneColor::setOnlyColor(std::int32_t n) {
  // Clearing needs its own branch: playableIndex also answers -1 for an unknown ordinal, and that
  // must leave the choice alone.
  if (n == -1) {
    mn_OnlyColor = -1;
    return;
  }
  const int index = m_Picture.playableIndex(n);
  if (index >= 0) mn_OnlyColor = index;
}

Color SpriteOnlyOneColor::getOnlyColor(std::int32_t n) const {
  const int index = m_Picture.playableIndex(n);
  // The index is in range as long as `filled` holds one flag per palette entry, which
  // StagePicture::set arranges.
  return index < 0 ? Color::clear() : colors()[static_cast<std::size_t>(index)];
}

std::int32_t SpriteOnlyOneColor::getOnlyColorIndex(std::int32_t n) const {
  return m_Picture.playableIndex(n);
}

void SpriteOnlyOneColor::setSize(std::int32_t nWidth, std::int32_t nHeight) {
  mn_DestSize_Width = nWidth;
  mn_DestSize_Height = nHeight;
}

void SpriteOnlyOneColor::refresh() {
  if (!partsFound_) findParts();
  // A sprite renderer takes precedence when the object has both kinds; with neither, nothing is
  // painted.
  if (mp_Renderer) {
    refreshRenderer();
  } else if (mp_UIRenderer) {
    refreshUI();
  }
}

bool SpriteOnlyOneColor::redraw() {
  // Only the chosen colour, in its palette value; every other pixel (and "no pixel") transparent.
  picture_drawing::PixelTable table{};
  // An index equal to kNoPixel would colour the empty pixels, so it is refused even if the palette
  // is that long. With no choice (-1) the table stays blank and the whole picture comes out
  // transparent.
  if (mn_OnlyColor >= 0 && static_cast<std::size_t>(mn_OnlyColor) < colors().size() &&
      mn_OnlyColor != PictureRecord::kNoPixel) {
    table[static_cast<std::size_t>(mn_OnlyColor)] = platform::Color32::from(colors()[static_cast<std::size_t>(mn_OnlyColor)]);
  }
  return picture_drawing::paint(m_Picture, table, mp_Texture, mp_Sprite);
}

void SpriteOnlyOneColor::refreshRenderer() {
  platform::SpriteRenderer* renderer = mp_Renderer.get();
  if (renderer == nullptr) return;
  redraw();
  renderer->material().setMainTexture(mp_Texture);
  renderer->setSprite(mp_Sprite);
  if (platform::SpriteRenderer* outline = mp_RendererOutline.get()) {
    outline->setSprite(mp_Sprite);
    if (platform::OutlineEffect* effect = mp_Effect_Outline.get()) {
      // -1 is an ordinary state and would turn into a huge std::size_t, so the range is tested
      // before the palette is read.
      if (mn_OnlyColor < 0 || static_cast<std::size_t>(mn_OnlyColor) >= colors().size()) {
        platform::logError("piece on '", gameObject().path(), "': no colour chosen for the outline");
        return;
      }
      Color colour = colors()[static_cast<std::size_t>(mn_OnlyColor)];
      // Full alpha and zero spread are the starting values of setOutEffect, whose tweens run from
      // the current values. They also make isOutEffect_Complete() false again after an earlier
      // completion.
      colour.a = 1.0F;
      effect->setColor(colour);
      effect->setSpread(0.0F);
    }
  }
}

void SpriteOnlyOneColor::refreshUI() {
  platform::UISprite* widget = mp_UIRenderer.get();
  if (widget == nullptr) return;
  redraw();
  widget->setTexture(mp_Texture);
  // The size comes from setSize, not from the picture; both sides start at 0, so it has to be set
  // before the widget is refreshed.
  widget->setSize(static_cast<float>(mn_DestSize_Width), static_cast<float>(mn_DestSize_Height));
}

void SpriteOnlyOneColor::setOutlineActive(bool active) {
  // Switches the whole child object, so the outline and teleport-in effects on it go together.
  if (platform::SpriteRenderer* outline = mp_RendererOutline.get()) outline->gameObject().setActive(active);
}

void SpriteOnlyOneColor::deliverComplete() {
  // The receiver and command are not cleared afterwards, so a later completion reports to them
  // again unless they are replaced.
  if (mp_Receiver && !mstr_Complete.empty()) platform::deliver(mp_Receiver, mstr_Complete);
}

void SpriteOnlyOneColor::setInEffect(platform::GameObject* target, const std::string& complete) {
  if (!partsFound_) findParts();
  if (platform::SpriteRenderer* renderer = mp_Renderer.get()) renderer->setSortingOrder(kBehindOrder);
  if (platform::SpriteRenderer* outline = mp_RendererOutline.get()) outline->setSortingOrder(kInFrontOrder);
  mp_Receiver = platform::ObjectRef(target);
  mstr_Complete = complete;
  if (auto* reflect = mp_Effect_Reflect.get()) reflect->setEnable(false);
  if (auto* outline = mp_Effect_Outline.get()) outline->setEnable(false);
  platform::GameObject* owner = &gameObject();
  if (auto* in = mp_Effect_In.get()) {
    // The effect starts at full fade and alpha; the tweens below take fade from 1 to 0.2 and alpha
    // from 1 to 0 in 1.5 seconds.
    in->setEnable(true);
    in->setFade(1.0F);
    in->setAlpha(1.0F);
  }
  setOutlineActive(true);
  // The callbacks hold references and test them at each call instead of keeping raw pointers. When
  // the effect is gone, a getter answers its tween's own end value.
  auto inRef = mp_Effect_In;
  auto self = platform::ComponentRef<SpriteOnlyOneColor>(objectRef(), this);
  // The fade carries the completion so the entrance ends exactly once, also when every tween is
  // completed at once by a release or a button.
  platform::Tweens::to(
      owner, [inRef] { return inRef ? inRef->fade() : 0.2F; },
      [inRef](float v) {
        if (inRef) inRef->setFade(v);
      },
      0.2F, kInSeconds)
      .onComplete([self] {
        if (self) self->setInEffect_Complete();
      });
  platform::Tweens::to(
      owner, [inRef] { return inRef ? inRef->alpha() : 0.0F; },
      [inRef](float v) {
        if (inRef) inRef->setAlpha(v);
      },
      0.0F, kInSeconds);
  if (auto* rainbow = mp_Effect_Rainbow.get()) {
    // The rainbow fades in while the teleport fades out. It stays on after the entrance and is
    // switched off by setCompleteEffect.
    rainbow->setEnable(true);
    rainbow->setAlpha(0.0F);
    auto rainbowRef = mp_Effect_Rainbow;
    platform::Tweens::to(
        owner, [rainbowRef] { return rainbowRef ? rainbowRef->alpha() : 1.0F; },
        [rainbowRef](float v) {
          if (rainbowRef) rainbowRef->setAlpha(v);
        },
        1.0F, kInSeconds);
  }
  if (SoundManager* sound = SoundManager::getInstance()) sound->PlayEffect("STAGEIN", 0.0F);
}

void SpriteOnlyOneColor::setInEffect_Complete() {
  setOutlineActive(false);
  if (auto* in = mp_Effect_In.get()) in->setEnable(false);
  // Delivered last, so the receiver finds the outline hidden and the entrance effect already off.
  deliverComplete();
}

// Only starts the shine and stores whom to tell; the command goes out when setOutEffect, called
// separately, has run its course.
void SpriteOnlyOneColor::setCompleteEffect(platform::GameObject* target, const std::string& complete) {
  if (!partsFound_) findParts();
  mp_Receiver = platform::ObjectRef(target);
  mstr_Complete = complete;
  if (auto* rainbow = mp_Effect_Rainbow.get()) rainbow->setEnable(false);
  if (auto* reflect = mp_Effect_Reflect.get()) reflect->setEnable(true);
}

void SpriteOnlyOneColor::setOutEffect() {
  if (!partsFound_) findParts();
  if (platform::SpriteRenderer* renderer = mp_Renderer.get()) renderer->setSortingOrder(kInFrontOrder);
  if (platform::SpriteRenderer* outline = mp_RendererOutline.get()) outline->setSortingOrder(kBehindOrder);
  setOutlineActive(true);
  // Teleport-in shares the child object with the outline, so it is turned off before the outline
  // effect is turned on.
  if (auto* in = mp_Effect_In.get()) in->setEnable(false);
  platform::OutlineEffect* outline = mp_Effect_Outline.get();
  if (outline == nullptr) {
    // Without an outline there is nothing to wait for.
    setCompleteEffect_Complete();
    return;
  }
  outline->setEnable(true);
  auto outlineRef = mp_Effect_Outline;
  auto self = platform::ComponentRef<SpriteOnlyOneColor>(objectRef(), this);
  platform::GameObject* owner = &gameObject();
  // Spread grows to 0.02 while the tween below takes alpha to 0 over the same second. Both end in
  // setOutEffect_Complete, which needs both results.
  platform::Tweens::to(
      owner, [outlineRef] { return outlineRef ? outlineRef->spread() : kOutSpread; },
      [outlineRef](float v) {
        if (outlineRef) outlineRef->setSpread(v);
      },
      kOutSpread, kOutSeconds)
      .onComplete([self] {
        if (self) self->setOutEffect_Complete();
      });
  platform::Tweens::to(
      owner, [outlineRef] { return outlineRef ? outlineRef->color().a : 0.0F; },
      [outlineRef](float v) {
        if (!outlineRef) return;
        // The colour is read back and only its alpha changed, so the outline keeps the palette
        // colour set by refreshRenderer.
        Color colour = outlineRef->color();
        colour.a = v;
        outlineRef->setColor(colour);
      },
      0.0F, kOutSeconds)
      .onComplete([self] {
        if (self) self->setOutEffect_Complete();
      });
}

void SpriteOnlyOneColor::setOutEffect_Complete() {
  setOutlineActive(false);
  // The test below uses exact equality, so each tween must end by writing its end value unrounded.
  // If spread is 0.02 but alpha still 0.01, this call stops and the other tween's call reports the
  // end.
  const platform::OutlineEffect* outline = mp_Effect_Outline.get();
  if (outline == nullptr) return;
  // Runs once per tween; only the second of the two goes on.
  if (outline->spread() == kOutSpread && outline->color().a == 0.0F) setCompleteEffect_Complete();
}

void SpriteOnlyOneColor::setCompleteEffect_Complete() {
  if (auto* reflect = mp_Effect_Reflect.get()) reflect->setEnable(false);
  deliverComplete();
}

bool SpriteOnlyOneColor::isOutEffect_Complete() const {
  const platform::OutlineEffect* outline = mp_Effect_Outline.get();
  // Without an outline the answer is false, even after setOutEffect has reported completion at
  // once.
  return outline != nullptr && outline->color().a == 0.0F;
}
