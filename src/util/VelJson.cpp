// Key test on parsed JSON.
#include "util/VelJson.h"

bool VelJson::JsonDataContainsKey(const nlohmann::ordered_json* data, const std::string& key) {
  return data != nullptr && data->is_object() && data->contains(key);
}
