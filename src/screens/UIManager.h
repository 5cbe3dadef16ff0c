// The per-scene register of UIs: shows them with their fade-in and hides them with their fade-out,
// reporting the end of a hide as a named command, and keeps the back-key buttons in the order they
// were enabled.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectRef.h"

class UIManager : public platform::Component {
 public:
  UIManager();

  // The newest scene's manager, or null outside a scene that has one.
  static UIManager* getInstance() { return pInstance; }

  // The first registered UI named `name`, or null.
  platform::GameObject* getUI(const std::string& name) const;
  // Activates the UI (its UIEffect fades it in when it was inactive), plays "UIINEFFECT" and moves
  // it to the end of the shown list.
  void showUI(const std::string& name);
  // Fades the most recently shown UI named `name` out, hides it, then delivers `method` to
  // `receiver` (either may be empty). Nothing is delivered for a UI that is not shown.
  void hideUI(const std::string& name, platform::GameObject* receiver = nullptr, const std::string& method = "");
  // The end of a hide: reached as the command "hideUIComplete" from the fade-out, or directly.
  void hideUIComplete();
  // At once, without effect or sound; the shown list is left alone.
  void activeUI(const std::string& name);
  void DeactiveUI(const std::string& name);
  void DeactiveUIAll();

  platform::GameObject* getLastUI() const;
  int showUICount() const { return static_cast<int>(mlst_ShowUIs.size()); }

  void addBackKey(platform::GameObject* obj);
  void removeBackKey(platform::GameObject* obj);
  // Whether a registered back-key button took the back key: the newest one is pressed (its click
  // handlers run); while a hide fade-out runs, or while that button is inactive, the key is
  // swallowed without effect.
  bool doBackKey();

  // Scene fields: "mlst_UIObjects" (object paths).
  void readFields(platform::FieldReader& fields) override;

  std::vector<platform::ObjectRef> mlst_UIObjects;
  std::vector<platform::ObjectRef> mlst_ShowUIs;
  std::vector<platform::ObjectRef> mlst_BackKeys;
  std::string mstr_HideUIName;
  platform::ObjectRef mp_Receiver;
  std::string mstr_Success;  // empty: no completion command
  bool mbln_HideUIEffect = false;

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  static UIManager* pInstance;
};
