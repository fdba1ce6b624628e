#!/usr/bin/env bash
# Pictures for a reviewer, all in one folder:  scripts/screenshot.sh [WIDTHxHEIGHT ...] [OUTDIR] [mail]
# For each screen size (640x480, 1280x1024 and 1920x1080 unless given) the program runs under Xvfb
# on a fresh copy of the demo program directory and goes through the first start as a new user
# would (<size>-programm-*.png), and every form is pictured in every language
# (<size>-<D|E|F>-<form>.png). With "mail" (one size) the run goes on through the transfer and
# sends the archive to a local SMTP server (tests/core/mail/smtp_server.py), and fails unless both
# mails arrive.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
GROESSEN=()
OUT=
MAIL=
for a in "$@"; do
  case "$a" in
    mail) MAIL=mail ;;
    [0-9]*x[0-9]*) GROESSEN+=("$a") ;;
    *) OUT=$a ;;
  esac
done
[ ${#GROESSEN[@]} -gt 0 ] || GROESSEN=(640x480 1280x1024 1920x1080)
OUT=${OUT:-$ROOT/build-run/screenshots}
BUILD=${ZR_RUN_BUILD_DIR:-$ROOT/build-run}
./scripts/install-deps.sh
cmake -S . -B "$BUILD" -G Ninja -DZR_BUILD_TESTS=ON -DZR_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$BUILD" --target Zoriroda zoriroda-cli formular-bilder -j 6 >/dev/null
mkdir -p "$OUT"

# One run of the program at one screen size.
lauf() {
GROESSE=$1
B=${GROESSE%x*}; H=${GROESSE#*x}
DIR=$(mktemp -d /tmp/zoriroda-shot.XXXXXX)
install -m 755 "$BUILD/src/app/Zoriroda" "$DIR/Zoriroda"
install -m 644 help/Trans-*.hlp "$DIR/"
"$BUILD/src/cli/zoriroda-cli" competition create --from demo/competition.json "$DIR" >/dev/null
DISP=:$(( 90 + RANDOM % 9 ))
Xvfb "$DISP" -screen 0 "${B}x${H}x24" -nolisten tcp >/dev/null 2>&1 &
XPID=$!
APID=
SPID=
cleanup() {
  [ -n "$APID" ] && kill "$APID" 2>/dev/null || true
  [ -n "$SPID" ] && kill "$SPID" 2>/dev/null || true
  kill "$XPID" 2>/dev/null || true
  rm -rf "$DIR"
}
trap cleanup EXIT
export DISPLAY=$DISP
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# The scale factor of the main screen (as the program derives it) as a fraction Z/N.
if [ $(( H * 640 )) -lt $(( B * 480 )) ]; then Z=$H; N=480; else Z=$B; N=640; fi
shot() { sleep "${2:-1}"; import -window root "$OUT/$GROESSE-programm-$1.png"; echo "$OUT/$GROESSE-programm-$1.png"; }
# A click at a point of the designed main screen.
klick() { xdotool mousemove $(( $1 * Z / N )) $(( $2 * Z / N )) click 1; }
# A click at a designed point of the window that has the input focus (a dialog).
klickDialog() { xdotool mousemove --window "$(xdotool getwindowfocus)" $(( $1 * Z / N )) $(( $2 * Z / N )) click 1; }
# Replaces the text of the field at a designed point of the focused dialog.
feld() { klickDialog "$1" "$2"; xdotool key ctrl+a; xdotool type --delay 20 "$3"; }

if [ "$MAIL" = mail ]; then
  # The organiser's mail server, and the user's settings pointing at it.
  mkdir -p "$DIR/eingang" "$DIR/config/Zoriroda"
  PASS=geheim-$RANDOM
  # The server runs until its standard input closes: a pipe from a sleeper held by this script.
  mkfifo "$DIR/server.in"
  /usr/bin/python3 tests/core/mail/smtp_server.py "$DIR/eingang" --user verein --password "$PASS" \
    < "$DIR/server.in" > "$DIR/server.out" &
  SPID=$!
  exec 8> "$DIR/server.in"
  for _ in $(seq 100); do grep -q '^PORT ' "$DIR/server.out" 2>/dev/null && break; sleep 0.1; done
  PORT=$(sed -n 's/^PORT //p' "$DIR/server.out")
  printf '[mail]\nhost=127.0.0.1\nport=%s\nsecurity=none\nuser=verein\n' "$PORT" > "$DIR/config/Zoriroda/Zoriroda.conf"
  export XDG_CONFIG_HOME=$DIR/config
fi

(cd "$DIR" && exec ./Zoriroda) &
APID=$!
shot 1-titelbildschirm 2
shot 2-sprachwahl 5
klick 580 112                                  # the German flag
shot 3-erster-start-vereinsdialog 2
feld 250 22 "SV Neptun Beispielstadt"
feld 164 78 "1234"
feld 250 110 "Eva Maier"
feld 250 138 "Badweg 2"
feld 250 166 "50667"
feld 250 194 "Beispielstadt"
feld 250 250 "+49 221 1234567"
feld 250 306 "meldungen@sv-neptun.example"
shot 4-vereinsdialog-ausgefuellt 1
klickDialog 68 357                             # OK
shot 5-verein-gespeichert 2
klick 580 308                                  # Info
shot 6-info 2
klickDialog 125 314                            # OK of the About box
klick 52 301                                   # officials
shot 7-kampfrichter 2
xdotool key Escape
klick 52 175                                   # individual entries
shot 8-einzelmeldungen 2
# A new swimmer with one entry: "new name", surname, first name, year, gender, then row 1.
xdotool key Down; sleep 0.5
xdotool key ctrl+a; xdotool type --delay 20 "Muster"
xdotool key Tab ctrl+a; xdotool type --delay 20 "Lena"
xdotool key Tab Tab; xdotool type --delay 20 "2012"
xdotool key Tab; sleep 0.3; xdotool key Down; sleep 0.3; xdotool key Tab; sleep 0.5
xdotool key Tab; sleep 0.3; xdotool key Down; sleep 0.3; xdotool key Tab; sleep 0.3
xdotool type --delay 30 "10537"; xdotool key Tab
shot 9-einzelmeldung-ausgefuellt 1
klickDialog 538 261                            # OK: the save question
shot 10-speichern-frage 1
xdotool key Return                             # yes
sleep 1
klickDialog 538 363                            # Ende
shot 11-meldung-gespeichert 2
klick 52 364                                   # the entry file
shot 12-meldedatei 2

if [ "$MAIL" = mail ]; then
  klickDialog 25 265; klickDialog 25 293; klickDialog 25 321   # the three declarations
  shot 13-versicherungen 1
  klickDialog 149 378                                          # OK: the transfer runs
  shot 14-pdf-dateien 4                                        # where the printouts went
  xdotool key Escape                                           # no viewer for the PDF printouts
  shot 14-ausdruck-pruefen 1
  sleep 20                                                     # the printout check
  shot 15-jetzt-oder-spaeter 1
  klickDialog 289 100                                          # now
  shot 16-frage 1
  xdotool key Return                                           # yes
  for _ in $(seq 40); do xdotool search --name '^Kennwort$' >/dev/null 2>&1 && break; sleep 0.5; done
  shot 17-kennwort 1
  xdotool type --delay 20 "$PASS"; xdotool key Return
  for _ in $(seq 60); do [ "$(ls "$DIR/eingang" | grep -c '\.json$')" -ge 2 ] && break; sleep 0.5; done
  shot 18-gesendet 2
  n=$(ls "$DIR/eingang" | grep -c '\.json$' || true)
  echo "mails received by the local server: $n"
  ls "$DIR/Export"
  [ "$n" -eq 2 ] || exit 1
fi
}

for g in "${GROESSEN[@]}"; do
  # Each size in a shell of its own, so that its clean-up runs before the next starts.
  ( lauf "$g" )
  [ -n "$MAIL" ] && exit 0
done
# Every form in every language at every size, drawn as the program draws it.
QT_QPA_PLATFORM=offscreen "$BUILD/tests/ui/main/formular-bilder" "$OUT" "${GROESSEN[@]}" >/dev/null
echo "pictures in $OUT"
