# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the start-up tests: find_window prints the visible "Taktora" window of process
# $pid. xdotool aborts when a window it inspects vanishes meanwhile, so it is asked again until
# it answers (up to 20 s).
find_window() {
  for _ in $(seq 1 40); do
    xdotool search --onlyvisible --pid "$pid" --name '^Taktora$' 2>/dev/null | head -n1 | grep . && return 0
    sleep 0.5
  done
  return 1
}
