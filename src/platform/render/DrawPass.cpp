// The world draw pass: cameras by depth, sprite renderers by sorting order and tree order.
#include "platform/render/DrawPass.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/SceneBackdrop.h"
#include "platform/render/SpriteRenderer.h"

namespace platform {

namespace {

std::function<void(RenderDevice&)>& uiPass() {
  static std::function<void(RenderDevice&)> pass;
  return pass;
}

// Perspective cameras do not draw what lies closer than this (world units).
constexpr float kNearClip = 0.3F;

void drawRenderer(RenderDevice& device, const CameraView& view, SpriteRenderer& renderer) {
  const SpriteRef& sprite = renderer.sprite();
  if (!sprite || !sprite->texture || sprite->texture->isDestroyed()) return;
  Texture& texture = *sprite->texture;
  float z = renderer.gameObject().position().z;
  if (!view.orthographic && z - view.position.z < kNearClip) return;

  Rect world = renderer.worldRect();
  Vec3 a = view.worldToScreen({world.x, world.y, z});
  Vec3 b = view.worldToScreen({world.x + world.width, world.y + world.height, z});
  Rect screen{a.x, a.y, b.x - a.x, b.y - a.y};

  const Material& material = renderer.drawMaterial();
  Vec2 scale = material.mainTextureScale();
  Vec2 offset = material.mainTextureOffset();
  float tw = static_cast<float>(texture.width());
  float th = static_cast<float>(texture.height());
  Rect uv{sprite->rect.x / tw * scale.x + offset.x, sprite->rect.y / th * scale.y + offset.y,
          sprite->rect.width / tw * scale.x, sprite->rect.height / th * scale.y};

  Color tint = renderer.color();
  Color m = material.color();
  device.drawTexture(texture, uv, screen, {tint.r * m.r, tint.g * m.g, tint.b * m.b, tint.a * m.a});
}

// Fills the screen with the backdrop's texture, scaled to cover it and centred (the parts that do
// not fit are cut off), tinted by the material's colour. Nothing without a drawable backdrop.
void drawBackdrop(RenderDevice& device) {
  MaterialRef backdrop = drawnSceneBackdrop();
  if (!backdrop || !backdrop->mainTexture() || backdrop->mainTexture()->width() == 0) return;
  Texture& texture = *backdrop->mainTexture();
  auto sw = static_cast<float>(device.width());
  auto sh = static_cast<float>(device.height());
  float scale = std::max(sw / static_cast<float>(texture.width()), sh / static_cast<float>(texture.height()));
  float w = static_cast<float>(texture.width()) * scale;
  float h = static_cast<float>(texture.height()) * scale;
  device.drawTexture(texture, {0, 0, 1, 1}, {(sw - w) * 0.5F, (sh - h) * 0.5F, w, h}, backdrop->color());
}

}  // namespace

void drawCamera(RenderDevice& device, const Camera& camera, const std::vector<SpriteRenderer*>& renderers) {
  switch (camera.clearFlags()) {
    case ClearFlags::SolidColor: device.clear(camera.backgroundColor()); break;
    case ClearFlags::Backdrop:
      device.clear(camera.backgroundColor());
      drawBackdrop(device);
      break;
    case ClearFlags::DepthOnly:
    case ClearFlags::Nothing: break;  // sprites are drawn in order; there is no depth buffer to clear
  }
  CameraView view = camera.view();
  for (SpriteRenderer* renderer : renderers) {
    if (camera.sees(renderer->gameObject().layer())) drawRenderer(device, view, *renderer);
  }
}

void drawFrame(RenderDevice& device) {
  // Kept between frames so a steady frame allocates nothing.
  static std::vector<Camera*> cameras;
  static std::vector<SpriteRenderer*> renderers;
  device.beginFrame();
  device.setClip(nullptr);  // whatever the last UI pass left
  Camera::collectActive(cameras);
  GameObject::collectAll(renderers);
  std::erase_if(renderers, [](const SpriteRenderer* r) { return !r->isActiveAndEnabled(); });
  std::stable_sort(renderers.begin(), renderers.end(),
                   [](const SpriteRenderer* p, const SpriteRenderer* q) { return p->sortingOrder() < q->sortingOrder(); });
  if (cameras.empty()) device.clear(Color::black());
  for (const Camera* camera : cameras) drawCamera(device, *camera, renderers);
  if (uiPass()) uiPass()(device);
  device.endFrame();
}

void setUiPass(std::function<void(RenderDevice&)> pass) { uiPass() = std::move(pass); }

}  // namespace platform
