#!/bin/sh
# What the build's commit stamp (cmake/BuildCommit.cmake) says for three
# source trees: this checkout names its commit as git describe does; a tree
# without git history (an unpacked tarball), whether on its own or unpacked
# inside another repository's checkout, says plainly that the commit is
# unknown rather than borrowing the outer repository's.
#
#   build_commit.sh SOURCE_DIR WORK_DIR
set -eu
source=$1
work=$2
script=$source/cmake/BuildCommit.cmake
unknown='#define CASTAWAY_BUILD_DESCRIPTION "built from a source tree without git history, commit unknown"'

fail() {
  echo "build commit: $*" >&2
  exit 1
}

stamp() {
  cmake -DSOURCE_DIR="$1" -DOUTPUT="$2" -P "$script" || fail "the script failed for $1"
}

rm -rf "$work"
mkdir -p "$work/inside"
alone=$(mktemp -d)
trap 'rm -rf "$alone"' EXIT

stamp "$source" "$work/checkout.h"
if git -C "$source" rev-parse --show-toplevel >/dev/null 2>&1; then
  expected=$(git -C "$source" describe --tags --always --dirty)
  grep -qxF "#define CASTAWAY_BUILD_DESCRIPTION \"commit $expected\"" "$work/checkout.h" ||
    { cat "$work/checkout.h"; fail "the checkout does not name commit $expected"; }
fi

# $work lies in the build folder, itself inside the checkout.
stamp "$work/inside" "$work/inside.h"
grep -qxF "$unknown" "$work/inside.h" || { cat "$work/inside.h"; fail "a tree inside a checkout took its commit"; }
stamp "$alone" "$work/alone.h"
grep -qxF "$unknown" "$work/alone.h" || { cat "$work/alone.h"; fail "a tree without git named a commit"; }
echo "build commit: $(sed -n 's/^#define CASTAWAY_BUILD_DESCRIPTION //p' "$work/checkout.h")"
