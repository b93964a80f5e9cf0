# The title's screenshots for docs/screens: a new player's title, a
# returning player's (a saved run, a victory, the daily gift taken), its
# challenge panel and the settings panel.
#   sh title.sh CASTAWAY OUT_DIR [LANGUAGE]
# Offscreen, each from a data directory of its own under OUT_DIR/.data.
set -eu
game=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
mkdir -p "$2"
out=$(cd "$2" && pwd)
lang=${3:-English}
here=$(cd "$(dirname "$0")" && pwd)
data="$out/.data"

shoot() {
  dir=$1
  shift
  (cd "$out" && "$game" --offscreen --log-level warning --data-dir "$data/$dir" --lang "$lang" "$@")
}

rm -rf "$data"
mkdir -p "$data/new" "$data/returning/entries" "$data/returning/files" "$data/settings"

shoot new --script "$here/title_new.txt"

# A returning player: a first start that leaves fatesand, a victory and a run.
cp "$here/../data/run.txt" "$data/returning/files/playerData.txt"
printf '{"format": 1, "type": "int32", "value": 1}\n' > "$data/returning/entries/djucxnm123.json"
shoot returning --script "$here/quiet.txt" --clock 2026-03-05T09:00:00 --fatesand 14.5
shoot returning --script "$here/title_returning.txt" --clock 2026-03-06T09:00:00

shoot settings --script "$here/settings.txt"
rm -rf "$data"
