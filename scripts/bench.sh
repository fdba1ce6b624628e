#!/usr/bin/env bash
# Builds and runs every Google Benchmark program (optimised build of its own).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
BUILD=${ZR_BENCH_BUILD_DIR:-build-bench}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZR_BUILD_TESTS=ON >/dev/null
cmake --build "$BUILD" -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
export ZR_FIXTURES="${ZR_FIXTURES:-$(pwd)/tests/data/foreign}"
status=0
for b in $(find "$BUILD/bench" -type f -executable -not -path '*/CMakeFiles/*' | sort); do
  echo "== $(basename "$b")"
  "$b" "$@" || status=1
done
exit $status
