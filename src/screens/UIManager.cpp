// The per-scene UI register: show and hide with fades, the pending hide and the back-key list.
#include "screens/UIManager.h"

#include <algorithm>

#include "platform/engine/Commands.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "screens/UIEffect.h"
#include "screens/VelButton2.h"
#include "sound/SoundManager.h"

// Keeps a scene's UI objects and an ordered list of those shown, the latest last. Hiding has two
// phases: hideUI stores the name and completion, then hideUIComplete, called directly or as a
// command at the end of a UIEffect fade, switches the UI off and notifies the receiver. There is
// one slot for that pending state, so a later request overwrites an earlier one. The back-key list
// is separate and is held off while a fade-out runs.
UIManager* UIManager::pInstance = nullptr;

namespace {

// Removes dead references so the lists only ever hold live objects.
void dropGone(std::vector<platform::ObjectRef>& list) {
  std::erase_if(list, [](const platform::ObjectRef& ref) { return !ref.alive(); });
}

}  // namespace

// The string must match the one hideUI passes to PlayOutEffect, or the end of a fade finds no
// handler.
UIManager::UIManager() { answer("hideUIComplete", &UIManager::hideUIComplete); }

void UIManager::readFields(platform::FieldReader& fields) { fields.readRefs("mlst_UIObjects", mlst_UIObjects); }

void UIManager::awake() { pInstance = this; }

void UIManager::onDestroy() {
  // Another manager may have taken over the pointer in its awake; destroying this one must not
  // clear that.
  if (pInstance == this) pInstance = nullptr;
}

platform::GameObject* UIManager::getUI(const std::string& name) const {
  for (const platform::ObjectRef& ref : mlst_UIObjects) {
    platform::GameObject* ui = ref.get();
    if (ui != nullptr && ui->name() == name) return ui;
  }
  return nullptr;
}

void UIManager::showUI(const std::string& name) {
  platform::GameObject* ui = getUI(name);
  if (ui == nullptr) return;
  ui->setActive(true);
  if (SoundManager* sound = SoundManager::getInstance()) sound->PlayEffect("UIINEFFECT", 0.0F);
  dropGone(mlst_ShowUIs);
  // Showing a UI again moves it to the end: with A, B listed, showing A gives B, A. A UI is thus
  // listed once, and a single erase removes it.
  std::erase(mlst_ShowUIs, ui->ref());
  mlst_ShowUIs.push_back(ui->ref());
}

void UIManager::hideUI(const std::string& name, platform::GameObject* receiver, const std::string& method) {
  // The completion is stored first, even when nothing is found: a later end of an earlier fade
  // then reports this request's completion.
  mp_Receiver = platform::ObjectRef(receiver);
  mstr_Success = method;
  for (auto it = mlst_ShowUIs.rbegin(); it != mlst_ShowUIs.rend(); ++it) {
    platform::GameObject* ui = it->get();
    if (ui == nullptr || ui->name() != name) continue;
    mstr_HideUIName = name;
    UIEffect* effect = ui->getComponent<UIEffect>();
    if (effect == nullptr) {
      hideUIComplete();
    } else {
      mbln_HideUIEffect = true;
      // The UI stays active and listed until the fade ends. With three active parts, part 0 starts
      // 0.2 s late and fades for 0.5 s, so completion comes after about 0.7 s.
      effect->PlayOutEffect(&gameObject(), "hideUIComplete");
    }
    return;
  }
}

void UIManager::hideUIComplete() {
  mbln_HideUIEffect = false;
  for (auto it = mlst_ShowUIs.rbegin(); it != mlst_ShowUIs.rend(); ++it) {
    platform::GameObject* ui = it->get();
    if (ui == nullptr || ui->name() != mstr_HideUIName) continue;
    // A reverse iterator's base is one element further on: for A, B, C with it at B, it.base() is
    // C and std::next(it).base() is B. The erase invalidates the iterator, hence the return below.
    mlst_ShowUIs.erase(std::next(it).base());
    ui->setActive(false);
    platform::GameObject* receiver = mp_Receiver.get();
    if (receiver != nullptr && !mstr_Success.empty()) {
      if (!receiver->activeSelf()) receiver->setActive(true);
      platform::deliver(receiver, mstr_Success);
    }
    return;
  }
}

void UIManager::activeUI(const std::string& name) {
  // Bypasses the shown list and the sound, so getLastUI does not report a UI activated this way.
  if (platform::GameObject* ui = getUI(name)) ui->setActive(true);
}

void UIManager::DeactiveUI(const std::string& name) {
  if (platform::GameObject* ui = getUI(name)) ui->setActive(false);
}

void UIManager::DeactiveUIAll() {
  for (const platform::ObjectRef& ref : mlst_UIObjects) {
    if (platform::GameObject* ui = ref.get()) ui->setActive(false);
  }
}

platform::GameObject* UIManager::getLastUI() const {
  return mlst_ShowUIs.empty() ? nullptr : mlst_ShowUIs.back().get();
}

void UIManager::addBackKey(platform::GameObject* obj) {
  if (obj != nullptr) mlst_BackKeys.push_back(obj->ref());
}

void UIManager::removeBackKey(platform::GameObject* obj) {
  if (obj == nullptr) return;
  // Removes one entry only; an object added twice has to be removed twice.
  auto it = std::find(mlst_BackKeys.begin(), mlst_BackKeys.end(), obj->ref());
  if (it != mlst_BackKeys.end()) mlst_BackKeys.erase(it);
}

bool UIManager::doBackKey() {
  // Pruning first guarantees that the last entry below is a live object.
  dropGone(mlst_BackKeys);
  if (mlst_BackKeys.empty()) return false;
  if (mbln_HideUIEffect) return true;
  platform::GameObject* last = mlst_BackKeys.back().get();
  // True means the key was consumed. An inactive last entry consumes it without running anything,
  // and earlier entries are not tried.
  if (!last->activeSelf()) return true;
  if (auto* button = last->getComponent<VelButton2>()) button->runClickHandlers();
  return true;
}
