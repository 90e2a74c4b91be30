#!/usr/bin/env bash
# Screen rebuilds against the page readers, measured in full: RUNS runs (default 20) of a
# program that changes WIDTH and SCREEN CHANGES times (default 10,000) while its cursor and text
# blink, in the window (private Xvfb) and in the terminal (tmux), for the debug build and for
# the ThreadSanitizer build. Prints each front-end's count of clean runs and the number of
# ThreadSanitizer reports; fails on any crash, hang or report.
#   bash tools/mode_storm.sh            # 20 runs of 10,000 changes, debug and tsan
#   RUNS=5 bash tools/mode_storm.sh tsan
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-20}
changes=${CHANGES:-10000}
presets=("$@")
[ ${#presets[@]} -eq 0 ] && presets=(default tsan)
status=0
for preset in "${presets[@]}"; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target test_e2e mode_storm_demo
  reports=$(pwd)/build/$preset/mode-storm-reports
  rm -rf "$reports" && mkdir -p "$reports"
  echo "== $preset: $runs runs of $changes changes per front-end"
  env KELDORA_MODE_STORM_RUNS="$runs" KELDORA_MODE_STORM_CHANGES="$changes" \
      KELDORA_TEST_TIME_SCALE="$([ "$preset" = tsan ] && echo 5 || echo 1)" \
      TSAN_OPTIONS="suppressions=$(pwd)/tools/tsan-mesa.supp:log_path=$reports/report" \
      build/"$preset"/tests/test_e2e --gtest_filter='ModeStormE2E.*' | grep -E 'runs of|FAILED|OK \]' \
      || status=1
  count=$(find "$reports" -name 'report.*' | wc -l)
  echo "$preset: $count ThreadSanitizer reports"
  if [ "$count" -gt 0 ]; then
    cat "$reports"/report.* | head -60
    status=1
  fi
done
exit $status
