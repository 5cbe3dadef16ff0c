// The tutorial message panel "UI_TUTORIAL": callers queue messages (a header and a content, both
// already localised) and show the queue; each confirmation fades the panel out and back in with
// the next message until the queue is empty. The queue lives for the whole run.
#pragma once

#include <deque>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectRef.h"

namespace platform {
class UILabel;
}

class UI_Tutorial : public platform::Component {
 public:
  static constexpr const char* kPanelName = "UI_TUTORIAL";

  UI_Tutorial();
  UI_Tutorial(const UI_Tutorial& other) = default;

  static void addTutorialMessage(const std::string& header, const std::string& content);
  // Shows the panel with the first queued message.
  static void showAll();
  // Takes the first queued message off the queue and puts it on the labels.
  void show();
  // The confirm button: the next message, or the panel closes when none is left.
  void Complete();
  void Complete_Next();

  // The queue, oldest first; the two lists always have the same length.
  static std::deque<std::string> strTutorialHeaders;
  static std::deque<std::string> strTutorialContents;

  // Scene fields: "mp_lblHeader", "mp_lblContent" (object paths of labels).
  void readFields(platform::FieldReader& fields) override;

  platform::ComponentRef<platform::UILabel> mp_lblHeader;
  platform::ComponentRef<platform::UILabel> mp_lblContent;
};
