// The game server's pages: a POST to one of the seven pages, its body either the input as it is
// or (first byte's high bit set) the input sealed as the JSON of a "data" field. Every answer is
// a sound envelope or a 4xx refusal; the pages run on an SQLite file of their own, removed at exit.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "platform/base/Envelope.h"
#include "server/Pages.h"

namespace {

constexpr const char* kPages[] = {"login.php",    "time.php",    "signin.php", "usersave.php",
                                  "userload.php", "rankset.php", "rankget.php"};

std::unique_ptr<server::Database> gDatabase;
std::unique_ptr<server::Pages> gPages;
std::string gFolder;

// Memory-backed /dev/shm where there is one: every sign-in commits and syncs, and a disk's sync
// would set the pace of the whole run (and lean on whatever else uses the disk).
std::string scratchParent() {
  std::error_code error;
  if (std::filesystem::is_directory("/dev/shm", error)) return "/dev/shm";
  return std::filesystem::temp_directory_path().string();
}

void removeDatabase() {
  gPages.reset();
  gDatabase.reset();
  std::error_code error;
  std::filesystem::remove_all(gFolder, error);
}

std::string formValue(const std::string& bytes) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : bytes) {
    if (std::isalnum(c) != 0) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silenceLog();
  std::string folder = scratchParent() + "/tintaro-fuzz-server-XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) std::abort();
  gFolder = folder;
  gDatabase = server::openSqlite(gFolder + "/server.sqlite");
  gPages = std::make_unique<server::Pages>(server::PagesOptions{"0.1.0"}, gDatabase.get());
  std::atexit(removeDatabase);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string rest = fuzz::text(data + 1, size - 1);
  server::PageRequest request;
  request.method = "POST";
  request.target = std::string(server::kBasePath) + kPages[(data[0] & 0x7F) % std::size(kPages)];
  request.body = (data[0] & 0x80) != 0 ? "data=" + formValue(platform::sealEnvelope(rest)) : rest;
  const server::PageReply reply = gPages->handleNow(request);
  if (reply.status == 200 && !platform::openEnvelope(reply.body)) std::abort();
  if (reply.status != 200 && (reply.status < 400 || reply.status >= 500)) std::abort();
  return 0;
}
