#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) and runs each for SECONDS:
#   scripts/fuzz.sh SECONDS [TARGET...]     e.g. scripts/fuzz.sh 60 fuzz_datendateien
# Not part of ./test.sh. fuzz/regressions/TARGET holds inputs that once found a fault. Installs what the fuzz build needs beyond the normal one (clang and
# libclang-rt-14-dev, which holds libFuzzer and the sanitizer runtimes). The corpus grows in
# build-fuzz/corpus/TARGET, seeded from the repository's fixtures; a crash leaves its input in
# build-fuzz/artifacts/TARGET and makes the script fail.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 1 ] || ! [[ "$1" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh SECONDS [TARGET...]" >&2
  exit 2
fi
SECONDS_EACH=$1; shift
./scripts/install-deps.sh
missing=()
for p in clang libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

BUILD=${ZR_FUZZ_BUILD_DIR:-build-fuzz}
ALL=(fuzz_datendateien fuzz_bemerkungen fuzz_details fuzz_definition fuzz_meldedatei5 fuzz_meldeliste)
TARGETS=("$@"); [ ${#TARGETS[@]} -eq 0 ] && TARGETS=("${ALL[@]}")
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZR_FUZZ=ON \
  -DZR_BUILD_TESTS=OFF -DZR_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$BUILD" -j "${ZR_FUZZ_JOBS:-6}" --target "${TARGETS[@]}"

# Seeds: each file of the foreign clubs behind the byte that chooses it; the meet definitions
# behind the byte of their kind; the entry files our tests expect; the details our tests write.
seed() { # seed TARGET NAME SELECTOR FILE  (SELECTOR empty: the file as it is)
  local d="$BUILD/corpus/$1"; mkdir -p "$d"
  { [ -n "$3" ] && printf "\\x$(printf %02x "$3")"; cat "$4"; } > "$d/seed-$2"
}
# (The record files of the small club only: a whole transfer of the big one takes a second.)
i=0
for f in Veranst.Tit WkTitel.dat MeldGeld.dat m_Verein.dat Kari.Dat EMeldung.Dat SMeldung.Dat Bemerk.Dat; do
  seed fuzz_datendateien "small-club-$f" "$i" "tests/data/foreign/small-club/$f"
  printf "\\x$(printf %02x $((i + 128)))" > "$BUILD/corpus/fuzz_datendateien/seed-patch-$f" # the file unchanged
  i=$((i + 1))
done
for club in small-club big-club; do
  seed fuzz_bemerkungen "$club" "" "tests/data/foreign/$club/Bemerk.Dat"
done
for f in tests/data/import/*; do
  case "$f" in
    *.DSV7|*.DSV8) k=0 ;; *.lef) k=1 ;; *.DSV8z) k=2 ;; *.lxf) k=3 ;; *) continue ;;
  esac
  seed fuzz_definition "$(basename "$f")" "$k" "$f"
done
# The entry lists share the definitions' syntax: DSV lines and Lenex XML.
for f in tests/data/import/*.DSV7 tests/data/import/*.DSV8 tests/data/import/*.lef; do
  case "$f" in *.lef) k=1 ;; *) k=0 ;; esac
  seed fuzz_meldeliste "$(basename "$f")" "$k" "$f"
done
for f in tests/core/transfer/foreign/*.DSV tests/core/transfer/cases/*/expected.DSV; do
  seed fuzz_meldedatei5 "$(basename "$(dirname "$f")")-$(basename "$f")" "" "$f"
done
mkdir -p "$BUILD/corpus/fuzz_details"
printf '%s\n' '# Zoriroda Wettkampfdetails 1' 'Definition=DSV8' 'Ort=Bonn' 'Nation=GER' 'Bahnlaenge=25' \
  'Zeitmessung=AUTOMATISCH' 'Lastschrift=J' 'Meldeschluss=2026-05-01 18:00' 'Formate=5,8,lenex' \
  'Abschnitt=1;09:00;08:00;08:30' 'Wettkampf=1;V;GL;;0' 'Pflichtzeit=1;W;2010;2012;00:01:05,30' \
  > "$BUILD/corpus/fuzz_details/seed-voll"

# Inputs that once found a fault stay seeds, so that the fault cannot come back unseen.
for d in fuzz/regressions/*/; do
  t=$(basename "$d"); mkdir -p "$BUILD/corpus/$t"
  for f in "$d"*; do cp "$f" "$BUILD/corpus/$t/regression-$(basename "$f")"; done
done

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
# The targets lay out directories and sync their writes: on a RAM disk that costs little.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  TMPDIR=$(mktemp -d /dev/shm/zr-fuzz.XXXXXX); export TMPDIR
  trap 'rm -rf "$TMPDIR"' EXIT
fi
status=0
for t in "${TARGETS[@]}"; do
  echo "== $t for ${SECONDS_EACH}s"
  mkdir -p "$BUILD/corpus/$t" "$BUILD/artifacts/$t"
  extra=(); [ "$t" = fuzz_datendateien ] && extra=(-max_len=16384)
  if ! "$BUILD/fuzz/$t" "${extra[@]}" -max_total_time="$SECONDS_EACH" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$BUILD/artifacts/$t/" "$BUILD/corpus/$t" 2>"$BUILD/$t.log"; then
    echo "$t found a fault; its input is in $BUILD/artifacts/$t/ (log: $BUILD/$t.log)"
    tail -40 "$BUILD/$t.log"
    status=1
  else
    grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$BUILD/$t.log" | tail -2 || true
  fi
done
exit $status
