// The sprite-sheet recolourer and cell animator.
#include "play/colorReplacer.h"

#include "platform/base/Log.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Timers.h"
#include "platform/render/Material.h"
#include "platform/render/TextureFiles.h"
#include "platform/render/SpriteRenderer.h"

namespace {

// The sprite made from a whole sheet: centred, 100 texture pixels per world unit.
platform::SpriteRef wholeSprite(const platform::TextureRef& texture) {
  platform::Rect whole{0.0F, 0.0F, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  return platform::Sprite::create(texture, whole, {0.5F, 0.5F}, 100.0F);
}

void readColors(platform::FieldReader& fields, const char* field, std::vector<platform::Color32>& out) {
  // A field that is not given leaves the list as it was; one that is given replaces the whole
  // list.
  if (!fields.has(field)) return;
  std::vector<platform::Color> colors;
  fields.read(field, colors);
  out.clear();
  for (const platform::Color& color : colors) out.push_back(platform::Color32::from(color));
}

// Both limits are exclusive. A tolerance of 10 around 100 accepts 91 to 109, a tolerance of 1
// accepts only the exact value, and 0 accepts nothing.
bool near(int channel, int from, int tolerance) { return from - tolerance < channel && channel < from + tolerance; }

}  // namespace

// Chooses the sheet and puts it on the renderer whole, recoloured if asked. The cells are not cut
// here: start and updateTiling pick them out through the material's texture scale and offset.
void colorReplacer::awake() {
  gameObject().setLocalScale({scale, scale, scale});
  myRenderer = gameObject().getComponentRef<platform::SpriteRenderer>();
  platform::SpriteRenderer* renderer = myRenderer.get();
  if (renderer == nullptr) {
    platform::logError(gameObject().path(), ": colorReplacer needs a SpriteRenderer on its object");
    return;
  }
  // A sheet named in the scene fields wins; otherwise the sprite already on the renderer serves as
  // the sheet.
  if (!originalSprite) originalSprite = renderer->sprite();
  if (!originalSprite || !originalSprite->texture) {
    platform::logError(gameObject().path(), ": colorReplacer has no sprite sheet");
    return;
  }
  originalTexture2D = originalSprite->texture;
  if (!recolored) {
    renderer->setSprite(wholeSprite(originalTexture2D));
    return;
  }
  // The new colours go into a separate texture of the same size, so the original sheet keeps its
  // pixels.
  recoloredTexture2D = platform::Texture::create(originalTexture2D->width(), originalTexture2D->height());
  // On a failed replacement the renderer keeps the sprite it had, as the logged error says.
  if (!colorReplace(aryOldColors, aryNewColors)) return;
  renderer->setSprite(wholeSprite(recoloredTexture2D));
  renderer->sharedMaterial()->setMainTexture(recoloredTexture2D);
}

bool colorReplacer::colorReplace(const std::vector<platform::Color32>& fromColors,
                                 const std::vector<platform::Color32>& toColors) {
  // Each call starts from the original sheet, so a second call does not build on the colours of
  // the first.
  aryPixels = originalTexture2D->pixels32();
  if (aryNewColors.size() != aryOldColors.size()) {
    platform::logError(gameObject().path(), ": colorReplacer: aryOldColors and aryNewColors should be of equal length (",
                       aryOldColors.size(), " old, ", aryNewColors.size(), " new colours); the sprite is left as it was");
    return false;
  }
  const int width = originalTexture2D->width();
  const int height = originalTexture2D->height();
  // The pairs work one after another on the same pixels, so their order matters. With red to green
  // followed by green to blue, a red pixel ends up blue.
  for (std::size_t i = 0; i < fromColors.size() && i < toColors.size(); ++i) {
    const platform::Color32 from = fromColors[i];
    const platform::Color32 to = toColors[i];
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // Pixels lie row by row: in a sheet 10 wide, x 3 and y 2 is entry 23.
        platform::Color32& p = aryPixels[static_cast<std::size_t>(x + y * width)];
        if (near(p.r, from.r, tolerance) && near(p.g, from.g, tolerance) && near(p.b, from.b, tolerance)) {
          // Alpha is neither compared nor changed, so soft edges keep their transparency.
          p.r = to.r;
          p.g = to.g;
          p.b = to.b;
        }
      }
    }
  }
  recoloredTexture2D->setPixels32(aryPixels);
  recoloredTexture2D->apply();
  return true;
}

void colorReplacer::start() {
  platform::SpriteRenderer* renderer = myRenderer.get();
  if (renderer == nullptr) return;
  // Shrinks the visible part of the texture to one cell: 4 columns and 2 rows give a scale of 0.25
  // x 0.5.
  renderer->sharedMaterial()->setTextureScale(platform::Material::kMainTexture,
                                              {1.0F / static_cast<float>(columns), 1.0F / static_cast<float>(rows)});
  // Shows a cell at once instead of waiting for the first timer tick. At 10 frames per second the
  // timer then calls it every 0.1 seconds.
  updateTiling();
  platform::Timers::every(&gameObject(), 1.0F / framesPerSecond, [this] { updateTiling(); });
}

void colorReplacer::updateTiling() {
  // The index advances before it is used, so a starting index of -1 shows cell 0 first and a
  // starting index of 0 shows cell 1.
  index += 1;
  // With 8 frames the index runs up to 7 and then returns to 0. A frame count below columns * rows
  // leaves the last cells of the sheet out.
  if (index == frameNumbers) index = 0;
  // The remainder gives the column and the whole division the row. With 4 columns and 2 rows,
  // index 6 is column 2 of row 1, which gives the offset (0.5, 0.5).
  platform::Vec2 offset{static_cast<float>(index % columns) / static_cast<float>(columns),
                        static_cast<float>(index / columns) / static_cast<float>(rows)};
  platform::logDebug("Index: ", index);
  if (platform::SpriteRenderer* renderer = myRenderer.get()) {
    renderer->sharedMaterial()->setTextureOffset(platform::Material::kMainTexture, offset);
  }
}

void colorReplacer::readFields(platform::FieldReader& fields) {
  std::string sheetPath;
  fields.read("originalSprite", sheetPath);
  // With no path given, originalSprite is not touched, and awake can take the renderer's sprite
  // instead.
  if (!sheetPath.empty()) {
    if (platform::TextureRef sheet = platform::loadTexture(sheetPath)) {
      originalSprite = wholeSprite(sheet);
    } else {
      fields.error("originalSprite", "no texture resource '" + sheetPath + "' (.webp or .png)");
    }
  }
  fields.read("scale", scale);
  fields.read("recolored", recolored);
  readColors(fields, "aryOldColors", aryOldColors);
  readColors(fields, "aryNewColors", aryNewColors);
  fields.read("tolerance", tolerance);
  fields.read("columns", columns);
  fields.read("rows", rows);
  fields.read("frameNumbers", frameNumbers);
  fields.read("framesPerSecond", framesPerSecond);
  fields.read("index", index);
  // Checked after all the reads, so values left at their defaults are covered too. Columns, rows
  // and the frame rate are divisors in start and updateTiling, and zero would break them.
  if (columns < 1 || rows < 1) fields.error("columns", "columns and rows must be at least 1");
  if (frameNumbers < 1) fields.error("frameNumbers", "must be at least 1");
  if (framesPerSecond <= 0.0F) fields.error("framesPerSecond", "must be above 0");
}
