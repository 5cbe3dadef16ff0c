// Labels: UTF-8 text rasterised at the screen's pixel scale, with optional outline and shadow
// composed on the CPU, cached until the text, the style or the scale changes.
#include "platform/ui/UILabel.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "platform/base/Log.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/render/TextRaster.h"
#include "platform/ui/UIRoot.h"

namespace platform {

namespace {

using Image = TextImage;

// Straight-alpha "over": `top` drawn onto `dst` at (x, y), rows counted from the top.
void drawOver(Image& dst, const Image& top, int x, int y) {
  for (int row = 0; row < top.height; ++row) {
    int dy = y + row;
    // Rows and columns outside the destination are skipped, so any offset, even a negative one, is
    // allowed.
    if (dy < 0 || dy >= dst.height) continue;
    for (int col = 0; col < top.width; ++col) {
      int dx = x + col;
      if (dx < 0 || dx >= dst.width) continue;
      const Color32 s = top.pixels[static_cast<std::size_t>(row * top.width + col)];
      // Besides saving work, this keeps the combined alpha above zero, and the mix below divides
      // by it.
      if (s.a == 0) continue;
      Color32& d = dst.pixels[static_cast<std::size_t>(dy * dst.width + dx)];
      float sa = static_cast<float>(s.a) / 255.0F;
      float da = static_cast<float>(d.a) / 255.0F;
      // The destination shows only through what the top leaves uncovered: alpha 128 over alpha 128
      // gives 192. Colours are weighted by the same shares and divided by the result, since the
      // stored colours are not premultiplied.
      float oa = sa + da * (1.0F - sa);
      auto mix = [&](std::uint8_t sc, std::uint8_t dc) {
        float v = (static_cast<float>(sc) * sa + static_cast<float>(dc) * da * (1.0F - sa)) / oa;
        return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
      };
      d = {mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), static_cast<std::uint8_t>(std::lround(oa * 255.0F))};
    }
  }
}

// `image`'s shape in one colour (its alpha times the colour's).
Image tinted(const Image& image, Color color) {
  Image out = image;
  Color32 c = Color32::from(color);
  for (Color32& p : out.pixels) {
    // The product is computed as int, so it cannot overflow a byte: 128 x 128 / 255 gives 64.
    p = {c.r, c.g, c.b, static_cast<std::uint8_t>(p.a * c.a / 255)};
  }
  return out;
}

}  // namespace

// A zero size on an axis means that drawSize takes the text's own size there.
UILabel::UILabel() { setSize(0.0F, 0.0F); }

void UILabel::setText(const std::string& text) {
  // Setting the same text again keeps the cached texture, so callers may do it every frame. Like
  // the other setters, this one only marks the cache as stale; the rendering waits until
  // renderedTexture is next called.
  if (text == text_) return;
  text_ = text;
  valid_.value = false;
}

void UILabel::setFontSize(float size) {
  if (size == fontSize_) return;
  fontSize_ = size;
  valid_.value = false;
}

void UILabel::setFont(const std::string& font) {
  if (font == font_) return;
  font_ = font;
  valid_.value = false;
}

void UILabel::setAlignment(Align align) {
  if (align == align_) return;
  align_ = align;
  valid_.value = false;
}

void UILabel::setWrap(bool wrap) {
  if (wrap == wrap_) return;
  wrap_ = wrap;
  valid_.value = false;
}

void UILabel::setOutline(float size, Color color) {
  if (size == outline_ && color == outlineColor_) return;
  outline_ = size;
  outlineColor_ = color;
  valid_.value = false;
}

void UILabel::setShadow(Vec2 offset, Color color) {
  if (offset == shadow_ && color == shadowColor_) return;
  shadow_ = offset;
  shadowColor_ = color;
  valid_.value = false;
}

float UILabel::currentScale() const {
  // Before the object is placed under a root the label renders at one pixel per unit.
  return UIRoot::of(gameObject()) != nullptr ? UIRoot::scale() : 1.0F;
}

const TextureRef& UILabel::renderedTexture() const {
  float scale = currentScale();
  // The width matters only to wrapped text; an unwrapped label can be resized without rendering
  // again.
  bool wrapChanged = wrap_ && renderedWidth_ != width();
  // The colour's alpha is applied when drawn, so a fade does not render the text again.
  Color rgb = color();
  rgb.a = 1.0F;
  // The one place that decides on a new rendering. Measuring, placing and drawing all fetch the
  // texture through here, so they agree on the same image.
  if (!valid_.value || scale != renderedScale_ || rgb != renderedColor_ || wrapChanged) render(scale);
  return texture_.value;
}

void UILabel::render(float scale) const {
  // The cache keys are recorded before anything can return early. Empty or failing text thus
  // counts as rendered too, and is neither tried nor logged again on each draw.
  valid_.value = true;
  renderedScale_ = scale;
  renderedColor_ = color();
  renderedColor_.a = 1.0F;
  renderedWidth_ = width();
  // Dropped first, so an early return below leaves no texture rather than the previous text.
  texture_.value.reset();
  ++renderCount_;
  if (text_.empty()) return;
  TextStyle style;
  style.font = font_;
  // Size 20 at scale 1.5 is rasterised at 30 pixels; the lower limit keeps tiny scales from asking
  // for size 0.
  style.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize_ * scale)));
  style.color = color();
  style.color.a = 1.0F;  // the widget's alpha and colour alpha are applied when drawn
  // Wrapping needs a width; without one the text breaks only at "\n".
  style.wrapPixels = wrap_ && width() > 0.0F ? static_cast<int>(std::max(1L, std::lround(width() * scale))) : 0;
  switch (align_) {
    case Align::Left: style.align = TextAlign::Left; break;
    case Align::Center: style.align = TextAlign::Center; break;
    case Align::Right: style.align = TextAlign::Right; break;
  }
  std::string error;
  Image body = rasterizeText(text_, style, error);
  // A width of zero means there is nothing to show; it is logged only if the rasteriser gave a
  // reason.
  if (body.width == 0) {
    if (!error.empty()) logError("UILabel at '", gameObject().path(), "': cannot render \"", text_, "\": ", error);
    return;
  }
  int outlinePixels = static_cast<int>(std::lround(outline_ * scale));
  if (outlinePixels > 0) {
    TextStyle rimStyle = style;
    rimStyle.color = outlineColor_;
    rimStyle.outlinePixels = outlinePixels;
    Image rim = rasterizeText(text_, rimStyle, error);
    // The rim image has a margin of the outline's width on each side, so the body is shifted by
    // that much to sit in its middle. It goes on top, leaving only the rim's edge visible.
    drawOver(rim, body, outlinePixels, outlinePixels);
    body = std::move(rim);
  }
  int sx = static_cast<int>(std::lround(shadow_.x * scale));
  int sy = -static_cast<int>(std::lround(shadow_.y * scale));  // image rows grow downwards
  if (sx != 0 || sy != 0) {
    // The canvas grows by the offset on each axis, so that neither copy is cut off.
    Image canvas{body.width + std::abs(sx), body.height + std::abs(sy), {}};
    canvas.pixels.assign(static_cast<std::size_t>(canvas.width) * static_cast<std::size_t>(canvas.height), Color32{});
    // A negative offset puts the shadow left of or above the body, so the body moves over instead:
    // with sx = -3 and sy = -2 the body is drawn at (3, 2) and the shadow at (0, 0).
    int bx = sx < 0 ? -sx : 0;
    int by = sy < 0 ? -sy : 0;
    // The shadow is drawn first to lie underneath, and it is made from the body with its outline,
    // so it has the outlined shape.
    drawOver(canvas, tinted(body, shadowColor_), bx + sx, by + sy);
    drawOver(canvas, body, bx, by);
    body = std::move(canvas);
  }

  // Into a texture, bottom row first.
  std::vector<Color32> rows(body.pixels.size());
  // Turns the image upside down: in one of 3 rows, row 0 goes to row 2 and row 1 stays.
  for (int row = 0; row < body.height; ++row) {
    std::copy_n(body.pixels.begin() + static_cast<std::ptrdiff_t>(row) * body.width, body.width,
                rows.begin() + static_cast<std::ptrdiff_t>(body.height - 1 - row) * body.width);
  }
  TextureRef texture = Texture::create(body.width, body.height);
  texture->setPixels32(rows);
  texture->setFilterMode(FilterMode::Point);  // drawn one texel per screen pixel
  texture->apply();
  texture_.value = std::move(texture);
}

Vec2 UILabel::textSize() const {
  // Fetched first because it may render again and so change renderedScale_, which turns pixels
  // back into units: 90 pixels at scale 1.5 are 60 units.
  const TextureRef& texture = renderedTexture();
  if (!texture) return {0.0F, 0.0F};
  return {static_cast<float>(texture->width()) / renderedScale_, static_cast<float>(texture->height()) / renderedScale_};
}

Vec2 UILabel::drawSize() const {
  // With both sizes set the text need not be rendered to answer. Otherwise each axis is settled
  // alone: a width of 200 and a height of 0 give 200 by the text's height.
  if (width() > 0.0F && height() > 0.0F) return {width(), height()};
  Vec2 text = textSize();
  return {width() > 0.0F ? width() : text.x, height() > 0.0F ? height() : text.y};
}

Rect UILabel::screenRect(const UIDrawContext& context) const {
  const TextureRef& texture = renderedTexture();
  if (!texture) return {};
  // The text block sits in the label's rectangle by the alignment across and centred up and down,
  // one texel per pixel.
  Rect box = context.toScreen(worldRect());
  float tw = static_cast<float>(texture->width());
  float th = static_cast<float>(texture->height());
  float x = box.x;
  switch (align_) {
    case Align::Left: break;
    // An odd remainder would add half a pixel and blur the one-to-one drawing: text 61 wide in a
    // box of 100 is offset by 20, not 19.5. Text wider than its box hangs over on both sides.
    case Align::Center: x = box.x + std::round((box.width - tw) * 0.5F); break;
    case Align::Right: x = box.x + box.width - tw; break;
  }
  float y = box.y + std::round((box.height - th) * 0.5F);
  return {x, y, tw, th};
}

void UILabel::draw(const UIDrawContext& context) {
  const TextureRef& texture = renderedTexture();
  if (!texture) return;
  // The tint is white because the colour is already in the texture; only the label's alpha and the
  // inherited one are left to apply.
  Color tint{1.0F, 1.0F, 1.0F, color().a * context.alpha};
  if (tint.a <= 0.0F) return;
  context.device.drawTexture(*texture, {0.0F, 0.0F, 1.0F, 1.0F}, screenRect(context), tint);
}

void UILabel::readFields(FieldReader& fields) {
  UIWidget::readFields(fields);
  fields.read("text", text_);
  fields.read("fontSize", fontSize_);
  fields.read("font", font_);
  if (fields.has("alignment")) {
    std::string align;
    fields.read("alignment", align);
    if (align == "left") {
      align_ = Align::Left;
    } else if (align == "center") {
      align_ = Align::Center;
    } else if (align == "right") {
      align_ = Align::Right;
    } else {
      fields.error("alignment", concat("expected \"left\", \"center\" or \"right\", not \"", align, "\""));
    }
  }
  fields.read("wrap", wrap_);
  fields.read("outline", outline_);
  fields.read("outlineColor", outlineColor_);
  fields.read("shadow", shadow_);
  fields.read("shadowColor", shadowColor_);
  // The fields above are written directly, past the setters, so the cache has to be marked stale
  // here.
  valid_.value = false;
}

}  // namespace platform
