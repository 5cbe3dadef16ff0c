// One stage picture as the picture model, the piece and the hint use it: the checked record read
// once per stage and shared between them, and the per-user state each keeps beside it (which
// palette entries are filled in, and the playable-colour ordinals that follow from that).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "picture/PictureRecord.h"
#include "platform/engine/Math.h"

// The read-only part of a loaded picture: one copy per load, however many components show it.
struct SharedPicture {
  PictureRecord record;
  std::vector<platform::Color> colors;  // each palette entry as a colour
};

using SharedPictureRef = std::shared_ptr<const SharedPicture>;

// Unpacks and checks "Data/Image/" + name. Null for a missing picture (silently) or a malformed
// one (with the reader's logged error).
SharedPictureRef loadSharedPicture(const std::string& name);

class StagePicture {
 public:
  // Shows `picture`, its pre-filled entries filled in. Null empties the lists but keeps the size
  // of the picture before, so a missing picture leaves the layout as it was.
  void set(SharedPictureRef picture);

  const SharedPictureRef& shared() const { return picture_; }
  bool empty() const { return picture_ == nullptr || picture_->record.pixels.empty(); }
  std::int32_t width() const { return width_; }
  std::int32_t height() const { return height_; }
  // Palette indices, bottom row first; empty without a picture.
  const std::vector<std::uint8_t>& pixels() const;
  // The palette as colours; empty without a picture.
  const std::vector<platform::Color>& colors() const;

  // Per palette entry: filled in already (pre-filled, or completed since).
  std::vector<bool> filled;

  // The palette position of playable colour n (the n-th entry not filled in), or -1.
  int playableIndex(int n) const;
  std::int32_t playableCount() const;

 private:
  SharedPictureRef picture_;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
};
