#!/bin/sh
# The long monkey run: `castaway --headless --monkey SEED:STEPS` for SEEDS
# seeds from FIRST, JOBS at a time, each on a fresh data directory under OUT
# (kept only for a seed that failed). One line per seed, then the totals;
# exits 1 after showing the monkey's lines of every seed that failed.
#
#   long_run.sh EXE OUT FIRST SEEDS STEPS JOBS
set -eu
exe=$1 out=$2 first=$3 seeds=$4 steps=$5 jobs=$6
rm -rf "$out"
mkdir -p "$out"
started=$(date +%s)

seq "$first" $((first + seeds - 1)) | xargs -P "$jobs" -I{} sh -c '
  exe=$1 out=$2 steps=$3 seed=$4
  if "$exe" --headless --log-level error --data-dir "$out/data-$seed" \
       --monkey "$seed:$steps" >"$out/seed-$seed.txt" 2>&1; then
    rm -rf "$out/data-$seed"
    echo "seed $seed: $(grep -o "[0-9]* of [0-9]* steps in [0-9.]* s of game time" "$out/seed-$seed.txt")"
  else
    echo "seed $seed: FAILED with exit code $? (output in $out/seed-$seed.txt)"
  fi' sh "$exe" "$out" "$steps" {}

elapsed=$(($(date +%s) - started))
done_steps=$(cat "$out"/seed-*.txt | sed -n "s/^monkey: seed [0-9]*: \([0-9]*\) of .*/\1/p" |
  awk "{ s += \$1 } END { print s + 0 }")
failed=$(grep -L "every save loads again" "$out"/seed-*.txt || true)
echo "monkey: $seeds seeds from $first, $done_steps steps, in $elapsed s"
if [ -n "$failed" ]; then
  for file in $failed; do
    echo "--- $file"
    grep -E "^monkey: (seed [0-9]+ (step|after)|replay)|ERROR|runtime error|SUMMARY" "$file" || tail -20 "$file"
  done
  exit 1
fi
