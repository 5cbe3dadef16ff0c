// One request to the game server: where it goes, what it carries and who hears the answer.
#pragma once

#include <string>

#include "platform/engine/ObjectRef.h"

struct NetworkItem {
  bool mbln_IsPost = true;        // the enveloped form post; false for a bare get
  std::string mstr_Url;           // base URL, ends with "/"
  std::string mstr_Page;          // page name under the base URL
  std::string mstr_Data;          // the request's JSON text (post) or query text (get)
  std::string mstr_RecvMethod;    // the NetworkManager reply handler that reads the reply
  platform::ObjectRef mp_Receiver;  // the caller, or none
  std::string mstr_CompleteMethod;
  std::string mstr_FailMethod;

  std::string getFullUrl() const { return mstr_Url + mstr_Page; }
};
