// The stage picture model: loading the palette and pixels, drawing them whole into a new texture
// on every refresh, the UI fit, and the PNG export of the debug thumbnail.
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

int playableIndex(const std::vector<bool>& enabler, int n) {
  if (n < 0) return -1;
  int seen = 0;
  for (std::size_t i = 0; i < enabler.size(); ++i) {
    if (enabler[i]) continue;
    if (seen == n) return static_cast<int>(i);
    ++seen;
  }
  return -1;
}

platform::SpriteRef makeSprite(int width, int height, const std::vector<platform::Color32>& pixels,
                               platform::TextureRef& texture) {
  texture = platform::Texture::create(width, height);
  if (!texture || texture->width() == 0) return nullptr;
  texture->setFilterMode(platform::FilterMode::Bilinear);
  texture->setPixels32(pixels);
  texture->apply();
  platform::Rect whole{0.0F, 0.0F, static_cast<float>(width), static_cast<float>(height)};
  return platform::Sprite::create(texture, whole, {0.5F, 0.5F}, 1.0F);
}

std::vector<platform::Color32> toPixels(const std::vector<Color>& palette) {
  std::vector<platform::Color32> out;
  out.reserve(palette.size());
  for (const Color& c : palette) out.push_back(platform::Color32::from(c));
  return out;
}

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

SpriteMaker::SpriteMaker(const SpriteMaker& other)
    : platform::Component(other),
      mn_Width(other.mn_Width),
      mn_Height(other.mn_Height),
      mlst_Colors(other.mlst_Colors),
      mlst_ColorsCurrent(other.mlst_ColorsCurrent),
      mlst_ColorsEnabler(other.mlst_ColorsEnabler),
      mlst_Pixels(other.mlst_Pixels),
      mn_DestSize_Width(other.mn_DestSize_Width),
      mn_DestSize_Height(other.mn_DestSize_Height),
      mn_OnlyColor(other.mn_OnlyColor),
      m_BackgroundColor(other.m_BackgroundColor) {}

void SpriteMaker::awake() { findParts(); }

void SpriteMaker::findParts() {
  partsFound_ = true;
  mp_Renderer = gameObject().getComponentRef<platform::SpriteRenderer>();
  mp_UIRenderer = gameObject().getComponentRef<platform::UISprite>();
}

void SpriteMaker::onDestroy() {
  if (mp_Texture) mp_Texture->destroy();
  mp_Texture.reset();
}

void SpriteMaker::LoadImage(const std::string& filename) {
  mlst_Colors.clear();
  mlst_ColorsCurrent.clear();
  mlst_ColorsEnabler.clear();
  mlst_Pixels.clear();
  std::optional<PictureRecord> record = loadPictureRecord(filename);
  if (!record) return;
  mn_Width = record->width;
  mn_Height = record->height;
  for (const PaletteEntry& entry : record->palette) {
    mlst_Colors.push_back(entry.color());
    mlst_ColorsEnabler.push_back(entry.isPrefilled());
    mlst_ColorsCurrent.push_back(entry.isPrefilled() ? entry.color() : m_BackgroundColor);
  }
  mlst_Pixels = std::move(record->pixels);
}

void SpriteMaker::setSize(std::int32_t nWidth, std::int32_t nHeight) {
  mn_DestSize_Width = nWidth;
  mn_DestSize_Height = nHeight;
}

void SpriteMaker::refresh() {
  if (!partsFound_) findParts();
  if (mp_Renderer) {
    refreshRenderer();
  } else if (mp_UIRenderer) {
    refreshUI();
  }
}

platform::SpriteRef SpriteMaker::remake(bool useOnlyColor) {
  if (mp_Texture) mp_Texture->destroy();
  mp_Texture.reset();
  if (mlst_Pixels.empty() || mn_Width <= 0 || mn_Height <= 0) return nullptr;
  const std::size_t paletteSize = mlst_ColorsCurrent.size();
  const std::vector<platform::Color32> palette = picture_drawing::toPixels(mlst_ColorsCurrent);
  std::vector<platform::Color32> colors(mlst_Pixels.size(), platform::Color32{});
  for (std::size_t i = 0; i < mlst_Pixels.size(); ++i) {
    const std::uint8_t p = mlst_Pixels[i];
    if (p == PictureRecord::kNoPixel) continue;
    if (p >= paletteSize) {
      platform::logError("picture on '", gameObject().path(), "': pixel ", i, " names palette entry ",
                         static_cast<int>(p), " of ", paletteSize, "; nothing drawn");
      return nullptr;
    }
    if (useOnlyColor && mn_OnlyColor != -1 && p != mn_OnlyColor) continue;
    colors[i] = palette[p];
  }
  return picture_drawing::makeSprite(mn_Width, mn_Height, colors, mp_Texture);
}

void SpriteMaker::refreshRenderer() {
  platform::SpriteRenderer* renderer = mp_Renderer.get();
  if (renderer == nullptr) return;
  platform::SpriteRef sprite = remake(true);
  renderer->material().setMainTexture(mp_Texture);
  renderer->setSprite(std::move(sprite));
}

void SpriteMaker::refreshUI() {
  platform::UISprite* widget = mp_UIRenderer.get();
  if (widget == nullptr) return;
  if (mn_DestSize_Width == -1 || mn_DestSize_Height == -1) {
    mn_DestSize_Width = static_cast<std::int32_t>(widget->width());
    mn_DestSize_Height = static_cast<std::int32_t>(widget->height());
  }
  remake(false);
  widget->setTexture(mp_Texture);
  if (!mp_Texture || mn_Width <= 0 || mn_Height <= 0) return;
  int w = 0;
  int h = 0;
  picture_drawing::fitInBox(mn_Width, mn_Height, mn_DestSize_Width, mn_DestSize_Height, w, h);
  widget->setSize(static_cast<float>(w), static_cast<float>(h));
}

std::int32_t SpriteMaker::getStageCount() const {
  std::int32_t count = 0;
  for (bool enabled : mlst_ColorsEnabler) {
    if (!enabled) ++count;
  }
  return count;
}

Color SpriteMaker::getStageColor(std::int32_t n) const {
  const int index = picture_drawing::playableIndex(mlst_ColorsEnabler, n);
  if (index < 0) return {1.0F, 0.0F, 0.0F, 1.0F};
  return mlst_Colors[static_cast<std::size_t>(index)];
}

void SpriteMaker::setStageCurrentColor(std::int32_t n, Color c) {
  const int index = picture_drawing::playableIndex(mlst_ColorsEnabler, n);
  if (index >= 0) mlst_ColorsCurrent[static_cast<std::size_t>(index)] = c;
}

void SpriteMaker::setOnlyColor(std::int32_t n) {
  if (n == -1) {
    mn_OnlyColor = -1;
    return;
  }
  const int index = picture_drawing::playableIndex(mlst_ColorsEnabler, n);
  if (index >= 0) mn_OnlyColor = index;
}

void SpriteMaker::addEnableColor() {
  for (std::size_t i = 0; i < mlst_ColorsEnabler.size(); ++i) {
    if (mlst_ColorsEnabler[i]) continue;
    mlst_ColorsEnabler[i] = true;
    refresh();
    return;
  }
}

void SpriteMaker::setCurrentColorTable(const std::vector<Color>* colors) {
  if (colors == nullptr) return;
  const std::size_t count = std::min(colors->size(), mlst_ColorsCurrent.size());
  for (std::size_t i = 0; i < count; ++i) mlst_ColorsCurrent[i] = (*colors)[i];
  refresh();
}

void SpriteMaker::setCurrentColorTableComplete() {
  for (std::size_t i = 0; i < mlst_Colors.size(); ++i) {
    mlst_ColorsEnabler[i] = true;
    mlst_ColorsCurrent[i] = mlst_Colors[i];
  }
  refresh();
}

platform::Bytes SpriteMaker::getImageBytes(std::int32_t nWidth, std::int32_t nHeight) const {
  if (!mp_Texture || mp_Texture->width() == 0 || nWidth <= 0 || nHeight <= 0) return {};
  platform::TextureRef scratch = platform::Texture::create(mp_Texture->width(), mp_Texture->height());
  scratch->setPixels32(mp_Texture->pixels32());
  scratch->setFilterMode(platform::FilterMode::Bilinear);
  scratch->apply();
  scratch->resample(nWidth, nHeight);
  platform::Bytes png = platform::encodePng(*scratch);
  scratch->destroy();
  return png;
}
