#!/usr/bin/env bash
# Runs the libFuzzer harnesses of fuzz/ for a given time each, seeded from the built assets.
#   scripts/fuzz.sh [-t SECONDS] [-b BUILD_DIR] [-a ASSETS_DIR] [-j PARALLEL] [HARNESS...]
# BUILD_DIR is the sanitizer build made with clang (make test-asan), default build/asan; ASSETS_DIR
# the built assets the seeds come from (default: the build's own). Every harness by default.
# Corpora grow in BUILD_DIR/fuzz-corpus/NAME; inputs that crash or hang go to
# BUILD_DIR/fuzz-findings/NAME/. Exits non-zero when a harness is missing or finds something.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
build=build/asan
assets=""
parallel=$(nproc)
while getopts "t:b:a:j:" option; do
  case $option in
    t) seconds=$OPTARG ;;
    b) build=$OPTARG ;;
    a) assets=$OPTARG ;;
    j) parallel=$OPTARG ;;
    *) sed -n 2,8p "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
assets=${assets:-$build/assets}
harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  harnesses=(picture tables record scene text input settings server)
fi

# Seeds: the game's own files where it has them, small hand-made examples elsewhere.
seed() {
  local name=$1 dir=$build/fuzz-seeds/$1
  rm -rf "$dir"
  mkdir -p "$dir"
  case $name in
    picture) cp "$assets"/Data/Image/*.bytes "$dir"/ ;;
    tables)
      local i=0
      for table in stage shop bgm background backgroundclear; do
        { printf "\\x0$i"; cat "$assets/Data/orvane_$table.txt"; printf '\0%s' "5|0|1|1|0|2|0|3|0|4|1|3|0|0|2|2|4|1"; } > "$dir/$table"
        i=$((i + 1))
      done ;;
    record)
      local record='{"BGM":1,"EFFECT":0,"EVAL":0,"GOLD":"1234567","STAGEPOS":-250.5,"STAGES":"5|0|1|1|1|2|0|3|0|4|0|5|0|0|1|0|2|2|3|2|4|2","SHOP":"1|2","BGMMANAGER":"3|1|1|1|1|0|0|0|0|0","BACKGROUNDMANAGER":"2|1|1|1|0|0|0","CLEARBACKGROUND":"2|1|1|1|0|0|0","TUTORIAL":1,"TUTORIALBGM":0,"TUTORIALBACKGROUND":0,"TUTORIALBACKGROUNDCLEAR":0,"TUTORIALSHOP":1}'
      printf '\0%s' "$record" > "$dir/plain"
      printf '\1%s' "$(printf '%s' "$record" | base64 -w0)" > "$dir/stored" ;;
    scene) cp "$assets"/Scenes/*.json "$dir"/ ;;
    text)
      printf '%s' "1234567" > "$dir/number"; printf '%s' "-000777" > "$dir/zeros"
      printf '%s' "사과을 먹었다" > "$dir/josa"; printf '%s' "eyJCR00iOjF9" > "$dir/base64"
      printf '%s' "3|1||-2|18446744073709551615" > "$dir/list" ;;
    input)
      printf '%s\n' "0 press 100 200" "5 drag 100 200 30 400 500" "40 touch-down 1 10 10" "41 touch-up 1 10 10" "50 back" > "$dir/script" ;;
    server)
      # First byte: the page (login, time, signin, usersave, userload, rankset, rankget), with the
      # high bit meaning "seal the rest as the JSON of the data field".
      printf '\x80%s' '{"TOKEN":"t","VERSION":"0.1.0"}' > "$dir/login"; printf '\x81{}' > "$dir/time"
      printf '\x82%s' '{"NAME":"fuzz"}' > "$dir/signin"
      printf '\x83%s' '{"USERID":"1","SECRET":"s","SAVEDATA":"e30="}' > "$dir/usersave"
      printf '\x84%s' '{"USERID":"1","SECRET":"s"}' > "$dir/userload"
      printf '\x85%s' '{"USERID":"1","SECRET":"s","KEY":"TOPRANK","SCORE":5}' > "$dir/rankset"
      printf '\x86%s' '{"USERID":"1","SECRET":"s","KEY":"TOPRANK","COUNT":10}' > "$dir/rankget"
      printf '\x03data=abc%%zz' > "$dir/raw" ;;
    settings)
      printf -- '--headless\0--frames\0060\0--screen=720x1280\0TINTARO_DEBUG=1\0--play\0003' > "$dir/run"
      printf -- '--window\000540x960\0--lang\0en\0TINTARO_ADS=none' > "$dir/window" ;;
  esac
}

run() {
  local name=$1 binary=$build/fuzz/fuzz_$1
  local corpus=$build/fuzz-corpus/$1 findings=$build/fuzz-findings/$1
  mkdir -p "$corpus" "$findings"
  seed "$name"
  # A hang of 20 s on one input is a finding; so is memory beyond 1.5 GB.
  local status=0
  "$binary" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=1536 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" "$build/fuzz-seeds/$name" > "$build/fuzz-$name.log" 2>&1 || status=$?
  local runs
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz-$name.log" | grep -o '[0-9]*$' || echo 0)
  if [ $status -eq 0 ]; then
    echo "fuzz $name: ${runs:-0} runs in ${seconds} s, nothing found"
  else
    echo "fuzz $name: FAILED (status $status) after ${runs:-0} runs; see $build/fuzz-$name.log and $findings/"
  fi
  return $status
}

missing=0
for name in "${harnesses[@]}"; do
  if [ ! -x "$build/fuzz/fuzz_$name" ]; then
    echo "fuzz $name: no harness $build/fuzz/fuzz_$name (build it with make test-asan)"
    missing=1
  fi
done
[ $missing -eq 0 ] || exit 1

failed=0
pids=()
for name in "${harnesses[@]}"; do
  run "$name" &
  pids+=($!)
  # At most `parallel` at once.
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do sleep 1; done
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
exit $failed
