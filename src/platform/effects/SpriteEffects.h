// The effects of the pack. Each is a component placed on an object with a world sprite renderer
// (or a UI sprite). Parameters are held to their ranges and are drawn at the next late update, so
// a change made by a tween (which runs after the late updates) shows one frame later.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/effects/SpriteEffect.h"
#include "platform/engine/Math.h"

namespace platform {

// Breaks the picture into blocks that vanish in a fixed noisy order, with a thin glowing edge at
// the front. amount 1: nothing drawn; 0: the picture unchanged.
class PixelDissolveEffect : public SpriteEffect {
 public:
  float amount() const { return amount_; }
  void setAmount(float amount);
  void render(const EffectImage& image, std::vector<Color32>& canvas, double seconds) const override;

 protected:
  void readParams(FieldReader& fields) override;

 private:
  float amount_ = 0.0F;
};

// The picture materialising out of bright scanlines and sparkles. fade 1: only the lines and
// sparkles; 0: the solid picture. alpha scales the whole (0: invisible).
class TeleportInEffect : public SpriteEffect {
 public:
  float fade() const { return fade_; }
  void setFade(float fade);
  float alpha() const { return alpha_; }
  void setAlpha(float alpha);
  bool animated() const override { return alpha_ > 0.0F && fade_ > 0.0F; }
  void render(const EffectImage& image, std::vector<Color32>& canvas, double seconds) const override;

 protected:
  void readParams(FieldReader& fields) override;

 private:
  float fade_ = 1.0F;
  float alpha_ = 1.0F;
};

// A flowing rainbow over the picture's covered pixels, mixed in by alpha (0: unchanged).
class PlasmaRainbowEffect : public SpriteEffect {
 public:
  float alpha() const { return alpha_; }
  void setAlpha(float alpha);
  bool animated() const override { return alpha_ > 0.0F; }
  void render(const EffectImage& image, std::vector<Color32>& canvas, double seconds) const override;

 protected:
  void readParams(FieldReader& fields) override;

 private:
  float alpha_ = 1.0F;
  mutable std::vector<float> across_, up_, diagonal_;  // wave tables, kept between redraws
};

// A bright diagonal band sweeping across the covered pixels, from the moment it is switched on.
class ShinyReflectionEffect : public SpriteEffect {
 public:
  // One sweep across the picture and the pause after it, in seconds.
  static constexpr double kSweepSeconds = 0.8;
  static constexpr double kPauseSeconds = 0.5;
  bool animated() const override { return true; }
  void render(const EffectImage& image, std::vector<Color32>& canvas, double seconds) const override;

 protected:
  void readParams(FieldReader& fields) override;
};

// A band of `color` around the picture's shape, `spread` wide in fractions of the picture's larger
// side (0.02 of a 600-pixel picture is 12 pixels). spread 0 or a transparent colour: no band.
class OutlineEffect : public SpriteEffect {
 public:
  Color color() const { return color_; }
  void setColor(Color color);
  float spread() const { return spread_; }
  void setSpread(float spread);
  // Band width in pixels for a w x h picture.
  float bandPixels(int width, int height) const;
  int padding(int width, int height) const override;
  void render(const EffectImage& image, std::vector<Color32>& canvas, double seconds) const override;

 protected:
  void readParams(FieldReader& fields) override;

 private:
  Color color_ = Color::white();
  float spread_ = 0.0F;
};

// The picture crumbling from the bottom up: blocks drop and fade away in a fixed, noisy order.
// amount 1: all gone; 0: the picture unchanged.
class PixelDieEffect : public SpriteEffect {
 public:
  float amount() const { return amount_; }
  void setAmount(float amount);
  void render(const EffectImage& image, std::vector<Color32>& canvas, double seconds) const override;

 protected:
  void readParams(FieldReader& fields) override;

 private:
  float amount_ = 0.0F;
  // The picture before the fall, each column's drift and the bottom rows' fade, kept between redraws.
  mutable std::vector<Color32> scratch_;
  mutable std::vector<float> drifts_;
  mutable std::vector<int> edgeFade_;
};

// Registers the effects and the stack for scene files: "PixelDissolveEffect", "TeleportInEffect",
// "PlasmaRainbowEffect", "ShinyReflectionEffect", "OutlineEffect", "PixelDieEffect",
// "SpriteEffectStack".
void registerEffectComponents();

}  // namespace platform
