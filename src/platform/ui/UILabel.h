// Labels: UTF-8 text through the game font, a widget of the UI kit (Widgets.h).
#pragma once

#include <string>

#include "platform/engine/Math.h"
#include "platform/render/Texture.h"
#include "platform/ui/FreshOnCopy.h"
#include "platform/ui/Widgets.h"

namespace platform {

// Text in the game font (Nanum Gothic, "Fonts/<font>.ttf" from the resources), rendered at the
// real pixel scale of the screen so it is crisp at any window size. The texture is made again
// only when the text, the style or the screen scale changes; the text is shown as given.
// Width 0 (or height 0) takes that size from the text; with `wrap` the text wraps within width.
class UILabel : public UIWidget {
 public:
  enum class Align { Left, Center, Right };

  const std::string& text() const { return text_; }
  void setText(const std::string& text);
  float fontSize() const { return fontSize_; }
  void setFontSize(float size);
  const std::string& font() const { return font_; }
  void setFont(const std::string& font);
  Align alignment() const { return align_; }
  void setAlignment(Align align);
  bool wrap() const { return wrap_; }
  void setWrap(bool wrap);
  // Outline thickness in canvas units (0: none) and colour.
  void setOutline(float size, Color color);
  // Shadow offset in canvas units (x right, y up; [0, 0]: none) and colour.
  void setShadow(Vec2 offset, Color color);

  Vec2 drawSize() const override;
  // The rendered text's size in canvas units at the present screen scale.
  Vec2 textSize() const;
  // How many times the text has been rendered into a texture.
  int renderCount() const { return renderCount_; }
  // The texture for the present screen scale, rendered first if anything changed.
  const TextureRef& renderedTexture() const;

  void draw(const UIDrawContext& context) override;
  // The rendered text as drawn, which may reach past a rectangle narrower than the text.
  Rect screenRect(const UIDrawContext& context) const override;

  // Scene fields: those of UIWidget (width and height default to 0: size from the text),
  // "text", "fontSize" (40 canvas units), "font" ("NanumGothic"), "alignment" ("left",
  // "center", "right"; default "center"), "wrap" (false), "outline" (0), "outlineColor"
  // (black), "shadow" ([0, 0]), "shadowColor" (black, half transparent).
  void readFields(FieldReader& fields) override;

  UILabel();

 private:
  void render(float scale) const;
  float currentScale() const;

  std::string text_;
  float fontSize_ = 40.0F;
  std::string font_ = "NanumGothic";
  Align align_ = Align::Center;
  bool wrap_ = false;
  float outline_ = 0.0F;
  Color outlineColor_ = Color::black();
  Vec2 shadow_;
  Color shadowColor_{0.0F, 0.0F, 0.0F, 0.5F};

  // Render cache: what the texture was made from.
  mutable FreshOnCopy<TextureRef> texture_;
  mutable FreshOnCopy<bool> valid_;  // the texture matches the fields below and the text
  mutable float renderedScale_ = 0.0F;
  mutable Color renderedColor_;
  mutable float renderedWidth_ = 0.0F;
  mutable int renderCount_ = 0;
};

}  // namespace platform
