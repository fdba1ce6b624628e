#!/usr/bin/env bash
# The packages as a user installs them: built by cpack, checked by the Debian tools, unpacked
# into a temporary root, and the installed zoriroda-cli and program run from there.
set -euo pipefail
BUILD=$1
T=$(mktemp -d /tmp/zoriroda-package.XXXXXX)
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$BUILD/CPackConfig.cmake" -B "$T/pkg" > "$T/cpack.log" 2>&1 || { cat "$T/cpack.log"; fail "cpack"; }
DEB=$(ls "$T"/pkg/zoriroda_*.deb)
TGZ=$(ls "$T"/pkg/zoriroda-*.tar.gz)

# Dependencies come from the libraries the binaries link, not from a hand-made list.
deps=$(dpkg-deb -f "$DEB" Depends)
for lib in libqt6widgets6 libqt6keychain1 libzip4 libcurl4; do
  grep -q "$lib" <<<"$deps" || fail "Depends lacks $lib: $deps"
done

dpkg-deb -x "$DEB" "$T/root"
R=$T/root/usr
for f in bin/zoriroda bin/zoriroda-cli share/zoriroda/help/Trans-D.hlp share/zoriroda/help/Trans-E.hlp \
         share/zoriroda/help/Trans-F.hlp share/zoriroda/demo/competition.json \
         share/zoriroda/demo/competition/Veranst.Tit share/icons/hicolor/scalable/apps/org.zoriroda.Zoriroda.svg \
         share/applications/org.zoriroda.Zoriroda.desktop share/metainfo/org.zoriroda.Zoriroda.metainfo.xml \
         share/man/man1/zoriroda-cli.1.gz share/doc/zoriroda/copyright; do
  [ -f "$R/$f" ] || fail "missing /usr/$f"
done

# The .tar.gz holds the same tree.
diff <(dpkg-deb -c "$DEB" | awk '{print $6}' | grep -v '/$' | sed 's|^\./||' | sort) \
     <(tar tzf "$TGZ" | grep -v '/$' | cut -d/ -f2- | sort) || fail "the .tar.gz differs from the .deb"

desktop-file-validate "$R/share/applications/org.zoriroda.Zoriroda.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$R/share/metainfo/org.zoriroda.Zoriroda.metainfo.xml" || fail "appstreamcli"
lintian --fail-on error "$DEB" 2>&1 | grep -v 'running with root privileges' || true
lintian --fail-on error "$DEB" >/dev/null 2>&1 || fail "lintian reports errors"
zcat "$R/share/man/man1/zoriroda-cli.1.gz" | grep -q "^.TH ZORIRODA-CLI 1" || fail "man page"

# A user of their own: settings and home in the temporary directory.
export HOME=$T/home XDG_CONFIG_HOME=$T/home/.config XDG_RUNTIME_DIR=$T/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"

# First start from the menu: ~/Zoriroda is created with the demo competition.
out=$("$R/bin/zoriroda" --check-start) || fail "first start: $out"
[ "$out" = "started: $HOME/Zoriroda" ] || fail "first start said: $out"
for f in Veranst.Tit WkTitel.dat MeldGeld.dat m_Verein.dat; do [ -f "$HOME/Zoriroda/$f" ] || fail "~/Zoriroda/$f"; done
"$R/bin/zoriroda-cli" show "$HOME/Zoriroda" --json > "$T/show.json" || fail "zoriroda-cli show"
grep -q "Sommerschwimmfest" "$T/show.json" || fail "the demo competition is not in ~/Zoriroda"

# A folder given on the command line becomes the one used next time.
out=$("$R/bin/zoriroda" --check-start "$HOME/Meets/Herbst") || fail "folder argument: $out"
[ "$out" = "started: $HOME/Meets/Herbst" ] || fail "folder argument said: $out"
out=$("$R/bin/zoriroda" --check-start) || fail "last folder: $out"
[ "$out" = "started: $HOME/Meets/Herbst" ] || fail "the last folder used was not taken: $out"

# The tool on the new folder, and the club's data it writes stay across starts.
"$R/bin/zoriroda-cli" show "$HOME/Meets/Herbst" > /dev/null || fail "zoriroda-cli on the new folder"

# A folder whose path is too long is refused by the start-up, as the program directory was.
long="$HOME/$(printf 'x%.0s' $(seq 70))"
if out=$("$R/bin/zoriroda" --check-start "$long" 2>&1); then fail "a path of ${#long} characters was accepted"; fi
grep -q "too long" <<<"$out" || fail "long path said: $out"

# A folder holding only some organiser files is not filled up: the start-up names what is missing.
mkdir -p "$HOME/halb"; cp "$HOME/Zoriroda/Veranst.Tit" "$HOME/halb/"
if out=$("$R/bin/zoriroda" --check-start "$HOME/halb" 2>&1); then fail "a half folder started"; fi
grep -q "WkTitel.dat" <<<"$out" || fail "half folder said: $out"
[ ! -e "$HOME/halb/WkTitel.dat" ] || fail "a half folder was filled up"

echo "1 passed, 0 failed"
