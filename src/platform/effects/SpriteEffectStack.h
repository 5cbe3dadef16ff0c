// The worker behind a sprite's effects: it remembers the plain picture the game gave the object's
// world sprite renderer (or, without one, its UI sprite widget), draws every effect that is on
// into a texture it owns, and shows that in the plain one's place. It redraws only when a
// parameter, an effect's switch or the plain picture changed, or (with an animated effect on) at
// most 30 times a second; with every effect off it gives the plain picture back. Added by the
// first effect on an object; may also be placed in a scene file.
//
// On a UI sprite the picture is the widget's whole texture, stretched over the widget as before;
// effects draw nothing outside it there (the widget's rectangle does not grow for an outline).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/effects/EffectImage.h"
#include "platform/engine/Component.h"
#include "platform/render/Sprite.h"

namespace platform {

class SpriteEffect;
class SpriteRenderer;
class UISprite;

class SpriteEffectStack : public Component {
 public:
  // Animated effects are redrawn at most this often (per second).
  static constexpr double kAnimationRate = 30.0;

  SpriteEffectStack() = default;
  // A copy starts with no texture of its own; it takes the original's plain sprite.
  SpriteEffectStack(const SpriteEffectStack& other);

  // The stack on `object`, added when there is none.
  static SpriteEffectStack& on(GameObject& object);

  // Asks for a redraw at the next refresh.
  void markChanged() { dirty_ = true; }
  // Redraws now when anything changed (the frame's late update calls it).
  void refresh();

  // The sprite the game gave the renderer, without effects (null before any). On a UI sprite, a
  // sprite of the widget's whole plain texture.
  const SpriteRef& plainSprite() const { return plain_; }
  // The texture the effects are drawn into (null before the first redraw).
  const TextureRef& texture() const { return texture_; }
  // How many times the effects were drawn, and how many times the texture was applied for upload.
  std::uint64_t rebuildCount() const { return rebuilds_; }
  std::uint64_t uploadCount() const { return uploads_; }

 protected:
  void awake() override { dirty_ = true; }
  // Reports an object that has effects but nothing to draw them on.
  void start() override;
  void lateUpdate() override { refresh(); }

 private:
  // What the effects show on: the renderer when there is one, else the widget.
  struct Target {
    SpriteRenderer* renderer = nullptr;
    UISprite* widget = nullptr;
  };
  // Notice a new plain picture on the target; true when the picture must be drawn again.
  bool takePlainSprite(SpriteRenderer& renderer);
  bool takePlainTexture(UISprite& widget);
  bool checkPlainTexture(bool changed);
  void collectShowing();
  void showPlain(Target target);
  void draw(Target target, double now);
  void makeOutput(int pad);

  SpriteRef plain_;
  std::uint64_t plainRevision_ = 0;
  SpriteRef output_;
  SpriteRef inherited_;  // the original's output after a template copy, until the first redraw
  TextureRef inheritedTexture_;
  std::string plainPath_;  // the widget's texture resource path, given back with its texture
  // Shared, not destroyed with the object: a template copy may still show it until its own redraw.
  TextureRef texture_;
  EffectImage image_;
  std::vector<Color32> canvas_;
  std::vector<SpriteEffect*> showing_;
  bool dirty_ = true;
  bool imageStale_ = true;
  bool outputShown_ = false;  // the renderer was last given our sprite
  bool animating_ = false;
  double nextFrame_ = 0.0;
  std::uint64_t rebuilds_ = 0;
  std::uint64_t uploads_ = 0;
};

}  // namespace platform
