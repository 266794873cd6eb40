#!/bin/bash
# Fetches into OUT the Debian source packages of the libraries that the desktop builds with, one
# for each -dev package named, at the version of that package installed here, so that the page
# compiles the very code the desktop links. Each is unpacked, Debian's patches applied, as
# OUT/SOURCE, and fetched again only when the installed version changes.
#
# The machine's apt set-up is read, never changed: apt is given a sources list of this build's
# own, the machine's lists with each "deb" made "deb-src", and keeps its lists, cache and
# downloads under OUT/apt.
#   web/debian-sources.sh OUT DEV-PACKAGE...
set -euo pipefail

mkdir -p "$1"
out=$(cd "$1" && pwd) # apt reads a relative folder as one under /etc/apt
shift
apt=$out/apt
options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/sources.list.d"
         -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache"
         -o "APT::Sandbox::User=$(id -un)" -q)

wanted=()
for dev in "$@"; do
  read -r source version < <(dpkg-query -W -f='${source:Package} ${source:Version}\n' "$dev") || {
    echo "$dev is not installed: its version is the one the page must compile" >&2
    exit 1
  }
  [ "$(cat "$out/$source.version" 2>/dev/null)" = "$version" ] || wanted+=("$source=$version")
done
[ ${#wanted[@]} -gt 0 ] || exit 0

mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
sed -n 's/^deb[[:space:]]/deb-src /p' /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
  2>/dev/null > "$apt/sources.list" || true
for file in /etc/apt/sources.list.d/*.sources; do
  [ -e "$file" ] && sed 's/^Types:.*/Types: deb-src/' "$file" > "$apt/sources.list.d/${file##*/}"
done
apt-get "${options[@]}" update

for pinned in "${wanted[@]}"; do
  source=${pinned%%=*}
  fetch=$out/$source.fetch
  rm -rf "$fetch" "$out/$source" "$out/$source.version"
  mkdir -p "$fetch"
  (cd "$fetch" && apt-get "${options[@]}" source "$pinned")
  unpacked=$(find "$fetch" -mindepth 1 -maxdepth 1 -type d)
  mv "$unpacked" "$out/$source"
  rm -rf "$fetch"
  echo "${pinned#*=}" > "$out/$source.version"
done
