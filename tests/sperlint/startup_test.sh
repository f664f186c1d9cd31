#!/usr/bin/env bash
# Both print programs start through the one shared start-up: each loads Qt's Italian
# translations (its running process maps qtbase_it.qm), sperlint as sperlinw does.
#   startup_test.sh PROGRAM...
set -euo pipefail
work=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/temp"
for program in "$@"; do
  QT_QPA_PLATFORM=offscreen QUINTREL_DRIVE_C="$work" "$program" "$work/doc.tqw" >"$work/out" 2>&1 &
  pid=$!
  found=""
  for _ in $(seq 1 150); do
    if grep -q '/qtbase_it\.qm$' "/proc/$pid/maps" 2>/dev/null; then found=1; break; fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
  if [ -z "$found" ]; then
    echo "FAIL: $(basename "$program") did not load Qt's Italian translations" >&2
    cat "$work/out" >&2
    exit 1
  fi
done
echo "ok"
