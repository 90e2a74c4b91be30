#!/usr/bin/env bash
# System calls of the file benchmarks, counted by the kernel's tracepoints (the counts strace -c
# gives, without its slowdown). Each benchmark runs its baseline and the file layer in the same
# process: the baselines use read(2) (ifstream), write(2) (the write loop) and pread/pwrite
# (100,000 each per iteration), the file layer pread64, pwrite64 and fcntl.
#   bash tools/file_syscalls.sh [build/release/bench/runtime_bench]
set -euo pipefail
cd "$(dirname "$0")/.."
bench=${1:-build/release/bench/runtime_bench}
events=syscalls:sys_enter_pread64,syscalls:sys_enter_read,syscalls:sys_enter_pwrite64
events+=,syscalls:sys_enter_write,syscalls:sys_enter_fcntl,syscalls:sys_enter_newfstatat
for name in LineInputVsGetline InputNumbersVsIfstream PrintLinesVsWritePerLine \
    GetPutRecordsVsPreadPwrite; do
  echo "== $name"
  perf stat -e "$events" "$bench" --benchmark_filter="BM_$name/" 2>&1 |
    grep -E '^BM_|^ *[0-9,]+ +syscalls:' | sed 's/  */ /g'
done
