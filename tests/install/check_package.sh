#!/bin/sh
# Builds the Debian package of the build into a temporary folder, as `make package` does, and
# checks it as Debian would: lintian finds no error, and it holds the program, its window, its
# manual and its desktop entry, depending on the libraries they link.
# Usage: check_package.sh BUILD_DIR VERSION
set -eu
build=$1 version=$2

fail() { echo "package: $*" >&2; exit 1; }
for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
  command -v "$tool" >/dev/null || fail "$tool is missing: make test installs it"
done

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cpack -G DEB -B "$out" --config "$build/CPackConfig.cmake" >/dev/null || fail "cpack failed"
deb=$out/vexilo_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$out")"

contents=$(dpkg-deb -c "$deb")
for file in ./usr/bin/vexilo ./usr/lib/vexilo/vexilo-window.so ./usr/share/man/man1/vexilo.1.gz \
            ./usr/share/applications/org.vexilo.vexilo.desktop ./usr/share/doc/vexilo/copyright; do
  printf '%s\n' "$contents" | grep -q " $file\$" || fail "the package lacks $file"
done
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6gui6 libmuparser2v5 qt6-qpa-plugins; do
  printf '%s\n' "$depends" | grep -q "$library" || fail "the package does not depend on $library"
done

errors=$(lintian --tag-display-limit 0 "$deb" 2>/dev/null | grep '^E:' || true)
[ -z "$errors" ] || fail "lintian: $errors"
echo "package: $(basename "$deb") checked"
