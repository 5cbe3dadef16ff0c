#!/usr/bin/env bash
# Checks that two builds draw the same game: headless frames of the tutorial, of a stage and of a
# stage played through with taps are taken with one random seed from each build and compared
# byte for byte. Usage: scripts/same-frames.sh BUILD_A BUILD_B [SCRATCH_DIR]
# Exits 0 when every frame matches, 1 (listing the frames that differ) otherwise.
set -euo pipefail
a="${1:?first build folder}"
b="${2:?second build folder}"
scratch="${3:-$(mktemp -d)}"

# In debug mode a piece starts at home, so a tap anywhere on the picture fits it.
taps="$scratch/taps.txt"
mkdir -p "$scratch"
: >"$taps"
for frame in 200 260 320 380 440 500 560; do
  echo "$frame press 270 480" >>"$taps"
  echo "$((frame + 2)) release 270 480" >>"$taps"
done

runs=(
  "tutorial|--frames 300 --screenshot-every 30"
  "stage|--play 19 --frames 300 --screenshot-every 30"
  "played|--play 3 --debug --input $taps --frames 600 --screenshot-every 30"
)

shoot() {  # build, side (a or b), run name, arguments
  local out="$scratch/$2-$3"
  rm -rf "$out"
  # shellcheck disable=SC2086
  "$1/src/tintaro" --headless --screen 540x960 --seed 1 --data-dir "$out/data" --screenshot "$out" $4 \
    >"$out.log" 2>&1 || { echo "$1: the '$3' run failed; see $out.log" >&2; exit 1; }
}

status=0
for run in "${runs[@]}"; do
  name="${run%%|*}"
  args="${run#*|}"
  shoot "$a" a "$name" "$args"
  shoot "$b" b "$name" "$args"
  left="$scratch/a-$name"
  right="$scratch/b-$name"
  count=0
  for frame in "$left"/frame-*.png; do
    count=$((count + 1))
    if ! cmp -s "$frame" "$right/$(basename "$frame")"; then
      echo "differs: $name $(basename "$frame")"
      status=1
    fi
  done
  [ "$count" -gt 0 ] || { echo "no frames from the '$name' run" >&2; exit 1; }
  [ "$count" -eq "$(ls "$right"/frame-*.png | wc -l)" ] || { echo "frame counts differ: $name"; status=1; }
  echo "$name: $count frames compared"
done
exit $status
