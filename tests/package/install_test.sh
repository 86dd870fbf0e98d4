#!/usr/bin/env bash
# make install and make uninstall on a build, in a temporary prefix: the
# shipped files arrive stripped and hardened, xsecurelock's module runs the
# quellix installed beside it, and uninstalling leaves the prefix as it was,
# keeping a folder that was there before and a file of someone else's.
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
ExpectStripped "$prefix"
ExpectHardened "$prefix"

# Without a display, quellix -root says so: the module ran this prefix's quellix.
module=$prefix/libexec/xsecurelock/saver_quellix
grep -Fxq "exec $prefix/bin/quellix -root" "$module" || Fail "the module runs: $(grep exec "$module")"
status=0
said=$(env -u WAYLAND_DISPLAY -u XSCREENSAVER_WINDOW DISPLAY= "$module" 2>&1) || status=$?
[[ $status == 255 && $said == "quellix: no display available"* ]] || Fail "the module: $status, $said"

touch "$prefix/bin/someone-elses"
"$tools/uninstall.sh" "$record" >/dev/null
left=$(cd "$prefix" && find . -mindepth 1 | sort | tr '\n' ' ')
[[ $left == "./bin ./bin/someone-elses ./share ./share/man " ]] || Fail "after uninstalling, the prefix holds: $left"
[[ ! -e $record ]] || Fail "the record $record is left"
echo "install and uninstall: ok"
