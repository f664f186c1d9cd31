#!/usr/bin/env bash
# The test printers' script and its test on a machine whose user has a default printer of
# their own: ~/.cups/lpoptions naming it (as `lpoptions -d NAME` writes it), and LPDEST and
# PRINTER naming it too. The test runs in a HOME of its own with such a file; nothing of
# the user's or the machine's lpoptions may change what the private daemons show.
#   cups_user_default_test.sh SCRIPTS_CUPS   (exit 77: skipped, as cups_test.sh)
set -euo pipefail
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.cups"
printf 'Default QUSERDEFAULT\n' >"$home/.cups/lpoptions"
HOME=$home LPDEST=QUSERDEFAULT PRINTER=QUSERDEFAULT "$(dirname "$0")/cups_test.sh" "$1"
