#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the tree's licences with licensecheck, then builds the Debian package from a release
# build and checks it as a user's machine would see it: lintian without errors or warnings, one
# maintainer in its control file, changelog and copyright file, exactly the expected files, a
# dependency for every QML module the interface imports, dependencies apt can satisfy, valid
# desktop and AppStream files, and the program started from an unpacked copy, found through the
# desktop entry's command, loading only Qt plugins and QML modules of packages it depends on.
# Needs a display with a window manager (scripts/headless). Argument: the release build folder.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd)
root=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null && wait "$pid"; rm -rf "$root"' EXIT
fail() { echo "package: $*"; exit 1; }

# Licences, as licensecheck reads them from the first lines of every tracked text file: each
# source file GPL-3.0-or-later (licensecheck shortens the SPDX tag to GPL-3), and any licence
# found in another file the one packaging/copyright gives it (its last matching Files: line).
# packaging/copyright itself quotes several; licensecheck does not know the font's.
files_licence=$(awk '/^Files:/ { sub(/^Files: */, ""); files = $0 }
  /^License:/ && files != "" { sub(/^License: */, ""); n = split(files, f, " ")
                               for (i = 1; i <= n; i++) print f[i] "\t" $0; files = "" }' \
  "$source/packaging/copyright.in")
licence_of() {
  local pattern licence found=""
  while IFS=$'\t' read -r pattern licence; do
    # shellcheck disable=SC2053 # a glob: DEP-5's * matches across folders, as [[ == ]] does
    [[ $1 == $pattern ]] && found=$licence
  done <<<"$files_licence"
  echo "$found"
}
mapfile -t sources < <("$source/scripts/source-files")
[ ${#sources[@]} -gt 0 ] || fail "scripts/source-files found no files"
declare -A is_source
for file in "${sources[@]}"; do is_source[$file]=1; done
# licensecheck spends its time file by file: one process per core, each on its share.
mapfile -d '' -t tracked < <(git -C "$source" ls-files -z -- ':!*.png' ':!*.ttf')
cores=$(nproc)
share=$(((${#tracked[@]} + cores - 1) / cores))
checks=()
for ((i = 0; i * share < ${#tracked[@]}; i++)); do
  (cd "$source" && exec licensecheck --machine --check . --lines 20 --tail 0 \
    --shortname-scheme=spdx -- "${tracked[@]:i*share:share}") >"$root/licences.$i" &
  checks+=($!)
done
for check in "${checks[@]}"; do wait "$check" || fail "licensecheck failed"; done
found=$(cat "$root"/licences.*)
wrong=()
while IFS=$'\t' read -r file licence _; do
  if [ -n "${is_source[$file]:-}" ]; then
    [[ $licence =~ ^GPL-3(\.0-or-later)?$ ]] || wrong+=("$file: $licence, not GPL-3.0-or-later")
    continue
  fi
  if [ "$licence" = UNKNOWN ] || [ "$file" = packaging/copyright.in ]; then continue; fi
  expected=$(licence_of "$file")
  case $expected in
    GPL-3+) [[ $licence =~ ^GPL-3(\.0-or-later)?$ ]] ;;
    CC0-1.0) [ "$licence" = CC0-1.0 ] ;;
    *) true ;;
  esac || wrong+=("$file: $licence, packaging/copyright says $expected")
done <<<"$found"
[ ${#wrong[@]} -eq 0 ] || fail "licences:$(printf '\n  %s' "${wrong[@]}")"
echo "licensecheck: $(wc -l <<<"$found") files, ${#sources[@]} sources GPL-3.0-or-later"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$build/taktora_${version}_$(dpkg --print-architecture).deb
rm -f "$deb"
(cd "$build" && cpack -G DEB >"$root/cpack.log") || { cat "$root/cpack.log"; fail "cpack failed"; }
[ -f "$deb" ] || fail "cpack made no $(basename "$deb")"
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"

# Errors and warnings fail; the rest is shown.
lintian --fail-on error,warning --info "$deb" || fail "lintian reports errors or warnings"
echo "lintian: no errors, no warnings"

# One maintainer, as the configure step filled it in: the package's field, the changelog's
# trailer line and the copyright file's contact.
maintainer=$(dpkg-deb -f "$deb" Maintainer)
signed=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/taktora/changelog.gz |
  gzip -dc | grep -m1 '^ -- ')
[[ $signed == " -- $maintainer  "* ]] || fail "the changelog is signed '$signed', not $maintainer"
# Read whole before matching: grep -q would end at the first match and fail the pipe's writer.
copyright=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/taktora/copyright)
grep -qxF "Upstream-Contact: $maintainer" <<<"$copyright" ||
  fail "the copyright file does not name $maintainer"
echo "Maintainer: $maintainer"

# Exactly these files: nothing of the build tree, no headers or static libraries.
man=usr/share/man/man1
private=usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/taktora
expected="usr/bin/taktora
usr/bin/taktora-render
$private/libApp.so
$private/libtaktora_listen.so
usr/share/applications/org.taktora.Taktora.desktop
usr/share/doc/taktora/changelog.gz
usr/share/doc/taktora/copyright
usr/share/icons/hicolor/scalable/apps/org.taktora.Taktora.svg
$man/taktora-render.1.gz
$man/taktora.1.gz
usr/share/metainfo/org.taktora.Taktora.metainfo.xml"
actual=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | LC_ALL=C sort)
diff <(echo "$expected" | LC_ALL=C sort) <(echo "$actual") || fail "unexpected contents"

# Every QML module the interface imports comes with a dependency on the package that ships it.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
qml=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/qt6/qml
modules=$(grep -rhoE '^\s*import Qt[A-Za-z.]*' --include='*.qml' "$source/src" | awk '{print $2}' |
  sort -u)
for module in $modules; do
  owner=$(dpkg -S "$qml/${module//.//}/qmldir" 2>/dev/null | cut -d: -f1) ||
    fail "no installed package ships the QML module $module"
  grep -qE "(^|[ ,|])$owner([ ,(|]|$)" <<<"$depends" || fail "no dependency on $owner ($module)"
done
for library in libc6 libqt6quick6 libopenal1 libicu72 libaubio5 libsndfile1 libsamplerate0; do
  grep -qE "(^|[ ,])$library[ ,(]" <<<"$depends, " || fail "no dependency on $library"
done
# apt could install it here: every dependency exists in a version that fits.
apt-get install --simulate -q "$deb" >"$root/apt.log" 2>&1 || { cat "$root/apt.log"; fail "apt"; }

dpkg-deb -x "$deb" "$root/tree"
# Warnings and hints fail too: desktop-file-validate prints them but exits 0.
report=$(desktop-file-validate "$root/tree/usr/share/applications/org.taktora.Taktora.desktop" 2>&1) &&
  [ -z "$report" ] || fail "desktop-file-validate: $report"
appstreamcli validate --no-net --strict --explain \
  "$root/tree/usr/share/metainfo/org.taktora.Taktora.metainfo.xml" >"$root/as.log" 2>&1 ||
  { cat "$root/as.log"; fail "appstreamcli validate"; }
for page in taktora taktora-render; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/tree/$man/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man page $page: $warnings"
done

# The unpacked programs find their library beside them, not in the build tree.
for program in taktora taktora-render; do
  runpath=$(readelf -d "$root/tree/usr/bin/$program" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
  [ "$runpath" = "\$ORIGIN/../${private#usr/}" ] || fail "$program RUNPATH is '$runpath'"
done
loaded=$(ldd "$root/tree/usr/bin/taktora" | awk '$1 == "libApp.so" { print $3 }')
[ "$(realpath -m "$loaded")" = "$root/tree/$private/libApp.so" ] ||
  fail "the unpacked taktora loads libApp.so from '$loaded'"
# aubio and all it brings load only with the listening library, never at start.
for binary in usr/bin/taktora "$private/libApp.so"; do
  ! readelf -d "$root/tree/$binary" | grep -q 'NEEDED.*libaubio' || fail "$binary links aubio"
done
"$root/tree/usr/bin/taktora-render" plan --start 80 --end 100 --minutes 1 | grep -q '^total' ||
  fail "taktora-render plan"

# Started as the menu starts it: the desktop entry's command, looked up on PATH.
exec_line=$(sed -n 's/^Exec=//p' "$root/tree/usr/share/applications/org.taktora.Taktora.desktop")
[ "$exec_line" = taktora ] || fail "Exec is '$exec_line'"
program=$(PATH="$root/tree/usr/bin:$PATH" command -v "$exec_line")
[ "$program" = "$root/tree/usr/bin/taktora" ] || fail "Exec finds $program"
(cd / && "$here/startup_window.sh" "$program")

# Every Qt plugin and QML module the running program has loaded comes from a package it
# depends on, directly or through the libraries dpkg-shlibdeps found.
export XDG_CONFIG_HOME=$root/config XDG_DATA_HOME=$root/data ALSOFT_DRIVERS=null
source "$here/find_window.sh"
(cd / && exec "$program") >"$root/run.log" 2>&1 &
pid=$!
find_window >/dev/null || { cat "$root/run.log"; fail "no window"; }
loaded=$(awk '$6 ~ /\/qt6\/(qml|plugins)\// { print $6 }' "/proc/$pid/maps" | sort -u)
[ -n "$loaded" ] || fail "no Qt plugin seen loaded"
for file in $loaded; do
  owner=$(dpkg -S "$file" | cut -d: -f1)
  grep -qE "(^|[ ,|])$owner([ ,(|]|$)" <<<"$depends" || fail "$file of $owner, no dependency"
done
echo "loaded Qt plugins and QML modules: $(wc -w <<<"$loaded"), all from dependencies"
