#!/bin/sh
# Builds the Debian package of the build twice, as `make package` does, into temporary folders,
# and checks it as Debian would: the same bytes both times, lintian silent even at its pedantic,
# experimental and informational tags, no maintainer scripts, and the program, its window, its
# manual and its desktop entry inside, depending on the libraries they link.
# Usage: check_package.sh SOURCE_DIR BUILD_DIR VERSION
set -eu
source=$1 build=$2 version=$3

fail() { echo "package: $*" >&2; exit 1; }
for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
  command -v "$tool" >/dev/null || fail "$tool is missing: make test installs it"
done

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
name=vexilo_${version}_$(dpkg --print-architecture).deb
for run in 1 2; do
  make -s -C "$source" package-files BUILD="$build" PACKAGE_DIR="$out/$run" >/dev/null 2>&1 ||
    fail "make package-files failed"
  [ -f "$out/$run/$name" ] || fail "no $name: $(ls "$out/$run")"
done
deb=$out/1/$name
cmp -s "$deb" "$out/2/$name" || fail "two builds of the package differ: $(sha256sum "$out"/*/"$name")"

contents=$(dpkg-deb -c "$deb")
for file in ./usr/bin/vexilo "./usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/vexilo/vexilo-window.so" \
            ./usr/share/man/man1/vexilo.1.gz ./usr/share/applications/org.vexilo.vexilo.desktop \
            ./usr/share/doc/vexilo/copyright ./usr/share/doc/vexilo/changelog.gz; do
  printf '%s\n' "$contents" | grep -q " $file\$" || fail "the package lacks $file"
done
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6gui6 libmuparser2v5 qt6-qpa-plugins; do
  printf '%s\n' "$depends" | grep -q "$library" || fail "the package does not depend on $library"
done
# The window's module is the program's own, so nothing need run when it comes or goes.
scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -v -x -e ./ -e ./control -e ./md5sums || true)
[ -z "$scripts" ] || fail "the package has maintainer scripts: $scripts"

# Any tag fails, down to the pedantic and informational ones (hardening, unneeded sections).
# Lintian leaves its caches in the temporary folder: here they go with the package.
report=$(TMPDIR="$out" lintian --pedantic -E -I --tag-display-limit 0 \
         --fail-on error,warning,info,pedantic,experimental "$deb" 2>"$out/lintian.err") ||
  fail "lintian: $report $(grep -v 'running with root privileges' "$out/lintian.err")"
echo "package: $name checked"
