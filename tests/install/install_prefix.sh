#!/usr/bin/env bash
# Installs the build into a scratch prefix and uses it as a player would: the game started from
# another working folder finds its installed assets and draws frames; the server answers; the menu
# entry and software-centre metadata validate; the man pages list every option --help shows.
set -euo pipefail
build="${1:?build folder}"
scratch=$(mktemp -d)
trap 'kill "${server_pid:-}" 2>/dev/null || true; rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" > "$scratch/install.log" || { cat "$scratch/install.log"; fail "cmake --install"; }

# The game, from a folder that is neither the build nor the prefix.
mkdir -p "$scratch/elsewhere"
cd "$scratch/elsewhere"
"$prefix/bin/tintaro" --headless --frames 20 --data-dir "$scratch/data" --screenshot "$scratch/shots" \
  > "$scratch/game.log" 2>&1 || { cat "$scratch/game.log"; fail "the installed game did not run"; }
grep -q "assets: *$prefix/share/tintaro/assets" "$scratch/game.log" || { cat "$scratch/game.log"; fail "the installed game did not use its installed assets"; }
[ -s "$scratch/shots/frame-00019.png" ] || fail "the installed game wrote no frame"
for font in NanumGothic NanumGothicBold; do
  [ -r "$prefix/share/tintaro/assets/Fonts/$font.ttf" ] || fail "the installed font $font cannot be read"
done

# The server, if this build has one: its time page answers on a free port.
if [ -x "$prefix/bin/tintaro-server" ]; then
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  "$prefix/bin/tintaro-server" --port "$port" --data-dir "$scratch/server" > "$scratch/server.log" 2>&1 &
  server_pid=$!
  answered=""
  for _ in $(seq 50); do
    if answered=$(curl -sf -X POST --data "data=" "http://127.0.0.1:$port/orvane2/v1/time.php"); then break; fi
    sleep 0.1
  done
  [ -n "$answered" ] || { cat "$scratch/server.log"; fail "the installed server did not answer its time page"; }
fi

# Desktop integration.
desktop-file-validate "$prefix/share/applications/net.tintaro.Tintaro.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/net.tintaro.Tintaro.metainfo.xml" || fail "appstreamcli validate"
for size in 16 32 48 128 256; do
  [ -s "$prefix/share/icons/hicolor/${size}x${size}/apps/net.tintaro.Tintaro.png" ] || fail "no ${size}px icon"
done

# Each man page names every option its program's --help lists, with the option's argument.
check_man() {
  local program="$1" page="$2" line flag argument expected count=0
  [ -s "$page" ] || fail "no man page $page"
  while IFS= read -r line; do
    [[ "$line" =~ ^\ +(--[A-Za-z0-9-]+)(\ ([^ ]+))?\ \ + ]] || continue
    flag="${BASH_REMATCH[1]}"
    argument="${BASH_REMATCH[3]}"
    expected="\\fB${flag//-/\\-}\\fR"
    [ -n "$argument" ] && expected+=" \\fI${argument//-/\\-}\\fR"
    grep -qxF "$expected" "$page" || fail "the $program man page lacks '$expected' for $flag"
    count=$((count + 1))
  done < <("$prefix/bin/$program" --help)
  [ "$count" -gt 0 ] || fail "$program --help lists no options"
}
check_man tintaro "$prefix/share/man/man6/tintaro.6"
if [ -x "$prefix/bin/tintaro-server" ]; then check_man tintaro-server "$prefix/share/man/man1/tintaro-server.1"; fi
echo "install_prefix: installed game, server, desktop files and man pages check out"
