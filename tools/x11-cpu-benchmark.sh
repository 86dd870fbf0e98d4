#!/usr/bin/env bash
# Runs "quellix /s" full screen on an Xvfb of its own and reports its CPU use
# (user + system time over wall time) and peak memory, with the X server's
# CPU use over the same time beside it.
set -euo pipefail

usage() {
  cat <<'USAGE'
usage: tools/x11-cpu-benchmark.sh [--build DIR]... [--settings NAME]... [--rounds N] [--seconds N] [--locked]
                                  [SCREEN]...
  Measures quellix /s from each build (default build/release) on an Xvfb of
  each SCREEN, given as WIDTHxHEIGHTxDEPTH (default: 1920x1080x24
  1920x1080x8 3840x2160x24 3840x2160x8), with each set of settings:
    defaults   the settings a new user has
    heaviest   the setup dialog's dearest: Vertices 99, Speed 30,
               Mirroring/Border 2 (mirrored, edges in the fill colour)
  (default: both), for N seconds a run (default 20). The builds take turns
  on every screen and settings, N rounds of them (default 1), so that they
  share the machine's load. --locked switches the password on (with none
  set, so nothing unlocks): then the saver's figures are those of the process
  /s started and of its children (the locker and the saver under it)
  together. One line a run:
    <build> <screen> <settings>: saver <cpu> % of one core, <mb> MB peak; X server <cpu> %
  then, with several rounds, the medians:
    median <build> <screen> <settings>: saver <cpu> %, X server <cpu> %
  Targets: memory at most 40 MB at 1920x1080 and 80 MB at 3840x2160.
USAGE
}

builds=()
screens=()
settings=()
seconds=20
locked=""
rounds=1
while (($#)); do
  case "$1" in
    --help | -h) usage; exit 0 ;;
    --build) builds+=("${2:?--build needs a folder}"); shift ;;
    --settings) settings+=("${2:?--settings needs a name}"); shift ;;
    --seconds) seconds=${2:?--seconds needs a number}; shift ;;
    --locked) locked=1 ;;
    --rounds) rounds=${2:?--rounds needs a number}; shift ;;
    *x*x*) screens+=("$1") ;;
    *) echo "unknown argument: $1 (see --help)" >&2; exit 2 ;;
  esac
  shift
done
((${#builds[@]})) || builds=(build/release)
((${#screens[@]})) || screens=(1920x1080x24 1920x1080x8 3840x2160x24 3840x2160x8)
((${#settings[@]})) || settings=(defaults heaviest)
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || { echo "--seconds takes a whole number, not '$seconds'" >&2; exit 2; }
[[ "$rounds" =~ ^[1-9][0-9]*$ ]] || { echo "--rounds takes a whole number, not '$rounds'" >&2; exit 2; }
for build in "${builds[@]}"; do
  [[ -x "$build/quellix" ]] || { echo "no $build/quellix: build first (make build)" >&2; exit 1; }
done
for screen in "${screens[@]}"; do
  [[ "$screen" =~ ^[1-9][0-9]*x[1-9][0-9]*x(8|16|24)$ ]] || { echo "not a screen: '$screen'" >&2; exit 2; }
done
for name in "${settings[@]}"; do
  [[ "$name" == defaults || "$name" == heaviest ]] || { echo "no such settings: '$name'" >&2; exit 2; }
done

work=$(mktemp -d)
saver=""
server=""
stop() {
  [[ -n "$saver" ]] && kill "$saver" 2>/dev/null || true
  [[ -n "$server" ]] && kill "$server" 2>/dev/null || true
  wait 2>/dev/null || true
  saver="" server=""
}
trap 'stop; rm -rf "$work"' EXIT

cpu_ticks() {  # utime + stime of a process, the 14th and 15th fields of its stat
  local stat
  read -r -a stat < <(sed 's/^.*) //' "/proc/$1/stat")
  echo $((stat[11] + stat[12]))
}

family() {  # a process and its children
  echo "$1" $(cat "/proc/$1/task/$1/children" 2>/dev/null)
}

family_ticks() {
  local pid total=0
  for pid in $(family "$1"); do total=$((total + $(cpu_ticks "$pid"))); done
  echo "$total"
}

family_peak_kb() {
  local pid total=0
  for pid in $(family "$1"); do total=$((total + $(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status"))); done
  echo "$total"
}

# write_settings NAME FOLDER: the profile a run starts with.
write_settings() {
  mkdir -p "$2"
  rm -f "$2/control.ini"
  [[ "$1" == heaviest ]] || return 0
  printf '[Screen Saver.Quellix]\r\nVertices=99\r\nSpeed=30\r\nType=2\r\n' >"$2/control.ini"
}

# measure BUILD SCREEN SETTINGS: one run on a fresh Xvfb.
measure() {
  local build=$1 screen=$2 name=$3
  rm -f "$work/display"
  # Xvfb picks a free display and writes its number once it accepts connections.
  Xvfb -displayfd 1 -screen 0 "$screen" -nolisten tcp -noreset >"$work/display" 2>/dev/null &
  server=$!
  for _ in $(seq 200); do [[ -s "$work/display" ]] && break; sleep 0.05; done
  [[ -s "$work/display" ]] || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$work/display")"
  export QUELLIX_HOME="$work/home"  # nothing of the user's touched
  write_settings "$name" "$QUELLIX_HOME"
  if [[ -n "$locked" ]]; then
    printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n"ScreenSaveUsePassword"=dword:00000001\n' \
      >"$QUELLIX_HOME/registry.reg"
    chmod 700 "$QUELLIX_HOME"
    chmod 600 "$QUELLIX_HOME/registry.reg"
  fi
  local server_before start end saver_ticks server_ticks peak_kb
  "$build/quellix" /s &
  saver=$!
  server_before=$(cpu_ticks "$server")
  start=$(date +%s.%N)
  for ((i = 1; i <= seconds; i++)); do
    sleep 1
    kill -0 "$saver" 2>/dev/null || { echo "quellix ended early" >&2; exit 1; }
    printf '\r%s %s %s: %d/%d s ' "$build" "$screen" "$name" "$i" "$seconds" >&2
  done
  printf '\r\033[K' >&2
  saver_ticks=$(family_ticks "$saver")
  server_ticks=$(($(cpu_ticks "$server") - server_before))
  end=$(date +%s.%N)
  peak_kb=$(family_peak_kb "$saver")
  stop
  awk -v b="$build" -v sc="$screen" -v n="$name" -v t="$saver_ticks" -v x="$server_ticks" \
    -v hz="$(getconf CLK_TCK)" -v s="$start" -v e="$end" -v kb="$peak_kb" 'BEGIN {
    wall = e - s
    printf "%s %s %s: saver %.1f %% of one core, %.1f MB peak; X server %.1f %%\n",
           b, sc, n, 100 * t / hz / wall, kb / 1024, 100 * x / hz / wall
  }'
}

runs="$work/runs"
: >"$runs"
for ((round = 1; round <= rounds; round++)); do
  for screen in "${screens[@]}"; do
    for name in "${settings[@]}"; do
      for build in "${builds[@]}"; do measure "$build" "$screen" "$name" | tee -a "$runs"; done
    done
  done
done
((rounds > 1)) || exit 0
# The median of each build's rounds on each screen and settings.
awk '{
  key = $1 " " $2 " " $3; sub(/:$/, "", key)
  saver[key] = saver[key] " " $5; server[key] = server[key] " " $(NF - 1)
  if (!(key in seen)) { seen[key] = 1; order[++n] = key }
}
function median(list,   v, k, i, j, t) {
  k = split(list, v, " ")
  for (i = 2; i <= k; i++) for (j = i; j > 1 && v[j - 1] + 0 > v[j] + 0; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
  return k % 2 ? v[(k + 1) / 2] : (v[k / 2] + v[k / 2 + 1]) / 2
}
END { for (i = 1; i <= n; i++) printf "median %s: saver %.1f %%, X server %.1f %%\n", order[i], median(saver[order[i]]), median(server[order[i]]) }' "$runs"
