# Shared steps of the title's end-to-end tests, sourced by each driver:
#   sh DRIVER.sh CASTAWAY DATA_DIR
# Every test starts from an empty data directory of its own and plays one
# or more program starts on it, each with a script of this folder.
set -eu
game=$1
data=$2
here=$(dirname "$0")
fixtures="$here/../data"

# Starts the data directory over, empty.
fresh() {
  rm -rf "$data"
  mkdir -p "$data/entries" "$data/files"
}
fresh

# One program start, headless, with a script and any further flags. The
# random source is seeded (SEED, 1 unless set), so no start depends on the dice.
play() {
  script=$1
  shift
  echo "== $script $*"
  "$game" --headless --log-level warning --data-dir "$data" --seed "${SEED:-1}" \
    --script "$here/$script" "$@"
}

# A saved run of day 1 under the given run file name (playerData.txt,
# hardmode.txt, playerDataSurvive.txt).
saved_run() {
  cp "$fixtures/run.txt" "$data/files/$1"
}

# The mark a victory leaves: 1 after a win with the 60-day limit, 2 after any other.
win_mark() {
  printf '{"format": 1, "type": "int32", "value": %s}\n' "$1" > "$data/entries/djucxnm123.json"
}
