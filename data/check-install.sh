#!/usr/bin/env bash
# Installs the build into scratch folders, once with DESTDIR and once with a
# --prefix of its own, and checks that exactly the program, the desktop entry,
# the icons and the metainfo land under the prefix, and that the desktop
# entry and the metainfo validate without errors or warnings.
# Usage: check-install.sh BUILD_DIR WORK_DIR APP_ID "ICON_SIZES"
set -euo pipefail
build=$1 work=$2 app_id=$3 sizes=$4

fail() { echo "FAIL: $*" >&2; exit 1; }

expected_files() { # the installed files, relative to the prefix
    echo bin/tamblik
    echo "share/applications/$app_id.desktop"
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
"${CMAKE:-cmake}" --install "$build" --prefix "$work/prefix" > "$work/install-prefix.log"
check_manifest "$work/prefix"
[ "$(tree_files "$work/prefix")" = "$expected" ] ||
    fail "prefix tree differs: $(diff <(echo "$expected") <(tree_files "$work/prefix"))"

root=$work/prefix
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
[ -x "$root/bin/$(key Exec | cut -d' ' -f1)" ] || fail "desktop Exec '$(key Exec)' is not installed"
grep -q "<id>$app_id</id>" "$metainfo" || fail "metainfo id is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "metainfo does not launch $app_id.desktop"

# The validators print hints, info and pedantic notes too; only errors and
# warnings fail.
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -n "$out" ] && echo "$out"
if grep -Eq ': (error|warning):' <<<"$out"; then fail "desktop-file-validate: $out"; fi

for what in "validate --no-net --pedantic $metainfo" "validate-tree --no-net $work/dest"; do
    # shellcheck disable=SC2086
    out=$(appstreamcli $what 2>&1) || fail "appstreamcli $what: $out"
    echo "appstreamcli $what:"
    echo "$out"
    if grep -Eq '^ *[EW]: ' <<<"$out"; then fail "appstreamcli $what reports errors or warnings"; fi
done
echo "install tree OK"
