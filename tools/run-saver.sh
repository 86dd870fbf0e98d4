#!/usr/bin/env bash
# Runs the saver full screen on $WAYLAND_DISPLAY or $DISPLAY; without a
# display, renders ten seconds of it into a WebM video (an animated GIF where
# the renderer cannot write WebM) and says where it is.
set -euo pipefail
if [[ "${1:-}" == "--help" ]]; then
  echo "usage: tools/run-saver.sh BUILD_DIR   run the saver from that build (a video without a display)"
  exit 0
fi
build=${1:-build/release}
find_program() {
  for candidate in "$build/$1" "$build/tools/$1/$1" "$build/tools/$1"; do
    [[ -f "$candidate" && -x "$candidate" ]] && { echo "$candidate"; return 0; }
  done
  echo "quellix: $1 is not built in $build" >&2
  return 1
}
if [[ -n "${WAYLAND_DISPLAY:-}" || -n "${DISPLAY:-}" ]]; then
  saver=$(find_program quellix)
  echo "quellix: running full screen on ${WAYLAND_DISPLAY:-$DISPLAY}; a key, a click or a mouse movement ends it" >&2
  exec "$saver" /s
fi
renderer=$(find_program quellix-render)
animation="$(cd "$build" && pwd)/quellix"
if grep -q '^\.webm ' <<<"$("$renderer" --video-formats)"; then
  animation+=.webm output=--video
else
  animation+=.gif output=--gif
fi
echo "quellix: no \$WAYLAND_DISPLAY or \$DISPLAY, so rendering ten seconds of the saver instead" >&2
"$renderer" --seconds 10 "$output" "$animation"
echo "quellix: the animation is in $animation" >&2
