#!/usr/bin/env bash
# Starts the game from a build folder, with the local game server (SQLite in the player's data
# folder) beside it; the server stops when the game ends. Usage: scripts/run.sh BUILD_DIR [game options]
# With TINTARO_SERVER set the game talks to that server and no local one is started.
set -euo pipefail
build="${1:?build folder}"
shift

# The game's own data folder (the platform's preference path), or TINTARO_DATA_DIR.
data="${TINTARO_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/orvane/tintaro}"
server="$build/server/tintaro-server"
if [ -z "${TINTARO_SERVER:-}" ] && [ -x "$server" ]; then
  "$server" --data-dir "$data/server" --log-level warning &
  server_pid=$!
  trap 'kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null || true' EXIT
fi
"$build/src/tintaro" "$@"
