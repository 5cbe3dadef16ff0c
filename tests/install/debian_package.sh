#!/usr/bin/env bash
# Builds the Debian package from the build and checks what it declares and holds: library
# dependencies read off the binaries, the font package, the binaries, assets and menu entry.
set -euo pipefail
build="${1:?build folder}"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" > "$scratch/cpack.log" 2>&1) \
  || { cat "$scratch/cpack.log"; fail "cpack -G DEB"; }
deb=$(ls "$scratch"/out/*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { cat "$scratch/cpack.log"; fail "cpack wrote no .deb"; }

depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
for needed in libsdl2 libsdl2-ttf libsdl2-mixer libsqlite3 libcurl4 libnotify4 fonts-nanum; do
  grep -qE "(^|, )$needed" <<<"$depends" || fail "the package does not depend on $needed"
done
contents=$(dpkg-deb --contents "$deb")
for path in ./usr/bin/tintaro ./usr/share/tintaro/assets/Scenes/ ./usr/share/applications/net.tintaro.Tintaro.desktop \
            ./usr/share/metainfo/net.tintaro.Tintaro.metainfo.xml ./usr/share/man/man6/tintaro.6; do
  grep -qF "$path" <<<"$contents" || fail "the package lacks $path"
done
echo "debian_package: $(basename "$deb") declares its dependencies and holds the game"
