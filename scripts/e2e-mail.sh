#!/usr/bin/env bash
# The whole program as a new user meets it, from the first flag click to the mail received by a
# local SMTP server, with a screenshot of each state:  scripts/e2e-mail.sh [WIDTHxHEIGHT] [OUTDIR]
set -euo pipefail
cd "$(dirname "$0")/.."
GROESSE=${1:-640x480}
exec ./scripts/screenshot.sh "$GROESSE" "${2:-$(pwd)/build-run/screenshots/mail-$GROESSE}" mail
