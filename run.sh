#!/usr/bin/env bash
# Installs what is needed, builds, lays out a program directory with the demo competition and starts
# the program there. ZR_RUN_BUILD_DIR chooses the build directory, ZR_BUNDLE_DIR the program directory.
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$(pwd)
./scripts/install-deps.sh
BUILD=${ZR_RUN_BUILD_DIR:-$ROOT/build-run}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZR_BUILD_TESTS=OFF -DZR_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$BUILD" --target Zoriroda zoriroda-cli -j "$(nproc)"

BUNDLE=${ZR_BUNDLE_DIR:-$BUILD/bundle}
mkdir -p "$BUNDLE"
# The program and its help files; a fresh copy each time (the program checks its own file).
install -m 755 "$BUILD/src/app/Zoriroda" "$BUNDLE/Zoriroda"
install -m 644 help/Trans-D.hlp help/Trans-E.hlp help/Trans-F.hlp "$BUNDLE/"
# The demo meet as the organiser's definitions, to try "Neue Veranstaltung laden".
install -m 644 demo/competition.DSV8 demo/competition.lef "$BUNDLE/"
# The organiser's files of the demo competition, only when the directory has none yet,
# so that the club's data entered in an earlier run stay.
if [ ! -e "$BUNDLE/Veranst.Tit" ]; then
  "$BUILD/src/cli/zoriroda-cli" competition create --from demo/competition.json "$BUNDLE"
fi
echo "Program directory: $BUNDLE"
cd "$BUNDLE"
exec ./Zoriroda "$@"
