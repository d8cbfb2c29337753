#!/usr/bin/env bash
# Read first: builds, once, the C libraries the web build links, for
# WebAssembly, from Debian's own source packages.
#
#   build-libs.sh OUT      (OUT is a folder of the build tree, e.g. build/web/libs)
#
# The sources come through a private apt configuration under OUT/apt (a
# deb-src entry for the same Debian 12 suites this machine installs from), so
# the system's apt sources are left alone and no root is needed; apt-get
# source unpacks them with Debian's patches applied. Each library is built
# with emcmake/emcc into OUT/prefix and marked done with a stamp holding the
# checksum of its build steps (the shell functions below) and the package's
# version: a later run rebuilds only the libraries whose steps or sources
# changed. OUT/versions.txt lists what was built from which source version.
#
# Kept for the web: SDL2 (window, input, WebGL renderer, Web Audio), SDL2_image
# with its stb_image backend (PNG and JPEG without libpng, zlib or libjpeg),
# SDL2_ttf over FreeType (the same text rasterizer as the desktop, so the
# screens match pixel for pixel), SDL2_mixer with its bundled dr_mp3 and
# stb_vorbis decoders, SQLite (the amalgamation generated natively from the
# source tree) and tinyxml2.
set -euo pipefail

OUT=$(mkdir -p "$1" && cd "$1" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
JOBS=${JOBS:-3}
PREFIX="$OUT/prefix"
SRC="$OUT/src"
WORK="$OUT/work"
FLAGS="-O2"
mkdir -p "$PREFIX" "$SRC" "$WORK"
command -v emcmake >/dev/null || { echo "build-libs: emscripten (emcc, emcmake) is not installed" >&2; exit 1; }
# Debian's emcc runs its JavaScript tools with the system node; they find
# their modules here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# ---- sources ---------------------------------------------------------------
APT="$OUT/apt"
apt_opts=(-o "Dir::Etc::SourceList=$APT/sources.list" -o "Dir::Etc::SourceParts=$APT/sources.list.d"
          -o "Dir::State::Lists=$APT/lists" -o "Dir::Cache=$APT/cache"
          -o "Dir::Etc::Preferences=$APT/preferences" -o "Dir::Etc::PreferencesParts=$APT/preferences.d"
          -o "Debug::NoLocking=1" -o "APT::Sandbox::User=$(id -un)" -o "Acquire::Languages=none")
packages=(libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf freetype sqlite3 tinyxml2)

fetch_sources() {
  mkdir -p "$APT/sources.list.d" "$APT/preferences.d" "$APT/lists/partial" "$APT/cache/archives/partial"
  local key=/usr/share/keyrings/debian-archive-keyring.gpg
  cat > "$APT/sources.list" <<LIST
deb-src [signed-by=$key] http://deb.debian.org/debian bookworm main
deb-src [signed-by=$key] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=$key] http://deb.debian.org/debian-security bookworm-security main
LIST
  : > "$APT/preferences"
  apt-get "${apt_opts[@]}" -q update >/dev/null
  mkdir -p "$SRC/dl"
  (cd "$SRC/dl" && apt-get "${apt_opts[@]}" -q source --download-only "${packages[@]}" >/dev/null)
  for dsc in "$SRC"/dl/*.dsc; do
    local name dir
    name=$(basename "$dsc" .dsc)
    dir="$SRC/${name%_*}"
    rm -rf "$dir"
    dpkg-source --no-check -x "$dsc" "$dir" >/dev/null
  done
  touch "$SRC/.fetched"
}
[ -f "$SRC/.fetched" ] || fetch_sources

# The unpacked source folder and Debian version of a source package.
srcdir() { echo "$SRC/$1"; }
version() { dpkg-parsechangelog -l "$SRC/$1/debian/changelog" -S Version; }

# Runs "build_NAME" unless its stamp says it was built from the same script and source.
built() {
  local name=$1 stamp="$OUT/stamps/$1" fn="build_${1//-/_}"
  local want
  want="$( (declare -f cmake_lib "$fn"; echo "$FLAGS") | sha256sum | cut -c1-16) $(version "$1")"
  mkdir -p "$OUT/stamps"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then return; fi
  echo "build-libs: building $name $(version "$1") for WebAssembly"
  rm -rf "${WORK:?}/$name"
  mkdir -p "$WORK/$name"
  "$fn" "$(srcdir "$1")" "$WORK/$name" > "$WORK/$name.log" 2>&1 ||
    { echo "build-libs: $name failed; see $WORK/$name.log" >&2; tail -30 "$WORK/$name.log" >&2; exit 1; }
  echo "$want" > "$stamp"
}

cmake_lib() {
  local src=$1 work=$2; shift 2
  emcmake cmake -S "$src" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" "$@"
  cmake --build "$work" -j "$JOBS"
  cmake --install "$work"
}

build_libsdl2() {
  cmake_lib "$1" "$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF
}
build_freetype() {
  cmake_lib "$1" "$2" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
build_libsdl2_ttf() {
  cmake_lib "$1" "$2" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
}
build_libsdl2_image() {
  cmake_lib "$1" "$2" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_JPG_SAVE=OFF
}
build_libsdl2_mixer() {
  cmake_lib "$1" "$2" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
}
build_sqlite3() {
  # The one-file amalgamation is generated by the source tree's own (native)
  # tools, then compiled for the web without threads or extension loading.
  (cd "$2" && "$1/configure" --disable-tcl >/dev/null && make sqlite3.c)
  emcc $FLAGS -c "$2/sqlite3.c" -o "$2/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DQS=0
  emar rcs "$PREFIX/lib/libsqlite3.a" "$2/sqlite3.o"
  mkdir -p "$PREFIX/include" && cp "$2/sqlite3.h" "$2/sqlite3ext.h" "$PREFIX/include/"
}
build_tinyxml2() {
  em++ $FLAGS -c "$1/tinyxml2.cpp" -o "$2/tinyxml2.o"
  emar rcs "$PREFIX/lib/libtinyxml2.a" "$2/tinyxml2.o"
  mkdir -p "$PREFIX/include" && cp "$1/tinyxml2.h" "$PREFIX/include/"
}

mkdir -p "$PREFIX/lib" "$PREFIX/include"
# Order matters: each one finds those before it in the prefix.
for pkg in libsdl2 freetype libsdl2-ttf libsdl2-image libsdl2-mixer sqlite3 tinyxml2; do built "$pkg"; done
for pkg in "${packages[@]}"; do echo "$pkg $(version "$pkg")"; done > "$OUT/versions.txt"
