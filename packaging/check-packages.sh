#!/usr/bin/env bash
# The packages as a Debian reviewer and a player meet them:
#   packaging/check-packages.sh BUILD_DIR
# builds both packages from the build folder, runs lintian on them (pedantic,
# every info shown; any error or warning fails), unpacks them into a scratch
# root with dpkg -x, checks the menu entry, the metainfo, the icons and the
# manual pages, and runs the unpacked game headless to a screenshot with the
# build folder out of its reach (the scratch root is outside it).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: check-packages.sh BUILD_DIR}" && pwd)
fail() { echo "check-packages: $*" >&2; exit 1; }

mapfile -t debs < <("$here/build-debs.sh" "$build" "$build/packages")
[ ${#debs[@]} -eq 2 ] || fail "expected two packages, got: ${debs[*]}"
for deb in "${debs[@]}"; do echo "built $deb ($(du -k "$deb" | cut -f1) KiB)"; done

echo "== lintian --pedantic --display-info"
lintian --pedantic --display-info --fail-on error,warning "${debs[@]}" || fail "lintian reports errors or warnings (above)"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
for deb in "${debs[@]}"; do dpkg -x "$deb" "$root"; done

id=$(sed -n 's/^FF_APP_ID:[A-Z]*=//p' "$build/CMakeCache.txt")
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop-file-validate failed"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate failed"
grep -qx 'Categories=Game;LogicGame;' "$root/usr/share/applications/$id.desktop" || fail "the menu entry is not in Game;LogicGame"

# Every icon size is there, and is the size its folder says (a PNG keeps its
# width and height at bytes 16..23).
for n in 48 64 128 256 512; do
  png="$root/usr/share/icons/hicolor/${n}x${n}/apps/frostfruit.png"
  [ -f "$png" ] || fail "no $n px icon"
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$w" = "$n" ] && [ "$h" = "$n" ] || fail "the $n px icon is ${w}x$h"
done
grep -q '<svg' "$root/usr/share/icons/hicolor/scalable/apps/frostfruit.svg" || fail "no scalable icon"

for program in frostfruit frostfruit-autoplay frostfruit-editor; do
  [ -x "$root/usr/games/$program" ] || fail "no /usr/games/$program"
  # Outputs are read whole before they are searched: grep -q stopping early would
  # break the writer's pipe, which pipefail counts as a failure.
  version=$("$root/usr/games/$program" --version)
  grep -qx "$program [0-9.]*" <<< "$version" || fail "$program --version says '$version'"
  page="$root/usr/share/man/man6/$program.6.gz"
  [ -f "$page" ] || fail "no manual page for $program"
  # Every option --help lists is in the manual page.
  manual=$(zcat "$page" | sed 's/\\-/-/g')
  for option in $("$root/usr/games/$program" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    grep -q -- "$option" <<< "$manual" || fail "$program: $option is in --help but not in the manual page"
  done
done

echo "== the unpacked game, headless"
log="$root/run.log"
ASAN_OPTIONS=detect_leaks=0 "$root/usr/games/frostfruit" --headless --frames 30 --screenshot "$root/shot.png" \
  --data-dir "$root/data" > "$log" 2>&1 || { cat "$log"; fail "the unpacked game failed"; }
! grep -E "missing file|no assets/|cannot" "$log" || fail "the unpacked game missed files"
size=$(stat -c %s "$root/shot.png")
[ "$size" -gt 20000 ] || fail "the screenshot is too small to show the menu ($size bytes)"
cp "$root/shot.png" "$build/packages/installed-game.png"
echo "the unpacked game drew its menu ($size bytes, kept as $build/packages/installed-game.png)"
