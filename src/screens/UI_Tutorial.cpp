// The tutorial panel's message queue and its confirm-and-next cycle.
#include "screens/UI_Tutorial.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/Widgets.h"
#include "screens/UIManager.h"

// Keeps a static queue of header and content pairs and feeds it to one panel. addTutorialMessage
// appends a pair, showAll makes the panel visible through UIManager, and show moves the oldest
// pair onto the labels. Complete hides the panel and, while pairs remain, has Complete_Next lead
// back into showAll.
std::deque<std::string> UI_Tutorial::strTutorialHeaders;
std::deque<std::string> UI_Tutorial::strTutorialContents;

UI_Tutorial::UI_Tutorial() {
  // The second name must match the string Complete hands to hideUI.
  answer("Complete", &UI_Tutorial::Complete);
  answer("Complete_Next", &UI_Tutorial::Complete_Next);
}

void UI_Tutorial::readFields(platform::FieldReader& fields) {
  fields.readRef("mp_lblHeader", mp_lblHeader);
  fields.readRef("mp_lblContent", mp_lblContent);
}

void UI_Tutorial::addTutorialMessage(const std::string& header, const std::string& content) {
  strTutorialHeaders.push_back(header);
  strTutorialContents.push_back(content);
}

void UI_Tutorial::showAll() {
  UIManager* manager = UIManager::getInstance();
  if (manager == nullptr) return;
  platform::GameObject* panel = manager->getUI(kPanelName);
  if (panel == nullptr) return;
  manager->showUI(kPanelName);
  if (auto* tutorial = panel->getComponent<UI_Tutorial>()) tutorial->show();
}

void UI_Tutorial::show() {
  // An empty queue leaves both labels untouched; front() on an empty deque is undefined.
  if (strTutorialHeaders.empty()) return;
  std::string header = strTutorialHeaders.front();
  std::string content = strTutorialContents.front();
  strTutorialHeaders.pop_front();
  strTutorialContents.pop_front();
  if (platform::UILabel* label = mp_lblHeader.get()) label->setText(header);
  if (platform::UILabel* label = mp_lblContent.get()) label->setText(content);
}

void UI_Tutorial::Complete() {
  UIManager* manager = UIManager::getInstance();
  if (manager == nullptr) return;
  // A second press while the panel is already fading out would start another round and skip
  // a message; the first press stands.
  if (manager->mbln_HideUIEffect && manager->mstr_HideUIName == kPanelName) return;
  // With two messages queued, showAll takes the first, so this press finds one left and chains on;
  // the next press finds none and just hides.
  if (!strTutorialHeaders.empty()) {
    manager->hideUI(kPanelName, &gameObject(), "Complete_Next");
  } else {
    manager->hideUI(kPanelName);
  }
}

void UI_Tutorial::Complete_Next() { showAll(); }
