#!/usr/bin/env bash
# Runs "quellix.scr /s" under Wine, full screen on a 1920x1080 Xvfb of its own,
# and reports the CPU use of the saver's process, of the Wine server and of
# the X server. Several programs given are measured one after the other on the
# same server and Wine prefix, so that builds can be compared side by side.
set -euo pipefail
usage() {
  cat <<'USAGE'
usage: tools/wine-cpu-benchmark.sh [--seconds N] [--rounds N] [SCR...]
  Measures each quellix.scr (default build/release/windows/quellix.scr) with
  the default settings on a 1920x1080x24 Xvfb under Wine, in a fresh Wine
  prefix made once for all of them. Each run lasts N seconds (default 20)
  after 3 seconds of start-up; with several rounds (default 1) the programs
  take turns. Prints one line a run: CPU of one core (user + system time over
  wall time) of the saver, of wineserver and of Xvfb.
USAGE
}
seconds=20
rounds=1
programs=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --help) usage; exit 0 ;;
    --seconds) seconds=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    -*) usage >&2; exit 2 ;;
    *) programs+=("$(realpath "$1")"); shift ;;
  esac
done
[[ ${#programs[@]} -gt 0 ]] || programs=("$(realpath -m build/release/windows/quellix.scr)")
for program in "${programs[@]}"; do
  [[ -f "$program" ]] || { echo "no $program: build first (make build)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/quellix-wine-bench.XXXXXX")
server=""
saver=""
cleanup() {
  [[ -n "$saver" ]] && kill "$saver" 2>/dev/null || true
  [[ -d "$work/prefix" ]] && WINEPREFIX="$work/prefix" wineserver -k >/dev/null 2>&1 || true
  [[ -n "$server" ]] && kill "$server" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
server=$!
for _ in $(seq 200); do [[ -s "$work/display" ]] && break; sleep 0.05; done
[[ -s "$work/display" ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
export WINEPREFIX="$work/prefix" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
echo "making a Wine prefix on $DISPLAY" >&2
timeout 300 wineboot --init >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log" >&2; exit 1; }
timeout 120 wineserver --wait
# No window manager runs on the Xvfb: Wine is not to wait for one.
printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\n"Managed"="N"\n' >"$work/settings.reg"
wine regedit /S "$work/settings.reg" >/dev/null 2>&1
timeout 120 wineserver --wait

ticks=$(getconf CLK_TCK)
cpu_ticks() { read -r -a stat < <(sed 's/^.*) //' "/proc/$1/stat") && echo $((stat[11] + stat[12])); }
# The Wine server of this prefix, among those of other prefixes.
wineserver_pid() {
  local pid
  for pid in $(pgrep -x 'wineserver(32|64)?'); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && { echo "$pid"; return; }
  done
  echo "no wineserver for $WINEPREFIX" >&2
  exit 1
}

measure() {
  local program=$1
  cp "$program" "$work/quellix.scr"
  (cd "$work" && exec wine "$work/quellix.scr" /s) &
  saver=$!
  for ((i = 0; i < 30; i++)); do sleep 0.1; done  # start-up is not measured
  kill -0 "$saver" 2>/dev/null || { echo "quellix.scr ended early" >&2; exit 1; }
  local wineserver
  wineserver=$(wineserver_pid)
  local s0 w0 x0 t0
  s0=$(cpu_ticks "$saver") w0=$(cpu_ticks "$wineserver") x0=$(cpu_ticks "$server") t0=$(date +%s.%N)
  for ((i = 1; i <= seconds; i++)); do
    sleep 1
    kill -0 "$saver" 2>/dev/null || { echo "quellix.scr ended early" >&2; exit 1; }
    printf '\rmeasuring %s: %d/%d s' "$program" "$i" "$seconds" >&2
  done
  printf '\n' >&2
  local s1 w1 x1 t1
  s1=$(cpu_ticks "$saver") w1=$(cpu_ticks "$wineserver") x1=$(cpu_ticks "$server") t1=$(date +%s.%N)
  kill "$saver" 2>/dev/null || true
  wait "$saver" 2>/dev/null || true
  saver=""
  timeout 60 wineserver --wait || true
  awk -v p="$program" -v hz="$ticks" -v s="$((s1 - s0))" -v w="$((w1 - w0))" -v x="$((x1 - x0))" \
    -v t0="$t0" -v t1="$t1" 'BEGIN {
    wall = t1 - t0;
    printf "%s /s at 1920x1080x24 for %.1f s: saver %.1f %%, wineserver %.1f %%, Xvfb %.1f %% of one core\n",
           p, wall, 100 * s / hz / wall, 100 * w / hz / wall, 100 * x / hz / wall
  }'
}

for ((round = 1; round <= rounds; round++)); do
  for program in "${programs[@]}"; do measure "$program"; done
done
