// The stage picture model: the shared picture with its current colours, drawn whole into one kept
// texture on every refresh, the UI fit, and the PNG export of the debug thumbnail.
#include "picture/SpriteMaker.h"

#include <utility>

#include "picture/PictureRecord.h"
#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/render/TextureFiles.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Widgets.h"

using platform::Color;

namespace picture_drawing {

PixelTable tableOf(const std::vector<Color>& colors) {
  PixelTable table{};
  // The cap of 255 keeps index 255 clear even for a longer list: with 300 colours, entries 0 to
  // 254 are filled and the rest are ignored.
  const std::size_t entries = std::min<std::size_t>(colors.size(), PictureRecord::kNoPixel);
  for (std::size_t i = 0; i < entries; ++i) table[i] = platform::Color32::from(colors[i]);
  return table;
}

bool paint(const StagePicture& picture, const PixelTable& table, platform::TextureRef& texture,
           platform::SpriteRef& sprite) {
  const int width = picture.width();
  const int height = picture.height();
  if (picture.empty() || width <= 0 || height <= 0) {
    if (texture) texture->destroy();
    texture.reset();
    sprite.reset();
    return false;
  }
  // A reference can outlive its texture, hence the isDestroyed test. The sprite is built over the
  // texture, so the two are replaced together; a repaint at the same size keeps both.
  if (!texture || texture->isDestroyed() || texture->width() != width || texture->height() != height) {
    if (texture) texture->destroy();
    texture = platform::Texture::create(width, height);
    texture->setFilterMode(platform::FilterMode::Bilinear);
    platform::Rect whole{0.0F, 0.0F, static_cast<float>(width), static_cast<float>(height)};
    sprite = platform::Sprite::create(texture, whole, {0.5F, 0.5F}, 1.0F);
  }
  // The record was checked when read: every index is a palette entry or "no pixel".
  const std::vector<std::uint8_t>& indices = picture.pixels();
  // Every pixel is overwritten, so nothing of the previous drawing remains. The edits take effect
  // with apply.
  std::vector<platform::Color32>& out = texture->editPixels();
  for (std::size_t i = 0; i < indices.size(); ++i) out[i] = table[indices[i]];
  texture->apply();
  return true;
}

// Fills one side of the box first, then shrinks both sides if the other overflows. A 100 x 200
// picture in a 100 x 400 box starts as 200 x 400; 200 exceeds 100, so f = 0.5 gives 100 x 200.
// Square pictures take the second branch. Width and height must be positive, as they are divided
// by.
void fitInBox(int width, int height, int boxWidth, int boxHeight, int& outWidth, int& outHeight) {
  // Float arithmetic and truncation on purpose: the sizes must match the stage preview's layout.
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  const float dw = static_cast<float>(boxWidth);
  const float dh = static_cast<float>(boxHeight);
  if (width < height) {
    outWidth = static_cast<int>(dh * (w / h));
    outHeight = boxHeight;
    if (static_cast<float>(outWidth) > dw) {
      const float f = dw / static_cast<float>(outWidth);
      outWidth = static_cast<int>(static_cast<float>(outWidth) * f);
      outHeight = static_cast<int>(dh * f);
    }
  } else {
    outWidth = boxWidth;
    outHeight = static_cast<int>(dw * (h / w));
    if (static_cast<float>(outHeight) > dh) {
      const float f = dh / static_cast<float>(outHeight);
      outWidth = static_cast<int>(dw * f);
      outHeight = static_cast<int>(static_cast<float>(outHeight) * f);
    }
  }
}

}  // namespace picture_drawing

// Besides the texture and sprite, the part references and partsFound_ are left at their defaults,
// so a copy looks up the renderer or widget on its own object. Sharing the texture would let one
// model's onDestroy destroy what the other still shows.
SpriteMaker::SpriteMaker(const SpriteMaker& other)
    : platform::Component(other),
      m_Picture(other.m_Picture),
      mlst_ColorsCurrent(other.mlst_ColorsCurrent),
      mn_DestSize_Width(other.mn_DestSize_Width),
      mn_DestSize_Height(other.mn_DestSize_Height),
      mn_OnlyColor(other.mn_OnlyColor),
      m_BackgroundColor(other.m_BackgroundColor) {}

void SpriteMaker::awake() { findParts(); }

void SpriteMaker::findParts() {
  // Set whatever the lookup finds, so an object with neither part is not searched again on each
  // refresh.
  partsFound_ = true;
  mp_Renderer = gameObject().getComponentRef<platform::SpriteRenderer>();
  mp_UIRenderer = gameObject().getComponentRef<platform::UISprite>();
}

void SpriteMaker::onDestroy() {
  if (mp_Texture) mp_Texture->destroy();
  mp_Texture.reset();
}

void SpriteMaker::LoadImage(const std::string& filename) { setPicture(loadSharedPicture(filename)); }

// Rebuilds the current colours in palette order, so entry i of the list belongs to palette entry
// i; the drawing table and the ordinal lookups rely on that match.
void SpriteMaker::setPicture(SharedPictureRef picture) {
  m_Picture.set(std::move(picture));
  mlst_ColorsCurrent.clear();
  if (!m_Picture.shared()) return;
  for (const PaletteEntry& entry : m_Picture.shared()->record.palette) {
    mlst_ColorsCurrent.push_back(entry.isPrefilled() ? entry.color() : m_BackgroundColor);
  }
}

void SpriteMaker::setSize(std::int32_t nWidth, std::int32_t nHeight) {
  mn_DestSize_Width = nWidth;
  mn_DestSize_Height = nHeight;
}

void SpriteMaker::refresh() {
  if (!partsFound_) findParts();
  // A world renderer takes precedence when the object has both parts; with neither, nothing is
  // drawn.
  if (mp_Renderer) {
    refreshRenderer();
  } else if (mp_UIRenderer) {
    refreshUI();
  }
}

bool SpriteMaker::redraw(bool useOnlyColor) {
  picture_drawing::PixelTable table = picture_drawing::tableOf(mlst_ColorsCurrent);
  if (useOnlyColor && mn_OnlyColor != -1) {
    for (std::size_t i = 0; i < table.size(); ++i) {
      // mn_OnlyColor is a palette index, not an ordinal: with 2, entries 0, 1 and 3 to 255 become
      // clear. The colour list itself is untouched, so going back to -1 restores the full picture.
      if (static_cast<std::int32_t>(i) != mn_OnlyColor) table[i] = {};
    }
  }
  return picture_drawing::paint(m_Picture, table, mp_Texture, mp_Sprite);
}

void SpriteMaker::refreshRenderer() {
  platform::SpriteRenderer* renderer = mp_Renderer.get();
  if (renderer == nullptr) return;
  redraw(true);
  // Without a picture both references are null by now, and handing them over still replaces the
  // destroyed texture.
  renderer->material().setMainTexture(mp_Texture);
  renderer->setSprite(mp_Sprite);
}

void SpriteMaker::refreshUI() {
  platform::UISprite* widget = mp_UIRenderer.get();
  if (widget == nullptr) return;
  // -1 in either field means no box was set, and both are then taken from the widget. They are
  // kept because the fit below resizes the widget; measuring it again would take the fitted size
  // as the box.
  if (mn_DestSize_Width == -1 || mn_DestSize_Height == -1) {
    mn_DestSize_Width = static_cast<std::int32_t>(widget->width());
    mn_DestSize_Height = static_cast<std::int32_t>(widget->height());
  }
  const bool drawn = redraw(false);
  // Done before the early return so the widget does not keep a texture that paint has just
  // destroyed.
  widget->setTexture(mp_Texture);
  if (!drawn) return;
  int w = 0;
  int h = 0;
  picture_drawing::fitInBox(getWidth(), getHeight(), mn_DestSize_Width, mn_DestSize_Height, w, h);
  widget->setSize(static_cast<float>(w), static_cast<float>(h));
}

std::int32_t SpriteMaker::getStageCount() const { return m_Picture.playableCount(); }

// Gives the picture's own colour for the ordinal, not the one it is currently drawn with.
Color SpriteMaker::getStageColor(std::int32_t n) const {
  const int index = m_Picture.playableIndex(n);
  if (index < 0) return {1.0F, 0.0F, 0.0F, 1.0F};
  return colors()[static_cast<std::size_t>(index)];
}

// Changes the list alone; the texture follows at the next refresh.
void SpriteMaker::setStageCurrentColor(std::int32_t n, Color c) {
  const int index = m_Picture.playableIndex(n);
  if (index >= 0) mlst_ColorsCurrent[static_cast<std::size_t>(index)] = c;
}

void SpriteMaker::setOnlyColor(std::int32_t n) {
  // -1 is handled before the lookup because it is a reset, not an ordinal.
  if (n == -1) {
    mn_OnlyColor = -1;
    return;
  }
  const int index = m_Picture.playableIndex(n);
  if (index >= 0) mn_OnlyColor = index;
}

void SpriteMaker::addEnableColor() {
  const int index = m_Picture.playableIndex(0);
  if (index < 0) return;
  m_Picture.filled[static_cast<std::size_t>(index)] = true;
  refresh();
}

void SpriteMaker::setCurrentColorTable(const std::vector<Color>* colors) {
  if (colors == nullptr) return;
  // Matched by palette index, not by ordinal: 3 colours for a palette of 5 replace entries 0 to 2
  // and leave 3 and 4 as they were.
  const std::size_t count = std::min(colors->size(), mlst_ColorsCurrent.size());
  for (std::size_t i = 0; i < count; ++i) mlst_ColorsCurrent[i] = (*colors)[i];
  refresh();
}

void SpriteMaker::setCurrentColorTableComplete() {
  for (std::size_t i = 0; i < colors().size(); ++i) {
    m_Picture.filled[i] = true;
    mlst_ColorsCurrent[i] = colors()[i];
  }
  refresh();
}

platform::Bytes SpriteMaker::getImageBytes(std::int32_t nWidth, std::int32_t nHeight) const {
  if (!mp_Texture || mp_Texture->width() == 0 || nWidth <= 0 || nHeight <= 0) return {};
  // Resampling changes a texture's size, so it is done on a scratch copy and the displayed one
  // stays intact. The copy shows the last drawing; colours set since then without a refresh are
  // absent.
  platform::TextureRef scratch = platform::Texture::create(mp_Texture->width(), mp_Texture->height());
  scratch->setPixels32(mp_Texture->pixels32());
  scratch->setFilterMode(platform::FilterMode::Bilinear);
  scratch->apply();
  scratch->resample(nWidth, nHeight);
  platform::Bytes png = platform::encodePng(*scratch);
  scratch->destroy();
  return png;
}
