#!/usr/bin/env bash
# Writes the headless frames of the lobby, the tutorial and two catalogue stages made by one build,
# and of the quit popup fading in over the lobby and over a stage, or compares two such sets pixel
# for pixel, so a speed change can show it changed no looks:
#   bench/speed/frames.sh write BUILD_DIR OUT_DIR
#   bench/speed/frames.sh compare DIR_A DIR_B      (exit 1 when any frame differs)
set -euo pipefail

case "${1:-}" in
  write)
    build=$2
    out=$3
    rm -rf "$out"
    mkdir -p "$out"
    data=$(mktemp -d)
    back=$(mktemp)
    trap 'rm -rf "$data" "$back"' EXIT
    # The back key at frame 140: the frames at 149 and 179 show the popup fading in and shown.
    echo '140 back' >"$back"
    run() {
      local name=$1
      shift
      rm -rf "$data"/*
      "$build/src/tintaro" --headless --data-dir "$data" --assets "$build/assets" --frames 180 --seed 7 \
        --screenshot "$out/$name" --screenshot-every 30 "$@" >/dev/null 2>&1
    }
    run lobby
    run tutorial --scene SceneGame
    run stage0 --play 0
    run stage3 --play 3
    run lobby-popup --input "$back"
    run stage0-popup --play 0 --input "$back"
    echo "frames written to $out: $(find "$out" -name '*.png' | wc -l)"
    ;;
  compare)
    a=$2
    b=$3
    status=0
    count=0
    while IFS= read -r frame; do
      count=$((count + 1))
      other="$b/${frame#"$a"/}"
      if [[ ! -f $other ]]; then
        echo "missing in $b: ${frame#"$a"/}"
        status=1
        continue
      fi
      differing=$(compare -metric AE "$frame" "$other" null: 2>&1 || true)
      if [[ $differing != 0 ]]; then
        echo "differs in $differing pixels: ${frame#"$a"/}"
        status=1
      fi
    done < <(find "$a" -name '*.png' | sort)
    echo "$count frames compared"
    exit $status
    ;;
  *)
    echo "usage: $0 write BUILD_DIR OUT_DIR | compare DIR_A DIR_B" >&2
    exit 2
    ;;
esac
