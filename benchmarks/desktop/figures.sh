#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the desktop figures of the optimized build that `scripts/run` makes, beside a bare Qt Quick
# window: start-up to a visible window, resident memory, CPU when stopped, and while the metronome
# plays 120 BPM 4/4 the whole process's CPU, the interface thread's CPU and the frames per second
# from Qt's render-loop log. Plain tools only: /proc accounting, xdotool, the log.
# Needs a display with a window manager:   scripts/headless benchmarks/desktop/figures.sh
# These are figures to read, not a pass/fail test; quote medians on a quiet machine.
set -euo pipefail
cd "$(dirname "$0")/../.."

release=${TAKTORA_RELEASE_BUILD:-build/release}
scripts/configure-release "$release" >/dev/null
cmake --build "$release" >/dev/null
cmake -S benchmarks/desktop/bare -B build/bare -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/bare >/dev/null
taktora=$release/bin/taktora
bare=build/bare/bare-window

work=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# A fresh user each time, silent audio that still advances (OpenAL Soft's null device).
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data ALSOFT_DRIVERS=null
export QT_MESSAGE_PATTERN='%{time process} %{category} %{message}'

ticks=$(getconf CLK_TCK)
# utime + stime in clock ticks of a process (all its threads) or of one of its threads.
cpu_ticks() {
  local stat=/proc/$1/stat
  [ -n "${2:-}" ] && stat=/proc/$1/task/$2/stat
  # After "pid (name) " the state is field 1, so utime and stime are fields 12 and 13.
  sed 's/^.*) //' "$stat" | awk '{ print $12 + $13 }'
}
now() { date +%s.%N; }
calc() { awk "BEGIN { print $* }"; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# A frame is drawn only when the picture changes: the gaps between frames drawn in a row (under
# 80 ms; longer ones lie between flashes) in log $1 over the 10 s from second $2 give the rate
# while the lights move.
gaps() {
  awk -v from="$2" '/[Ff]rame rendered/ { t = $1 + 0; if (t >= from && t < from + 10) {
       if (last != "" && t - last < 0.08) print 1000 * (t - last); last = t } }' "$1"
}

# Starts $1 with its log in $2 and waits for its visible window; sets pid, window and elapsed
# (seconds from start to the visible window).
start() {
  local t0 t1
  rm -rf "$work/config" "$work/data"
  if [ -n "${settings:-}" ]; then
    mkdir -p "$work/config/Taktora"
    printf '[General]\n%s\n' "$settings" >"$work/config/Taktora/Taktora.conf"
  fi
  t0=$(now)
  "$1" >"$2" 2>&1 &
  pid=$!
  window=""
  for _ in $(seq 1 2000); do
    window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    sleep 0.005
  done
  t1=$(now)
  [ -n "$window" ] || { echo "no window from $1" >&2; exit 1; }
  elapsed=$(calc "$t1 - $t0")
}
stop() { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; pid=""; }

# Percent of one core used by the process (or thread) over $3 seconds.
cpu_percent() {
  local a b
  a=$(cpu_ticks "$1" "${2:-}")
  sleep "$3"
  b=$(cpu_ticks "$1" "${2:-}")
  calc "($b - $a) * 100 / $ticks / $3"
}

echo "Start-up, 5 pairs (each pair: Taktora, then the bare window)"
: >"$work/start_t"; : >"$work/start_b"; : >"$work/ratio"
for _ in 1 2 3 4 5; do
  start "$taktora" "$work/t.log"; t=$elapsed; stop
  start "$bare" "$work/b.log"; b=$elapsed; stop
  echo "$t" >>"$work/start_t"; echo "$b" >>"$work/start_b"; calc "$t / $b" >>"$work/ratio"
done

start "$bare" "$work/b.log"
sleep 3
rss_bare=$(awk '/VmRSS/ { print $2 }' "/proc/$pid/status")
idle_bare=$(cpu_percent "$pid" "" 10)
stop

export QT_LOGGING_RULES="qt.scenegraph.time.renderloop=true"
start "$taktora" "$work/t.log"
sleep 3
rss_taktora=$(awk '/VmRSS/ { print $2 }' "/proc/$pid/status")
idle_taktora=$(cpu_percent "$pid" "" 10)
# Space starts the metronome (120 BPM 4/4 for a fresh user).
xdotool windowfocus --sync "$window" key space
sleep 2

ui_a=$(cpu_ticks "$pid" "$pid"); all_a=$(cpu_ticks "$pid")
since=$(ps -o etimes= -p "$pid" | tr -d ' ')
sleep 10
ui_b=$(cpu_ticks "$pid" "$pid"); all_b=$(cpu_ticks "$pid")
stop

# The same with the beat flash on (off for a fresh user): the whole dial brightens on every beat
# and fades over 120 ms, so each beat asks for a run of frames.
settings="flashEnabled=true" start "$taktora" "$work/f.log"
sleep 3
xdotool windowfocus --sync "$window" key space
sleep 2
flash_a=$(cpu_ticks "$pid")
flash_since=$(ps -o etimes= -p "$pid" | tr -d ' ')
sleep 10
flash_b=$(cpu_ticks "$pid")
stop
flash_playing=$(calc "($flash_b - $flash_a) * 100 / $ticks / 10")
gaps "$work/f.log" "$flash_since" >"$work/flash_gaps"
awk -v from="$flash_since" '/[Ff]rame rendered/ { s = int($1); if (s >= from && s < from + 10) n++ }
     END { print n / 10 }' "$work/f.log" >"$work/flash_fps"

playing=$(calc "($all_b - $all_a) * 100 / $ticks / 10")
interface=$(calc "($ui_b - $ui_a) * 100 / $ticks / 10")
# Frames per whole second of the measured window, from the log's process-relative time stamps.
awk -v from="$since" '/[Ff]rame rendered/ { s = int($1); if (s >= from && s < from + 10) n[s]++ }
     END { for (s in n) print n[s] }' "$work/t.log" >"$work/fps"
gaps "$work/t.log" "$since" >"$work/gaps"
# The render loop's phases of each frame, in ms.
for phase in sync render swap; do
  awk -v from="$since" -v phase="$phase" '/[Ff]rame rendered/ { t = $1 + 0
       if (t >= from && t < from + 10 && match($0, phase "=[0-9]+")) print substr($0, RSTART + length(phase) + 1, RLENGTH - length(phase) - 1) }' \
    "$work/t.log" >"$work/$phase"
done

printf '\n%-46s %12s %12s\n' "figure" "Taktora" "bare window"
printf '%-46s %11.2fs %11.2fs   ratio per pair, median %.2f\n' "start-up to a visible window (median of 5)" \
  "$(median <"$work/start_t")" "$(median <"$work/start_b")" "$(median <"$work/ratio")"
printf '%-46s %9d MiB %9d MiB   difference %d MiB\n' "resident memory 3 s after start" \
  $((rss_taktora / 1024)) $((rss_bare / 1024)) $(((rss_taktora - rss_bare) / 1024))
printf '%-46s %11.1f%% %11.1f%%\n' "CPU idle, stopped (10 s)" "$idle_taktora" "$idle_bare"
printf '%-46s %11.1f%%\n' "CPU while playing 120 BPM 4/4 (whole process)" "$playing"
printf '%-46s %11.1f%%\n' "interface thread while playing" "$interface"
if [ -s "$work/fps" ]; then
  printf '%-46s %12s\n' "frames per second while playing (median, min)" \
    "$(median <"$work/fps"), $(sort -n "$work/fps" | head -n1)"
else
  printf '%-46s %12s\n' "frames per second while playing" "no frames logged"
fi
if [ -s "$work/gaps" ]; then
  printf '%-46s %12s   (median, slowest gap between frames in a row)\n' \
    "frames per second while the lights move" \
    "$(calc "1000 / $(median <"$work/gaps")" | xargs printf '%.0f'), $(calc "1000 / $(sort -g "$work/gaps" | tail -n1)" | xargs printf '%.0f')"
fi
if [ -s "$work/sync" ]; then
  printf '%-46s %12s\n' "render loop per frame, ms (median sync/render/swap)" \
    "$(median <"$work/sync")/$(median <"$work/render")/$(median <"$work/swap")"
fi
printf '%-46s %11.1f%%\n' "CPU while playing, beat flash on" "$flash_playing"
if [ -s "$work/flash_gaps" ]; then
  printf '%-46s %12s   (frames per second overall: %s)\n' \
    "frames per second during a flash (median, slowest)" \
    "$(calc "1000 / $(median <"$work/flash_gaps")" | xargs printf '%.0f'), $(calc "1000 / $(sort -g "$work/flash_gaps" | tail -n1)" | xargs printf '%.0f')" \
    "$(cat "$work/flash_fps")"
fi
