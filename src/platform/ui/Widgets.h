// The UI widget kit's drawn parts: panels (alpha, depth, clipping), widgets (size, pivot, colour,
// alpha, depth) and sprites (simple, 9-slice, filled). Labels are in UILabel.h.
//
// UI coordinates: canvas units of the virtual 1080 x 1920 portrait canvas (see UIRoot.h), origin
// at the UI Root's position (the canvas centre), x right, y up. A widget's position is its
// object's position; its rectangle is width x height around it, placed by its pivot.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"
#include "platform/ui/FreshOnCopy.h"

namespace platform {

// What a widget needs to draw itself: the device and where the canvas lies on the screen.
struct UIDrawContext {
  RenderDevice& device;
  float scale = 1.0F;     // screen pixels per canvas unit
  Vec2 screenCentre;      // pixel position of the UI Root (the canvas origin)
  Vec3 rootPosition;      // world position of the UI Root
  float alpha = 1.0F;     // the widget's alpha times every panel's and widget's above it

  // A world rectangle of the UI tree as screen pixels (origin bottom-left), snapped to whole
  // pixels so edges stay crisp.
  Rect toScreen(Rect world) const;
};

// A group of widgets: its alpha multiplies every widget below it, its depth orders its widgets
// against other panels' (higher draws later, on top; a panel inside another sorts by its own
// depth), and it may clip what lies below it to a rectangle (scroll views; nested clips meet).
class UIPanel : public Component {
 public:
  float alpha() const { return alpha_; }
  void setAlpha(float alpha) { alpha_ = alpha; }
  int depth() const { return depth_; }
  void setDepth(int depth) { depth_ = depth; }
  bool clipping() const { return clipping_; }
  void setClipping(bool on) { clipping_ = on; }
  // The clip rectangle by centre and size, canvas units relative to the panel's object.
  Vec2 clipCenter() const { return clipCenter_; }
  Vec2 clipSize() const { return clipSize_; }
  void setClipRect(Vec2 center, Vec2 size) {
    clipCenter_ = center;
    clipSize_ = size;
  }
  // The clip rectangle in world units.
  Rect worldClipRect() const;

  // Scene fields: "alpha" (1), "depth" (0), "clipping" (false), "clipCenter" ([0, 0]),
  // "clipSize" ([0, 0]).
  void readFields(FieldReader& fields) override;

 private:
  float alpha_ = 1.0F;
  int depth_ = 0;
  bool clipping_ = false;
  Vec2 clipCenter_;
  Vec2 clipSize_;
};

// A rectangle of the UI: size, pivot, colour, alpha and depth. The plain widget draws nothing (a
// holder for layout, fades and hit boxes); sprites and labels derive from it. Its alpha
// multiplies into the widgets below it, like a panel's; its colour only tints itself.
class UIWidget : public Component {
 public:
  float width() const { return width_; }
  float height() const { return height_; }
  void setWidth(float width) { width_ = width; }
  void setHeight(float height) { height_ = height; }
  void setSize(float width, float height) {
    width_ = width;
    height_ = height;
  }
  Vec2 pivot() const { return pivot_; }
  void setPivot(Vec2 pivot) { pivot_ = pivot; }
  Color color() const { return color_; }
  void setColor(Color color) { color_ = color; }
  float alpha() const { return alpha_; }
  void setAlpha(float alpha) { alpha_ = alpha; }
  // Orders widgets within their panel: higher draws later (on top) and is hit first.
  int depth() const { return depth_; }
  void setDepth(int depth) { depth_ = depth; }

  // The size used for layout and drawing (labels without a set size measure their text).
  virtual Vec2 drawSize() const { return {width_, height_}; }
  // The widget's rectangle in its object's space (canvas units, before scale).
  Rect localRect() const;
  // The rectangle in world units (position and world scale applied).
  Rect worldRect() const;

  virtual void draw(const UIDrawContext& context);
  // The screen pixels `draw` may touch (origin bottom-left), so a widget scrolled out of its
  // clipping panel can be passed over: the rectangle by default.
  virtual Rect screenRect(const UIDrawContext& context) const;

  // Scene fields: "width", "height" (canvas units), "pivot" ([0.5, 0.5]), "color" (white),
  // "alpha" (1), "depth" (0).
  void readFields(FieldReader& fields) override;

 private:
  float width_ = 100.0F;
  float height_ = 100.0F;
  Vec2 pivot_{0.5F, 0.5F};
  Color color_ = Color::white();
  float alpha_ = 1.0F;
  int depth_ = 0;
};

// A widget that shows a texture (a resource by path, or one made in code), or a plain colour
// block without one, tinted by the widget colour.
//   simple: the whole texture stretched over the rectangle
//   sliced: 9-slice; the borders (texture pixels, left/bottom/right/top) keep their size, one
//           texture pixel per canvas unit, and the middle stretches
//   filled: the left `fillAmount` part of the texture over the same part of the rectangle
class UISprite : public UIWidget {
 public:
  enum class Type { Simple, Sliced, Filled };

  const std::string& texturePath() const { return path_; }
  // Loads the texture resource at `path` ("UI/panel" reads "UI/panel.png"); textures of the same
  // path are shared while in use. False (and logged) when it is missing; the sprite then shows a
  // colour block.
  bool setTexturePath(const std::string& path);
  // A texture made in code; the caller keeps it alive as long as it likes, the sprite holds a share.
  void setTexture(TextureRef texture);
  const TextureRef& texture() const { return texture_; }

  Type type() const { return type_; }
  void setType(Type type) { type_ = type; }
  // Left, bottom, right, top in texture pixels.
  std::array<float, 4> border() const { return border_; }
  void setBorder(std::array<float, 4> border) { border_ = border; }
  float fillAmount() const { return fill_; }
  void setFillAmount(float amount);

  void draw(const UIDrawContext& context) override;

  // Scene fields: those of UIWidget, "texture" (resource path), "spriteType" ("simple",
  // "sliced", "filled"), "border" ([left, bottom, right, top]), "fillAmount" (1).
  void readFields(FieldReader& fields) override;

 private:
  std::string path_;
  TextureRef texture_;
  Type type_ = Type::Simple;
  std::array<float, 4> border_{};
  float fill_ = 1.0F;
};

}  // namespace platform
