// Shared set-up for the UI kit tests: a fresh engine with the UI components, resources from an
// in-memory layer over the built assets (font, art, scenes), captured errors, a headless screen,
// and helpers that build small UI trees and drive the pointer frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/app/Backend.h"
#include "platform/app/Input.h"
#include "platform/base/Log.h"
#include "platform/base/Resources.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Tween.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawPass.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/Screen.h"
#include "platform/effects/SpriteEffects.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/Widgets.h"
#include "support/LayeredResources.h"
#include "support/LogCapture.h"
#include "support/ResourceSwap.h"

namespace uitest {

using namespace platform;

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::reset();
    registerRenderComponents();
    registerUiComponents();
    registerEffectComponents();  // the gallery shows the sprite effects on UI sprites
    Input::state() = InputState{};
  }
  void TearDown() override {
    Engine::reset();
    Input::state() = InputState{};
    backend_.reset();
    setScreenSize(1080, 1920);
  }

  // A headless screen of the given pixel size (the UI scale follows from it).
  RenderDevice& screen(int width, int height) {
    backend_ = HeadlessBackend::create(width, height);
    return backend_->device();
  }

  // "UI Root" with its camera (clearing to black) on the "UI" layer.
  UIRoot* makeRoot() {
    GameObject* root = GameObject::create("UI Root");
    root->setLayer(std::string_view("UI"));
    GameObject* holder = GameObject::create("Camera", root);
    holder->setLocalPosition({0.0F, 0.0F, -10.0F});
    auto* camera = holder->addComponent<Camera>();
    camera->setBackgroundColor(Color::black());
    camera->setCullingMask(layerMask("UI"));
    return root->addComponent<UIRoot>();
  }

  // A colour block of w x h canvas units at `at` on the "UI" layer.
  static UISprite* block(const char* name, GameObject* parent, Vec2 at, float w, float h, Color colour, int depth = 0) {
    GameObject* object = GameObject::create(name, parent);
    object->setLayer(std::string_view("UI"));
    object->setLocalPosition({at.x, at.y, 0.0F});
    auto* sprite = object->addComponent<UISprite>();
    sprite->setSize(w, h);
    sprite->setColor(colour);
    sprite->setDepth(depth);
    return sprite;
  }

  // The drawn pixel at a world point of the UI tree.
  Color32 pixelAt(const UIRoot& root, Vec2 world) {
    drawFrame(backend_->device());
    Vec2 p = root.worldToScreen(world);
    return backend_->device().readPixels(static_cast<int>(p.x), static_cast<int>(p.y), 1, 1)[0];
  }

  // One frame in which `feed` writes this frame's input, then the engine steps.
  template <typename Feed>
  static void frame(Feed feed) {
    Input::state().beginFrame();
    feed(Input::state());
    Engine::step(Time::kFixedDeltaTime);
  }
  static void frames(int count) {
    for (int i = 0; i < count; ++i) frame([](InputState&) {});
  }
  // Pixels of a world point of the UI tree, for the mouse.
  static Vec2 px(const UIRoot& root, Vec2 world) { return root.worldToScreen(world); }

  testing_support::LogCapture errorLog_;  // the errors logged during the test
  std::vector<std::string>& errors_ = errorLog_.lines;
  testing_support::ResourceSwap<testing_support::LayeredResources> resources_;  // memory files over the assets
  MemoryResources* files_ = &resources_.files().memory;
  std::unique_ptr<HeadlessBackend> backend_;
};

}  // namespace uitest
