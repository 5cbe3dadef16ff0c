// What the game keeps on the server, as statements on one connection: players with the hash of
// their secret, one saved record each, and leaderboards keeping each player's best score.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/Database.h"

namespace server {

struct RankEntry {
  std::int64_t rank = 0;  // 1 for the best score
  std::string name;
  std::int64_t score = 0;
};

struct LoadResult {
  bool allowed = false;              // the id and secret hash belong together
  std::optional<std::string> data;   // nothing when the player has saved nothing yet
};

// Times are microseconds since the epoch; equal scores rank by who reached them first.
void createPlayer(Connection& c, const std::string& id, const std::string& name, const std::string& secretHash,
                  std::int64_t now);
// False (and nothing written) when the id and secret hash do not belong together.
bool saveRecord(Connection& c, const std::string& id, const std::string& secretHash, const std::string& data,
                std::int64_t now);
LoadResult loadRecord(Connection& c, const std::string& id, const std::string& secretHash);
bool isSignedIn(Connection& c, const std::string& id, const std::string& secretHash);
// Keeps the better of the stored and the reported score; the caller has checked the sign-in.
// Returns the best score now stored.
std::int64_t reportScore(Connection& c, const std::string& board, const std::string& id, std::int64_t score,
                         std::int64_t now);
std::vector<RankEntry> topScores(Connection& c, const std::string& board, int count);
// The player's own place, or nothing when they have no score on the board.
std::optional<RankEntry> ownRank(Connection& c, const std::string& board, const std::string& id);

}  // namespace server
