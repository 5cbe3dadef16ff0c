// The engine's demo scene parts (assets/Scenes/Demo.json): a face drawn from a colour array in
// code, and dragging it with the mouse. They show the window, input and drawing working together.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Texture.h"

namespace platform {

// Makes a size x size smiling face texture when created and shows it on the object's
// SpriteRenderer (pivot centre, 1 texture pixel per world unit). Owns the texture.
class DemoFace : public Component {
 public:
  DemoFace() = default;
  // A copy draws its own texture when it wakes: textures are never shared between faces.
  DemoFace(const DemoFace& other) : Component(other), size(other.size) {}

  int size = 32;  // pixels

  // The face as colours, bottom row first: a yellow disc with two eyes and a smile on
  // transparent ground.
  static std::vector<Color> facePixels(int size);
  const TextureRef& texture() const { return texture_; }

  void readFields(FieldReader& fields) override;

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  TextureRef texture_;
};

// Drags its object with the primary mouse button: a press over the object's sprite (as the main
// camera shows it) picks it up, moves follow the pointer in world units, a release drops it.
class DemoDrag : public Component {
 public:
  bool dragging() const { return dragging_; }

 protected:
  void update() override;

 private:
  bool dragging_ = false;
  Vec3 lastPointer_;  // pixels
};

void registerDemoComponents();

}  // namespace platform
