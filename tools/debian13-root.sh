#!/usr/bin/env bash
# Runs a command on this tree inside a Debian 13 root, DIR/root: made with
# debootstrap the first time, from the mirror this machine's apt already uses,
# and kept for the next time. Inside, the tree is /quellix, read-only but for
# its build/, which is DIR/build; /proc, /dev, /sys and a tmpfs on /dev/shm
# (without which wlroots cannot allocate buffers) are mounted in a mount
# namespace of the command's own, so nothing stays mounted after it, however
# it ends. Needs root (else it asks sudo).
set -euo pipefail
if [[ "${1:-}" == "--help" || $# -lt 2 ]]; then
  echo "usage: tools/debian13-root.sh DIR COMMAND...   run COMMAND in /quellix inside the Debian 13 root DIR/root"
  [[ "${1:-}" == "--help" ]] && exit 0 || exit 2
fi
dir=$(realpath -m "$1")
shift
tree=$(cd "$(dirname "$0")/.." && pwd)
root=$dir/root
suite=trixie
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)

# The Debian archive that apt reads the running release from.
mirror() {
  local codename
  codename=$(. /etc/os-release; echo "${VERSION_CODENAME:-}")
  apt-get indextargets --format '$(RELEASE) $(TARGET_OF) $(REPO_URI)' |
    awk -v suite="$codename" '$1 == suite && $2 == "deb" { print $3; exit }'
}

# Whatever is still mounted below the root (debootstrap has left its /proc
# there), so that nothing of the machine is reached through it.
unmount_below() {
  awk -v below="$1/" 'index($5, below) == 1 { print $5 }' /proc/self/mountinfo | sort -r |
    while read -r point; do "${sudo[@]}" umount -l "$point"; done
}

make_root() {
  local from
  from=$(mirror)
  if [[ -z "$from" ]]; then
    echo "debian13-root: no Debian archive in this machine's apt sources to make the root from" >&2
    exit 1
  fi
  echo "== making the Debian 13 root in $root from $from (kept for the next time)" >&2
  unmount_below "$root"
  "${sudo[@]}" rm -rf "$root"
  mkdir -p "$dir"
  trap 'unmount_below "$root"' EXIT
  "${sudo[@]}" debootstrap --variant=minbase --include=make "$suite" "$root" "$from"
  unmount_below "$root"
  trap - EXIT
  touch "$dir/root.made"
}

# A root that debootstrap did not finish is made again.
[[ -f "$dir/root.made" && -d "$root" ]] || make_root
mkdir -p "$dir/build" "$tree/build"
"${sudo[@]}" cp /etc/resolv.conf "$root/etc/resolv.conf"
"${sudo[@]}" mkdir -p "$root/quellix"

# In the new namespace: $1 the root, $2 the tree, $3 the build folder, then the command.
enter='
set -e
root=$1 tree=$2 build=$3
shift 3
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
mount --rbind /sys "$root/sys"
mount --bind "$tree" "$root/quellix"
mount -o remount,bind,ro "$root/quellix"
mount --bind "$build" "$root/quellix/build"
cd /
exec chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
  TERM="${TERM:-dumb}" sh -c "cd /quellix && exec \"\$@\"" command "$@"'
exec "${sudo[@]}" unshare --mount --propagation private -- bash -c "$enter" enter "$root" "$tree" "$dir/build" "$@"
