// The saved game: the player's settings, progress flags and gold, the record that carries them
// with every catalogue's part, its storage in the keyed preferences store, and the few values
// scenes hand to each other while the game runs.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "util/SecureValue.h"

class StageItem;

// Game-services sign-in state; only "not connected" is stored here.
enum class LOGINSTATE : std::int32_t { NOCONNECT = -1 };

class GameData {
 public:
  using Json = nlohmann::ordered_json;

  // Preferences keys: the record, and the one saved before it (kept so a damaged record never
  // costs the player their progress).
  static constexpr const char* kDataKey = "DATA";
  static constexpr const char* kPreviousDataKey = "DATA_PREV";
  // The persistent root's object that carries the server client.
  static constexpr const char* kNetworkManagerObject = "NetworkManager";
  // The persistent root's object that carries the game services.
  static constexpr const char* kSocialManagerObject = "SocialManager";
  // Seconds between saves when update() is driven.
  static constexpr float kSaveInterval = 60.0F;
  // The stored scroll position meaning "none stored".
  static constexpr float kNoScrollPosition = -1000000000.0F;

  // Made on first use; the stage and pack catalogues are made with it, and the collection managers
  // must already exist (they are scene objects of the persistent root).
  static GameData& getInstance();
  // Drops the instance so the next getInstance() starts fresh. For tests only.
  static void resetForTests();

  // --- the record -------------------------------------------------------------------------------

  // The record: compact JSON, keys in their fixed order, booleans as 1/0.
  std::string save_string() const;
  // Applies a record. Empty text, text that is not JSON, or a record with a value of the wrong
  // type changes nothing and returns false (logged). A JSON value that is not an object reads as a
  // record with every key missing.
  bool load_string(const std::string& data);
  // Stores the record (Base64) under "DATA", and the record it replaces under "DATA_PREV", in one
  // write of the store: after a crash the store holds the old pair or the new one. False (logged,
  // nothing written) when a collection manager is missing or the store refused the write.
  bool save();
  // Back to a fresh game, then applies the stored record; when that is missing or damaged, the one
  // saved before it (logged). A damaged record is never written over: it is first copied into a
  // file of the data folder (record-damaged-<time>-<key>.txt) and the player is told once. True
  // when a stored record was applied.
  bool load();
  // Makes the record in `file` (as set aside: its stored Base64 text, or the JSON itself) the
  // stored current game, the one it replaces becoming the previous. False, with `error` saying
  // why, for a file that cannot be read or holds no sound record; the store is then unchanged.
  static bool restoreRecord(const std::string& file, std::string& error);
  void make_Default();
  void restore_Default();
  // Counts mf_SaveTimer down by the engine's fixed step and saves when it runs out.
  void update();
  // Gives the sound switches to the sound manager.
  void applySetting();
  // The review prompt rule: true (and remembered, and saved) the first time the clear count is
  // found at 3, 6 or 9.
  bool checkReviewPageShow();
  // Sends the player to this game's store page, and remembers (and saves) that they were sent, so
  // the game asks for a review no more.
  void ShowReviewPage();
  // This game's store page, opened by the server client's keep-alive object "NetworkManager".
  static void openStorePage();
  // While signed in: saves, then reports the clear count to the leaderboard "TOPRANK".
  void SubmitRanking();
  // The ranking button: signs in first when not signed in; else SubmitRanking and the leaderboard.
  void SubmitAndShowRanking();

  // --- notices: what the player must be told about their saved game (already localised) ------------

  // Queued by start-up and load; the scene's popups show them one at a time.
  static void addNotice(const std::string& text);
  static bool hasNotice() { return !mlst_Notices.empty(); }
  static std::string takeNotice();
  static std::string noticeHeader();
  // Texts of the notices, as localisation keys; {0} is a file name.
  static constexpr const char* kNoticeHeader = "저장된 게임";
  static constexpr const char* kNoticePrevious =
      "저장된 게임이 손상되어 그 전에 저장된 게임을 불러왔습니다. 손상된 기록은 {0}에 보관했습니다.";
  static constexpr const char* kNoticeFresh = "저장된 게임이 손상되어 새 게임을 시작합니다. 손상된 기록은 {0}에 보관했습니다.";
  static constexpr const char* kNoticeNotKept =
      "저장된 게임이 손상되었지만 따로 보관할 수 없어, 이번 진행 상황은 저장되지 않습니다.";
  static constexpr const char* kNoticeStoreRecovered =
      "저장 파일이 손상되어 읽을 수 있는 기록을 되살렸습니다. 손상된 파일은 {0}에 보관했습니다.";
  static constexpr const char* kNoticeReadOnly = "데이터 폴더에 쓸 수 없어 이번 진행 상황은 저장되지 않습니다.";
  // A notice text with its file name filled in, localised.
  static std::string noticeText(const char* key, const std::string& file = "");

  // --- gold ---------------------------------------------------------------------------------------

  const SVBigInt& getGold() const { return msv_Gold; }
  void setGold(const SVBigInt& amount) { msv_Gold = amount; }
  // False (balance unchanged) for text that is not a decimal integer.
  bool setGold(const std::string& amount);
  void addGold(const SVBigInt& amount) { msv_Gold.add(amount); }
  // No floor: callers test with checkGold first.
  void spendGold(const SVBigInt& amount) { msv_Gold.minus(amount); }
  bool checkGold(const SVBigInt& amount) const { return msv_Gold.isEqualBig(amount); }
  // "1,234,567".
  std::string getGoldString() const;

  // --- record readers: the default when `reader` is not an object or lacks the key, or when the
  // value (a string as it is, a number in its decimal form) does not convert ------------------------

  static std::string JsonGetString(const Json* reader, const std::string& keyvalue, const std::string& strDefault);
  static bool JsonGetBool(const Json* reader, const std::string& keyvalue, bool blnDefault);
  static std::int32_t JsonGetInt(const Json* reader, const std::string& keyvalue, std::int32_t nDefault = 0);
  static std::int64_t JsonGetLong(const Json* reader, const std::string& keyvalue, std::int64_t nDefault);
  static std::uint64_t JsonGetULong(const Json* reader, const std::string& keyvalue);
  static float JsonGetFloat(const Json* reader, const std::string& keyvalue, float fDefault);

  // --- saved fields ---------------------------------------------------------------------------------

  bool mbln_BGM = true;
  bool mbln_Effect = true;
  bool mbln_Evaluation = false;
  SVBigInt msv_Gold;
  float mf_StageScrollPosition = kNoScrollPosition;  // stage list position, scroll units
  bool mbln_TutorialComplete = false;
  bool mbln_TutorialBGM = false;
  bool mbln_TutorialBackground = false;
  bool mbln_TutorialBackgroundClear = false;
  bool mbln_TutorialShop = false;

  // --- values of this run only ----------------------------------------------------------------------

  std::string mstr_DefaultString;   // the fresh-game record
  StageItem* mp_WorkStage = nullptr;  // the stage being played
  bool mbln_Tutorial = false;
  std::string mstr_TutorialStage;
  LOGINSTATE mn_LoginState = LOGINSTATE::NOCONNECT;
  float mf_SaveTimer = kSaveInterval;  // seconds
  bool mbln_isOnestoreBuild = false;
  // The stored record has been read (or written) in this run; until then a save when the
  // application goes to the background or quits would replace the player's progress with defaults.
  bool mbln_StoreRead = false;
  // A damaged record could not be set aside: nothing is saved in this run, so it is not lost.
  bool mbln_KeepStored = false;

  // --- build settings -------------------------------------------------------------------------------

  static std::string mstr_PackageName;
  static std::string mstr_AddressAOS;
  static std::string mstr_AddressIOS;
  static std::string mstr_AddressONE;
  static std::string mstr_AddressMarketAOS;
  static std::string mstr_AddressMarketIOS;
  static bool mbln_Debug;
  static bool mbln_Debug_AD;

 private:
  GameData();
  // The record text stored under `key`, if it is there, decodes and is a valid record; `why` says
  // what was wrong otherwise ("" when the key is simply absent).
  static std::optional<std::string> readStored(const std::string& key, std::string& why);
  // Copies the bytes stored under `key` into a new file of the data folder and removes them from
  // the store; the file's name, or "" when it could not be written (the entry then stays).
  static std::string setAside(const std::string& key);
  // Checks and applies a record; false (logged, defaults back) for one that cannot be used.
  bool applyText(const std::string& data);
  // Every present key of the record has its expected JSON type.
  static bool isValidRecord(const Json& record, std::string& why);
  void applyRecord(const Json& record);

  static std::unique_ptr<GameData> pInstance;
  static std::vector<std::string> mlst_Notices;
};
