// An animated sprite from a sprite sheet: at creation it can recolour the sheet (each pixel close
// to one of the old colours takes the matching new colour), and from its first frame on it steps
// through the sheet's cells at a fixed rate by moving the texture offset of its shared material.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectRef.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace platform {
class SpriteRenderer;
}

class colorReplacer : public platform::Component {
 public:
  colorReplacer() = default;
  colorReplacer(const colorReplacer& other) = default;

  // The sprite whose texture is the sheet; the renderer's own sprite when the scene names none.
  platform::SpriteRef originalSprite;
  float scale = 1.0F;
  bool recolored = true;
  std::vector<platform::Color32> aryOldColors;
  std::vector<platform::Color32> aryNewColors;
  // Half-width of the matching window per channel; 0 matches nothing, 1 only exact colours.
  int tolerance = 0;
  int columns = 3;
  int rows = 3;
  int frameNumbers = 8;
  float framesPerSecond = 8.0F;
  int index = 0;

  platform::ComponentRef<platform::SpriteRenderer> myRenderer;
  std::vector<platform::Color32> aryPixels;
  platform::TextureRef originalTexture2D;
  platform::TextureRef recoloredTexture2D;

  // Recolours the sheet into `recoloredTexture2D`, one old colour after the other over the pixels
  // already changed. Lists of different length are refused with a log line naming the object; false
  // then, and nothing is recoloured.
  bool colorReplace(const std::vector<platform::Color32>& fromColors, const std::vector<platform::Color32>& toColors);
  // One animation step: the next cell, shown through the material's texture offset.
  void updateTiling();

  // Scene fields: "originalSprite" (a texture resource path), "scale", "recolored", "aryOldColors"
  // and "aryNewColors" (lists of "#RRGGBB" or "#RRGGBBAA"), "tolerance", "columns", "rows",
  // "frameNumbers", "framesPerSecond", "index".
  void readFields(platform::FieldReader& fields) override;

 protected:
  void awake() override;
  void start() override;
};
