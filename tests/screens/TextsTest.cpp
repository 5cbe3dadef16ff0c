// Every Korean text the scenes and their panels show has its English translation: the captions of
// the scene files' localised labels, and the messages the lobby and the back key put in popups.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

Json readJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  return Json::parse(in, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
}

bool hasNonAscii(const std::string& text) {
  for (unsigned char c : text) {
    if (c >= 0x80) return true;
  }
  return false;
}

// The captions of objects that carry both a label and the localising mark, in the whole tree.
void localisedCaptions(const Json& object, std::vector<std::string>& out) {
  if (!object.is_object()) return;
  if (object.contains("components")) {
    const Json* label = nullptr;
    bool localised = false;
    for (const Json& component : object["components"]) {
      const std::string type = component.value("type", "");
      if (type == "UILabel") label = &component;
      localised = localised || type == "VelLocalLabel";
    }
    if (label != nullptr && localised) out.push_back(label->value("text", ""));
  }
  if (object.contains("children")) {
    for (const Json& child : object["children"]) localisedCaptions(child, out);
  }
  if (object.contains("objects")) {
    for (const Json& child : object["objects"]) localisedCaptions(child, out);
  }
}

TEST(Texts, EveryKoreanTextShownHasItsEnglish) {
  const std::filesystem::path assets = std::filesystem::path(TINTARO_SOURCE_DIR) / "assets";
  const Json english = readJson(assets / "Localization" / "en.json");
  std::set<std::string> missing;
  for (const char* folder : {"Scenes", "Templates"}) {
    for (const auto& entry : std::filesystem::directory_iterator(assets / folder)) {
      std::vector<std::string> captions;
      localisedCaptions(readJson(entry.path()), captions);
      for (const std::string& caption : captions) {
        if (hasNonAscii(caption) && !english.contains(caption)) missing.insert(entry.path().filename().string() + ": " + caption);
      }
    }
  }
  // The messages of the lobby's and the back key's popups.
  for (const char* message : {"업데이트", "업데이트가 필요합니다. 확인 버튼을 누르면 다운로드 페이지로 이동합니다.", "에러",
                              "정상적인 실행이 불가능 합니다.네트워크를 확인해 주세요.", "광고", "호출을 실패 했습니다.",
                              "종료", "유저의 의견을 기다리고 있습니다. 잠시만 시간을 내서 리뷰를 써주시겠습니까?",
                              "게임을 종료 하겠습니까?"}) {
    if (!english.contains(message)) missing.insert(std::string("popup: ") + message);
  }
  for (const std::string& text : missing) ADD_FAILURE() << "no English for " << text;
}

}  // namespace
