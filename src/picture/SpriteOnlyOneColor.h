// The piece: one palette colour of a stage picture drawn alone at the picture's geometry, with its
// entrance (teleport-in and rainbow) and completion (shine and a fading outline) effects; the end
// of the completion is reported to a receiver by a named command.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture/StagePicture.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/ObjectRef.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace platform {
class SpriteRenderer;
class UISprite;
class PlasmaRainbowEffect;
class ShinyReflectionEffect;
class OutlineEffect;
class TeleportInEffect;
}  // namespace platform

class SpriteOnlyOneColor : public platform::Component {
 public:
  // Lengths of the two effects, seconds.
  static constexpr float kInSeconds = 1.5F;
  static constexpr float kOutSeconds = 1.0F;
  // Outline width at the end of the completion, as a share of the picture's larger side.
  static constexpr float kOutSpread = 0.02F;
  // Sorting orders of the piece and its outline: the outline draws over the piece while it
  // enters and under it while it completes.
  static constexpr int kBehindOrder = 1;
  static constexpr int kInFrontOrder = 2;

  SpriteOnlyOneColor() = default;
  // A copy draws nothing until refreshed: the texture belongs to the original.
  SpriteOnlyOneColor(const SpriteOnlyOneColor& other);

  // Reads "Data/Image/" + filename; a missing or malformed picture leaves empty lists.
  void LoadImage(const std::string& filename);
  // Shows an already loaded picture (shared, not copied); null as for a missing one.
  void setPicture(SharedPictureRef picture);
  const SharedPictureRef& picture() const { return m_Picture.shared(); }
  // -1 clears the choice; an unknown ordinal keeps it. Does not redraw.
  void setOnlyColor(std::int32_t n);
  void refresh();
  void refreshRenderer();
  void refreshUI();
  void setSize(std::int32_t nWidth, std::int32_t nHeight);

  // Palette colour of playable colour n, or transparent; its palette index, or -1.
  platform::Color getOnlyColor(std::int32_t n) const;
  std::int32_t getOnlyColorIndex(std::int32_t n) const;

  void setInEffect(platform::GameObject* target, const std::string& complete);
  void setInEffect_Complete();
  void setCompleteEffect(platform::GameObject* target, const std::string& complete);
  void setOutEffect();
  void setOutEffect_Complete();
  void setCompleteEffect_Complete();
  // The completion fade has ended (the outline colour's alpha is exactly 0).
  bool isOutEffect_Complete() const;

  const platform::TextureRef& texture() const { return mp_Texture; }
  std::int32_t onlyColor() const { return mn_OnlyColor; }
  std::int32_t getWidth() const { return m_Picture.width(); }
  std::int32_t getHeight() const { return m_Picture.height(); }
  const std::vector<std::uint8_t>& pixels() const { return m_Picture.pixels(); }
  const std::vector<platform::Color>& colors() const { return m_Picture.colors(); }

  platform::ComponentRef<platform::SpriteRenderer> mp_Renderer;
  platform::ComponentRef<platform::SpriteRenderer> mp_RendererOutline;
  platform::ComponentRef<platform::UISprite> mp_UIRenderer;
  platform::TextureRef mp_Texture;
  platform::SpriteRef mp_Sprite;  // all of mp_Texture
  StagePicture m_Picture;
  std::int32_t mn_DestSize_Width = 0;
  std::int32_t mn_DestSize_Height = 0;
  std::int32_t mn_OnlyColor = -1;
  platform::ComponentRef<platform::PlasmaRainbowEffect> mp_Effect_Rainbow;
  platform::ComponentRef<platform::ShinyReflectionEffect> mp_Effect_Reflect;
  platform::ComponentRef<platform::OutlineEffect> mp_Effect_Outline;
  platform::ComponentRef<platform::TeleportInEffect> mp_Effect_In;
  platform::ObjectRef mp_Receiver;
  std::string mstr_Complete;

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  // Looks up the renderers and effects; also done on first use, since the play scene draws the
  // piece and the hint while their objects are still inactive (not yet awoken).
  void findParts();
  void deliverComplete();
  void setOutlineActive(bool active);
  // Draws the chosen colour alone into the texture; false without a picture.
  bool redraw();

  bool partsFound_ = false;
};
