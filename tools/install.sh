#!/usr/bin/env bash
# Installs what a build ships (stripped) under a prefix and records what it
# made: every file, and every folder that was not there before. A record
# that is there already keeps its lines, so that installing again and then
# uninstalling still removes the folders the first install made.
set -euo pipefail
usage() {
  cat <<'TEXT'
usage: tools/install.sh BUILD_DIR PREFIX RECORD
  Installs the programs, manual pages, xscreensaver entry, xsecurelock module,
  README, changelog and copyright of BUILD_DIR (built: make shipped) under
  PREFIX, below $DESTDIR if set, and writes what it made into RECORD for
  tools/uninstall.sh. Builds nothing.
TEXT
}
[[ "${1:-}" == "--help" || $# -ne 3 ]] && { usage; [[ "${1:-}" == "--help" ]]; exit $?; }
build=$1 prefix=$(realpath -m "$2") record=$3
destdir=${DESTDIR:-}

# A trial install into a folder of its own tells what the real one makes.
stage=$(mktemp -d "${TMPDIR:-/tmp}/quellix-install-XXXXXX")
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage cmake --install "$build" --prefix "$prefix" --strip >/dev/null
made=()
while IFS= read -r -d '' staged; do
  path=$destdir${staged#"$stage"}
  if [[ -d $staged && ! -L $staged ]]; then
    [[ -e $path ]] || made+=("$path/")
  else
    made+=("$path")
  fi
done < <(find "$stage" -mindepth 1 -print0)

DESTDIR=$destdir cmake --install "$build" --prefix "$prefix" --strip
{ [[ -f $record ]] && cat "$record"; printf '%s\n' "${made[@]}"; } | sort -u >"$record.new"
mv "$record.new" "$record"
echo "install: recorded in $record (make uninstall removes it all)"
