# The screens at phone and desktop shapes: every script in shapes/ runs at
# each size below on a data directory of its own, its shots going to
# docs/screens/SIZE/; then a returning player's title and fate gear.
#   sh tests/scripts/screenshots/shapes.sh CASTAWAY
# from the repository's root (`make screenshots` does), offscreen.
set -eu
game=$1
here=$(dirname "$0")/shapes
for size in 390x844 360x640 1280x720; do
  mkdir -p "docs/screens/$size"
  for script in "$here"/*.txt; do
    data=$(mktemp -d)
    args=$(sed -n 's/^# args: //p' "$script")
    sed "s/@SIZE@/$size/g" "$script" > "$data/script.txt"
    echo "$script at $size"
    # shellcheck disable=SC2086
    "$game" --offscreen --log-level error --data-dir "$data/game" --size "$size" $args \
      --script "$data/script.txt"
    rm -rf "$data"
  done
done

# A returning player (an earlier start left a balance; a victory and a
# saved run): the title the next day, after the day's gift, and the fate gear.
returning=$(dirname "$0")/title-returning
for size in 390x844 360x640 1280x720; do
  data=$(mktemp -d)
  mkdir -p "$data/entries" "$data/files"
  cp "$returning/../../data/run.txt" "$data/files/playerData.txt"
  printf '{"format": 1, "type": "int32", "value": 2}\n' > "$data/entries/djucxnm123.json"
  sed "s/@SIZE@/$size/g" "$here/returning/next-day.txt" > "$data/next-day.txt"
  echo "returning player at $size"
  "$game" --offscreen --log-level error --data-dir "$data" --size "$size" --lang English \
    --script "$returning/first-start.txt" --clock 2026-03-05T09:00:00
  "$game" --offscreen --log-level error --data-dir "$data" --size "$size" --lang English \
    --script "$data/next-day.txt" --clock 2026-03-06T09:00:00
  rm -rf "$data"
done
