#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program and checks the window it opens: 640 x 780, centred, titled "Taktora",
# fixed size. Needs a display with a window manager (scripts/headless).
set -euo pipefail
program=$1
home=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null && wait "$pid"; rm -rf "$home"' EXIT
export XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data ALSOFT_DRIVERS=null
source "$(dirname "$0")/find_window.sh"
"$program" >"$home/out.log" 2>&1 &
pid=$!

window=$(find_window)
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"
read -r screen_w screen_h < <(xdotool getdisplaygeometry)
echo "window ${WIDTH}x${HEIGHT} at ${X},${Y} on ${screen_w}x${screen_h}"
[ "$WIDTH" = 640 ] && [ "$HEIGHT" = 780 ] || { echo "wrong size"; exit 1; }
# Centred within a few pixels (the frame of the window manager shifts the client area).
dx=$(( X + WIDTH / 2 - screen_w / 2 )); dy=$(( Y + HEIGHT / 2 - screen_h / 2 ))
[ "${dx#-}" -le 40 ] && [ "${dy#-}" -le 40 ] || { echo "not centred ($dx, $dy)"; exit 1; }
# Fixed size: the window manager is told min = max = 640 x 780.
xprop -id "$window" WM_NORMAL_HINTS | grep -q 'program specified minimum size: 640 by 780' \
  || { xprop -id "$window" WM_NORMAL_HINTS; echo "resizable"; exit 1; }
xprop -id "$window" WM_NORMAL_HINTS | grep -q 'program specified maximum size: 640 by 780' \
  || { echo "resizable"; exit 1; }
if [ -s "$home/out.log" ]; then echo "unexpected output:"; cat "$home/out.log"; exit 1; fi
echo ok
