// The game's records in SQL shared by both back ends.
#include "server/Records.h"

namespace server {

// Turns the game's reads and writes into SQL with numbered parameters on the connection the caller
// passes. No function opens a transaction, so grouping several calls is up to the caller. Where a
// secret hash matters it is compared inside the statement, and a missing row tells the mismatch.
// Columns come back as optional strings, which are converted to numbers here.
void createPlayer(Connection& c, const std::string& id, const std::string& name, const std::string& secretHash,
                  std::int64_t now) {
  c.change("INSERT INTO players (id, name, secret_hash, created_at) VALUES ($1, $2, $3, $4)", {id, name, secretHash, now});
}

bool saveRecord(Connection& c, const std::string& id, const std::string& secretHash, const std::string& data,
                std::int64_t now) {
  // The insert takes its row from the player only when the secret matches, so a wrong secret
  // changes nothing in one statement.
  return c.change(
             "INSERT INTO saves (player_id, data, saved_at) SELECT id, $3, $4 FROM players WHERE id = $1 AND secret_hash = $2"
             " ON CONFLICT (player_id) DO UPDATE SET data = excluded.data, saved_at = excluded.saved_at",
             {id, secretHash, Blob{data}, now}) == 1;
}

// The left join keeps the player's row when no save exists. No row means a wrong id or hash, while
// a row with NULL means allowed with nothing saved.
LoadResult loadRecord(Connection& c, const std::string& id, const std::string& secretHash) {
  std::vector<SqlRow> rows = c.query(
      "SELECT s.data FROM players p LEFT JOIN saves s ON s.player_id = p.id WHERE p.id = $1 AND p.secret_hash = $2",
      {id, secretHash});
  if (rows.empty()) return {};
  return {true, rows[0][0]};
}

bool isSignedIn(Connection& c, const std::string& id, const std::string& secretHash) {
  return !c.query("SELECT 1 FROM players WHERE id = $1 AND secret_hash = $2", {id, secretHash}).empty();
}

std::int64_t reportScore(Connection& c, const std::string& board, const std::string& id, std::int64_t score,
                         std::int64_t now) {
  // The last condition leaves the row alone unless the new score is higher. Reporting 500 again
  // over a stored 500 keeps the earlier scored_at, and so the player's place among equals.
  c.change(
      "INSERT INTO scores (board, player_id, score, scored_at) VALUES ($1, $2, $3, $4)"
      " ON CONFLICT (board, player_id) DO UPDATE SET score = excluded.score, scored_at = excluded.scored_at"
      " WHERE excluded.score > scores.score",
      {board, id, score, now});
  // Read back because the upsert may have kept the old row: reporting 400 over a stored 500
  // returns 500.
  std::vector<SqlRow> rows = c.query("SELECT score FROM scores WHERE board = $1 AND player_id = $2", {board, id});
  return rows.empty() ? score : std::stoll(rows[0][0].value_or("0"));
}

std::vector<RankEntry> topScores(Connection& c, const std::string& board, int count) {
  std::vector<SqlRow> rows = c.query(
      "SELECT p.name, s.score FROM scores s JOIN players p ON p.id = s.player_id WHERE s.board = $1"
      " ORDER BY s.score DESC, s.scored_at, s.player_id LIMIT $2",
      {board, std::int64_t{count}});
  std::vector<RankEntry> out;
  for (const SqlRow& row : rows) {
    // The size is read before the push, so the first row gets rank 1. Equal scores still get
    // different ranks.
    out.push_back({static_cast<std::int64_t>(out.size()) + 1, row[0].value_or(""), std::stoll(row[1].value_or("0"))});
  }
  return out;
}

std::optional<RankEntry> ownRank(Connection& c, const std::string& board, const std::string& id) {
  std::vector<SqlRow> mine = c.query(
      "SELECT s.score, s.scored_at, p.name FROM scores s JOIN players p ON p.id = s.player_id"
      " WHERE s.board = $1 AND s.player_id = $2",
      {board, id});
  if (mine.empty()) return std::nullopt;
  const std::int64_t score = std::stoll(mine[0][0].value_or("0"));
  const std::int64_t at = std::stoll(mine[0][1].value_or("0"));
  // Counts the rows that come before this one in the order topScores uses, so both must change
  // together. With 900, then 700 at time 5 and 700 at time 8, the last has two ahead and gets rank
  // 3.
  std::vector<SqlRow> ahead = c.query(
      "SELECT COUNT(*) FROM scores WHERE board = $1 AND (score > $2 OR (score = $2 AND (scored_at < $3"
      " OR (scored_at = $3 AND player_id < $4))))",
      {board, score, at, id});
  return RankEntry{std::stoll(ahead[0][0].value_or("0")) + 1, mine[0][2].value_or(""), score};
}

}  // namespace server
