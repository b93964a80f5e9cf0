#!/usr/bin/env bash
# make web: the game as a web page in build/web. The libraries come from
# the web cache (build-deps.sh builds them once), the game from the CMake
# preset "web" (build/wasm), the page from src/app/web/page, the
# third-party notices from the copyright files of what it compiled
# (tools/web/notices.sh).
#
#   tools/web/build.sh            # build/web
#   tools/web/build.sh --scripts  # also build/web-scripts: the same page with
#                                 # tests/scripts packed, for ?script=NAME
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
# shellcheck source=common.sh
. "$here/common.sh"

JOBS=${JOBS:-2}
scripts=0
[ "${1:-}" = --scripts ] && scripts=1

need_packages emscripten cmake make pkg-config python3-fonttools fonts-wqy-microhei \
  nlohmann-json3-dev
start=$(date +%s)
prefix=$(JOBS=$JOBS "$here/build-deps.sh" | tail -n 1)
[ -d "$prefix/lib" ] || die "the dependencies were not built ($prefix)"
setup_emcc
export CASTAWAY_WEB_PREFIX="$prefix"

cd "$root"
cmake --preset web >/dev/null || die "configuring the web preset failed"
cmake --build --preset web -j "$JOBS" || die "building the web page failed"

out=build/web
rm -rf "$out.new"
mkdir -p "$out.new"
for f in castaway.js castaway.wasm castaway.data; do
  cp build/wasm/src/app/$f "$out.new/" || die "the build made no $f"
done
cp -r src/app/web/page/. "$out.new/"
# The licences of what the page carries travel with it, made from the
# copyright files of the very sources compiled.
"$here/notices.sh" "$prefix" >"$out.new/THIRD-PARTY-NOTICES.txt" ||
  die "writing the third-party notices failed"
rm -rf "$out"
mv "$out.new" "$out"

if [ "$scripts" = 1 ]; then
  rm -rf build/web-scripts
  cp -r "$out" build/web-scripts
  python3 /usr/share/emscripten/tools/file_packager.py build/web-scripts/scripts.data \
    --preload "tests/scripts@/tests/scripts" --js-output=build/web-scripts/scripts.js \
    >/dev/null || die "packing the test scripts failed"
fi

note "the page is in $out ($(($(date +%s) - start)) s):"
for f in "$out"/*; do
  printf '  %-16s %9d bytes, %9d gzipped\n' "$(basename "$f")" "$(stat -c %s "$f")" \
    "$(gzip -9 -c "$f" | wc -c)" >&2
done
