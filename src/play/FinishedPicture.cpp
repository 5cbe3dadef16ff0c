// The finished picture drawn from the stage picture's palette and pixels, laid on a stage
// background, and written as two new PNG files.
#include "play/FinishedPicture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "data/ClearBackgroundManager.h"
#include "picture/SpriteMaker.h"
#include "platform/base/DataFolder.h"
#include "platform/base/Log.h"
#include "platform/base/UserFiles.h"
#include "platform/render/TextureFiles.h"

namespace finished_picture {

namespace {

using platform::Color32;

// The stage background the collection picks, as the stage popup shows it; null when none loads.
platform::TextureRef stageBackground() {
  const ClearBackgroundManager* backgrounds = ClearBackgroundManager::getInstance();
  const std::string key = backgrounds != nullptr ? backgrounds->apply() : std::string();
  // With no manager or an empty key the result is null, which onBackground() turns into a white
  // canvas.
  return key.empty() ? nullptr : platform::loadTexture("Data/Background/" + key);
}

// "tutorialstage", "Local/whale" -> "whale"; anything but letters, digits, "-" and "_" becomes "_".
std::string fileStem(const std::string& stageName) {
  // Without a slash find_last_of() returns npos, and adding 1 wraps to 0, so the whole name is
  // kept. A name ending in a slash leaves an empty stem, which becomes "picture" below.
  std::string stem = stageName.substr(stageName.find_last_of('/') + 1);
  for (char& c : stem) {
    // The test works on bytes, so a character of several bytes in UTF-8 becomes several
    // underscores.
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!plain) c = '_';
  }
  return stem.empty() ? std::string("picture") : stem;
}

std::string utcStamp(std::time_t when) {
  std::tm parts{};
  // UTC keeps the stamp independent of the machine's time zone; time 0 gives "19700101-000000".
  gmtime_r(&when, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
  return text;
}

bool writePng(const platform::Texture& texture, const std::string& path, std::string& error) {
  const platform::Bytes png = platform::encodePng(texture);
  // An empty result means encoding failed, so no file is created for it.
  if (png.empty()) {
    error = "the picture could not be encoded as PNG";
    return false;
  }
  return platform::writeNewFile(path, png, error);
}

}  // namespace

platform::TextureRef plain(const SpriteMaker& picture) {
  platform::TextureRef texture;
  platform::SpriteRef sprite;
  // paint() fills both a texture and a sprite; only the texture is handed on, and the sprite is
  // dropped here.
  if (!picture_drawing::paint(picture.m_Picture, picture_drawing::tableOf(picture.colors()), texture, sprite)) {
    return nullptr;
  }
  return texture;
}

platform::TextureRef onBackground(const platform::Texture& picture, const platform::Texture* background) {
  const int pw = picture.width();
  const int ph = picture.height();
  if (pw < 1 || ph < 1) return nullptr;
  const bool hasBackground = background != nullptr && background->width() > 0 && background->height() > 0;
  const float aspect = hasBackground ? static_cast<float>(background->width()) / static_cast<float>(background->height()) : 1.0F;
  // Room for a margin on both sides, taken from the longer side so that it is equal on both axes.
  // If kMargin were 0.1, a 100 x 50 picture would get 20 extra and need 120 x 70.
  const float free = 2.0F * kMargin * static_cast<float>(std::max(pw, ph));
  const float needW = static_cast<float>(pw) + free;
  const float needH = static_cast<float>(ph) + free;
  // Picks the smallest width that fits both needs at the background's aspect, then derives the
  // height from it. For a need of 120 x 70 and a 2:1 background, the height decides: 70 * 2 = 140
  // wide and 70 high. Without a background the aspect of 1 gives a 120 x 120 square.
  const int width = static_cast<int>(std::ceil(std::max(needW, needH * aspect)));
  const int height = static_cast<int>(std::ceil(static_cast<float>(width) / aspect));
  std::vector<Color32> canvas =
      hasBackground ? platform::resampleBilinear(background->pixels32(), background->width(), background->height(), width, height)
                    : std::vector<Color32>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color32{255, 255, 255, 255});
  // The canvas is at least as large as the picture, so neither offset is negative. Integer
  // division puts an odd spare pixel on the right or the top.
  const int left = (width - pw) / 2;
  const int bottom = (height - ph) / 2;
  const std::vector<Color32>& source = picture.pixels32();
  for (int y = 0; y < ph; ++y) {
    for (int x = 0; x < pw; ++x) {
      const Color32 p = source[static_cast<std::size_t>(y * pw + x)];
      Color32& d = canvas[static_cast<std::size_t>((bottom + y) * width + left + x)];
      // Straight alpha over an opaque canvas.
      const int a = p.a;
      auto mix = [a](std::uint8_t over, std::uint8_t under) {
        // Adding 127 rounds to the nearest value instead of down: 200 at alpha 1 over 0 gives 327
        // / 255 = 1, not 0. Alpha 0 returns `under` and alpha 255 returns `over` exactly.
        return static_cast<std::uint8_t>((over * a + under * (255 - a) + 127) / 255);
      };
      d = Color32{mix(p.r, d.r), mix(p.g, d.g), mix(p.b, d.b), 255};
    }
  }
  platform::TextureRef texture = platform::Texture::create(width, height);
  texture->setPixels32(canvas);
  return texture;
}

std::string picturesFolder() {
  const std::string desktop = platform::userPicturesFolder();
  return desktop.empty() ? platform::dataFolder() + "/pictures" : desktop;
}

bool save(const SpriteMaker& picture, const std::string& stageName, const std::string& folder, std::time_t when,
          Saved& saved, std::string& error) {
  // Names are cleared first and each is filled in only after its file is written. If the second
  // write fails, the result is false but plainFile still names the file that exists.
  saved = Saved{folder, "", ""};
  const platform::TextureRef finished = plain(picture);
  if (!finished) {
    error = "the stage has no picture to save";
    return false;
  }
  const platform::TextureRef background = stageBackground();
  const platform::TextureRef backed = onBackground(*finished, background.get());
  // The first free pair of names: a second save in the same second gets "-2", and so on.
  const std::string base = "tintaro-" + fileStem(stageName) + "-" + utcStamp(when);
  std::string plainName;
  std::string backedName;
  constexpr int kMostTries = 100;
  // Both names must be free so that the pair shares one number. If all 100 are taken, the loop
  // ends with the last pair and the write below decides.
  for (int n = 1; n <= kMostTries; ++n) {
    const std::string stem = n == 1 ? base : base + "-" + std::to_string(n);
    plainName = stem + ".png";
    backedName = stem + "-background.png";
    std::error_code ignored;
    // A failed lookup counts as free, so a problem with the folder surfaces in the write, which
    // fills `error`.
    if (!std::filesystem::exists(folder + "/" + plainName, ignored) && !std::filesystem::exists(folder + "/" + backedName, ignored)) break;
  }
  if (!writePng(*finished, folder + "/" + plainName, error)) return false;
  saved.plainFile = plainName;
  if (!writePng(*backed, folder + "/" + backedName, error)) return false;
  saved.backgroundFile = backedName;
  platform::logInfo("finished picture: saved ", folder, "/", plainName, " and ", backedName);
  return true;
}

}  // namespace finished_picture
