// Built-in resources by path, from a folder or from memory.
#include "platform/base/Resources.h"

#include <filesystem>
#include <fstream>

#include "platform/base/Log.h"

#ifndef TINTARO_DEFAULT_ASSETS_DIR
// Resource reads go through one replaceable provider, and the load functions add an extension
// before asking it. The folder provider checks a name before touching the disk; the mounted one
// picks its folder or its base by the name's prefix. This path is the default root when the build
// defines none.
#define TINTARO_DEFAULT_ASSETS_DIR "assets"
#endif

namespace platform {
namespace {

// A resource name is relative and never climbs out of its root.
bool isSafeRelative(const std::string& fileName) {
  if (fileName.empty()) return false;
  std::filesystem::path path(fileName);
  // The last two tests catch Windows forms that are not absolute yet still ignore the root when
  // joined: "C:x" has a root name, "/x" a root directory.
  if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
  for (const auto& part : path) {
    // Whole parts are compared, so "a..b" passes while "a/../b" is refused even though it would
    // end inside the root.
    if (part == "..") return false;
  }
  return true;
}

std::unique_ptr<ResourceProvider>& currentProvider() {
  // Built on the first call, so the default provider exists before anyone reads or replaces it.
  static std::unique_ptr<ResourceProvider> provider =
      std::make_unique<FolderResources>(TINTARO_DEFAULT_ASSETS_DIR);
  return provider;
}

}  // namespace

FolderResources::FolderResources(std::string root) : root_(std::move(root)) {}

std::optional<Bytes> FolderResources::read(const std::string& fileName) const {
  if (!isSafeRelative(fileName)) {
    logWarning("resource name '", fileName, "' is not a relative path inside the assets folder");
    return std::nullopt;
  }
  // Opening at the end makes tellg below give the file's size; seekg then goes back to the start
  // for the read.
  std::ifstream in(std::filesystem::path(root_) / fileName, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  // One read of the whole file, sized from its end.
  const std::streamoff size = in.tellg();
  if (size < 0) return std::nullopt;
  // An empty file gives an empty vector, which is a found resource and not a missing one.
  Bytes bytes(static_cast<std::size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
  return bytes;
}

std::optional<std::string> FolderResources::filePath(const std::string& fileName) const {
  if (!isSafeRelative(fileName)) return std::nullopt;
  std::filesystem::path path = std::filesystem::path(root_) / fileName;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  return path.string();
}

MountedResources::MountedResources(std::unique_ptr<ResourceProvider> base, std::string prefix, std::string folder)
    : base_(std::move(base)), prefix_(std::move(prefix)), mounted_(std::move(folder)) {}

std::optional<Bytes> MountedResources::read(const std::string& fileName) const {
  // The prefix is cut off before the lookup: with prefix "User/", "User/a.png" reads "a.png" from
  // the mounted folder. A name under the prefix that is missing there is not looked for in the
  // base.
  if (fileName.rfind(prefix_, 0) == 0) return mounted_.read(fileName.substr(prefix_.size()));
  return base_ ? base_->read(fileName) : std::nullopt;
}

std::optional<std::string> MountedResources::filePath(const std::string& fileName) const {
  if (fileName.rfind(prefix_, 0) == 0) return mounted_.filePath(fileName.substr(prefix_.size()));
  return base_ ? base_->filePath(fileName) : std::nullopt;
}

void MemoryResources::put(const std::string& fileName, Bytes bytes) { files_[fileName] = std::move(bytes); }

void MemoryResources::put(const std::string& fileName, const std::string& text) {
  files_[fileName] = Bytes(text.begin(), text.end());
}

std::optional<Bytes> MemoryResources::read(const std::string& fileName) const {
  auto found = files_.find(fileName);
  if (found == files_.end()) return std::nullopt;
  return found->second;
}

ResourceProvider& resources() { return *currentProvider(); }

std::unique_ptr<ResourceProvider> setResources(std::unique_ptr<ResourceProvider> provider) {
  // The old provider moves to the caller, so a reference taken earlier from resources() lasts only
  // as long as the returned pointer is kept. The new one must not be null, because resources()
  // dereferences it.
  std::unique_ptr<ResourceProvider> previous = std::move(currentProvider());
  currentProvider() = std::move(provider);
  return previous;
}

std::optional<Bytes> loadRawBytes(const std::string& path) { return resources().read(path + ".bytes"); }

std::optional<std::string> loadText(const std::string& path) {
  auto bytes = resources().read(path + ".txt");
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::optional<Bytes> loadTextureFile(const std::string& path) {
  // WebP first: a build tree may still hold the PNG an older build made of the same picture.
  if (auto webp = resources().read(path + ".webp")) return webp;
  return resources().read(path + ".png");
}

}  // namespace platform
