#!/usr/bin/env bash
# Builds the allocator and a small program with the thread sanitizer, then with address and
# undefined-behaviour checks, and runs each: a sanitizer keeps its own allocator, so the program
# must start and report the replacement inactive.
#   tests/memory/sanitized-start.sh CXX SOURCE_DIR
set -euo pipefail
cxx=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for flags in "-fsanitize=thread" "-fsanitize=address,undefined"; do
  # A compiler without that sanitizer's runtime cannot check it here.
  if ! echo 'int main() { return 0; }' | "$cxx" $flags -x c++ - -o "$work/empty" 2>/dev/null; then
    echo "skipped: $cxx has no runtime for $flags"
    continue
  fi
  "$cxx" -std=c++20 -g -O1 $flags -I"$src/src" -fno-builtin-malloc -fno-builtin-calloc -fno-builtin-realloc \
    -fno-builtin-free "$src/src/platform/memory/LargeBlocks.cpp" "$src/tests/fixtures/sanitized-start/probe.cpp" \
    -o "$work/probe" -ldl -pthread
  said=$("$work/probe" 2>&1) || true
  if [[ $said != inactive ]]; then
    echo "$flags: the program said '${said:-nothing}' (exit or crash) instead of 'inactive'"
    status=1
  fi
done
exit $status
