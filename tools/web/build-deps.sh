#!/usr/bin/env bash
# Builds the libraries the web build links, for emscripten, from Debian's
# source packages, into the web cache (tools/web/common.sh). The prefix is
# named after what it holds: the source versions, emcc's version and this
# script (its flags), so a change to any of them builds anew and a rerun
# with nothing changed only checks. Prints the prefix on its last line.
#
# Only what the game uses is built: SDL2 without audio, joystick, haptic,
# sensor, power, shared-object loading or threads (OpenAL plays the sound);
# SDL2_image reading PNG (its own stb reader) and SVG, writing PNG through
# its own encoder; SDL2_ttf on FreeType without HarfBuzz; FreeType without
# zlib, bzip2, libpng, brotli or HarfBuzz; libsodium's minimal build; libogg
# and libvorbis for the clip decoder's Vorbis backend.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"

JOBS=${JOBS:-2}
SOURCES=(libsdl2 libsdl2-image libsdl2-ttf freetype libsodium libogg libvorbis)

need_packages emscripten dpkg-dev cmake make pkg-config python3 autoconf automake libtool
setup_emcc

# Source packages come from the mirror the machine already uses: its deb
# lines are repeated as deb-src lines once.
ensure_deb_src() {
  if apt-get source --print-uris libsdl2 2>/dev/null | grep -q '\.dsc'; then return 0; fi
  local list=/etc/apt/sources.list.d/castaway-web-src.sources
  note "adding source lines for the configured mirrors ($list)"
  local tmp
  tmp=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -r "$f" ] || continue
    sed -n 's/^Types:.*\bdeb\b.*/Types: deb-src/; p' "$f" >>"$tmp"
    echo >>"$tmp"
  done
  if [ -r /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >"$tmp.list"
    [ -s "$tmp.list" ] && as_root cp "$tmp.list" /etc/apt/sources.list.d/castaway-web-src.list
  fi
  [ -s "$tmp" ] && as_root cp "$tmp" "$list"
  rm -f "$tmp" "$tmp.list"
  as_root apt-get update -q || die "apt-get update failed"
  apt-get source --print-uris libsdl2 2>/dev/null | grep -q '\.dsc' ||
    die "no source packages reachable (apt-get source libsdl2 found nothing)"
}

# The newest version of a source package that the mirrors offer, as
# apt-get source would fetch it.
source_version() {
  local best="" v
  for v in $(apt-cache showsrc --only-source "$1" 2>/dev/null | sed -n 's/^Version: //p'); do
    if [ -z "$best" ] || dpkg --compare-versions "$v" gt "$best"; then best=$v; fi
  done
  echo "$best"
}

ensure_deb_src
key_text="emcc $EMCC_VERSION"$'\n'
declare -A VERSION
for p in "${SOURCES[@]}"; do
  v=$(source_version "$p")
  [ -n "$v" ] || die "no source version found for $p"
  VERSION[$p]=$v
  key_text+="$p $v"$'\n'
done
# The build steps below the marker are part of the key; the comments and
# the fetching above are not.
key_text+=$(sed -n '/^# --- build steps ---$/,$p' "$0")
key=$(printf '%s' "$key_text" | sha256sum | cut -c1-16)
PREFIX="$WEB_CACHE/deps-$key"
SRC="$WEB_CACHE/src"
BUILD="$WEB_CACHE/build-$key"
mkdir -p "$PREFIX" "$SRC" "$BUILD"
printf '%s\n' "$key_text" | head -n $((${#SOURCES[@]} + 1)) >"$PREFIX/versions.txt"

# The unpacked source tree of a package at its version, fetched once.
source_tree() {
  local p=$1 v=${VERSION[$1]} upstream dir
  upstream=${v#*:}
  upstream=${upstream%-*}
  dir="$SRC/$p-$v"
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" "$dir.tmp"
    mkdir -p "$dir.tmp"
    (cd "$dir.tmp" && apt-get source -q "$p=$v" >&2) || die "apt-get source $p=$v failed"
    local tree
    tree=$(find "$dir.tmp" -mindepth 1 -maxdepth 1 -type d | head -n 1)
    [ -n "$tree" ] || die "apt-get source $p left no tree"
    mv "$tree" "$dir"
    rm -rf "$dir.tmp"
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

# Every source tree is at hand, also in a cache whose trees were cleaned
# away after the libraries were built: the web build's third-party notices
# are read from each source's debian/copyright (notices.sh).
for p in "${SOURCES[@]}"; do source_tree "$p" >/dev/null; done

# --- build steps ---
CFLAGS_WEB="-O2"
export CFLAGS="$CFLAGS_WEB" CXXFLAGS="$CFLAGS_WEB"
export PKG_CONFIG_LIBDIR="$PREFIX/lib/pkgconfig"

built() { [ -f "$PREFIX/.built-$1" ]; }
mark() { touch "$PREFIX/.built-$1"; }

cmake_lib() {
  local name=$1 src=$2
  shift 2
  rm -rf "$BUILD/$name"
  emcmake cmake -S "$src" -B "$BUILD/$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DCMAKE_PREFIX_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF "$@" >&2 ||
    die "configuring $name failed"
  cmake --build "$BUILD/$name" -j "$JOBS" >&2 || die "building $name failed"
  cmake --install "$BUILD/$name" >&2 || die "installing $name failed"
}

configure_lib() {
  local name=$1 src=$2
  shift 2
  rm -rf "$BUILD/$name"
  cp -a "$src" "$BUILD/$name"
  # A source package without a generated configure script (libsodium's).
  if [ ! -x "$BUILD/$name/configure" ]; then
    (cd "$BUILD/$name" && autoreconf -fi >&2) || die "autoreconf for $name failed"
  fi
  (cd "$BUILD/$name" && emconfigure ./configure --prefix="$PREFIX" --disable-shared \
    --enable-static "$@" >&2) || die "configuring $name failed"
  (cd "$BUILD/$name" && emmake make -j "$JOBS" >&2 && emmake make install >&2) ||
    die "building $name failed"
}

start=$(date +%s)
if [ "${1:-}" = --fetch-only ]; then
  for p in "${SOURCES[@]}"; do source_tree "$p"; done
  exit 0
fi

if ! built sdl2; then
  note "building SDL2 ${VERSION[libsdl2]}"
  cmake_lib sdl2 "$(source_tree libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_AUDIO=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF \
    -DSDL_HIDAPI=OFF -DSDL_POWER=OFF -DSDL_SENSOR=OFF -DSDL_LOADSO=OFF -DSDL_THREADS=OFF \
    -DSDL_PTHREADS=OFF -DSDL_FILESYSTEM=OFF -DSDL_CPUINFO=OFF -DSDL_OPENGL=OFF \
    -DSDL_OPENGLES=ON -DSDL_OFFSCREEN=OFF -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF \
    -DSDL_CCACHE=OFF -DSDL_ASSERTIONS=release
  mark sdl2
fi

if ! built freetype; then
  note "building FreeType ${VERSION[freetype]}"
  cmake_lib freetype "$(source_tree freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  mark freetype
fi

if ! built sdl2_ttf; then
  note "building SDL2_ttf ${VERSION[libsdl2-ttf]}"
  cmake_lib sdl2_ttf "$(source_tree libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_INSTALL=ON
  mark sdl2_ttf
fi

if ! built sdl2_image; then
  note "building SDL2_image ${VERSION[libsdl2-image]}"
  cmake_lib sdl2_image "$(source_tree libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_AVIF=OFF \
    -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
    -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF \
    -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
  mark sdl2_image
fi

# libogg's and libvorbis's CMake checks of type sizes fail under
# emscripten; their configure scripts work.
if ! built libogg; then
  note "building libogg ${VERSION[libogg]}"
  configure_lib libogg "$(source_tree libogg)"
  mark libogg
fi

if ! built libvorbis; then
  note "building libvorbis ${VERSION[libvorbis]}"
  configure_lib libvorbis "$(source_tree libvorbis)" --with-ogg="$PREFIX" --disable-docs \
    --disable-examples --disable-oggtest
  mark libvorbis
fi

if ! built libsodium; then
  note "building libsodium ${VERSION[libsodium]}"
  configure_lib libsodium "$(source_tree libsodium)" --enable-minimal --disable-ssp \
    --disable-asm --without-pthreads --disable-pie
  mark libsodium
fi

# nlohmann-json is header-only: the Debian package's headers and CMake
# files serve the web build as they are.
if ! built nlohmann_json; then
  need_packages nlohmann-json3-dev
  mkdir -p "$PREFIX/include" "$PREFIX/share/cmake"
  cp -a /usr/include/nlohmann "$PREFIX/include/"
  cp -a /usr/share/cmake/nlohmann_json "$PREFIX/share/cmake/"
  mark nlohmann_json
fi

note "dependencies ready in $PREFIX ($(($(date +%s) - start)) s)"
echo "$PREFIX"
