// Built-in resources by path: the game asks for "Data/orvane_stage" or "Data/Image/tutorialstage"
// (no extension) and the provider decides where the bytes come from. The default provider reads
// the build's assets folder; tests install an in-memory provider.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

using Bytes = std::vector<std::uint8_t>;

// A source of resource files. `read` takes a relative path with its extension
// ("Data/orvane_stage.txt") and returns the whole file, or nothing when there is none.
class ResourceProvider {
 public:
  virtual ~ResourceProvider() = default;
  virtual std::optional<Bytes> read(const std::string& fileName) const = 0;
  // The file on disk holding `fileName`, for readers that take only the parts they need as they
  // go (a font library reads a few glyphs of a large font); nothing when there is no such file.
  virtual std::optional<std::string> filePath(const std::string& /*fileName*/) const { return std::nullopt; }
};

// Reads files below a folder. Paths that leave the folder ("..", absolute paths) read as missing.
class FolderResources final : public ResourceProvider {
 public:
  explicit FolderResources(std::string root);
  std::optional<Bytes> read(const std::string& fileName) const override;
  std::optional<std::string> filePath(const std::string& fileName) const override;
  const std::string& root() const { return root_; }

 private:
  std::string root_;
};

// Serves the names under `prefix` from `folder` and every other name from `base`: the player's own
// files (kept in the data folder) appear among the built-in resources this way.
class MountedResources final : public ResourceProvider {
 public:
  MountedResources(std::unique_ptr<ResourceProvider> base, std::string prefix, std::string folder);
  std::optional<Bytes> read(const std::string& fileName) const override;
  std::optional<std::string> filePath(const std::string& fileName) const override;

 private:
  std::unique_ptr<ResourceProvider> base_;
  std::string prefix_;
  FolderResources mounted_;
};

// Files held in memory, for tests.
class MemoryResources final : public ResourceProvider {
 public:
  void put(const std::string& fileName, Bytes bytes);
  void put(const std::string& fileName, const std::string& text);
  std::optional<Bytes> read(const std::string& fileName) const override;

 private:
  std::map<std::string, Bytes> files_;
};

// The provider the game reads through. Starts as FolderResources on the built-in assets folder.
ResourceProvider& resources();
// Replaces the provider; returns the previous one.
std::unique_ptr<ResourceProvider> setResources(std::unique_ptr<ResourceProvider> provider);

// Kinds of resource, by the extension each keeps on disk.
std::optional<Bytes> loadRawBytes(const std::string& path);      // <path>.bytes
std::optional<std::string> loadText(const std::string& path);    // <path>.txt, UTF-8 as stored
std::optional<Bytes> loadTextureFile(const std::string& path);   // <path>.webp or else <path>.png, still encoded

}  // namespace platform
