#!/usr/bin/env bash
# make package on a build: the package's control data and files, its
# stripped programs and manual pages, that apt would install it with nothing
# else on a machine that builds it, and an install into a temporary root
# with dpkg that its removal undoes without a trace.
set -euo pipefail
if [[ $# -ne 1 || "$1" == "--help" ]]; then
  echo "usage: tests/package/debian_package_test.sh BUILD_DIR   (the build made: make shipped)"
  [[ "${1:-}" == "--help" ]]; exit $?
fi
build=$(cd "$1" && pwd)
source "$(dirname "$0")/shipped_files.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/quellix-package-test-XXXXXX")
trap 'rm -rf "$work"' EXIT
Fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; Fail "cpack"; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$work/out/quellix_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || Fail "no $deb; made: $(ls "$work/out")"

# Control data.
Field() { dpkg-deb --field "$deb" "$1"; }
[[ $(Field Package) == quellix && $(Field Version) == "$version" ]] || Fail "package $(Field Package) $(Field Version)"
[[ $(Field Suggests) == "xscreensaver, xsecurelock" ]] || Fail "Suggests: $(Field Suggests)"
depends=$(Field Depends | tr ',' '\n' | awk '{print $1}')
for library in libc6 libstdc++6 libx11-6 libgtk-3-0 libsodium23 libpng16-16 libgif7; do
  grep -Fxq "$library" <<<"$depends" || Fail "Depends lacks $library: $(Field Depends)"
done
apt-get install --simulate --no-install-recommends "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; Fail "apt"; }
[[ $(grep -c '^Inst ' "$work/apt.log") == 1 ]] || { cat "$work/apt.log" >&2; Fail "apt would install more"; }

# Its files, as listed and as unpacked.
listed=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./usr/||')
ExpectShippedFiles "the package" "$listed"
dpkg-deb --extract "$deb" "$work/unpacked"
ExpectStripped "$work/unpacked/usr/bin"
for page in "$work"/unpacked/usr/share/man/man1/*.1.gz; do
  warnings=$(zcat "$page" | groff -man -Tutf8 -ww -z 2>&1)
  [[ -z $warnings ]] || Fail "$(basename "$page"): $warnings"
done
ExpectDocumentedOptions "$work/unpacked/usr"
[[ $("$work/unpacked/usr/bin/quellix" --version) == "quellix $version" ]] || Fail "quellix --version"

# Installed with dpkg into a temporary root (the libraries are this
# machine's, not the root's), then purged: only dpkg's own records stay.
root=$work/root admin=$work/root/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates"
touch "$admin/status"
Dpkg() { dpkg --root="$root" --log=/dev/null --force-not-root --force-depends "$@" >>"$work/dpkg.log" 2>&1; }
Dpkg --install "$deb" || { cat "$work/dpkg.log" >&2; Fail "dpkg --install"; }
installed=$(dpkg-query --admindir="$admin" --listfiles quellix | while read -r path; do
  [[ -d $root$path ]] || echo "${path#/usr/}"
done)
ExpectShippedFiles "the root" "$installed"
[[ -x $root/usr/bin/quellix ]] || Fail "quellix is not in the root"
Dpkg --purge quellix || { cat "$work/dpkg.log" >&2; Fail "dpkg --purge"; }
left=$(cd "$root" && find . -mindepth 1 -not -path './var*' ; ls "$admin/info" | grep quellix || true)
[[ -z $left ]] || Fail "left after purging: $left"
dpkg-query --admindir="$admin" --show quellix >/dev/null 2>&1 && Fail "dpkg still knows quellix"
echo "debian package $(basename "$deb"): ok"
