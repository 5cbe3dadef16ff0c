// The sprite effects' worker: plain-sprite tracking, the redraw rule and the owned texture.
#include "platform/effects/SpriteEffectStack.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/effects/SpriteEffect.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Widgets.h"

namespace platform {

namespace {

// The border around the picture grows in steps of this many pixels, so a growing outline makes a
// new texture only now and then.
constexpr int kPadStep = 16;

bool usable(const SpriteRef& sprite) {
  return sprite && sprite->texture && !sprite->texture->isDestroyed() && sprite->texture->width() > 0 &&
         std::lround(sprite->rect.width) >= 1 && std::lround(sprite->rect.height) >= 1;
}

}  // namespace

SpriteEffectStack::SpriteEffectStack(const SpriteEffectStack& other)
    : Component(other),
      plain_(other.plain_),
      plainRevision_(other.plainRevision_),
      inherited_(other.output_ ? other.output_ : other.inherited_),
      inheritedTexture_(other.texture_ ? other.texture_ : other.inheritedTexture_),
      plainPath_(other.plainPath_) {}

SpriteEffectStack& SpriteEffectStack::on(GameObject& object) {
  if (auto* stack = object.getComponent<SpriteEffectStack>()) return *stack;
  return *object.addComponent<SpriteEffectStack>();
}

void SpriteEffectStack::start() {
  if (gameObject().getComponent<SpriteRenderer>() == nullptr && gameObject().getComponent<UISprite>() == nullptr) {
    logError("sprite effects on \"", gameObject().path(), "\" have no SpriteRenderer or UISprite to draw on; ",
             "add one to the object (effects draw nothing without it)");
  }
}

void SpriteEffectStack::refresh() {
  GameObject* owner = objectRef().get();
  if (owner == nullptr) return;
  Target target{owner->getComponent<SpriteRenderer>(), nullptr};
  if (target.renderer == nullptr) target.widget = owner->getComponent<UISprite>();
  if (target.renderer == nullptr && target.widget == nullptr) return;
  const bool plainChanged =
      target.renderer != nullptr ? takePlainSprite(*target.renderer) : takePlainTexture(*target.widget);
  const double now = Time::time();
  // A hair of slack so a fixed 1/60 s step redraws on exactly every second frame.
  const bool due = animating_ && now + 1e-6 >= nextFrame_;
  if (!dirty_ && !plainChanged && !due) return;
  dirty_ = false;
  collectShowing();
  if (showing_.empty() || !usable(plain_)) {
    showPlain(target);
    return;
  }
  draw(target, now);
}

bool SpriteEffectStack::takePlainSprite(SpriteRenderer& renderer) {
  const SpriteRef& current = renderer.sprite();
  const bool ours = current && (current == output_ || current == inherited_);
  bool changed = false;
  if (!ours && current != plain_) {
    plain_ = current;
    inherited_.reset();
    imageStale_ = true;
    changed = true;
  } else if (!ours && outputShown_) {
    changed = true;  // the same plain sprite was given again over ours
  }
  return checkPlainTexture(changed);
}

bool SpriteEffectStack::takePlainTexture(UISprite& widget) {
  const TextureRef& current = widget.texture();
  const bool ours = current && (current == texture_ || current == inheritedTexture_);
  bool changed = false;
  if (!ours && current != (plain_ ? plain_->texture : nullptr)) {
    plain_.reset();
    if (current && current->width() > 0) {
      const Rect whole{0.0F, 0.0F, static_cast<float>(current->width()), static_cast<float>(current->height())};
      plain_ = Sprite::create(current, whole, {0.5F, 0.5F}, 1.0F);
    }
    plainPath_ = widget.texturePath();
    inheritedTexture_.reset();
    imageStale_ = true;
    changed = true;
  } else if (!ours && outputShown_) {
    changed = true;  // the same plain texture was given again over ours
  }
  return checkPlainTexture(changed);
}

bool SpriteEffectStack::checkPlainTexture(bool changed) {
  if (!plain_ || !plain_->texture) return changed;
  // The game destroyed its picture: show that, not our copy of it.
  if (outputShown_ && plain_->texture->isDestroyed()) return true;
  const std::uint64_t revision = plain_->texture->revision();
  if (revision != plainRevision_) {
    // Pixels written into the plain texture and applied count as a new picture too.
    imageStale_ = true;
    plainRevision_ = revision;
    return true;
  }
  return changed;
}

void SpriteEffectStack::collectShowing() {
  showing_.clear();
  GameObject& owner = gameObject();
  for (std::size_t i = 0; i < owner.componentCount(); ++i) {
    auto* effect = dynamic_cast<SpriteEffect*>(owner.component(i));
    if (effect != nullptr && effect->isShowing()) showing_.push_back(effect);
  }
}

void SpriteEffectStack::showPlain(Target target) {
  if (target.renderer != nullptr) {
    if (target.renderer->sprite() != plain_) target.renderer->setSprite(plain_);
  } else if (outputShown_) {
    if (!plainPath_.empty()) {
      target.widget->setTexturePath(plainPath_);
    } else {
      target.widget->setTexture(plain_ ? plain_->texture : nullptr);
    }
  }
  outputShown_ = false;
  animating_ = false;
}

void SpriteEffectStack::draw(Target target, double now) {
  const int w = static_cast<int>(std::lround(plain_->rect.width));
  const int h = static_cast<int>(std::lround(plain_->rect.height));
  int pad = 0;
  // A widget stretches its texture over a fixed rectangle, so a border would shrink the picture.
  if (target.renderer != nullptr) {
    for (const SpriteEffect* effect : showing_) pad = std::max(pad, effect->padding(w, h));
    pad = (pad + kPadStep - 1) / kPadStep * kPadStep;
  }
  if (imageStale_ || pad != image_.pad() || !output_) {
    const Texture& source = *plain_->texture;
    image_.assign(source.pixels32(), source.width(), static_cast<int>(std::lround(plain_->rect.x)),
                  static_cast<int>(std::lround(plain_->rect.y)), w, h, pad);
    imageStale_ = false;
    makeOutput(pad);
  }
  canvas_ = image_.pixels();
  animating_ = false;
  for (const SpriteEffect* effect : showing_) {
    effect->render(image_, canvas_, now);
    animating_ = animating_ || effect->animated();
  }
  ++rebuilds_;
  texture_->setPixels32(canvas_);
  texture_->apply();
  ++uploads_;
  if (target.renderer != nullptr) {
    if (target.renderer->sprite() != output_) target.renderer->setSprite(output_);
  } else if (target.widget->texture() != texture_) {
    target.widget->setTexture(texture_);
  }
  outputShown_ = true;
  if (animating_) nextFrame_ = now + 1.0 / kAnimationRate;
}

void SpriteEffectStack::makeOutput(int pad) {
  const int cw = image_.width();
  const int ch = image_.height();
  if (!texture_ || texture_->width() != cw || texture_->height() != ch) {
    if (texture_) texture_->destroy();
    texture_ = Texture::create(cw, ch);
  }
  texture_->setFilterMode(plain_->texture->filterMode());
  // The border moves the pivot so the picture stays exactly where the plain sprite put it.
  const float padF = static_cast<float>(pad);
  Vec2 pivot{(plain_->pivot.x * plain_->rect.width + padF) / static_cast<float>(cw),
             (plain_->pivot.y * plain_->rect.height + padF) / static_cast<float>(ch)};
  output_ = Sprite::create(texture_, {0.0F, 0.0F, static_cast<float>(cw), static_cast<float>(ch)}, pivot,
                           plain_->pixelsPerUnit);
}

}  // namespace platform
