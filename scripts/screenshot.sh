#!/usr/bin/env bash
# Starts the program under Xvfb at a given screen size, clicks through it as a new user would and
# keeps a screenshot of each state:  scripts/screenshot.sh [WIDTHxHEIGHT] [OUTDIR]
# Uses a fresh copy of the demo program directory, so the first start is shown each time.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
GROESSE=${1:-640x480}
OUT=${2:-$ROOT/build-run/screenshots/$GROESSE}
B=${GROESSE%x*}; H=${GROESSE#*x}
BUILD=${ZR_RUN_BUILD_DIR:-$ROOT/build-run}
./scripts/install-deps.sh
cmake -S . -B "$BUILD" -G Ninja -DZR_BUILD_TESTS=OFF -DZR_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$BUILD" --target Zoriroda zoriroda-cli -j "$(nproc)" >/dev/null

DIR=$(mktemp -d /tmp/zoriroda-shot.XXXXXX)
install -m 755 "$BUILD/src/app/Zoriroda" "$DIR/Zoriroda"
install -m 644 help/Trans-*.hlp "$DIR/"
"$BUILD/src/cli/zoriroda-cli" competition create --from demo/competition.json "$DIR" >/dev/null
mkdir -p "$OUT"

DISP=:$(( 90 + RANDOM % 9 ))
Xvfb "$DISP" -screen 0 "${B}x${H}x24" -nolisten tcp >/dev/null 2>&1 &
XPID=$!
cleanup() { [ -n "${APID:-}" ] && kill "$APID" 2>/dev/null || true; kill "$XPID" 2>/dev/null || true; rm -rf "$DIR"; }
trap cleanup EXIT
export DISPLAY=$DISP
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

shot() { import -window root "$OUT/$1.png"; echo "$OUT/$1.png"; }
# A click at a point of the designed 640 x 480 layout, scaled like the main screen's controls.
klick() {
  local x y
  x=$(( $1 * (B * 480 < H * 640 ? B : H * 640 / 480) / 640 ))
  y=$(( $2 * (B * 480 < H * 640 ? B : H * 640 / 480) / 640 ))
  xdotool mousemove "$x" "$y" click 1 2>/dev/null || true
}

(cd "$DIR" && exec ./Zoriroda) &
APID=$!
sleep 2; shot 1-titel
sleep 5; shot 2-sprachwahl
if command -v xdotool >/dev/null; then
  # The German flag (panel at 544, 88 of the client area; the window has no frame under bare Xvfb).
  klick 580 112; sleep 2; shot 3-erster-start-vereinsdialog
fi
