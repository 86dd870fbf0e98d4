#!/usr/bin/env bash
# Runs the Windows build's test driver under Wine: on an Xvfb of its own, in a
# fresh Wine prefix in a temporary folder, and removes both afterwards.
set -euo pipefail
if [[ $# -lt 1 || "$1" == "--help" ]]; then
  cat <<EOT
usage: tests/wine/run-wine-tests.sh WINDOWS_BUILD_DIR [DRIVER_OPTIONS...]
  Runs WINDOWS_BUILD_DIR/wine/wine_driver.exe (GoogleTest options such as
  --gtest_filter=... are passed on) beside the programs it tests, under Wine
  with its own Xvfb and Wine prefix. Set QUELLIX_WINE_KEEP=1 to keep the
  temporary folder for a look afterwards.
EOT
  [[ $# -ge 1 ]] && exit 0 || exit 2
fi
build=$(cd "$1" && pwd)
shift
for program in wine/wine_driver.exe quellix.scr; do
  if [[ ! -f "$build/$program" ]]; then
    echo "run-wine-tests: no $build/$program; make the Windows build first ('make build')" >&2
    exit 1
  fi
done

# Without XInput 2 for its 32-bit X11 driver, Wine 10 gives a full-screen
# window no input (tools/packages/test.txt): a plain answer beats failed tests.
if [[ ! -e /usr/lib/i386-linux-gnu/libXi.so.6 ]]; then
  echo "run-wine-tests: Wine's 32-bit X11 driver has no XInput 2 (libxi6:i386); run 'tools/install-deps.sh test'" >&2
  exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/quellix-wine.XXXXXX")
xvfb=""
cleanup() {
  [[ -n "${WINEPREFIX:-}" && -d "$WINEPREFIX" ]] && wineserver -k >/dev/null 2>&1 || true
  [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null || true
  if [[ "${QUELLIX_WINE_KEEP:-}" == 1 ]]; then echo "run-wine-tests: kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
step() { printf 'run-wine-tests: %s (%ds)\n' "$1" "$SECONDS"; }

# Xvfb picks a free display itself and names it once it accepts clients.
step "starting Xvfb"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -br -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for ((i = 0; i < 300; i++)); do
  [[ -s "$work/display" ]] && break
  kill -0 "$xvfb" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
  sleep 0.1
done
[[ -s "$work/display" ]] || { echo "run-wine-tests: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"

export WINEPREFIX="$work/prefix" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
step "making a fresh Wine prefix on $DISPLAY"
if ! timeout 300 wineboot --init >"$work/wineboot.log" 2>&1 || ! timeout 120 wineserver --wait; then
  cat "$work/wineboot.log" >&2
  exit 1
fi
# There is no window manager on the Xvfb: Wine is not to wait for one. A
# program that crashes just ends, with no debugger and no dialog. And the
# saver takes MPR.DLL from the system folder's file, which a test may replace,
# before Wine's own.
cat >"$work/settings.reg" <<'EOT'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

[HKEY_CURRENT_USER\Software\Wine\AppDefaults\quellix.scr\DllOverrides]
"mpr"="native,builtin"

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\AeDebug]
"Debugger"=""
EOT
wine regedit /S "$work/settings.reg" >/dev/null 2>&1

# The driver plants files beside itself: it runs from a copy.
mkdir -p "$work/bin" "$work/run"
cp "$build"/wine/* "$work/bin/"
cp "$build/quellix.scr" "$work/bin/"

step "running the driver"
status=0
(cd "$work/run" && timeout 600 wine "$work/bin/wine_driver.exe" "$@") || status=$?
step "finished with status $status"
exit "$status"
