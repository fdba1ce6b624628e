#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need (idempotent).
set -euo pipefail
PKGS=(build-essential cmake ninja-build pkg-config
      qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 qt6-qpa-plugins libgl-dev
      qtkeychain-qt6-dev libzip-dev libcurl4-openssl-dev
      libgtest-dev libgmock-dev libbenchmark-dev
      fonts-liberation python3-aiosmtpd openssl poppler-utils unrtf unzip zip
      libwmf-bin fonts-urw-base35
      xvfb xauth imagemagick x11-utils
      xdotool qt6-translations-l10n
      dpkg-dev file lintian desktop-file-utils appstream)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
