// The content-fault screen, built in code since the scene files themselves may be what is broken.
#include "ContentFault.h"

#include "platform/app/App.h"
#include "platform/app/Application.h"
#include "platform/app/Backend.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/DrawPass.h"
#include "platform/ui/Button.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/Widgets.h"

namespace {

using platform::Color;
using platform::GameObject;

// Over anything a half-started scene shows.
constexpr int kDepth = 20000;
// Builds a full-screen message with one button and runs the application loop on it until the loop
// ends. Small helpers create the objects and labels, so no scene file is read. The reasons are
// logged first, then the backdrop, card, texts and button are stacked by depth under one root. The
// button asks the application to quit, which lets the blocking run return and the status go back
// to the caller.
const Color kBackdrop{0.12F, 0.10F, 0.16F, 1.0F};
const Color kText{0.27F, 0.22F, 0.30F, 1.0F};

// Falls back to the source text when there is no translation, so the message still appears.
std::string local(const std::string& source) {
  const std::optional<std::string> translated = platform::localization().translate(source);
  return translated ? *translated : source;
}

// A null parent makes a root object. The position is local, so children are placed relative to
// their parent.
GameObject* uiObject(const char* name, GameObject* parent, platform::Vec3 at) {
  GameObject* object = GameObject::create(name, parent);
  object->setLayer(platform::layerByName("UI"));
  object->setLocalPosition(at);
  return object;
}

platform::UILabel* label(GameObject* parent, const char* name, platform::Vec3 at, const std::string& text, float size,
                         float width, int depth = 2) {
  auto* l = uiObject(name, parent, at)->addComponent<platform::UILabel>();
  l->setFont("NanumGothicBold");
  l->setText(text);
  l->setFontSize(size);
  l->setColor(kText);
  l->setDepth(depth);
  // A width of 0 leaves the label without a set width or wrapping, as for the short header and
  // button texts. The detail text passes 820 so long reasons break into lines.
  if (width > 0.0F) {
    l->setWidth(width);
    l->setWrap(true);
  }
  return l;
}

}  // namespace

int showContentFault(platform::Backend& backend, const platform::RunOptions& run, const std::string& file,
                     const std::vector<std::string>& reasons) {
  // The file comes first, then one reason per line; the same text goes to the log and onto the
  // card.
  std::string detail = file;
  for (const std::string& reason : reasons) detail += "\n" + reason;
  platform::logError("the game's content is broken: ", detail);

  GameObject* root = uiObject("Content Fault", nullptr, {});
  root->addComponent<platform::UIRoot>();
  root->addComponent<platform::UIPanel>()->setDepth(kDepth);
  auto* back = root->addComponent<platform::UISprite>();
  back->setSize(6000.0F, 6000.0F);
  back->setColor(kBackdrop);
  root->addComponent<platform::UIBoxCollider>();  // nothing behind it takes a press

  GameObject* card = uiObject("Card", root, {});
  auto* panel = card->addComponent<platform::UISprite>();
  // Slicing and borders belong to the texture, so they are set only when it was found. Size and
  // depth are set either way.
  if (panel->setTexturePath("UI/panel")) {
    panel->setType(platform::UISprite::Type::Sliced);
    panel->setBorder({36.0F, 36.0F, 36.0F, 36.0F});
  }
  panel->setSize(940.0F, 1100.0F);
  panel->setDepth(1);
  label(card, "lblHeader", {0.0F, 440.0F, 0.0F}, local("게임 데이터를 읽을 수 없습니다"), 54.0F, 0.0F);
  label(card, "lblContent", {0.0F, 60.0F, 0.0F}, detail, 34.0F, 820.0F);

  GameObject* ok = uiObject("btnOK", card, {0.0F, -430.0F, 0.0F});
  auto* face = ok->addComponent<platform::UISprite>();
  if (face->setTexturePath("UI/button")) {
    face->setType(platform::UISprite::Type::Sliced);
    face->setBorder({34.0F, 34.0F, 34.0F, 34.0F});
  }
  face->setSize(420.0F, 130.0F);
  face->setColor({0.36F, 0.29F, 0.60F, 1.0F});
  // Depths rise from the card at 1 through its labels at 2 and the button face at 3 to the
  // button's text at 4, which keeps the text above the face.
  face->setDepth(3);
  ok->addComponent<platform::UIBoxCollider>();
  ok->addComponent<platform::UIButton>()->setClick(platform::UIEventHandler::call([] { platform::Application::quit(); }));
  label(ok, "Label", {0.0F, 4.0F, 0.0F}, local("닫기"), 48.0F, 0.0F, 4)->setColor(Color::white());

  const platform::FrameHooks hooks{[](float dt) { platform::Engine::step(dt); },
                                   [](platform::RenderDevice& device) { platform::drawFrame(device); }};
  // Blocks until the loop ends; the hooks step the engine and draw the frame.
  platform::App::run(backend, run, hooks);
  platform::Engine::reset();  // the screen's textures go before the renderer
  return 1;
}
