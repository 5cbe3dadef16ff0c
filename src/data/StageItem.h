// One stage of the catalogue: its table columns, whether it is completed, and a colour table
// that can be written to and read from a short text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace platform {
class SpriteRenderer;
class UISprite;
}  // namespace platform

class StageItem {
 public:
  bool isComplete() const { return mbln_Complete; }
  void setComplete() { mbln_Complete = true; }
  void setComplete(bool blnValue) { mbln_Complete = blnValue; }
  // The ones digit of the play type is the free flag; higher digits are carried, not read.
  bool isPlayFree() const { return mn_PlayType % 10 == 1; }

  std::int32_t getCompleteCount() const { return static_cast<std::int32_t>(mlst_Completes.size()); }
  // Element nIndex of the completion entries, or nothing outside the list.
  std::optional<std::int32_t> getCompleteIndex(std::int32_t nIndex) const;

  void setColorTable(const std::vector<platform::Color>& tables) { mlst_CurrentColorTables = tables; }
  const std::vector<platform::Color>& getColorTable() const { return mlst_CurrentColorTables; }
  // "<count>_" then RRGGBBAA in uppercase hexadecimal per colour: two colours, opaque red and
  // opaque white, give "2_FF0000FFFFFFFFFF"; no table gives "0_".
  std::string getColorTableString() const;
  // Replaces the table from that text. A colour group that does not parse, or is missing, stays
  // (0, 0, 0, 0). A count that is not a number, or above kMaxColors, leaves no table (logged).
  void setColorTableString(const std::string& value);

  // The texture resource of the completed (blnComplete) or ready thumbnail: "Data/Image/<name>".
  std::string getThumbPath(bool blnComplete) const;
  // The completed (blnComplete) or ready thumbnail "Data/Image/<name>" on a UI sprite, fitted in a
  // 200 x 200 box keeping its shape; a missing texture leaves the sprite as it was.
  void setThumbTexture(bool blnComplete, platform::UISprite* sprite) const;
  // The same on a world sprite, one pixel per unit; note that true selects the ready thumbnail.
  void setThumbTexture(bool blnReady, platform::SpriteRenderer* renderer) const;

  // A picture's palette has at most 255 usable entries; a larger count is a damaged text.
  static constexpr std::int32_t kMaxColors = 255;

  // Table columns, in table order.
  std::int32_t mn_Index = 0;
  std::string mstr_DataName;      // packed picture "Data/Image/" + this
  std::string mstr_ThumbReady;    // thumbnail texture while not completed
  std::string mstr_ThumbComplete; // thumbnail texture once completed
  std::int32_t mn_ColorMin = 0;
  std::int32_t mn_ColorMax = 0;
  std::int32_t mn_ColorCount = 0;
  std::int32_t mn_PlayType = 0;   // decimal digit flags
  bool mbln_Open = false;         // open from the first start (a default stage)
  std::int32_t mn_ShopGroup = 0;  // position of the stage's pack in the pack table

  bool mbln_Complete = false;
  std::vector<std::int32_t> mlst_Completes;
  std::vector<platform::Color> mlst_CurrentColorTables;
};
