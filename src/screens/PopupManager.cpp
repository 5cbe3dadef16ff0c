// The popups of a scene: showing a kind with its texts, the button handlers and the close steps.
#include "screens/PopupManager.h"

#include "data/GameData.h"
#include "platform/app/Application.h"
#include "platform/engine/Commands.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/Widgets.h"
#include "screens/UIEffect.h"
#include "sound/SoundManager.h"
#include "platform/base/Log.h"
#include "util/VelLocal.h"
#include "util/VelUtility.h"

// Keeps one popup request: show() stores the receiver and two command names, fills the labels of
// the matching panel and raises mbln_Show. Button clicks arrive as named commands wired up in
// awake(), and the answering handlers pass their panel and the name of a close step to fadeOut(),
// which has that step delivered back to this object. close() then hides the panel, sends the
// stored command to the receiver and lowers the flag. update() watches the same flag to hold back
// notices about the saved game. The names are plain strings, so the constructor, awake() and the
// handlers must spell them alike.
PopupManager* PopupManager::pInstance = nullptr;
std::string PopupManager::mstr_OtherGameAddress = "https://tintaro.example/games";

namespace {

void playButton() {
  if (SoundManager* sound = SoundManager::getInstance()) sound->PlayButton();
}

void setLabel(platform::GameObject* panel, const char* child, const std::string& text) {
  // The panel must not be null. A missing child or a child without a label is skipped silently, so
  // a panel may leave out either text.
  platform::GameObject* holder = panel->findInChildren(child);
  auto* label = holder != nullptr ? holder->getComponent<platform::UILabel>() : nullptr;
  if (label != nullptr) label->setText(text);
}

}  // namespace

PopupManager::PopupManager() {
  remapOnCopy(mp_Receiver);
  // These names are what bind() and fadeOut() pass around as strings; a handler renamed here alone
  // would no longer be reached by its button or fade.
  answer("cmd_OK", &PopupManager::cmd_OK);
  answer("cmd_YES", &PopupManager::cmd_YES);
  answer("cmd_NO", &PopupManager::cmd_NO);
  answer("cmd_EXIT_YES", &PopupManager::cmd_EXIT_YES);
  answer("cmd_EXIT_NO", &PopupManager::cmd_EXIT_NO);
  answer("cmd_EXIT_OTHERGAME", &PopupManager::cmd_EXIT_OTHERGAME);
  answer("cmd_REVIEW", &PopupManager::cmd_REVIEW);
  answer("cmd_OK_Complete", &PopupManager::cmd_OK_Complete);
  answer("cmd_YES_Complete", &PopupManager::cmd_YES_Complete);
  answer("cmd_NO_Complete", &PopupManager::cmd_NO_Complete);
  answer("cmd_EXIT_YES_Complete", &PopupManager::cmd_EXIT_YES_Complete);
  answer("cmd_EXIT_NO_Complete", &PopupManager::cmd_EXIT_NO_Complete);
}

void PopupManager::readFields(platform::FieldReader& fields) {
  fields.readRef("mp_PopupOK", mp_PopupOK);
  fields.readRef("mp_PopupYESNO", mp_PopupYESNO);
  fields.readRef("mp_PopupREVIEW", mp_PopupREVIEW);
  fields.readRef("mp_PopupEXIT", mp_PopupEXIT);
}

void PopupManager::awake() {
  // The manager that wakes last holds the pointer; onDestroy() clears it only if it is still its
  // own, so an old scene's manager going away later does not unhook the new one.
  pInstance = this;
  mbln_Show = false;
  bind(mp_PopupOK.get(), "btnOK", "cmd_OK");
  bind(mp_PopupYESNO.get(), "btnYES", "cmd_YES");
  bind(mp_PopupYESNO.get(), "btnNO", "cmd_NO");
  bind(mp_PopupEXIT.get(), "btnYES", "cmd_EXIT_YES");
  bind(mp_PopupEXIT.get(), "btnNO", "cmd_EXIT_NO");
  bind(mp_PopupEXIT.get(), "btnOtherGame", "cmd_EXIT_OTHERGAME");
}

void PopupManager::update() {
  // What the player must hear about their saved game waits for a free popup; each notice once.
  if (!mbln_Show && GameData::hasNotice()) {
    const std::string text = GameData::takeNotice();
    // show() raises mbln_Show, so a further notice waits until close() lowers it. With a null
    // receiver and empty commands, OK only closes the panel.
    show(POPUPTYPE::OK, GameData::noticeHeader(), text, nullptr, "", "");
  }
}

void PopupManager::onDestroy() {
  if (pInstance == this) pInstance = nullptr;
}

void PopupManager::bind(platform::GameObject* panel, const char* button, const std::string& method) {
  // A panel or button absent from the scene is left unbound without a log line.
  if (panel == nullptr) return;
  platform::GameObject* holder = panel->findInChildren(button);
  auto* kitButton = holder != nullptr ? holder->getComponent<platform::UIButton>() : nullptr;
  if (kitButton != nullptr) VelUtility::AddClickEvent(this, kitButton, method);
}

platform::GameObject* PopupManager::panelOf(POPUPTYPE type) const {
  switch (type) {
    case POPUPTYPE::OK:
      return mp_PopupOK.get();
    case POPUPTYPE::YESNO:
      return mp_PopupYESNO.get();
    case POPUPTYPE::REVIEW:
      return mp_PopupREVIEW.get();
    case POPUPTYPE::EXIT:
      return mp_PopupEXIT.get();
  }
  return nullptr;
}

void PopupManager::show(POPUPTYPE type, const std::string& header, const std::string& content,
                        platform::GameObject* receiver, const std::string& cmdYes, const std::string& cmdNo) {
  m_PopupType = type;
  // The answer is stored, not sent: close() reads these members after the fade. A yes/no request
  // with "cmd_Review" and "" sends cmd_Review on yes and nothing on no.
  mp_Receiver = platform::ObjectRef(receiver);
  mstr_MessageYES = cmdYes;
  mstr_MessageNO = cmdNo;
  mbln_Show = true;
  // A kind outside the four (a value cast from a number) has no panel and only plays the sound.
  if (platform::GameObject* panel = panelOf(type)) {
    setLabel(panel, "lblTitle", header);
    setLabel(panel, "lblContent", content);
    panel->setActive(true);
    if (type == POPUPTYPE::YESNO || type == POPUPTYPE::EXIT) {
      if (platform::GameObject* advert = panel->findChild("PackageAD")) advert->setActive(false);
    }
  }
  if (SoundManager* sound = SoundManager::getInstance()) sound->PlayEffect("POPUPSHOW", 0.0F);
}

void PopupManager::fadeOut(platform::GameObject* panel, const std::string& closeCommand) {
  playButton();
  if (panel == nullptr) return;
  if (auto* effect = panel->getComponent<UIEffect>()) {
    // The close step goes to this manager's own object, not to the popup's receiver, which hears
    // the answer only from close().
    effect->PlayOutEffect(&gameObject(), closeCommand);
  } else {
    // Every popup panel is meant to carry a fade; without one the close step runs at once.
    platform::deliver(&gameObject(), closeCommand);
  }
}

void PopupManager::showLocalised(POPUPTYPE type, const std::string& header, const std::string& content,
                                 platform::GameObject* receiver, const std::string& cmdYes, const std::string& cmdNo) {
  if (pInstance == nullptr) {
    platform::logError("no PopupManager in the scene '", platform::SceneManager::activeSceneName(), "' for the popup \"",
                       content, "\"");
    return;
  }
  // Only the two texts go through the lookup. The commands are handler names and must reach show()
  // unchanged.
  pInstance->show(type, VelLocal::get(header), VelLocal::get(content), receiver, cmdYes, cmdNo);
}

void PopupManager::cmd_OK() { fadeOut(mp_PopupOK.get(), "cmd_OK_Complete"); }
void PopupManager::cmd_YES() { fadeOut(mp_PopupYESNO.get(), "cmd_YES_Complete"); }
void PopupManager::cmd_NO() { fadeOut(mp_PopupYESNO.get(), "cmd_NO_Complete"); }
void PopupManager::cmd_EXIT_YES() { fadeOut(mp_PopupEXIT.get(), "cmd_EXIT_YES_Complete"); }
void PopupManager::cmd_EXIT_NO() { fadeOut(mp_PopupEXIT.get(), "cmd_EXIT_NO_Complete"); }

void PopupManager::cmd_EXIT_OTHERGAME() {
  playButton();
  platform::Application::openURL(mstr_OtherGameAddress);
}

void PopupManager::cmd_REVIEW() {
  playButton();
  GameData& data = GameData::getInstance();
  data.mbln_Evaluation = true;
  // The answer is recorded and saved before the review page opens, so it is already stored if the
  // player leaves the game for that page.
  data.save();
  data.ShowReviewPage();
  // The review panel has no close button of its own: answering it closes it.
  if (platform::GameObject* panel = mp_PopupREVIEW.get()) panel->setActive(false);
}

void PopupManager::close(platform::GameObject* panel, const std::string& command) {
  if (panel != nullptr) panel->setActive(false);
  // The review panel is hidden along with whichever panel is closing; the reference may be empty,
  // as the scene can leave that panel out.
  if (platform::GameObject* review = mp_PopupREVIEW.get()) review->setActive(false);
  // The stored answer is kept: a second panel still up delivers the latest request's commands.
  platform::GameObject* receiver = mp_Receiver.get();
  // An empty command means the caller wants no answer, so nothing is delivered even when there is
  // a receiver.
  if (receiver != nullptr && !command.empty()) platform::deliver(receiver, command);
  mbln_Show = false;
}

// An OK popup has a single answer and uses the yes command for it; the no command given to show()
// is not sent from here.
void PopupManager::cmd_OK_Complete() { close(mp_PopupOK.get(), mstr_MessageYES); }
void PopupManager::cmd_YES_Complete() { close(mp_PopupYESNO.get(), mstr_MessageYES); }
void PopupManager::cmd_NO_Complete() { close(mp_PopupYESNO.get(), mstr_MessageNO); }
void PopupManager::cmd_EXIT_YES_Complete() { close(mp_PopupEXIT.get(), mstr_MessageYES); }
void PopupManager::cmd_EXIT_NO_Complete() { close(mp_PopupEXIT.get(), mstr_MessageNO); }
