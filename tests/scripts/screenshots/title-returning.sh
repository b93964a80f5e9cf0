# docs/screens/title-returning.png and title-challenge.png: a returning
# player's title (a saved run, a victory, the day's gift taken) and its
# challenge panel. A returning player is one whose balance an earlier start
# left, so this takes two starts on one data directory of its own:
#   sh tests/scripts/screenshots/title-returning.sh CASTAWAY [LANGUAGE]
# from the repository's root (`make screenshots` does), offscreen.
set -eu
game=$1
lang=${2:-English}
here=$(dirname "$0")/title-returning
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$data/entries" "$data/files"
cp "$here/../../data/run.txt" "$data/files/playerData.txt"
printf '{"format": 1, "type": "int32", "value": 2}\n' > "$data/entries/djucxnm123.json"
shoot() {
  "$game" --offscreen --log-level error --data-dir "$data" --lang "$lang" --script "$here/$1" \
    --clock "$2"
}
shoot first-start.txt 2026-03-05T09:00:00
shoot next-day.txt 2026-03-06T09:00:00
