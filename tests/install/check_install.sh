#!/bin/sh
# Installs the build into a temporary prefix and checks the tree as the desktop would: every
# file in place, the desktop entry, the metadata and the manual page accepted by their own
# validators, and the manual naming every option that the program's help names. It installs as
# `make install` does, into a prefix with a space in its name, and takes it away again as
# `make uninstall` does.
# Usage: check_install.sh SOURCE_DIR BUILD_DIR APP_ID VERSION
set -eu
source=$1 build=$2 id=$3 version=$4

fail() { echo "install tree: $*" >&2; exit 1; }
for tool in desktop-file-validate appstreamcli man; do
  command -v "$tool" >/dev/null || fail "$tool is missing: make test installs it"
done

top=$(mktemp -d)
trap 'rm -rf "$top"' EXIT
prefix="$top/with space"
make -s -C "$source" install-files BUILD="$build" PREFIX="$prefix" >/dev/null ||
  fail "make install-files into \"$prefix\" failed"

desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
manual=$prefix/share/man/man1/vexilo.1.gz
for file in "$prefix/bin/vexilo" "$desktop" "$metainfo" "$manual"; do
  [ -f "$file" ] || fail "$file was not installed"
done
# The icon at each size that menus, panels and software centres ask for, of that size.
for size in 16 22 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x$size/apps/$id.png
  [ -f "$icon" ] || fail "$icon was not installed"
  # A PNG's width and height are the big-endian words after its signature and IHDR's header.
  pixels=$(od -An -tu1 -j16 -N8 "$icon" |
           awk '{ print $1 * 2^24 + $2 * 2^16 + $3 * 2^8 + $4 "x" $5 * 2^24 + $6 * 2^16 + $7 * 2^8 + $8 }')
  [ "$pixels" = "${size}x$size" ] || fail "$icon is $pixels pixels, not ${size}x$size"
done
[ -x "$prefix/bin/vexilo" ] || fail "bin/vexilo is not executable"
[ "$("$prefix/bin/vexilo" --version)" = "vexilo $version" ] || fail "bin/vexilo --version"
# The window's module is found from the installed program: with a display that nobody serves
# the window gets as far as Qt's own start-up, which names the display.
opened=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:4093 "$prefix/bin/vexilo" 2>&1) &&
  fail "bin/vexilo opened a window on a display that does not exist"
case $opened in
  *":4093"*) ;;
  *) fail "bin/vexilo cannot load its window: $opened" ;;
esac

# Hints count as failures too: one main category, so that the menu shows it once.
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
grep -qx "Categories=Graphics;3DGraphics;" "$desktop" || fail "the desktop entry is not under Graphics"
grep -q "<category>Graphics</category>" "$metainfo" || fail "the metadata is not under Graphics"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry names another icon"
# A file manager's "Open with" hands over the model's file, and the window it opens is known as
# the entry's by its class, which Qt takes from the program's name.
grep -qx "Exec=vexilo %f" "$desktop" || fail "the desktop entry does not start vexilo with a file"
grep -qx "MimeType=model/obj;" "$desktop" || fail "the desktop entry does not open OBJ models"
grep -qx "StartupWMClass=vexilo" "$desktop" || fail "the desktop entry names another window class"

# Pedantic notes and hints count as failures too.
report=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) || fail "appstreamcli: $report"
printf '%s\n' "$report" | grep -q '^[EWIP]: ' && fail "appstreamcli: $report"
# What a software centre shows beside the description: the licence, who makes it, this release
# and the picture of the window.
for element in "<project_license>MIT</project_license>" \
               "<developer_name>The Vexilo developers</developer_name>" \
               "<release version=\"$version\" date=\"[0-9]\{4\}-[0-9][0-9]-[0-9][0-9]\">" \
               "<image type=\"source\" width=\"[0-9]*\" height=\"[0-9]*\">https://[^<]*/screenshot.png</image>"; do
  grep -q "$element" "$metainfo" || fail "the metadata lacks $element"
done

warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
           man --warnings -E UTF-8 -l -Tutf8 -Z "$manual" 2>&1 >/dev/null) || fail "man -l failed"
[ -z "$warnings" ] || fail "the manual page warns: $warnings"
page=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l -P cat "$manual" 2>/dev/null)
for option in $("$prefix/bin/vexilo" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
  printf '%s\n' "$page" | grep -q -- "$option" || fail "the manual page lacks $option"
done
for heading in "EXIT STATUS" "EXAMPLES" "$version"; do
  printf '%s\n' "$page" | grep -q "$heading" || fail "the manual page lacks $heading"
done
# At 80 columns no option name is broken by a hyphen, and the footer carries the release date.
narrow=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l -Tutf8 -P cat "$manual" 2>/dev/null | sed 's/.\x08//g')
broken=$(printf '%s\n' "$narrow" | grep -E -- '--[a-z-]*‐$' || true)
[ -z "$broken" ] || fail "the manual page breaks an option name: $broken"
printf '%s\n' "$narrow" | tail -n 1 | grep -qE '[0-9]{4}-[0-9]{2}-[0-9]{2}' ||
  fail "the manual page's footer has no date"

make -s -C "$source" uninstall BUILD="$build" PREFIX="$prefix" >/dev/null ||
  fail "make uninstall from \"$prefix\" failed"
left=$(find "$prefix" -type f -o -type l -o -type d -name vexilo)
[ -z "$left" ] || fail "make uninstall left $left"
echo "install tree: $prefix checked"
