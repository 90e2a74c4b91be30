#!/usr/bin/env bash
# Builds KELDORA (release) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target keldora
exec build/release/keldora "$@"
