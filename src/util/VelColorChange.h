// VelColorChange: cycles the hue of a sprite's colour, once around the colour wheel per period,
// at a fixed saturation and value; disable() gives the sprite its first colour back.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/ObjectRef.h"

namespace platform {
class SpriteRenderer;
class UISprite;
}

class VelColorChange : public platform::Component {
 public:
  bool enable = false;
  // The sprite whose colour cycles; taken from the own object at creation when not set.
  platform::ComponentRef<platform::SpriteRenderer> mp_Sprite;
  // The UI sprite used instead when there is no world sprite; also taken from the own object.
  platform::ComponentRef<platform::UISprite> mp_UIImage;
  float mf_S = 1.0F;            // saturation 0..1
  float mf_V = 1.0F;            // value 0..1
  float mf_Time = 1.0F;         // seconds per full hue cycle
  float mf_CurrentTime = 0.0F;  // seconds into the present cycle
  platform::Color m_OriginalColor = platform::Color::white();
  platform::Color m_ChangeColor = platform::Color::white();

  // Starts the cycle at hue 0 with saturation S, value V and a period of `time` seconds (above 0;
  // anything else is refused with a log line and changes nothing).
  void set(float S, float V, float time);
  // As above, with the saturation and value of m_ChangeColor.
  void set(float time);
  // Stops the cycle and gives the target back m_OriginalColor.
  void disable();

  // Scene fields: "enable", "mp_Sprite", "mp_UIImage" (object paths), "mf_S", "mf_V", "mf_Time",
  // "m_ChangeColor".
  void readFields(platform::FieldReader& fields) override;

 protected:
  void awake() override;
  void update() override;

 private:
  void show(platform::Color color);
};

// Registers "VelColorChange" for scene files.
void registerColorChange();
