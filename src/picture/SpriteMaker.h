// The stage picture as the player sees it: its palette, the colour each entry is drawn with now,
// and the texture made from them for a world sprite or a UI sprite widget.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

struct PictureRecord;

// Pieces shared by the picture model and the single-colour piece.
namespace picture_drawing {

// The palette position of playable colour n (the n-th entry whose enabler is false), or -1.
int playableIndex(const std::vector<bool>& enabler, int n);
// A texture of `pixels` (bottom row first), bilinear and applied, and a sprite of all of it with
// its pivot at the centre and one pixel per world unit.
platform::SpriteRef makeSprite(int width, int height, const std::vector<platform::Color32>& pixels,
                               platform::TextureRef& texture);
// The palette as stored pixels, converted once per entry rather than once per pixel.
std::vector<platform::Color32> toPixels(const std::vector<platform::Color>& palette);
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
  // The colour playable entries get at the next load.
  void setBackgroundColor(platform::Color color) { m_BackgroundColor = color; }
  std::int32_t getWidth() const { return mn_Width; }
  std::int32_t getHeight() const { return mn_Height; }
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
  std::int32_t mn_Width = 0;
  std::int32_t mn_Height = 0;
  std::vector<platform::Color> mlst_Colors;
  std::vector<platform::Color> mlst_ColorsCurrent;
  std::vector<bool> mlst_ColorsEnabler;
  std::vector<std::uint8_t> mlst_Pixels;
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
  // Destroys the old texture and makes the new one; null (logged) for a malformed pixel.
  platform::SpriteRef remake(bool useOnlyColor);

  bool partsFound_ = false;
};
