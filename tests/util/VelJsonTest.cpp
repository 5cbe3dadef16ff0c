// JSON key test: members of objects only, nothing for missing data or other kinds.
#include <gtest/gtest.h>

#include "util/VelJson.h"

namespace {

TEST(VelJson, ContainsKeyOnlyOnObjects) {
  const auto object = nlohmann::ordered_json::parse(R"({"DATA": 1, "empty": null})");
  const auto array = nlohmann::ordered_json::parse(R"(["DATA"])");
  const auto text = nlohmann::ordered_json("DATA");
  EXPECT_TRUE(VelJson::JsonDataContainsKey(&object, "DATA"));
  EXPECT_TRUE(VelJson::JsonDataContainsKey(&object, "empty"));
  EXPECT_FALSE(VelJson::JsonDataContainsKey(&object, "data"));
  EXPECT_FALSE(VelJson::JsonDataContainsKey(&array, "DATA"));
  EXPECT_FALSE(VelJson::JsonDataContainsKey(&text, "DATA"));
  EXPECT_FALSE(VelJson::JsonDataContainsKey(nullptr, "DATA"));
}

}  // namespace
