#!/usr/bin/env bash
# Installs the Debian packages TINTARO needs to build, run and test. Safe to run again:
# it installs only what is missing, and asks apt nothing when everything is there.
set -euo pipefail

# Compilers and build tools; python3 runs the build's source checks (scripts/check-*.py).
BUILD="build-essential cmake ninja-build pkg-config python3"
# The engine layer: window, renderer, PNG and WebP, text, sound, and the stb image resizer.
ENGINE="libsdl2-dev libsdl2-image-dev libpng-dev libwebp-dev libsdl2-ttf-dev libsdl2-mixer-dev libstb-dev fonts-nanum"
# Libraries the game and its data readers use.
LIBS="nlohmann-json3-dev libboost-dev libssl-dev libcurl4-openssl-dev libsqlite3-dev"
# 2D colliders and overlap queries (inside the engine layer only).
PHYSICS="libbox2d-dev"
# Desktop notifications of the game's local notifications.
NOTIFY="libnotify-dev"
# The game server: HTTP client for its tests, PostgreSQL client library, and PostgreSQL itself for
# the tests that run the server on a throwaway cluster; wrk for load tests by hand.
SERVER="libcpp-httplib-dev libpq-dev postgresql wrk"
# Content tools: vector pictures rasterised with hard edges; music encoded as Ogg Vorbis; pictures
# written as lossless WebP.
CONTENT="librsvg2-bin libvorbis-dev libwebp-dev"
# Tests and benchmarks; Xvfb and xdotool let a developer drive the real window without a display;
# ImageMagick's compare tells whether two sets of frames differ (bench/speed/frames.sh).
TESTS="libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool imagemagick"
# The sanitizer test build and the fuzz harnesses (clang with its sanitizer and libFuzzer runtimes).
SANITIZERS="clang libclang-rt-14-dev"
# Installing and packaging: the Debian package (dpkg-shlibdeps reads the binaries' libraries),
# and the validators of the menu entry and software-centre metadata; curl asks the installed server.
PACKAGING="dpkg-dev file appstream desktop-file-utils curl"

ALL="$BUILD $ENGINE $LIBS $PHYSICS $NOTIFY $SERVER $CONTENT $TESTS $PACKAGING $SANITIZERS"

missing=()
for pkg in $ALL; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
