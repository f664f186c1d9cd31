#!/usr/bin/env bash
# Throughput and memory of brevasto against cat and grep over the same dump files, on two
# kinds of dumps of 1 GiB:
#   sparse: binary noise with an archive record now and then (one planting in 64 KiB);
#           brevasto against `cat` to /dev/null and `grep -c -a -E '[0-9]{9}'`;
#   dense:  records back to back with a few bytes between them, a third of them broken,
#           as a dump of an archive holds them; brevasto against `cat` of the inputs into
#           a file in the same folder (both write about as much).
#
#   bench/brevasto/run.sh [BUILD_DIR]
#     BUILD_DIR   the build with brevasto and make_dumps (default: build)
#   Environment:
#     BENCH_DIR     where the dump files are made (default /tmp/brevasto-bench; never the repo)
#     BENCH_BYTES   length of the byte stream over the ten files (default 1 GiB)
#     BENCH_TEXT    sparse: share of the noise that is text and numbers, in percent (default 0)
#     BENCH_SLACK   dense: 0 to 2 x SLACK bytes of noise between records (default 4)
#     BENCH_RUNS    timed runs of each command after one warm-up (default 5)
#     BENCH_BEFORE  another brevasto executable (an older build, say) timed beside it in the
#                   same run, on the same files, its output compared with brevasto's
#
# The files are read from the page cache (one untimed read first). Before each timed run
# that writes a file, the file it writes is removed and the dirty pages are written out
# (sync, untimed), so that one run's write-back does not slow the next. Each figure is the
# best of the runs (the machine may be loaded by others): wall seconds, GB/s of the input
# stream (10^9 bytes), peak resident memory.
# brevasto's output is checked: it must hold exactly the records planted to pass.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build}
[ -d "$build" ] || build="$top/$1"
bench=${BENCH_DIR:-/tmp/brevasto-bench}
bytes=${BENCH_BYTES:-1073741824}
text=${BENCH_TEXT:-0}
slack=${BENCH_SLACK:-4}
runs=${BENCH_RUNS:-5}
before=${BENCH_BEFORE:-}

brevasto="$build/brevasto/brevasto"
make_dumps="$build/samples/dumps/make_dumps"
for exe in "$brevasto" "$make_dumps"; do
  [ -x "$exe" ] || { echo "run.sh: $exe is missing; build the targets brevasto and make_dumps first" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "run.sh: needs /usr/bin/time (Debian package time)" >&2; exit 2; }

# make FOLDER ARGS...: the dump files, once.
make() {
  local folder=$1; shift
  if [ ! -f "$folder/planted.txt" ]; then
    rm -rf "$folder" && mkdir -p "$folder"
    "$make_dumps" "$folder" --bytes "$bytes" "$@" > "$folder/planted.txt"
  fi
}

# least of the numbers on stdin
least() { sort -g | head -n 1; }

# measure NAME OUTPUT WRITTEN COMMAND...: runs it once untimed, then $runs times, its
# standard output to OUTPUT; WRITTEN is the file it writes (removed and synced before each
# run), or "-". Keeps the best.
declare -A wall rss
measure() {
  local name=$1 out=$2 written=$3; shift 3
  local log; log=$(mktemp)
  "$@" > "$out" 2>&1 || true
  for _ in $(seq "$runs"); do
    if [ "$written" != - ]; then rm -f "$written"; sync; fi
    /usr/bin/time -f "%e %M" -a -o "$log" "$@" > "$out" 2>&1 || true
  done
  wall[$name]=$(awk '{print $1}' "$log" | least)
  rss[$name]=$(awk '{print $2}' "$log" | least)
  rm -f "$log"
}

# report KIND FOLDER NAMES...: the output check and the table.
report() {
  local kind=$1 folder=$2; shift 2
  local planted passing written
  planted=$(cat "$folder/planted.txt")
  passing=$(awk '{print $4}' "$folder/planted.txt")
  written=$(( $(stat -c %s "$folder/ARGTELEN.SEQ") / 828 ))
  echo "== $kind: $planted (files in $folder)"
  echo "brevasto wrote $written records; planted to pass: $passing"
  [ "$written" -eq "$passing" ] || echo "MISMATCH: brevasto's output does not hold exactly the planted records"
  printf '%-12s %8s %10s %10s\n' command "wall s" "GB/s" "peak MiB"
  for n in "$@"; do
    awk -v n="$n" -v w="${wall[$n]}" -v r="${rss[$n]}" -v b="$bytes" \
      'BEGIN { printf "%-12s %8.3f %10.2f %10.1f\n", n, w, (w > 0 ? b / w / 1e9 : 0), r / 1024 }'
  done
}

# timeBefore FOLDER: times BENCH_BEFORE on the same files and compares its output with brevasto's.
timeBefore() {
  [ -n "$before" ] || return 0
  local folder=$1 kept="$1/ARGTELEN.SEQ.brevasto"
  mv "$folder/ARGTELEN.SEQ" "$kept"
  measure before /dev/null "$folder/ARGTELEN.SEQ" env QUINTREL_DRIVE_O="$(dirname "$folder")" "$before"
  if cmp -s "$kept" "$folder/ARGTELEN.SEQ"; then echo "before: output byte-identical to brevasto's"
  else echo "MISMATCH: the output of $before differs from brevasto's"; fi
  mv "$kept" "$folder/ARGTELEN.SEQ"
}

# gbs NAME: the throughput of NAME in GB/s
gbs() { awk -v w="${wall[$1]}" -v b="$bytes" 'BEGIN { printf "%.2f", b / w / 1e9 }'; }
names=(brevasto)
[ -z "$before" ] || names+=(before)

# Sparse: one planting in 64 KiB on average (half pass, a quarter near misses, a quarter keys
# only), more across every file boundary and carry-over.
sparse="$bench/b$bytes-t$text/TREMALK4"
make "$sparse" --every 65536 --seed 7 --text "$text"
files=("$sparse"/dorn*.BIN)
cat "${files[@]}" > /dev/null
# grep's output goes to a file: GNU grep stops at the first match when it writes to /dev/null.
counts="$bench/grep-counts.txt"
measure cat /dev/null - cat "${files[@]}"
measure grep "$counts" - env LC_ALL=C grep -c -a -E '[0-9]{9}' "${files[@]}"
measure brevasto /dev/null "$sparse/ARGTELEN.SEQ" env QUINTREL_DRIVE_O="$(dirname "$sparse")" "$brevasto"
timeBefore "$sparse"
report sparse "$sparse" cat grep "${names[@]}"
for n in "${names[@]}"; do
  awk -v n="$n" -v c="${wall[cat]}" -v g="${wall[grep]}" -v b="${wall[$n]}" \
    -v gb="$(gbs "$n")" -v cgb="$(gbs cat)" -v ggb="$(gbs grep)" 'BEGIN {
    printf "%s throughput: %s GB/s, %.2f x cat at %s GB/s (goal >= 0.5), %.1f x grep at %s GB/s (goal >= 4)\n",
      n, gb, c / b, cgb, g / b, ggb }'
done

# Dense: records back to back.
dense="$bench/b$bytes-dense$slack/TREMALK4"
make "$dense" --dense "$slack" --seed 7
files=("$dense"/dorn*.BIN)
cat "${files[@]}" > /dev/null
copy="$dense/copy.bin"
measure cat-to-file /dev/null "$copy" sh -c 'cat "$@" > "$0"' "$copy" "${files[@]}"
rm -f "$copy"
measure brevasto /dev/null "$dense/ARGTELEN.SEQ" env QUINTREL_DRIVE_O="$(dirname "$dense")" "$brevasto"
timeBefore "$dense"
report dense "$dense" cat-to-file "${names[@]}"
for n in "${names[@]}"; do
  awk -v n="$n" -v c="${wall[cat-to-file]}" -v b="${wall[$n]}" -v gb="$(gbs "$n")" -v cgb="$(gbs cat-to-file)" \
    -v mb="$(stat -c %s "$dense/ARGTELEN.SEQ")" 'BEGIN {
    printf "%s time: %.2f x cat into a file (goal <= 1.25): %s GB/s read, %.0f MB written, against %s GB/s\n",
      n, b / c, gb, mb / 1e6, cgb }'
done
echo "peak memory goal: under 64 MiB for brevasto in both"
