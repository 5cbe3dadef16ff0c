// VelColorChange: the hue cycle of a sprite's colour and its scene fields.
#include "util/VelColorChange.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Widgets.h"
#include "util/VelUtility.h"

// Drives the colour of one target, a world sprite or else a UI sprite, around the hue circle.
// awake() picks the target and keeps its colour, set() loads saturation, value and period and
// restarts the clock, and update() turns the elapsed share of the period into a hue while enabled.
// Colours go out through show(), which disable() also uses to put the kept colour back.
void VelColorChange::set(float S, float V, float time) {
  if (!(time > 0.0F)) {
    platform::logError("VelColorChange.set: the period must be above 0 seconds, not ", time);
    return;
  }
  mf_S = S;
  mf_V = V;
  mf_Time = time;
  mf_CurrentTime = 0.0F;
  enable = true;
}

void VelColorChange::set(float time) {
  // Saturation and value of the RGB colour; its hue is not needed.
  float high = std::max({m_ChangeColor.r, m_ChangeColor.g, m_ChangeColor.b});
  // For (0.5, 0.25, 0) the high is 0.5 and the low 0, which gives saturation 1 and value 0.5.
  // Black has a high of 0, so it gets saturation 0 instead of a division by zero.
  float low = std::min({m_ChangeColor.r, m_ChangeColor.g, m_ChangeColor.b});
  set(high > 0.0F ? (high - low) / high : 0.0F, high, time);
}

void VelColorChange::disable() {
  enable = false;
  show(m_OriginalColor);
}

void VelColorChange::awake() {
  if (!mp_Sprite) mp_Sprite = gameObject().getComponentRef<platform::SpriteRenderer>();
  // Looked up only without a world sprite, because show() prefers mp_Sprite.
  if (!mp_Sprite && !mp_UIImage) mp_UIImage = gameObject().getComponentRef<platform::UISprite>();
  if (platform::SpriteRenderer* sprite = mp_Sprite.get()) {
    m_OriginalColor = sprite->color();
  } else if (platform::UISprite* image = mp_UIImage.get()) {
    m_OriginalColor = image->color();
  }
}

void VelColorChange::update() {
  // The negated comparison also refuses a NaN period; the hue division below needs a period above
  // 0.
  if (!enable || !(mf_Time > 0.0F)) return;
  mf_CurrentTime += platform::Time::deltaTime();
  if (mf_CurrentTime > mf_Time) mf_CurrentTime -= mf_Time;
  double hue = 360.0 * static_cast<double>(mf_CurrentTime) / static_cast<double>(mf_Time);
  show(VelUtility::ChangeHSVtoRGB(hue, mf_S, mf_V));
}

void VelColorChange::show(platform::Color color) {
  if (platform::SpriteRenderer* sprite = mp_Sprite.get()) {
    sprite->setColor(color);
  } else if (platform::UISprite* image = mp_UIImage.get()) {
    image->setColor(color);
  }
}

void VelColorChange::readFields(platform::FieldReader& fields) {
  fields.read("enable", enable);
  fields.readRef("mp_Sprite", mp_Sprite);
  fields.readRef("mp_UIImage", mp_UIImage);
  fields.read("mf_S", mf_S);
  fields.read("mf_V", mf_V);
  fields.read("mf_Time", mf_Time);
  fields.read("m_ChangeColor", m_ChangeColor);
  if (!(mf_Time > 0.0F)) fields.error("mf_Time", "must be above 0 seconds");
}

void registerColorChange() { platform::ComponentRegistry::add<VelColorChange>("VelColorChange"); }
