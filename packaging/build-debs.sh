#!/usr/bin/env bash
# Builds the Debian packages frostfruit (the game) and frostfruit-tools (the
# designers' level bot) from a configured and built build folder:
#   packaging/build-debs.sh BUILD_DIR [OUT_DIR]      (OUT_DIR: BUILD_DIR/packages)
# Each package is its install component staged under /usr, stripped of symbols
# the way Debian's own build strips them, given plain modes and the release
# day as every file's time, a control file with the shared libraries
# dpkg-shlibdeps finds, md5sums, and then built by dpkg-deb with root as the
# owner of every file. It prints the paths of the two packages.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: build-debs.sh BUILD_DIR [OUT_DIR]}" && pwd)
out=${2:-$build/packages}
mkdir -p "$out"
out=$(cd "$out" && pwd)

cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
version=$(cache CMAKE_PROJECT_VERSION)
homepage=$(cache FF_HOMEPAGE)
released=$(sed -n 's/^set(FF_RELEASE_DATE "\(.*\)")$/\1/p' "$src/CMakeLists.txt")
arch=$(dpkg --print-architecture)
[ -n "$version" ] && [ -n "$homepage" ] && [ -n "$released" ] || { echo "build-debs: $build is not a configured build" >&2; exit 1; }

# Staged as a source package's build would stage them (debian/PACKAGE/), which is
# where dpkg-shlibdeps expects the programs, beside a control file naming both.
stage="$out/stage"
rm -rf "$stage"
mkdir -p "$stage/debian"
printf 'Source: frostfruit\n\nPackage: frostfruit\nArchitecture: any\n\nPackage: frostfruit-tools\nArchitecture: any\n' \
  > "$stage/debian/control"
for package in frostfruit frostfruit-tools; do
  component=game
  [ "$package" = frostfruit-tools ] && component=tools
  root="$stage/debian/$package"
  DESTDIR="$root" cmake --install "$build" --prefix /usr --component "$component" >/dev/null

  # Symbols out (as dh_strip does), plain modes, one time for every file.
  programs=()
  while IFS= read -r -d '' f; do
    if [ "$(head -c 4 "$f" | od -An -c | tr -d ' ')" = '177ELF' ]; then
      strip --remove-section=.comment --remove-section=.note "$f"
      programs+=("$f")
    fi
  done < <(find "$root" -type f -print0)
  find "$root" -type d -exec chmod 0755 {} +
  find "$root" -type f -exec chmod 0644 {} +
  [ ${#programs[@]} -gt 0 ] && chmod 0755 "${programs[@]}"

  # The shared libraries the programs need, as dpkg-shlibdeps names them (it
  # knows a package's root by its DEBIAN folder).
  mkdir -p "$root/DEBIAN"
  shlibs=""
  if [ ${#programs[@]} -gt 0 ]; then
    shlibs=$(cd "$stage" && dpkg-shlibdeps -O "${programs[@]/#$stage\//-e}" | sed -n 's/^shlibs:Depends=//p')
  fi
  size=$(du -sk --apparent-size "$root" | cut -f1)
  sed -e "s|@VERSION@|$version|g" -e "s|@ARCH@|$arch|" -e "s|@SIZE@|$size|" -e "s|@SHLIBS@|$shlibs|" \
      -e "s|@HOMEPAGE@|$homepage|" "$src/packaging/debian/control.$package" > "$root/DEBIAN/control"
  (cd "$root" && find . -type f ! -path './DEBIAN/*' -printf '%P\0' | LC_ALL=C sort -z | xargs -0 md5sum) > "$root/DEBIAN/md5sums"
  chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"
  find "$root" -exec touch -h -d "$released 12:00:00 UTC" {} +

  deb="$out/${package}_${version}_${arch}.deb"
  dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
  echo "$deb"
done

# The metainfo's screenshots, drawn by the staged game itself, to go on the home
# page under screenshots/.
mkdir -p "$out/screenshots"
game="$stage/debian/frostfruit/usr/games/frostfruit"
for shot in "main-menu" "level --level 31"; do
  set -- $shot
  name=$1
  shift
  ASAN_OPTIONS=detect_leaks=0 "$game" --headless --frames 300 --seed 1 --window-size 480x800 --data-dir "$out/screenshots/data" \
    --screenshot "$out/screenshots/$name.png" "$@" >/dev/null 2>&1 || { echo "build-debs: the staged game drew no $name screenshot" >&2; exit 1; }
done
rm -rf "$out/screenshots/data"
