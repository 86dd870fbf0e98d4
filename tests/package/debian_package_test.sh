#!/usr/bin/env bash
# make package on a build: the package's control data and files, lintian's
# verdict, its stripped and hardened programs, manual pages and entries, that
# apt would install it with nothing else on a machine that builds it, with or
# without quellix installed there already, and an install into a temporary
# root with dpkg that its removal undoes without a trace. What this machine
# has installed stays as it was.
set -euo pipefail
if [[ $# -ne 1 || "$1" == "--help" ]]; then
  echo "usage: tests/package/debian_package_test.sh BUILD_DIR   (the build made: make shipped)"
  [[ "${1:-}" == "--help" ]]; exit $?
fi
build=$(cd "$1" && pwd)
source "$(dirname "$0")/shipped_files.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/quellix-package-test-XXXXXX")
trap 'rm -rf "$work"' EXIT
installedBefore=$(dpkg-query --show --showformat='${Status} ${Version}' quellix 2>/dev/null || true)

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; Fail "cpack"; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$work/out/quellix_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || Fail "no $deb; made: $(ls "$work/out")"

# Errors and warnings fail; the informational and pedantic tags are shown.
lintian --fail-on error,warning --info --pedantic "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log" >&2; Fail "lintian"; }
grep -v "running with root privileges" "$work/lintian.log" || echo "lintian: no tags, also with --info --pedantic"

# Control data.
Field() { dpkg-deb --field "$deb" "$1"; }
[[ $(Field Package) == quellix && $(Field Version) == "$version" ]] || Fail "package $(Field Package) $(Field Version)"
[[ $(Field Suggests) == "xscreensaver, xsecurelock" ]] || Fail "Suggests: $(Field Suggests)"
maintainer=$(sed -n 's/^QUELLIX_MAINTAINER:STRING=//p' "$build/CMakeCache.txt")
[[ $(Field Maintainer) == "$maintainer" ]] || Fail "Maintainer: $(Field Maintainer), configured: $maintainer"
depends=$(Field Depends | tr ',' '\n' | awk '{print $1}')
# Debian 13 names some libraries with t64 (their 64-bit time_t).
for library in libc6 libstdc++6 libx11-6 libgtk-3-0 libsodium23 libpng16-16 libgif7; do
  grep -Exq "${library//+/\\+}(t64)?" <<<"$depends" || Fail "Depends lacks $library: $(Field Depends)"
done

# apt would install or upgrade quellix alone: on this machine as it is, and
# as if this version or an older one were installed (a status file of apt's
# own, so that the machine stays as it was; apt 3 asks dpkg for the
# architectures in the status file's folder, so dpkg's list goes beside it).
ExpectAptInstallsOnlyQuellix() {
  apt-get install --simulate --no-install-recommends -o Dir::State::status="$1" "$deb" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; Fail "apt, $2"; }
  ! grep '^Inst ' "$work/apt.log" | grep -v '^Inst quellix ' || { cat "$work/apt.log" >&2; Fail "apt would install more, $2"; }
}
StatusWithQuellix() {
  awk -v RS= -v ORS='\n\n' '$2 != "quellix"' /var/lib/dpkg/status
  printf 'Package: quellix\nStatus: install ok installed\nArchitecture: %s\nVersion: %s\nMaintainer: %s\nDescription: %s\n\n' \
    "$(dpkg --print-architecture)" "$1" "$maintainer" "the screen saver, installed before"
}
ExpectAptInstallsOnlyQuellix /var/lib/dpkg/status "on this machine"
StatusFolder() {
  mkdir -p "$work/$1"
  [[ ! -f /var/lib/dpkg/arch ]] || cp /var/lib/dpkg/arch "$work/$1/arch"
  echo "$work/$1/status"
}
StatusWithQuellix "$version" >"$(StatusFolder same)"
ExpectAptInstallsOnlyQuellix "$work/same/status" "with this version installed"
StatusWithQuellix 0.0.1 >"$(StatusFolder older)"
ExpectAptInstallsOnlyQuellix "$work/older/status" "with 0.0.1 installed"
grep -q "^Inst quellix \[0.0.1\] ($version" "$work/apt.log" || { cat "$work/apt.log" >&2; Fail "no upgrade from 0.0.1"; }

# Its files, as listed and as unpacked.
listed=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./usr/||')
ExpectShippedFiles "the package" "$listed"
dpkg-deb --extract "$deb" "$work/unpacked"
ExpectStripped "$work/unpacked/usr"
ExpectHardened "$work/unpacked/usr"
ExpectShortFirstSentence "$work/unpacked/usr/share/xscreensaver/config/quellix.xml"
grep -Fxq 'exec /usr/bin/quellix -root' "$work/unpacked/usr/libexec/xsecurelock/saver_quellix" ||
  Fail "xsecurelock's module does not run /usr/bin/quellix -root"
zcat "$work/unpacked/usr/share/doc/quellix/changelog.gz" >"$work/changelog"
changelog=$(dpkg-parsechangelog --file "$work/changelog" --show-field Version)
[[ $changelog == "$version" ]] || Fail "the changelog's latest version is $changelog, the package's $version"
for page in "$work"/unpacked/usr/share/man/man1/*.1.gz; do
  warnings=$(zcat "$page" | groff -man -Tutf8 -ww -z 2>&1)
  [[ -z $warnings ]] || Fail "$(basename "$page"): $warnings"
done
ExpectDocumentedOptions "$work/unpacked/usr"
for program in $kPrograms; do
  [[ $("$work/unpacked/usr/bin/$program" --version) == "$program $version" ]] || Fail "$program --version"
done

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
[[ -x $root/usr/bin/quellix && -x $root/usr/libexec/xsecurelock/saver_quellix ]] || Fail "quellix is not in the root"
Dpkg --purge quellix || { cat "$work/dpkg.log" >&2; Fail "dpkg --purge"; }
left=$(cd "$root" && find . -mindepth 1 -not -path './var*' ; ls "$admin/info" | grep quellix || true)
[[ -z $left ]] || Fail "left after purging: $left"
dpkg-query --admindir="$admin" --show quellix >/dev/null 2>&1 && Fail "dpkg still knows quellix"

installedAfter=$(dpkg-query --show --showformat='${Status} ${Version}' quellix 2>/dev/null || true)
[[ $installedAfter == "$installedBefore" ]] || Fail "this machine's quellix was '$installedBefore', is '$installedAfter'"
echo "debian package $(basename "$deb"): ok"
