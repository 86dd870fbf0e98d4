#!/usr/bin/env bash
# Runs the saver full screen on $DISPLAY; without a display, says what it will do.
set -euo pipefail
if [[ "${1:-}" == "--help" ]]; then
  echo "usage: tools/run-saver.sh BUILD_DIR   run the saver from that build"
  exit 0
fi
build=${1:-build/release}
if [[ -x "$build/quellix" && -n "${DISPLAY:-}" ]]; then
  exec "$build/quellix" /s
fi
echo "quellix: the X11 display is not built yet; 'make run' will run 'quellix /s' on \$DISPLAY." >&2
