#!/usr/bin/env bash
# Installs the Debian packages of the lists named (tools/packages/LIST.txt)
# that are missing: directly as root, else through sudo. Does nothing when all
# are present. A list line is a package name, maybe followed by the releases
# it is for (debian<13, debian>=13): package names change between releases.
set -euo pipefail
usage() {
  echo "usage: tools/install-deps.sh [--print] LIST...   install the missing Debian packages of the lists"
  echo "  LIST: build (build, run, install, package), windows (the Windows build), test (the tests)"
  echo "  --print: print this release's package names of the lists, one a line, and install nothing"
}
print=false
case "${1:-}" in
  --help) usage; exit 0 ;;
  --print) print=true; shift ;;
esac
[[ $# -gt 0 ]] || { usage >&2; exit 2; }

# The major version of Debian running here; testing and unstable have none
# and count as newer than any release.
release() {
  local id="" version=""
  [[ -r /etc/os-release ]] && { id=$(. /etc/os-release; echo "${ID:-}"); version=$(. /etc/os-release; echo "${VERSION_ID:-}"); }
  [[ "$id" == debian && "$version" =~ ^[0-9]+$ ]] && { echo "$version"; return; }
  echo 9999
}

# true when a line's condition holds for release $2.
applies() {
  local condition=$1 here=$2
  case "$condition" in
    "") return 0 ;;
    debian\<*) (( here < ${condition#debian<} )) ;;
    debian\>=*) (( here >= ${condition#debian>=} )) ;;
    *) echo "install-deps: unknown condition '$condition'" >&2; exit 2 ;;
  esac
}

here=$(release)
packages=()
for name in "$@"; do
  list="$(dirname "$0")/packages/$name.txt"
  [[ -f "$list" ]] || { echo "install-deps: no package list '$name' ($list)" >&2; exit 2; }
  while read -r pkg condition; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    if applies "${condition:-}" "$here"; then packages+=("$pkg"); fi
  done <"$list"
done
if $print; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for pkg in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
echo "installing: ${missing[*]}" >&2
if printf '%s\n' "${missing[@]}" | grep -q ':i386$'; then
  dpkg --print-foreign-architectures | grep -qx i386 || "${sudo[@]}" dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
