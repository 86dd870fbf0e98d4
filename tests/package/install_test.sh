#!/usr/bin/env bash
# make install and make uninstall on a build, in a temporary prefix: the
# shipped files arrive stripped, and uninstalling leaves the prefix as it
# was, keeping a folder that was there before and a file of someone else's.
set -euo pipefail
if [[ $# -ne 1 || "$1" == "--help" ]]; then
  echo "usage: tests/package/install_test.sh BUILD_DIR   (the build made: make shipped)"
  [[ "${1:-}" == "--help" ]]; exit $?
fi
build=$1
tools=$(cd "$(dirname "$0")/../../tools" && pwd)
source "$(dirname "$0")/shipped_files.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/quellix-install-test-XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix record=$work/installed-files.txt
mkdir -p "$prefix/share/man"

"$tools/install.sh" "$build" "$prefix" "$record" >/dev/null
"$tools/install.sh" "$build" "$prefix" "$record" >/dev/null  # again, over the first
ExpectShippedFiles "$prefix" "$(cd "$prefix" && find . -type f | sed 's|^\./||')"
ExpectStripped "$prefix/bin"

touch "$prefix/bin/someone-elses"
"$tools/uninstall.sh" "$record" >/dev/null
left=$(cd "$prefix" && find . -mindepth 1 | sort | tr '\n' ' ')
if [[ $left != "./bin ./bin/someone-elses ./share ./share/man " ]]; then
  echo "FAIL: after uninstalling, the prefix holds: $left" >&2
  exit 1
fi
[[ ! -e $record ]] || { echo "FAIL: the record $record is left" >&2; exit 1; }
echo "install and uninstall: ok"
