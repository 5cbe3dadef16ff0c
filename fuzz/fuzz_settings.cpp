// The settings: the input split at NUL bytes into command-line words; words of the form
// TINTARO_NAME=value are the environment instead.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "Settings.h"

namespace {

// At file scope because fuzzEnv is a plain function and can carry no state of its own.
std::map<std::string, std::string> gEnvironment;

// Answers like getenv, with nullptr for an unset name. The pointer leads into the map, so it holds
// only until the next input clears it.
const char* fuzzEnv(const char* name) {
  const auto found = gEnvironment.find(name);
  return found == gEnvironment.end() ? nullptr : found->second.c_str();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input = fuzz::text(data, size);
  std::vector<std::string> args;
  gEnvironment.clear();
  std::size_t start = 0;
  // With <=, an empty input still gives one empty word, and a trailing NUL gives a last empty one.
  while (start <= input.size()) {
    std::size_t end = input.find('\0', start);
    if (end == std::string::npos) end = input.size();
    std::string word = input.substr(start, end - start);
    const std::size_t eq = word.find('=');
    // Split at the first '=', so TINTARO_X=1=2 sets TINTARO_X to "1=2".
    if (word.rfind("TINTARO_", 0) == 0 && eq != std::string::npos) {
      gEnvironment[word.substr(0, eq)] = word.substr(eq + 1);
    } else {
      args.push_back(word);
    }
    start = end + 1;
  }
  const SettingsResult result = parseSettings(args, fuzzEnv);
  if (result.error.empty()) (void)describeSettings(result.settings);
  return 0;
}
