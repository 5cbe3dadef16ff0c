// The finished picture kept by the player: drawn at full size from the stage picture, once on a
// transparent background and once on a stage background, and saved as PNG files into the
// player's pictures folder.
#pragma once

#include <ctime>
#include <string>

#include "platform/render/Texture.h"

class SpriteMaker;

namespace finished_picture {

// A share of the picture's larger side left free around it on the background version.
inline constexpr float kMargin = 0.12F;

// Every pixel of the picture in its palette colour, transparent where it has none; one texture
// pixel per picture pixel. Null for a picture with nothing loaded.
platform::TextureRef plain(const SpriteMaker& picture);
// `picture` centred at full size on a canvas of the background's shape, large enough to leave
// kMargin free around it; the background is stretched over the canvas. Without a background the
// canvas is plain white.
platform::TextureRef onBackground(const platform::Texture& picture, const platform::Texture* background);

// Where the pictures go: the desktop's pictures folder, or "pictures" in the data folder when the
// desktop names none.
std::string picturesFolder();

struct Saved {
  std::string folder;
  std::string plainFile;       // file names inside `folder`
  std::string backgroundFile;
};

// Saves both versions of the finished picture of stage `stageName` (its picture name; only the
// part after the last "/" is used) into `folder` as "tintaro-<name>-<UTC time>.png" and
// "...-background.png", numbered on when such files exist already, on the stage background
// chosen by the stage-background collection. No file is ever replaced. False, with `error`
// naming what failed and where, when either file could not be written; a file written before
// the failure is kept and named in `saved`.
bool save(const SpriteMaker& picture, const std::string& stageName, const std::string& folder, std::time_t when,
          Saved& saved, std::string& error);

}  // namespace finished_picture
