#!/usr/bin/env bash
# Starts the game from a build folder. Usage: scripts/run.sh BUILD_DIR [game options]
set -euo pipefail
build="${1:?build folder}"
shift
exec "$build/src/tintaro" "$@"
