#!/usr/bin/env bash
# Builds the libFuzzer targets (preset fuzz, clang) and runs each for a fixed time, starting
# from its seed corpus in fuzz/corpus/<target>/. Fails on any crash, hang or model mismatch;
# libFuzzer then leaves the failing input as crash-* or timeout-* in build/fuzz/findings/.
#   bash tools/fuzz.sh            # 15 s per target, as CI runs it
#   bash tools/fuzz.sh 1800       # half an hour per target
#   bash tools/fuzz.sh 600 fuzz_val   # one target
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-15}
shift || true
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi
mkdir -p build/fuzz/findings
for target in "${targets[@]}"; do
  # New inputs go to a scratch corpus; the seeds in the repository are only read.
  scratch=build/fuzz/corpus/$target
  mkdir -p "$scratch"
  log=build/fuzz/findings/$target.log
  echo "== $target for ${seconds}s"
  if ! build/fuzz/fuzz/"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix=build/fuzz/findings/"$target"- \
      "$scratch" fuzz/corpus/"$target" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "fuzz target $target failed; its log is $log" >&2
    exit 1
  fi
  grep -E 'stat::number_of_executed_units|DONE' "$log" || true
done
