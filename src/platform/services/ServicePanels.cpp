// The panel building blocks of the desktop services.
#include "platform/services/ServicePanels.h"

#include <optional>
#include <utility>

#include "platform/base/Localization.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Timers.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/Widgets.h"

namespace platform::panels {

namespace {
// Shared by the toast's two texts and by the caption of every button() made here, so a change
// shows in all of them.
const Color kCaption{0.27F, 0.22F, 0.30F, 1.0F};
const Color kToastAccent{1.0F, 0.56F, 0.67F, 1.0F};
constexpr const char* kToastName = "NotificationToast";
constexpr const char* kToastRootName = "Notification UI Root";
// Over the game's panels and the leaderboard, under an advert.
constexpr int kToastDepth = 9500;
}  // namespace

// The source text is itself the lookup key, so changing a literal at a call site also changes
// which table entry it finds.
std::string localText(const std::string& source) {
  std::optional<std::string> translated = localization().translate(source);
  return translated ? *translated : source;
}

GameObject* uiObject(const char* name, GameObject* parent, Vec3 position) {
  GameObject* object = GameObject::create(name, parent);
  object->setLayer(layerByName("UI"));
  object->setLocalPosition(position);
  return object;
}

UISprite* sprite(GameObject* object, const char* texture, float w, float h, Color colour, int depth) {
  auto* s = object->addComponent<UISprite>();
  // The null test must come first, as it keeps a null path away from setTexturePath. When either
  // test fails the slicing is skipped, but size, colour and depth are still set below, which
  // leaves a plain rectangle.
  if (texture != nullptr && s->setTexturePath(texture)) {
    s->setType(UISprite::Type::Sliced);
    s->setBorder({36.0F, 36.0F, 36.0F, 36.0F});
  }
  s->setSize(w, h);
  s->setColor(colour);
  s->setDepth(depth);
  return s;
}

UILabel* label(GameObject* parent, const char* name, Vec3 position, const std::string& text, float size, Color colour,
               int depth, bool bold) {
  GameObject* object = uiObject(name, parent, position);
  auto* l = object->addComponent<UILabel>();
  if (bold) l->setFont("NanumGothicBold");
  l->setText(text);
  l->setFontSize(size);
  l->setColor(colour);
  l->setDepth(depth);
  return l;
}

GameObject* button(GameObject* parent, const char* name, Vec3 position, float w, float h, Color colour,
                   const std::string& caption, std::function<void()> action) {
  GameObject* object = uiObject(name, parent, position);
  // The face is at depth 3 and the caption at 4, so a button has to sit on backgrounds of depth 2
  // or less.
  sprite(object, "UI/button", w, h, colour, 3);
  object->addComponent<UIBoxCollider>();
  auto* b = object->addComponent<UIButton>();
  b->setClick(UIEventHandler::call(std::move(action)));
  label(object, "Label", {0.0F, 4.0F, 0.0F}, caption, 46.0F, kCaption, 4, true);
  return object;
}

GameObject* overlayParent(const char* ownRootName) {
  GameObject* parent = GameObject::find("UI Root");
  // An object that merely has the name does not count; it must carry a UIRoot. No earlier private
  // root is looked up, so each call in a scene without a UI makes a new one, which destroyPanel()
  // later removes together with its panel.
  if (parent == nullptr || parent->getComponent<UIRoot>() == nullptr) {
    parent = GameObject::create(ownRootName);
    parent->addComponent<UIRoot>();
  }
  return parent;
}

GameObject* toast(const std::string& title, const std::string& body, float seconds) {
  // Static, so all callers share one slot and at most one toast is tracked at a time.
  static ObjectRef shown;
  if (GameObject* old = shown.get()) destroyPanel(*old, kToastRootName);
  GameObject* root = uiObject(kToastName, overlayParent(kToastRootName), {0.0F, 760.0F, 0.0F});
  shown = root->ref();
  root->addComponent<UIPanel>()->setDepth(kToastDepth);
  sprite(root, "UI/panel", 920.0F, 230.0F, Color::white(), 0);
  GameObject* stripe = uiObject("Stripe", root, {-430.0F, 0.0F, 0.0F});
  sprite(stripe, nullptr, 18.0F, 170.0F, kToastAccent, 1);
  UILabel* heading = label(root, "lblTitle", {-390.0F, 55.0F, 0.0F}, title, 50.0F, kCaption, 2, true);
  // A left pivot makes the title grow rightwards from x -390 whatever its length; the body below
  // starts at the same x.
  heading->setPivot({0.0F, 0.5F});
  // Two lines fit under the title; a long body (a file path) wraps onto the second.
  UILabel* text = label(root, "lblBody", {-390.0F, 10.0F, 0.0F}, body, 40.0F, kCaption, 2);
  // The top-left pivot fixes the first line's place, so wrapped lines extend downwards, away from
  // the title.
  text->setPivot({0.0F, 1.0F});
  text->setAlignment(UILabel::Align::Left);
  // From x -390 a width of 820 ends at 430, which is 30 units inside the right edge of the 920
  // wide panel (460).
  text->setSize(820.0F, 0.0F);
  text->setWrap(true);
  // Captures a reference, not a pointer: if this toast has already been replaced, the reference
  // gives null and the newer toast is left alone.
  Timers::after(root, seconds, [ref = root->ref()] {
    if (GameObject* up = ref.get()) destroyPanel(*up, kToastRootName);
  });
  return root;
}

void destroyPanel(GameObject& root, const char* ownRootName) {
  GameObject* parent = root.parent();
  // `ownRootName` must be the name that was passed to overlayParent(). Under the game's own "UI
  // Root" the names differ and only the panel goes; destroying the parent there would take the
  // game's UI with it.
  if (parent != nullptr && parent->name() == ownRootName) {
    parent->destroy();
  } else {
    root.destroy();
  }
}

}  // namespace platform::panels
