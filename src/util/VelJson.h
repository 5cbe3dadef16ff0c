// Key test on parsed JSON, for reading records and server replies that may lack a member.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

class VelJson {
 public:
  // False when `data` is missing (null pointer) or not a JSON object; otherwise whether the
  // object has a member named `key`.
  static bool JsonDataContainsKey(const nlohmann::ordered_json* data, const std::string& key);
};
