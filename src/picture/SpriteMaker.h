// The stage picture as the player sees it: its palette, the colour each entry is drawn with now,
// and the texture made from them for a world sprite or a UI sprite widget.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "picture/StagePicture.h"
#include "platform/base/Resources.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/ObjectRef.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace platform {
class SpriteRenderer;
class UISprite;
}  // namespace platform

// Pieces shared by the picture model and the single-colour piece.
namespace picture_drawing {

// Palette index -> stored pixel; index PictureRecord::kNoPixel and unused entries stay clear.
using PixelTable = std::array<platform::Color32, 256>;

// Each colour as its stored pixel, by palette index; "no pixel" stays clear.
PixelTable tableOf(const std::vector<platform::Color>& colors);
// Draws `picture` through `table` into `texture` (bilinear, applied) and keeps `sprite` as all
// of it, pivot at the centre and one pixel per world unit. A texture of the picture's size is
// written in place and kept with its sprite; otherwise the old one is destroyed and both made
// anew. Without a picture both are dropped and false is returned.
bool paint(const StagePicture& picture, const PixelTable& table, platform::TextureRef& texture,
           platform::SpriteRef& sprite);
// Fits a width x height picture into a boxWidth x boxHeight box keeping its shape; whole units.
void fitInBox(int width, int height, int boxWidth, int boxHeight, int& outWidth, int& outHeight);

}  // namespace picture_drawing

class SpriteMaker : public platform::Component {
 public:
  SpriteMaker() = default;
  // A copy draws nothing until refreshed: the texture belongs to the original.
  SpriteMaker(const SpriteMaker& other);

  // Reads "Data/Image/" + filename. A missing or malformed picture leaves empty lists and the
  // old size. Does not draw.
  void LoadImage(const std::string& filename);
  // Shows an already loaded picture (shared, not copied); null as for a missing one. Does not draw.
  void setPicture(SharedPictureRef picture);
  const SharedPictureRef& picture() const { return m_Picture.shared(); }
  // The colour playable entries get at the next load.
  void setBackgroundColor(platform::Color color) { m_BackgroundColor = color; }
  std::int32_t getWidth() const { return m_Picture.width(); }
  std::int32_t getHeight() const { return m_Picture.height(); }
  const std::vector<std::uint8_t>& pixels() const { return m_Picture.pixels(); }
  const std::vector<platform::Color>& colors() const { return m_Picture.colors(); }
  // Target box of the UI widget, canvas units.
  void setSize(std::int32_t nWidth, std::int32_t nHeight);

  void refresh();
  void refreshRenderer();
  void refreshUI();

  // --- colour table by playable-colour ordinal -----------------------------------------------
  std::int32_t getStageCount() const;
  // Opaque red for an ordinal with no colour.
  platform::Color getStageColor(std::int32_t n) const;
  void setStageCurrentColor(std::int32_t n, platform::Color c);
  // -1: draw every colour; an unknown ordinal keeps the present choice.
  void setOnlyColor(std::int32_t n);
  void addEnableColor();
  std::vector<platform::Color> getCurrentColorTable() const { return mlst_ColorsCurrent; }
  // Null: nothing. Entries beyond the palette are ignored.
  void setCurrentColorTable(const std::vector<platform::Color>* colors);
  void setCurrentColorTableComplete();

  // The current texture scaled bilinearly to nWidth x nHeight, as PNG bytes; empty without one.
  platform::Bytes getImageBytes(std::int32_t nWidth, std::int32_t nHeight) const;

  const platform::TextureRef& texture() const { return mp_Texture; }
  std::int32_t onlyColor() const { return mn_OnlyColor; }

  platform::ComponentRef<platform::SpriteRenderer> mp_Renderer;
  platform::ComponentRef<platform::UISprite> mp_UIRenderer;
  platform::TextureRef mp_Texture;
  platform::SpriteRef mp_Sprite;  // all of mp_Texture
  StagePicture m_Picture;
  std::vector<platform::Color> mlst_ColorsCurrent;
  std::int32_t mn_DestSize_Width = -1;
  std::int32_t mn_DestSize_Height = -1;
  std::int32_t mn_OnlyColor = -1;
  platform::Color m_BackgroundColor = platform::Color::white();

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  // Looks up the renderer or widget; also done on first use, for a model drawn while its object
  // is still inactive (not yet awoken).
  void findParts();
  // Draws the current colours (only the chosen one when asked) into the texture; false without
  // a picture.
  bool redraw(bool useOnlyColor);

  bool partsFound_ = false;
};
