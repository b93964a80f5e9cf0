#!/usr/bin/env bash
# Prints the third-party notices of the web build (build.sh puts them in
# build/web/THIRD-PARTY-NOTICES.txt): the copyright file of every Debian
# source package build-deps.sh compiled into the prefix given, at the
# version it compiled (the prefix's versions.txt), then those of the Debian
# packages whose code or data the page carries as installed here:
# emscripten (its C and C++ libraries, its OpenAL and its runtime),
# nlohmann-json's headers and the font the page's subset is cut from.
#
#   tools/web/notices.sh PREFIX
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"

prefix=${1:?usage: notices.sh PREFIX}
versions="$prefix/versions.txt"
[ -r "$versions" ] || die "no $versions: the dependencies were not built there"

# One package's part: a rule, its name and version, where its text comes
# from, then the text.
section() {
  local name=$1 version=$2 file=$3 from=$4
  [ -r "$file" ] || die "the copyright file of $name is missing ($file)"
  printf '\n%s\n%s %s\n(%s)\n\n' "========================================================================" \
    "$name" "$version" "$from"
  cat "$file"
}

cat <<'TEXT'
Castaway for the web: third-party notices

The page's program and data hold code and data of the packages below,
compiled or copied from Debian's packages at the versions named. Each
section is that package's own copyright file, as Debian ships it.
TEXT

# The first line of versions.txt is emcc's version; the others "package version".
while read -r package version; do
  [ -n "$package" ] && [ "$package" != emcc ] || continue
  tree="$WEB_CACHE/src/$package-$version"
  [ -d "$tree" ] || die "the source of $package $version is not in $WEB_CACHE/src"
  section "$package" "$version" "$tree/debian/copyright" "debian/copyright of the source package"
done <"$versions"

for package in emscripten nlohmann-json3-dev fonts-wqy-microhei; do
  version=$(dpkg-query -W -f='${Version}' "$package" 2>/dev/null) ||
    die "$package is not installed"
  section "$package" "$version" "/usr/share/doc/$package/copyright" \
    "/usr/share/doc/$package/copyright of the installed package"
done
