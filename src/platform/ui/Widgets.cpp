// Panels, plain widgets and sprites: fields, rectangles and drawing.
#include "platform/ui/Widgets.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/base/Log.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/render/TextureFiles.h"

namespace platform {

namespace {

// The one-pixel white texture colour blocks are drawn with.
Texture& whiteTexture() {
  // Built on the first call and then shared by every colour block; the tint passed with each draw
  // gives the block its colour.
  static TextureRef white = [] {
    TextureRef made = Texture::create(1, 1);
    made->setPixels32({Color32{255, 255, 255, 255}});
    made->setFilterMode(FilterMode::Point);
    made->apply();
    return made;
  }();
  return *white;
}

}  // namespace

Rect UIDrawContext::toScreen(Rect world) const {
  // Rounds the edges, not the size, so rectangles sharing a world edge also share a pixel edge. At
  // scale 1.5 with both origins at 0, world spans 0..3 and 3..6 become 0..5 and 5..9; rounding
  // each width on its own would make both 5 wide and let them overlap.
  float x0 = std::round(screenCentre.x + (world.xMin() - rootPosition.x) * scale);
  float x1 = std::round(screenCentre.x + (world.xMax() - rootPosition.x) * scale);
  float y0 = std::round(screenCentre.y + (world.yMin() - rootPosition.y) * scale);
  float y1 = std::round(screenCentre.y + (world.yMax() - rootPosition.y) * scale);
  return {x0, y0, x1 - x0, y1 - y0};
}

// --- UIPanel ------------------------------------------------------------------------------------

Rect UIPanel::worldClipRect() const {
  Vec3 at = gameObject().position();
  Vec3 scale = gameObject().worldScale();
  float w = clipSize_.x * scale.x;
  float h = clipSize_.y * scale.y;
  // The object's scale applies to the centre offset as well as the size, then half the size is
  // taken off to reach the lower-left corner. At scale 2, a centre x of 10 and a width of 100 span
  // -80 to 120 from the object.
  return {at.x + clipCenter_.x * scale.x - w * 0.5F, at.y + clipCenter_.y * scale.y - h * 0.5F, w, h};
}

void UIPanel::readFields(FieldReader& fields) {
  fields.read("alpha", alpha_);
  fields.read("depth", depth_);
  fields.read("clipping", clipping_);
  fields.read("clipCenter", clipCenter_);
  fields.read("clipSize", clipSize_);
}

// --- UIWidget -----------------------------------------------------------------------------------

Rect UIWidget::localRect() const {
  // Goes through the virtual drawSize(), not the width and height fields, so a subclass that
  // measures its content gets a matching rectangle. A pivot of 0.5 on a width of 100 spans
  // -50..50; a pivot of 0 spans 0..100.
  Vec2 size = drawSize();
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Rect UIWidget::worldRect() const {
  Rect local = localRect();
  Vec3 at = gameObject().position();
  Vec3 scale = gameObject().worldScale();
  // Only position and scale enter here, so the rectangle stays parallel to the axes.
  return {at.x + local.x * scale.x, at.y + local.y * scale.y, local.width * scale.x, local.height * scale.y};
}

void UIWidget::draw(const UIDrawContext& /*context*/) {}

Rect UIWidget::screenRect(const UIDrawContext& context) const { return context.toScreen(worldRect()); }

void UIWidget::readFields(FieldReader& fields) {
  fields.read("width", width_);
  fields.read("height", height_);
  fields.read("pivot", pivot_);
  fields.read("color", color_);
  fields.read("alpha", alpha_);
  fields.read("depth", depth_);
}

// --- UISprite -----------------------------------------------------------------------------------

bool UISprite::setTexturePath(const std::string& path) {
  path_ = path;
  // An empty path drops the texture and counts as success. A path that fails to load is still kept
  // in path_, so texturePath() reports what was asked for.
  texture_ = path.empty() ? nullptr : loadSharedTexture(path);
  if (!path.empty() && !texture_) {
    logError("UISprite at '", gameObject().path(), "': no texture resource '", path, "' (.webp or .png)");
    return false;
  }
  return true;
}

void UISprite::setTexture(TextureRef texture) {
  // The path is cleared so that texturePath() does not name a resource the sprite no longer shows.
  path_.clear();
  texture_ = std::move(texture);
}

void UISprite::setFillAmount(float amount) { fill_ = std::clamp(amount, 0.0F, 1.0F); }

void UISprite::draw(const UIDrawContext& context) {
  Rect screen = context.toScreen(worldRect());
  Color tint = color();
  // context.alpha already contains this widget's own alpha(), so only the alpha channel of the
  // colour is multiplied in here.
  tint.a *= context.alpha;
  if (tint.a <= 0.0F || screen.width <= 0.0F || screen.height <= 0.0F) return;
  // Checked ahead of the type, so each type falls back to the colour block. It also keeps a zero
  // texture width out of the divisions for the 9-slice coordinates below.
  if (!texture_ || texture_->isDestroyed() || texture_->width() == 0) {
    context.device.drawTexture(whiteTexture(), {0.0F, 0.0F, 1.0F, 1.0F}, screen, tint);
    return;
  }
  Texture& texture = *texture_;
  switch (type_) {
    case Type::Simple: context.device.drawTexture(texture, {0.0F, 0.0F, 1.0F, 1.0F}, screen, tint); return;
    case Type::Filled: {
      // The drawn width snaps to whole pixels while the texture is cut at the exact fraction: 101
      // pixels at 0.5 draw 51 pixels from the left half of the texture. A fill that rounds to 0
      // pixels draws nothing.
      float w = std::round(screen.width * fill_);
      if (w > 0.0F) context.device.drawTexture(texture, {0.0F, 0.0F, fill_, 1.0F}, {screen.x, screen.y, w, screen.height}, tint);
      return;
    }
    case Type::Sliced: break;
  }
  // 9-slice: border sizes on screen, shrunk together when the rectangle is smaller than them.
  Vec3 scale = gameObject().worldScale();
  float tw = static_cast<float>(texture.width());
  float th = static_cast<float>(texture.height());
  float left = border_[0] * context.scale * scale.x;
  float bottom = border_[1] * context.scale * scale.y;
  float right = border_[2] * context.scale * scale.x;
  float top = border_[3] * context.scale * scale.y;
  // Both borders shrink by one factor, which keeps their proportion: 30 and 30 in a width of 40
  // become 20 and 20, leaving a middle of width 0 that the loop skips.
  if (left + right > screen.width && left + right > 0.0F) {
    float k = screen.width / (left + right);
    left *= k;
    right *= k;
  }
  if (bottom + top > screen.height && bottom + top > 0.0F) {
    float k = screen.height / (bottom + top);
    bottom *= k;
    top *= k;
  }
  // Far borders are measured back from the far edge and each border is rounded, so all cut lines
  // fall on whole pixels and neighbouring parts share them without seams.
  const float xs[4] = {screen.x, screen.x + std::round(left), screen.x + screen.width - std::round(right),
                       screen.x + screen.width};
  const float ys[4] = {screen.y, screen.y + std::round(bottom), screen.y + screen.height - std::round(top),
                       screen.y + screen.height};
  // Texture cuts use the full border even when the screen borders were shrunk, so corners are
  // scaled down, not cropped. A border of 16 on a 64 pixel texture cuts at 0.25 and 0.75.
  const float us[4] = {0.0F, border_[0] / tw, 1.0F - border_[2] / tw, 1.0F};
  const float vs[4] = {0.0F, border_[1] / th, 1.0F - border_[3] / th, 1.0F};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      Rect part{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
      Rect uv{us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]};
      // A middle with no texels of its own (borders covering the texture) still stretches the
      // texel row or column where the borders meet.
      if (part.width > 0.0F && part.height > 0.0F) context.device.drawTexture(texture, uv, part, tint);
    }
  }
}

void UISprite::readFields(FieldReader& fields) {
  UIWidget::readFields(fields);
  std::string path;
  fields.read("texture", path);
  // An empty path leaves the present texture alone, unlike setTexturePath(), which clears it. A
  // failed load is reported through the reader, tied to its field.
  if (!path.empty()) {
    path_ = path;
    texture_ = loadSharedTexture(path);
    if (!texture_) fields.error("texture", concat("no texture resource '", path, "' (.webp or .png)"));
  }
  if (fields.has("spriteType")) {
    std::string type;
    fields.read("spriteType", type);
    if (type == "simple") {
      type_ = Type::Simple;
    } else if (type == "sliced") {
      type_ = Type::Sliced;
    } else if (type == "filled") {
      type_ = Type::Filled;
    } else {
      // An unknown name is reported and type_ keeps its earlier value.
      fields.error("spriteType", concat("expected \"simple\", \"sliced\" or \"filled\", not \"", type, "\""));
    }
  }
  std::vector<float> border;
  fields.read("border", border);
  if (!border.empty()) {
    // The copy fills exactly the four elements of border_, so a list of any other length is
    // reported and the old border stays.
    if (border.size() == 4) {
      std::copy(border.begin(), border.end(), border_.begin());
    } else {
      fields.error("border", "expected [left, bottom, right, top]");
    }
  }
  // Read into a local seeded with the current value so that the result passes through the clamp in
  // setFillAmount(): 1.5 in a scene becomes 1.
  float fill = fill_;
  fields.read("fillAmount", fill);
  setFillAmount(fill);
}

}  // namespace platform
