#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs into a temporary prefix and starts the installed program from there; the desktop
# file must pass desktop-file-validate.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
home=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null && wait "$pid"; rm -rf "$prefix" "$home"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/taktora share/applications/org.taktora.Taktora.desktop \
         share/icons/hicolor/scalable/apps/org.taktora.Taktora.svg \
         share/metainfo/org.taktora.Taktora.metainfo.xml; do
  [ -e "$prefix/$f" ] || { echo "missing $f"; exit 1; }
done
desktop-file-validate "$prefix/share/applications/org.taktora.Taktora.desktop"
export XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data ALSOFT_DRIVERS=null
source "$(dirname "$0")/find_window.sh"
# Started from elsewhere, so nothing of the build tree is found by accident.
(cd / && exec "$prefix/bin/taktora") &
pid=$!
find_window >/dev/null
kill -0 "$pid"
echo ok
