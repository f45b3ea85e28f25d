#!/usr/bin/env bash
# Runs tools/check.sh on HEAD in a fresh debootstrap root of a Debian release, as root:
#   tools/check-release.sh trixie
# The root is removed however the run ends; exits with the check's status.
# Sourced, it only defines the functions, for making and removing a root by hand.
set -euo pipefail

# The first mirror in the host's apt sources that is not the security archive.
host_mirror() {
  local uri
  uri=$(awk '/^URIs:/ { for (i = 2; i <= NF; i++) print $i }' /etc/apt/sources.list.d/*.sources 2>/dev/null |
        grep -v security | head -n 1 || true)
  if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
    uri=$(awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; break } }' \
          /etc/apt/sources.list | grep -v security | head -n 1 || true)
  fi
  [ -n "$uri" ] || { echo "check-release: no apt mirror found in /etc/apt" >&2; return 1; }
  echo "$uri"
}

ensure_debootstrap() {
  command -v debootstrap >/dev/null && return
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq debootstrap ||
    { apt-get -o DPkg::Lock::Timeout=600 update -qq &&
      DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq debootstrap; }
}

# Makes ROOT a mount point of its own (bound onto itself) and a minimal RELEASE system in it.
release_root_create() {
  local root=$1 release=$2
  mount --bind "$root" "$root"
  debootstrap --variant=minbase "$release" "$root" "$(host_mirror)"
}

# The kernel's file systems a program inside expects, as on a booted machine.
release_root_mount() {
  local root=$1
  mount -t proc proc "$root/proc"
  mount -t sysfs sysfs "$root/sys" 2>/dev/null || mount --bind /sys "$root/sys"
  mount --bind /dev "$root/dev"
  mount -t devpts -o newinstance,ptmxmode=0666,mode=620 devpts "$root/dev/pts" 2>/dev/null ||
    mount --bind /dev/pts "$root/dev/pts"
  mount -t tmpfs -o mode=1777 shm "$root/dev/shm"
}

# Kills what runs in ROOT, unmounts innermost first and removes it; removes nothing while
# anything is still mounted, so the host's /dev and /proc are safe.
release_root_remove() {
  local root=$1 link pid mounts
  [ -d "$root" ] || return 0
  for link in /proc/[0-9]*/root; do
    [ "$(readlink "$link" 2>/dev/null)" = "$root" ] || continue
    pid=${link#/proc/}
    kill -KILL "${pid%/root}" 2>/dev/null || true
  done
  mounts=$(findmnt -rn -o TARGET | awk -v root="$root" '$0 == root || index($0, root "/") == 1' | sort -r)
  for mount in $mounts; do
    umount "$mount" 2>/dev/null || umount -l "$mount" || true
  done
  if findmnt -rn -o TARGET | awk -v root="$root" '$0 == root || index($0, root "/") == 1' | grep -q .; then
    echo "check-release: still mounted under $root; not removing it" >&2
    return 1
  fi
  rm -rf --one-file-system "$root"
}

# Puts the committed project (HEAD of PROJECT) into ROOT at /tallisk.
release_root_copy_project() {
  local root=$1 project=$2
  mkdir -p "$root/tallisk"
  git -C "$project" archive --format=tar HEAD | tar -x -C "$root/tallisk"
}

# Runs COMMAND inside ROOT in a login-like environment of its own.
release_root_run() {
  local root=$1
  shift
  chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    ${CMAKE_BUILD_PARALLEL_LEVEL:+CMAKE_BUILD_PARALLEL_LEVEL=$CMAKE_BUILD_PARALLEL_LEVEL} \
    ${CI:+CI=$CI} "$@"
}

main() {
  [ $# -eq 1 ] || { echo "usage: $0 RELEASE (a Debian code name, e.g. trixie)" >&2; exit 2; }
  [ "$(id -u)" -eq 0 ] || { echo "check-release: run as root" >&2; exit 2; }
  local release=$1 project
  project=$(cd "$(dirname "$0")/.." && pwd)
  ensure_debootstrap
  root=$(mktemp -d "/var/tmp/tallisk-$release.XXXXXX")
  trap 'release_root_remove "$root"' EXIT
  chmod 755 "$root"  # as any machine's /, for the system users inside
  trap 'exit 130' INT
  trap 'exit 143' TERM
  release_root_create "$root" "$release"
  release_root_mount "$root"
  release_root_copy_project "$root" "$project"
  echo "check-release: running bash tools/check.sh on $release in $root"
  release_root_run "$root" /bin/bash -c 'cd /tallisk && bash tools/check.sh'
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  main "$@"
fi
