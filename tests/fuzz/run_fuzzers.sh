#!/usr/bin/env bash
# Runs libFuzzer targets of the fuzz preset for a while each and prints how
# many inputs each ran.
#
#   tests/fuzz/run_fuzzers.sh SECONDS PARALLEL TARGET...
#
# Each target starts from its seed corpus (tests/fuzz/corpus/<target>, never
# written to) and a working corpus of its own in build/fuzz/corpus/<target>,
# which keeps what earlier runs found. An input that breaks a reader is saved
# under build/fuzz/findings/<target>/ and the script fails naming it.
# FUZZ_SEED=N makes a run repeatable (0, the default, picks a new seed).
set -uo pipefail
cd "$(dirname "$0")/../.."

seconds=$1
parallel=$2
shift 2
bin=build/fuzz/tests/fuzz
out=build/fuzz
seed=${FUZZ_SEED:-0}

run_one() {
  local target=$1
  local work=$out/corpus/$target findings=$out/findings/$target log=$out/logs/$target.log
  mkdir -p "$work" "$findings" "$out/logs"
  local dict=()
  [ -f "tests/fuzz/dict/$target.dict" ] && dict=(-dict="tests/fuzz/dict/$target.dict")
  "$bin/castaway_fuzz_$target" -max_total_time="$seconds" -seed="$seed" -timeout=10 \
    -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/" \
    "${dict[@]}" "$work" "tests/fuzz/corpus/$target" >"$log" 2>&1
  local status=$?
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ "$status" -eq 0 ]; then
    printf '%-12s %10s inputs in %ss, nothing found\n' "$target" "${runs:-?}" "$seconds"
  else
    printf '%-12s %10s inputs, FOUND A FAULT (exit %s):\n' "$target" "${runs:-?}" "$status"
    grep -E '^(==[0-9]+==ERROR|SUMMARY|fuzz property broken|.*runtime error)' "$log" | head -5
    grep -E 'Test unit written to' "$log" | tail -1
    echo "  whole log: $log"
  fi
  return "$status"
}

pids=()
targets=()
failed=0
for target in "$@"; do
  if [ ! -x "$bin/castaway_fuzz_$target" ]; then
    echo "no fuzz target $target (build it with: make fuzz)" >&2
    exit 2
  fi
  run_one "$target" &
  pids+=($!)
  targets+=("$target")
  # Keep at most `parallel` targets running at once.
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n; done
done
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || failed=1
done
exit $failed
