# A run file damaged on disk: one notice, the file kept aside, nothing deleted.
. "$(dirname "$0")/lib.sh"
# Cut off half-way, as a crash of another program or a failing card might leave it.
head -c 200 "$fixtures/run.txt" > "$data/files/playerData.txt"
cp "$data/files/playerData.txt" "$data/damaged-bytes"
play damaged_run.txt
set -- "$data"/files/playerData.txt.damaged-*
if [ ! -f "$1" ] || [ $# -ne 1 ]; then
  echo "the damaged run file was not kept aside once: $*"
  exit 1
fi
cmp "$1" "$data/damaged-bytes"
# Told once: the next start has nothing to say.
play no_gift.txt
