// The per-scene popups: an OK, a yes/no, a review and an exit panel, each with a title and a
// content label. The player's answer goes back to the caller as a named command once the panel
// has faded out.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectRef.h"

enum class POPUPTYPE : std::int32_t { OK = 0, YESNO = 1, REVIEW = 2, EXIT = 3 };

class PopupManager : public platform::Component {
 public:
  // The store page of the maker's other game, opened by the exit popup's third button.
  static std::string mstr_OtherGameAddress;

  PopupManager();

  static PopupManager* getInstance() { return pInstance; }

  // Shows the panel of `type` with `header` and `content` (already localised). `receiver` (may be
  // null) gets `cmdYes` for OK / yes and `cmdNo` for no; "" for a command not needed. A request
  // overwrites whatever an earlier one stored.
  void show(POPUPTYPE type, const std::string& header, const std::string& content,
            platform::GameObject* receiver, const std::string& cmdYes, const std::string& cmdNo);
  bool isShow() const { return mbln_Show; }
  // show() on the current scene's manager with Korean source texts, put through the localisation
  // lookup here; logged (naming the text) when the scene has no PopupManager.
  static void showLocalised(POPUPTYPE type, const std::string& header, const std::string& content,
                            platform::GameObject* receiver, const std::string& cmdYes, const std::string& cmdNo);

  // Button handlers: the button sound, then the panel's fade-out with its close command.
  void cmd_OK();
  void cmd_YES();
  void cmd_NO();
  void cmd_EXIT_YES();
  void cmd_EXIT_NO();
  void cmd_EXIT_OTHERGAME();
  void cmd_REVIEW();
  // Close steps, at the end of the fade-out: hide the panel, deliver the answer.
  void cmd_OK_Complete();
  void cmd_YES_Complete();
  void cmd_NO_Complete();
  void cmd_EXIT_YES_Complete();
  void cmd_EXIT_NO_Complete();

  // Scene fields: "mp_PopupOK", "mp_PopupYESNO", "mp_PopupREVIEW", "mp_PopupEXIT" (object paths;
  // REVIEW may be left out).
  void readFields(platform::FieldReader& fields) override;

  POPUPTYPE m_PopupType = POPUPTYPE::OK;
  platform::ObjectRef mp_PopupOK;
  platform::ObjectRef mp_PopupYESNO;
  platform::ObjectRef mp_PopupREVIEW;
  platform::ObjectRef mp_PopupEXIT;
  platform::ObjectRef mp_Receiver;
  std::string mstr_MessageYES;
  std::string mstr_MessageNO;
  bool mbln_Show = false;

 protected:
  void awake() override;
  void update() override;
  void onDestroy() override;

 private:
  platform::GameObject* panelOf(POPUPTYPE type) const;
  void bind(platform::GameObject* panel, const char* button, const std::string& method);
  void fadeOut(platform::GameObject* panel, const std::string& closeCommand);
  void close(platform::GameObject* panel, const std::string& command);

  static PopupManager* pInstance;
};
