#!/bin/bash
# Translates every BASIC program of a folder and builds it (or, with "syntax", only checks the
# C++ with the compiler), in parallel; fails on any translation error or compiler warning.
# usage: basic_corpus_check.sh KELDORA_BASIC CORPUS_DIR OUT_DIR build|syntax [JOBS]
set -u
translator=$1 corpus=$2 out=$3 mode=$4 jobs=${5:-$(nproc)}
mkdir -p "$out"
start=$(date +%s.%N)
root=$(cd "$(dirname "$0")/.." && pwd)
export translator out mode root
one() {
    local source=$1 name
    name=$(basename "$(dirname "$source")")_$(basename "$source" .bas)
    local log="$out/$name.log"
    if [ "$mode" = build ]; then
        "$translator" build "$source" -o "$out/$name" >"$log" 2>&1 || { echo "FAILED $source"; cat "$log"; return 1; }
    else
        "$translator" translate "$source" -o "$out/$name.cpp" >"$log" 2>&1 &&
            ${CXX:-c++} -std=c++20 -Wall -Wextra -fsyntax-only -I"$root" "$out/$name.cpp" >>"$log" 2>&1 ||
            { echo "FAILED $source"; cat "$log"; return 1; }
    fi
    # The translator's own notes name the .bas file; anything else is the compiler's.
    if grep -v "^$source:" "$log" | grep -q 'warning'; then
        echo "WARNINGS $source"
        cat "$log"
        return 1
    fi
}
export -f one
count=$(find "$corpus" -name '*.bas' | wc -l)
find "$corpus" -name '*.bas' | sort | xargs -P "$jobs" -I{} bash -c 'one "$@"' _ {}
status=$?
end=$(date +%s.%N)
awk -v c="$count" -v m="$mode" -v s="$start" -v e="$end" 'BEGIN { printf "%d programs, mode %s, %.1f s\n", c, m, e - s }'
exit $status
