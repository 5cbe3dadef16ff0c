// The store and upgrade screens' lists. The store lists every stage pack with its banner, name and
// owned label; the upgrade screen lists the upgrade tracks with their level, or a short line
// saying there are none yet.
#pragma once

#include "platform/engine/ObjectRef.h"
#include "screens/UI_ListScreen.h"

class UI_Store : public UI_ListScreen {
 public:
  // The buy panel shown for a pack not owned.
  static constexpr const char* kBuyPanel = "UI_STOREBUY";

  UI_Store() = default;
  UI_Store(const UI_Store& other) = default;

  void RefreshList() override;
  // An owned pack opens nothing further; one not owned shows the buy panel with its name.
  void selectItem(int nIndex) override;
};

class UI_Upgrade : public UI_ListScreen {
 public:
  static constexpr const char* kLevelUp = "레벨업";
  static constexpr const char* kMaxLevel = "최대레벨";
  static constexpr const char* kNoUpgrades = "아직 준비된 업그레이드가 없습니다.";

  UI_Upgrade() = default;
  UI_Upgrade(const UI_Upgrade& other) = default;

  // The line shown instead of entries while there is no upgrade track.
  platform::ObjectRef mp_EmptyNotice;

  void RefreshList() override;
  // Only writes a debug line.
  void selectItem(int nIndex) override;

  // Scene fields: those of every list, and "mp_EmptyNotice" (object path).
  void readFields(platform::FieldReader& fields) override;
};
