// The shared stage picture and the playable-colour ordinals over its filled-in entries.
#include "picture/StagePicture.h"

#include <algorithm>
#include <utility>

// Loads a picture into a read-only record that several users share, while each StagePicture keeps
// its own flags for the entries filled in. Playable ordinals are counted from those flags at each
// call, so they shift as entries are filled, whereas palette indices stay fixed.
SharedPictureRef loadSharedPicture(const std::string& name) {
  std::optional<PictureRecord> record = loadPictureRecord(name);
  if (!record) return nullptr;
  auto picture = std::make_shared<SharedPicture>();
  picture->colors.reserve(record->palette.size());
  for (const PaletteEntry& entry : record->palette) picture->colors.push_back(entry.color());
  // Moved last, because the loop above still reads the palette from the record.
  picture->record = std::move(*record);
  return picture;
}

void StagePicture::set(SharedPictureRef picture) {
  picture_ = std::move(picture);
  filled.clear();
  if (!picture_) return;
  width_ = picture_->record.width;
  height_ = picture_->record.height;
  for (const PaletteEntry& entry : picture_->record.palette) filled.push_back(entry.isPrefilled());
}

const std::vector<std::uint8_t>& StagePicture::pixels() const {
  // A static empty list lets the function return a reference that stays valid without a picture.
  static const std::vector<std::uint8_t> kNone;
  return picture_ ? picture_->record.pixels : kNone;
}

const std::vector<platform::Color>& StagePicture::colors() const {
  static const std::vector<platform::Color> kNone;
  return picture_ ? picture_->colors : kNone;
}

int StagePicture::playableIndex(int n) const {
  if (n < 0) return -1;
  int seen = 0;
  // With flags {true, false, true, false}, n = 0 gives 1, n = 1 gives 3 and n = 2 gives -1.
  for (std::size_t i = 0; i < filled.size(); ++i) {
    if (filled[i]) continue;
    if (seen == n) return static_cast<int>(i);
    ++seen;
  }
  return -1;
}

std::int32_t StagePicture::playableCount() const {
  return static_cast<std::int32_t>(std::count(filled.begin(), filled.end(), false));
}
