#!/usr/bin/env bash
# Removes what tools/install.sh recorded: its files, then the folders it
# made, deepest first and only where they are empty.
set -euo pipefail
usage() {
  cat <<'TEXT'
usage: tools/uninstall.sh RECORD
  Removes every file listed in RECORD (written by tools/install.sh), then the
  folders listed there that are left empty, and RECORD itself. Folders that
  hold anything else stay.
TEXT
}
[[ "${1:-}" == "--help" || $# -ne 1 ]] && { usage; [[ "${1:-}" == "--help" ]]; exit $?; }
record=$1
if [[ ! -f $record ]]; then
  echo "uninstall: no $record: nothing was installed from this build" >&2
  exit 1
fi
while IFS= read -r path; do
  [[ $path == */ || ! ( -e $path || -L $path ) ]] && continue
  rm -f -- "$path"
  echo "-- Removed: $path"
done <"$record"
grep '/$' "$record" | sort -r | while IFS= read -r folder; do
  if [[ -d $folder ]] && rmdir -- "$folder" 2>/dev/null; then echo "-- Removed: $folder"; fi
done
rm -f -- "$record"
