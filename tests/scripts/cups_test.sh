#!/usr/bin/env bash
# scripts/cups: a private cupsd per run. Two runs at once keep to their own daemon, queues
# and PDFs, each stop ends only its own daemon, and a machine whose CUPS has queues and a
# default printer finds them as they were.
#   cups_test.sh SCRIPTS_CUPS   (exit 77: skipped, no cupsd or no root)
set -euo pipefail
cups=$1
if ! command -v cupsd >/dev/null && [ ! -x /usr/sbin/cupsd ]; then echo "no cupsd"; exit 77; fi
if [ "$(id -u)" -ne 0 ] && ! sudo -n true 2>/dev/null; then echo "needs root or sudo"; exit 77; fi

work=$(mktemp -d)
started=()
cleanup() {
  for d in "${started[@]}"; do [ -d "$d" ] && "$cups" stop "$d" || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A variable of an environment that scripts/cups start printed.
get() { (eval "$(cat "$2")"; eval "echo \"\$$1\""); }
# A CUPS client on the daemon of a socket that reads no lpoptions (the user's or the
# machine's) and no LPDEST or PRINTER: it sees that daemon's own default printer alone.
noopts=$work/noopts
mkdir -p "$noopts"
client() {
  local sock=$1
  shift
  env -u LPDEST -u PRINTER HOME="$noopts" CUPS_SERVERROOT="$noopts" CUPS_SERVER="$sock" "$@"
}
running() { client "$1" lpstat -r 2>/dev/null | grep -q 'is running'; }
# The complete PDF of a job title in a folder, waiting for cups-pdf to write it.
pdf_of() {
  local f
  for _ in $(seq 1 300); do
    for f in "$1"/*"$2"*.pdf; do
      [ -e "$f" ] && pdfinfo "$f" >/dev/null 2>&1 && { echo "$f"; return 0; }
    done
    sleep 0.1
  done
  return 1
}

# Ends a run's daemon as a crash would: killed, without the run's stop.
crash() {
  local daemon=$1
  # without root the process of the run is the sudo that runs the daemon
  [ "$(cat "/proc/$1/comm" 2>/dev/null)" = sudo ] && daemon=$(pgrep -P "$1" -x cupsd)
  if [ "$(id -u)" -eq 0 ]; then kill -KILL "$daemon"; else sudo -n kill -KILL "$daemon"; fi
  for _ in $(seq 1 50); do
    [ -n "$(tr -d '\0' <"/proc/$daemon/cmdline" 2>/dev/null)" ] || return 0
    sleep 0.1
  done
  fail "the daemon $daemon did not end"
}

system_before=$("$cups" system-state)

# The machine's CUPS, played by a private cupsd of this test with a default printer of its
# own, so that nothing real changes; clients reach it through CUPS_SERVER as programs reach
# the machine's own.
"$cups" start >"$work/m.env"
m_dir=$(get QUINTREL_CUPS_DIR "$work/m.env"); started+=("$m_dir")
m_sock=$(get CUPS_SERVER "$work/m.env")
m_default=$(get QUINTREL_CUPS_QUEUES "$work/m.env" | cut -d' ' -f2)
client "$m_sock" lpadmin -d "$m_default"
m_before=$(client "$m_sock" lpstat -d -v)
[[ "$m_before" == *"system default destination: $m_default"* ]] || fail "the machine's default is not set: $m_before"
export CUPS_SERVER=$m_sock

# Two test runs at once.
"$cups" start >"$work/a.env" &
pa=$!
"$cups" start >"$work/b.env" &
pb=$!
wait "$pa" || fail "run A did not start"
wait "$pb" || fail "run B did not start"
a_dir=$(get QUINTREL_CUPS_DIR "$work/a.env"); started+=("$a_dir")
b_dir=$(get QUINTREL_CUPS_DIR "$work/b.env"); started+=("$b_dir")
a_sock=$(get CUPS_SERVER "$work/a.env"); b_sock=$(get CUPS_SERVER "$work/b.env")
a_q=$(get QUINTREL_CUPS_QUEUES "$work/a.env" | cut -d' ' -f1)
b_q=$(get QUINTREL_CUPS_QUEUES "$work/b.env" | cut -d' ' -f1)
a_pdf=$(get QUINTREL_PDF_DIR "$work/a.env"); b_pdf=$(get QUINTREL_PDF_DIR "$work/b.env")
a_pid=$(cat "$a_dir/cupsd.pid"); b_pid=$(cat "$b_dir/cupsd.pid")

[ "$a_sock" != "$b_sock" ] && [ "$a_sock" != "$m_sock" ] || fail "runs share a socket"
[ "$a_q" != "$b_q" ] || fail "runs share the queue name $a_q"
[ "$a_pid" != "$b_pid" ] || fail "runs share a daemon"
running "$a_sock" && running "$b_sock" || fail "a run's cupsd is not running"
# Each run's queues live in its own daemon only.
client "$b_sock" lpstat -v | grep -q "$a_q" && fail "A's queue is in B's daemon"
client "$m_sock" lpstat -v | grep -q "$a_q\|$b_q" && fail "a run's queue is in the machine's CUPS"
[ "$(client "$a_sock" lpstat -d)" = "no system default destination" ] || fail "run A has a default printer"

# Both print at once; each PDF lands in its own run's folder only.
echo "prova A" >"$work/a.txt"; echo "prova B" >"$work/b.txt"
client "$a_sock" lp -d "$a_q" -t "cupstest-a-$$" "$work/a.txt" >/dev/null
client "$b_sock" lp -d "$b_q" -t "cupstest-b-$$" "$work/b.txt" >/dev/null
pdf_of "$a_pdf/$a_q" "cupstest-a-$$" >/dev/null || fail "no PDF of run A in $a_pdf/$a_q"
pdf_of "$b_pdf/$b_q" "cupstest-b-$$" >/dev/null || fail "no PDF of run B in $b_pdf/$b_q"
ls "$a_pdf/$a_q" | grep -q "cupstest-b" && fail "B's job in A's folder"
ls "$b_pdf/$b_q" | grep -q "cupstest-a" && fail "A's job in B's folder"

# What a run writes outside its folder: the cups-pdf settings of its queues, which cups-pdf
# reads from there only.
for q in $(get QUINTREL_CUPS_QUEUES "$work/a.env"); do
  [ -f "/etc/cups/cups-pdf-$q.conf" ] || fail "no cups-pdf settings for A's $q"
done

# Stopping A ends A's daemon alone and removes what A made.
"$cups" stop "$a_dir"
kill -0 "$a_pid" 2>/dev/null && [ -n "$(tr -d '\0' <"/proc/$a_pid/cmdline" 2>/dev/null)" ] && fail "A's cupsd still runs"
[ ! -e "$a_dir" ] || fail "A's folder is left"
for q in $(get QUINTREL_CUPS_QUEUES "$work/a.env"); do
  [ ! -e "/etc/cups/cups-pdf-$q.conf" ] || fail "A's cups-pdf settings for $q are left"
done
running "$b_sock" || fail "stopping A stopped B"
running "$m_sock" || fail "stopping A stopped the machine's CUPS"
"$cups" stop "$a_dir"  # stopped already: nothing happens

# A run that ends without its stop (its daemon killed, as in a crash) leaves its cups-pdf
# settings behind; the next start removes them, and keeps those of a run that still runs (B).
"$cups" start >"$work/c.env"
c_dir=$(get QUINTREL_CUPS_DIR "$work/c.env"); started+=("$c_dir")
crash "$(cat "$c_dir/cupsd.pid")"
c_queues=$(get QUINTREL_CUPS_QUEUES "$work/c.env")
for q in $c_queues; do [ -f "/etc/cups/cups-pdf-$q.conf" ] || fail "the crashed run's settings for $q are gone"; done
"$cups" start >"$work/d.env"
d_dir=$(get QUINTREL_CUPS_DIR "$work/d.env"); started+=("$d_dir")
for q in $c_queues; do
  [ ! -e "/etc/cups/cups-pdf-$q.conf" ] || fail "the next start left the crashed run's settings for $q"
done
for q in $(get QUINTREL_CUPS_QUEUES "$work/b.env"); do
  [ -f "/etc/cups/cups-pdf-$q.conf" ] || fail "the next start removed running B's settings for $q"
done
"$cups" stop "$d_dir"
# The stop of the crashed run cleans up without a word once its daemon's process is gone
# altogether (a killed process stays a zombie here until its parent reaps it: the pid file
# is given the id of a process that has ended and been reaped).
sh -c 'exit 0' &
gone=$!
wait "$gone"
echo "$gone" >"$c_dir/cupsd.pid"
"$cups" stop "$c_dir" 2>"$work/c.stop"
[ ! -s "$work/c.stop" ] || fail "the crashed run's stop printed: $(cat "$work/c.stop")"
[ ! -e "$c_dir" ] || fail "the crashed run's folder is left after its stop"
"$cups" stop "$b_dir"
running "$m_sock" || fail "stopping B stopped the machine's CUPS"

# The machine's queues and default printer are as they were.
m_after=$(client "$m_sock" lpstat -d -v)
[ "$m_after" = "$m_before" ] || fail "the machine's CUPS changed: before [$m_before] after [$m_after]"
"$cups" stop "$m_dir"
system_after=$("$cups" system-state)
[ "$system_after" = "$system_before" ] || fail "the real machine's printing changed: [$system_before] [$system_after]"
echo "ok"
