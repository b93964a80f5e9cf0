#!/bin/sh
# The game as an installation lays it out: installs the build into a scratch
# root (DESTDIR, prefix /usr, as the .deb does), checks what a desktop needs
# (menu entry, metainfo, icon sizes, man pages, copyright file), then plays a script with the
# installed game from another folder, without CASTAWAY_ASSETS_DIR, and sees
# from its log that it read the installed assets and not the source tree's.
#
#   installed_game.sh BUILD_DIR WORK_DIR SOURCE_DIR VERSION
set -eu
build=$1
work=$2
source=$3
version=$4
usr=$work/root/usr

fail() {
  echo "installed game: $*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work/elsewhere"
DESTDIR=$work/root cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install failed"; }

for file in bin/castaway bin/castaway-sim \
  share/applications/castaway.desktop \
  share/metainfo/com.example.castaway.metainfo.xml \
  share/man/man6/castaway.6.gz share/man/man6/castaway-sim.6.gz \
  share/icons/hicolor/scalable/apps/castaway.svg \
  share/castaway/settings.json share/castaway/loc/terms.csv share/castaway/layouts/main.json; do
  [ -f "$usr/$file" ] || fail "$file is not installed"
done

# The copyright file names the game and carries the notice of the library
# compiled into it, made from the copyright file of the headers read.
copyright=$usr/share/doc/castaway/copyright
[ -f "$copyright" ] || fail "share/doc/castaway/copyright is not installed"
grep -q 'Castaway team' "$copyright" || fail "the copyright file does not name the game's makers"
grep -q 'Niels Lohmann' "$copyright" || fail "the copyright file lacks nlohmann-json's notice"

# The menu entry starts the installed program and names the installed icon.
desktop=$usr/share/applications/castaway.desktop
grep -qx 'Exec=castaway' "$desktop" || fail "the menu entry does not start castaway"
grep -qx 'Icon=castaway' "$desktop" || fail "the menu entry does not name the castaway icon"

# Each PNG is as wide as the folder it sits in says (the width is bytes 16
# to 19 of a PNG, big-endian).
for size in 16 22 24 32 48 64 128 256 512; do
  png=$usr/share/icons/hicolor/${size}x${size}/apps/castaway.png
  [ -f "$png" ] || fail "no $size px icon"
  width=$(od -An -tu1 -j16 -N4 "$png" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }')
  [ "$width" = "$size" ] || fail "the $size px icon is $width px wide"
done

# The man pages were made from each program's --help.
zcat "$usr/share/man/man6/castaway.6.gz" | grep -q '^\.TH CASTAWAY "6"' || fail "castaway.6 is no man page"
zcat "$usr/share/man/man6/castaway.6.gz" | grep -q 'new\\-run' || fail "castaway.6 lacks the options"
zcat "$usr/share/man/man6/castaway-sim.6.gz" | grep -q 'max\\-days' || fail "castaway-sim.6 lacks the options"

if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$usr/share/metainfo/com.example.castaway.metainfo.xml" ||
    fail "the metainfo does not validate"
else
  echo "appstreamcli not found (make deps installs it): the metainfo is not validated"
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "the menu entry does not validate"
fi

# The installed programs, started from a folder that is neither the build
# nor the source tree.
cd "$work/elsewhere"
unset CASTAWAY_ASSETS_DIR
for program in castaway castaway-sim; do
  line=$("$usr/bin/$program" --version)
  echo "$line" | grep -Eqx "$program $version \((commit .+|built from a source tree without git history, commit unknown)\)" ||
    fail "$program --version says \"$line\""
done
"$usr/bin/castaway" --headless --log-level info --data-dir "$work/data" --seed 1 --new-run normal \
  --script "$source/tests/scripts/game_draw.txt" >"$work/play.log" 2>&1 ||
  { cat "$work/play.log"; fail "the installed game did not play the script"; }
grep -qF "assets in $usr/share/castaway" "$work/data/castaway.log" ||
  { grep -F "assets in" "$work/data/castaway.log"; fail "the installed game read other assets"; }
"$usr/bin/castaway-sim" draws --draws 1000 --json | grep -q '"draws":1000' ||
  fail "the installed simulator did not draw"
echo "installed game: $usr plays from $work/elsewhere"
