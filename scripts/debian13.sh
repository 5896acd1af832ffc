#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Builds and tests this tree in a Debian 13 "trixie" root (Qt 6.8, GCC 14,
# clang-tidy 19, clazy 1.13): the build with warnings as errors, the CTest
# suite and the static checks.
#
# The root is made once by debootstrap from this machine's own Debian mirror
# (read from /etc/apt/sources.list and sources.list.d) in a fixed place
# outside the checkout, $TAMBLIK_TRIXIE_ROOT or /var/cache/tamblik/trixie, and
# reused by later runs once its marker says it was made whole and it still
# answers as a sound Debian 13. The project's packages are installed in it by
# scripts/install-deps.sh, so only what is missing is fetched. /proc, /sys,
# /dev and the rest are mounted only for the run, in a mount namespace of its
# own, so they go away with it whatever happens. Needs root (uses sudo).
#
# Usage: debian13.sh [--prepare]
#   --prepare  only make the root and install the packages in it
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)

if [ "$(id -u)" -ne 0 ]; then
    exec sudo --preserve-env=TAMBLIK_TRIXIE_ROOT "$0" "$@"
fi

root=${TAMBLIK_TRIXIE_ROOT:-/var/cache/tamblik/trixie}
marker=$root/.tamblik-root-complete
prepare_only=0
[ "${1:-}" = "--prepare" ] && prepare_only=1

# The URI of the machine's own Debian archive for SUITE, from one-line and
# deb822 sources alike; empty when none names that suite.
source_uri() {
    local suite=$1 f
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [ -r "$f" ] || continue
        case $f in
        *.sources)
            awk -v want="$suite" '
                function flush() {
                    if (types ~ /(^| )deb( |$)/ && (" " suites " ") ~ (" " want " ") && uri != "") { print uri; found = 1; exit }
                    types = ""; suites = ""; uri = ""
                }
                /^[ \t]*$/ { flush(); next }
                /^Types:/ { sub(/^Types:[ \t]*/, ""); types = $0 }
                /^Suites:/ { sub(/^Suites:[ \t]*/, ""); suites = $0 }
                /^URIs:/ { sub(/^URIs:[ \t]*/, ""); split($0, u, /[ \t]+/); uri = u[1] }
                END { if (!found) flush() }' "$f"
            ;;
        *)
            awk -v want="$suite" '
                $1 == "deb" {
                    i = 2
                    if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
                    if ($(i + 1) == want) { print $i; exit }
                }' "$f"
            ;;
        esac
    done | head -n 1
}

codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
mirror=$(source_uri "$codename")
mirror=${mirror:-http://deb.debian.org/debian}
security=$(source_uri "$codename-security")
security=${security:-${mirror%/debian}/debian-security}

mounted_under() {
    awk -v r="$1" '$2 == r || index($2, r "/") == 1 { print $2 }' /proc/mounts
}

root_is_sound() {
    [ -f "$marker" ] || return 1
    [ "$(cut -d. -f1 "$root/etc/debian_version" 2>/dev/null)" = 13 ] || return 1
    chroot "$root" /usr/bin/dpkg --audit >/dev/null 2>&1 || return 1
    [ -z "$(chroot "$root" /usr/bin/dpkg --audit 2>/dev/null)" ]
}

make_root() {
    local new=$root.new
    if [ -n "$(mounted_under "$new")" ] || [ -n "$(mounted_under "$root")" ]; then
        echo "debian13: something is mounted under $root; not touching it" >&2
        exit 1
    fi
    rm -rf --one-file-system "$new" "$root"
    mkdir -p "$new"
    echo "debian13: making a Debian 13 root in $root from $mirror"
    debootstrap --variant=minbase trixie "$new" "$mirror"
    rm -f "$new"/etc/apt/sources.list
    cat >"$new"/etc/apt/sources.list.d/debian.sources <<EOF
Types: deb
URIs: $mirror
Suites: trixie trixie-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: $security
Suites: trixie-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    # No service starts inside the root; fetched packages are kept for the next run.
    printf '#!/bin/sh\nexit 101\n' >"$new"/usr/sbin/policy-rc.d
    chmod 755 "$new"/usr/sbin/policy-rc.d
    rm -f "$new"/etc/apt/apt.conf.d/docker-clean
    echo 'Binary::apt::APT::Keep-Downloaded-Packages "true";' >"$new"/etc/apt/apt.conf.d/10keep-packages
    mv "$new" "$root"
    date -u +%FT%TZ >"$marker"
}

# Runs "bash -c SCRIPT" in the root, in a mount namespace of its own with
# /proc, /sys, /dev, /dev/shm and /tmp mounted: the mounts end with it. With
# --isolated, also in a network namespace of its own with only loopback up:
# X servers' abstract sockets (@/tmp/.X11-unix/Xn) live in the network
# namespace, not in /tmp, so without it a server started in the root and one
# started on the machine at the same time, each seeing only its own /tmp's lock
# files, could take the same display, and clients meet the other's server.
in_root() { # [--isolated] SCRIPT
    local net=()
    if [ "$1" = --isolated ]; then
        net=(--net)
        shift
    fi
    cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
    unshare --mount "${net[@]}" --propagation private -- /bin/bash -euo pipefail -c '
        root=$1 isolated=$2; shift 2
        cleanup() { umount -R "$root/dev" "$root/proc" "$root/sys" "$root/tmp" 2>/dev/null || true; }
        trap cleanup EXIT
        mount -t proc proc "$root/proc"
        mount -t sysfs sysfs "$root/sys"
        mount --rbind /dev "$root/dev"
        mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
        mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
        [ "$isolated" = 0 ] || chroot "$root" /usr/sbin/ip link set lo up
        chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin \
            LANG=C.UTF-8 TERM="${TERM:-dumb}" /bin/bash -euo pipefail -c "$@"
    ' in_root "$root" "${#net[@]}" "$@"
}

mkdir -p "$(dirname "$root")"
exec 9>"$root.lock"
# One run at a time: it checks or makes the root, then builds in the same
# place each time, so the compiler cache kept in the root serves the next run.
flock 9
if ! root_is_sound; then
    make_root
fi
work=$root/home/tamblik
rm -rf --one-file-system "$work"
mkdir -p "$work"
trap 'rm -rf --one-file-system "$work"' EXIT
# The tree as it stands, uncommitted changes included, without build folders.
git -C "$src" ls-files -z --cached --others --exclude-standard |
    (cd "$src" && tar --null -T - -cf -) | tar -xf - -C "$work"

# The packages need the network; the build and the tests have none but their
# own loopback.
in_root "cd /home/tamblik && ./scripts/debian13-inside.sh --prepare"
if [ "$prepare_only" = 0 ]; then
    in_root --isolated "cd /home/tamblik && ./scripts/debian13-inside.sh --installed"
fi
