#!/usr/bin/env bash
# Runs "quellix /s" full screen on a 1920x1080 Xvfb of its own for 20 seconds
# and reports its CPU use (user + system time over wall time) and peak memory.
set -euo pipefail
if [[ "${1:-}" == "--help" ]]; then
  cat <<'USAGE'
usage: tools/x11-cpu-benchmark.sh [BUILD_DIR] [SECONDS] [DEPTH]
  Measures quellix /s from BUILD_DIR (default build/release) on a 1920x1080
  Xvfb of DEPTH bits (default 24) for SECONDS (default 20): CPU use of one
  core and peak resident memory. Targets: at most 3 % and 40 MB.
USAGE
  exit 0
fi
build=${1:-build/release}
seconds=${2:-20}
depth=${3:-24}
program="$build/quellix"
[[ -x "$program" ]] || { echo "no $program: build first (make build)" >&2; exit 1; }

work=$(mktemp -d)
saver=""
server=""
cleanup() {
  [[ -n "$saver" ]] && kill "$saver" 2>/dev/null || true
  [[ -n "$server" ]] && kill "$server" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number once it accepts connections.
Xvfb -displayfd 1 -screen 0 "1920x1080x$depth" -nolisten tcp -noreset >"$work/display" 2>/dev/null &
server=$!
for _ in $(seq 200); do [[ -s "$work/display" ]] && break; sleep 0.05; done
[[ -s "$work/display" ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
export QUELLIX_HOME="$work/home"  # default settings, nothing of the user's touched
mkdir -p "$QUELLIX_HOME"

ticks=$(getconf CLK_TCK)
"$program" /s &
saver=$!
start=$(date +%s.%N)
for ((i = 1; i <= seconds; i++)); do
  sleep 1
  kill -0 "$saver" 2>/dev/null || { echo "quellix ended early" >&2; exit 1; }
  printf '\rmeasuring: %d/%d s' "$i" "$seconds" >&2
done
printf '\n' >&2
read -r -a stat < <(sed 's/^.*) //' "/proc/$saver/stat")
end=$(date +%s.%N)
peak_kb=$(awk '/^VmHWM:/ {print $2}' "/proc/$saver/status")
# Fields after the command: utime and stime are the 12th and 13th.
cpu_ticks=$((stat[11] + stat[12]))
kill -TERM "$saver"
wait "$saver" && status=0 || status=$?
saver=""
awk -v t="$cpu_ticks" -v hz="$ticks" -v s="$start" -v e="$end" -v kb="$peak_kb" -v d="$depth" -v st="$status" 'BEGIN {
  wall = e - s; cpu = t / hz;
  printf "quellix /s at 1920x1080x%d for %.1f s: CPU %.2f s = %.2f %% of one core; peak memory %.1f MB; exit code after SIGTERM %d\n",
         d, wall, cpu, 100 * cpu / wall, kb / 1024, st
}'
