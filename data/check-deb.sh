#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Packages the build with cpack into a scratch folder and checks the .deb
# with dpkg-deb alone (nothing is installed): its file list (the program in
# /usr/games, where Debian keeps games, and the desktop entry starting it
# there), the program's lack of a library search path of its own, its fields,
# and that its Depends name each package once, the shared libraries the binary
# links against and every package holding a QML module the layout loads,
# directly or through the modules it pulls in. check-lintian.sh then lints
# the package left in WORK_DIR.
# Usage: check-deb.sh BUILD_DIR WORK_DIR APP_ID "ICON_SIZES" QML_SOURCE_DIR
set -euo pipefail
build=$1 work=$2 app_id=$3 sizes=$4 qml_src=$5

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
"${CPACK:-cpack}" --config "$build/CPackConfig.cmake" -G DEB -B "$work" > "$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack failed"; }
debs=("$work"/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then fail "expected one .deb in $work: ${debs[*]}"; fi
deb=${debs[0]}
echo "package: $deb"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tamblik ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = 1.0 ] || fail "Version is '$(field Version)'"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"

# Files only (directories are implied), all under /usr.
expected=$( {
    echo ./usr/games/tamblik
    echo "./usr/share/applications/$app_id.desktop"
    echo ./usr/share/man/man6/tamblik.6.gz
    echo ./usr/share/doc/tamblik/changelog.gz
    echo ./usr/share/doc/tamblik/copyright
    echo "./usr/share/metainfo/$app_id.metainfo.xml"
    echo "./usr/share/icons/hicolor/scalable/apps/$app_id.svg"
    for s in $sizes; do echo "./usr/share/icons/hicolor/${s}x${s}/apps/$app_id.png"; done
} | LC_ALL=C sort)
actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | LC_ALL=C sort)
[ "$actual" = "$expected" ] || fail "package files differ: $(diff <(echo "$expected") <(echo "$actual"))"
dpkg-deb -c "$deb" | awk '$1 ~ /^-/ && $6 == "./usr/games/tamblik" && $1 !~ /x/ { exit 1 }' ||
    fail "the program is not executable in the package"

dpkg-deb -x "$deb" "$work/root"
exec_line=$(grep '^Exec=' "$work/root/usr/share/applications/$app_id.desktop")
[ "$exec_line" = "Exec=/usr/games/tamblik" ] || fail "the packaged desktop entry has $exec_line"
# Qt and the C++ library come from the system's library path; a search path
# of the program's own would let a folder beside it override them.
search_path=$(readelf -d "$work/root/usr/games/tamblik" | grep -E '\((RPATH|RUNPATH)\)' || true)
[ -z "$search_path" ] || fail "the program carries a library search path: $search_path"

depends=$(field Depends)
echo "Depends: $depends"
# Names only, one a line, without versions or alternatives.
all_names=$(tr '|' ',' <<<"$depends" | tr ',' '\n' | sed 's/(.*)//; s/^ *//; s/ *$//; /^$/d' | LC_ALL=C sort)
twice=$(uniq -d <<<"$all_names")
[ -z "$twice" ] || fail "Depends names $(tr '\n' ' ' <<<"$twice")more than once"
names=$(uniq <<<"$all_names")
need() { grep -qx "$1" <<<"$names" || fail "Depends lacks $1 ($2)"; }

# The package that holds the library SONAME the packaged program links, as
# dpkg-shlibdeps names it on this system (libqt6core6 on Debian 12,
# libqt6core6t64 on Debian 13).
package_of() {
    local path
    path=$(ldd "$work/root/usr/games/tamblik" | awk -v so="$1" '$1 == so { print $3; exit }')
    [ -n "$path" ] || fail "the program does not link $1"
    path=$(readlink -f "$path")
    dpkg -S "$path" 2>/dev/null | head -n1 | cut -d: -f1 | grep . ||
        fail "no package holds $path"
}

# What dpkg-shlibdeps works out from the binary.
need libc6 "linked"
qt_core=$(package_of libQt6Core.so.6)
qt_quick=$(package_of libQt6Quick.so.6)
qt_svg=$(package_of libQt6Svg.so.6)
need "$qt_core" "linked"
need "$qt_quick" "linked"
# What the program loads by name; it also links it.
need "$qt_svg" "holds the SVG image and icon plugins"
need fonts-comic-neue "the labels' font"
need qt6-wayland "the Wayland platform, chosen where the compositor frames windows"

# Every QML module the layout imports, and what those load in turn (their
# qmldir imports and dependencies, and the imports of their QML files), must
# be in a package the game depends on.
qml_root=$(qtpaths6 --query QT_INSTALL_QML)
own="GameRules GameUi"
imports_of_files() { sed -n 's/^[ \t]*import[ \t]\{1,\}\([A-Za-z][A-Za-z0-9_.]*\).*/\1/p' "$@" 2>/dev/null || true; }
mapfile -t layout_files < <(find "$qml_src" -name '*.qml')
[ ${#layout_files[@]} -gt 0 ] || fail "no QML files under $qml_src"
queue=$(imports_of_files "${layout_files[@]}" | LC_ALL=C sort -u)
[ -n "$queue" ] || fail "no QML imports found under $qml_src"
seen=" $own "
while [ -n "$queue" ]; do
    uri=$(head -n1 <<<"$queue")
    queue=$(tail -n +2 <<<"$queue")
    case $seen in *" $uri "*) continue ;; esac
    seen="$seen$uri "
    dir=$qml_root/${uri//.//}
    [ -f "$dir/qmldir" ] || fail "QML module $uri is not installed here ($dir/qmldir)"
    pkg=$(dpkg -S "$dir/qmldir" | cut -d: -f1)
    need "$pkg" "holds QML module $uri"
    more=$( {
        sed -n 's/^\(import\|depends\)[ \t]\{1,\}\([A-Za-z][A-Za-z0-9_.]*\).*/\2/p' "$dir/qmldir"
        imports_of_files "$dir"/*.qml
    } | LC_ALL=C sort -u)
    [ -n "$more" ] && queue=$(printf '%s\n%s\n' "$queue" "$more" | sed '/^$/d')
done
echo "QML modules checked:$seen"
echo "package OK"
