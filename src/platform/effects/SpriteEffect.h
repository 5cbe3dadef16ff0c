// The base of the sprite effects: a component on an object with a world sprite renderer (or a UI
// sprite widget), with an enable flag and its own parameters. The object's SpriteEffectStack draws every effect that is
// on, in component order, into a texture of its own and shows that instead of the plain sprite.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/effects/EffectImage.h"
#include "platform/engine/Component.h"

namespace platform {

class SpriteEffectStack;

class SpriteEffect : public Component {
 public:
  // The effect's switch (scene field "enable", default off). Separate from the component's own
  // enabled switch; both must be on for the effect to show.
  bool enable() const { return enable_; }
  void setEnable(bool on);
  // On, and its component active and enabled.
  bool isShowing() const { return enable_ && isActiveAndEnabled(); }

  // True when the picture changes with time while the effect is on (redrawn up to 30 times a
  // second); false when it changes only with the parameters.
  virtual bool animated() const { return false; }
  // Pixels the effect may draw outside a w x h picture, on every side.
  virtual int padding(int /*width*/, int /*height*/) const { return 0; }
  // Draws the effect onto `canvas` (the image's size; it holds the picture as the effects before
  // this one left it). `image` is the plain picture with its masks; `seconds` is the clock.
  virtual void render(const EffectImage& image, std::vector<Color32>& canvas, double seconds) const = 0;

  // Bumped by every change that alters the picture.
  std::uint64_t version() const { return version_; }
  // Redraws and texture uploads of the sprite this effect sits on (0 before the first).
  std::uint64_t rebuildCount() const;
  std::uint64_t uploadCount() const;

  // Reads "enable" and then the effect's own parameters.
  void readFields(FieldReader& fields) override;

 protected:
  SpriteEffect() = default;
  SpriteEffect(const SpriteEffect& other) = default;

  // The parameters of the concrete effect.
  virtual void readParams(FieldReader& fields) = 0;
  // Call after a parameter changed: the sprite is redrawn at the end of the frame's updates.
  void changed();
  // Clock time (seconds) at which the effect was last switched on, for effects that run from there.
  double onSince() const { return onSince_; }

  void awake() override;
  void onEnable() override { changed(); }
  void onDisable() override { changed(); }

 private:
  SpriteEffectStack* stack() const;

  bool enable_ = false;
  std::uint64_t version_ = 0;
  double onSince_ = 0.0;
};

// Sets `field` to `value` and reports whether it changed; effects use it in their setters.
template <typename T>
bool assignChanged(T& field, T value) {
  if (field == value) return false;
  field = value;
  return true;
}

}  // namespace platform
