#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Installs the build into scratch folders, once with DESTDIR and once with a
# --prefix of its own (with spaces, quotes, $ and % in it, which the desktop
# entry must quote), and checks that exactly the program, the desktop entry,
# the icons, the metainfo, the manual page and the doc files land under the
# prefix, that the desktop entry starts the program installed there, and that
# the desktop entry validates without a note of any kind and the metainfo
# without errors or warnings.
# Usage: check-install.sh BUILD_DIR WORK_DIR APP_ID "ICON_SIZES"
set -euo pipefail
build=$1 work=$2 app_id=$3 sizes=$4

fail() { echo "FAIL: $*" >&2; exit 1; }

expected_files() { # the installed files, relative to the prefix
    echo bin/tamblik
    echo "share/applications/$app_id.desktop"
    echo share/man/man6/tamblik.6.gz
    echo share/doc/tamblik/changelog.gz
    echo share/doc/tamblik/copyright
    echo "share/metainfo/$app_id.metainfo.xml"
    echo "share/icons/hicolor/scalable/apps/$app_id.svg"
    for s in $sizes; do echo "share/icons/hicolor/${s}x${s}/apps/$app_id.png"; done
}

# Lists every file and link under $1, relative to $1, sorted.
tree_files() { (cd "$1" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort); }

# The manifest names what the install wrote; all of it must lie under $1.
check_manifest() {
    local root=$1 f
    while IFS= read -r f; do
        case $f in "$root"/*) ;; *) fail "installed outside $root: $f" ;; esac
    done < "$build/install_manifest.txt"
}

rm -rf "$work"
mkdir -p "$work"
expected=$(expected_files | LC_ALL=C sort)

# DESTDIR staging, as a package build does it.
DESTDIR="$work/dest" "${CMAKE:-cmake}" --install "$build" --prefix /usr > "$work/install-destdir.log"
# The manifest names the files without DESTDIR; the tree shows the rest.
check_manifest /usr
[ "$(tree_files "$work/dest")" = "$(expected_files | sed 's|^|usr/|' | LC_ALL=C sort)" ] ||
    fail "DESTDIR tree differs: $(diff <(expected_files | sed 's|^|usr/|' | LC_ALL=C sort) <(tree_files "$work/dest"))"

# A prefix of the user's choosing.
root="$work/a \"game's\" \$prefix at 100%"
"${CMAKE:-cmake}" --install "$build" --prefix "$root" > "$work/install-prefix.log"
check_manifest "$root"
[ "$(tree_files "$root")" = "$expected" ] ||
    fail "prefix tree differs: $(diff <(echo "$expected") <(tree_files "$root"))"

[ -x "$root/bin/tamblik" ] || fail "bin/tamblik is not executable"
for s in $sizes; do
    png=$root/share/icons/hicolor/${s}x${s}/apps/$app_id.png
    file -b "$png" | grep -q "^PNG image data, $s x $s, 8-bit/color RGBA" ||
        fail "$png: $(file -b "$png")"
done
file -b "$root/share/icons/hicolor/scalable/apps/$app_id.svg" | grep -q "SVG" ||
    fail "the scalable icon is not an SVG"

# The entry, the icon and the metainfo name one another by the one id.
desktop=$root/share/applications/$app_id.desktop
metainfo=$root/share/metainfo/$app_id.metainfo.xml
key() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(key Icon)" = "$app_id" ] || fail "desktop Icon is '$(key Icon)'"
[ "$(key StartupWMClass)" = "$app_id" ] || fail "desktop StartupWMClass is '$(key StartupWMClass)'"
# The program a menu would start, read with the entry's own escaping and
# quoting rules.
exec_program() {
    python3 - "$1" <<'PY'
import re, sys
value = next(l[5:].rstrip("\n") for l in open(sys.argv[1], encoding="utf-8") if l.startswith("Exec="))
# The value's escapes first; then the first argument, unquoted, where inside
# double quotes a backslash takes the ", `, $ or \ after it as it is; then the
# field codes' doubled %.
escapes = {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}
value = re.sub(r"\\(.)", lambda m: escapes.get(m.group(1), m.group(0)), value)
if value.startswith('"'):
    quoted = re.match(r'"((?:[^"\\]|\\["`$\\])*)"', value)
    if not quoted:
        sys.exit(f"unbalanced quoting in Exec={value}")
    program = re.sub(r'\\(["`$\\])', r"\1", quoted.group(1))
else:
    program = value.split(" ")[0]
print(program.replace("%%", "%"))
PY
}
program=$(exec_program "$desktop")
[ "$program" = "$root/bin/tamblik" ] || fail "desktop Exec '$(key Exec)' starts '$program', not $root/bin/tamblik"
[ "$(exec_program "$work/dest/usr/share/applications/$app_id.desktop")" = /usr/bin/tamblik ] ||
    fail "the staged desktop entry does not start /usr/bin/tamblik"
grep -q "<id>$app_id</id>" "$metainfo" || fail "metainfo id is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "metainfo does not launch $app_id.desktop"

# desktop-file-validate's hints (two main categories, say) are faults a menu
# shows; appstreamcli's info and pedantic notes are not.
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"

appstream() { # ARGS...: one appstreamcli run, which must report no error or warning
    local out
    out=$(appstreamcli "$@" 2>&1) || fail "appstreamcli $*: $out"
    echo "appstreamcli $*:"
    echo "$out"
    if grep -Eq '^ *[EW]: ' <<<"$out"; then fail "appstreamcli $* reports errors or warnings"; fi
}
appstream validate --no-net --pedantic "$metainfo"
appstream validate-tree --no-net "$work/dest"
echo "install tree OK"
