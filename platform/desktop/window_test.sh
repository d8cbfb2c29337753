#!/usr/bin/env bash
# The game's window as a desktop player meets it, on a virtual display with a
# window manager (openbox):
#   platform/desktop/window_test.sh PROGRAM WORK_DIR     (on a display of its own: tools/testing/with-display.sh)
# First start: the window carries the game's title and icon; F11 makes it full
# screen; closing it (SIGTERM, which SDL turns into the window system's quit)
# quits as the game's own exit does: the analytics say "end", the profile and
# the window's state are saved. Second start: the full screen comes back; Alt+Enter
# returns to the window, which has the first start's size; closing keeps that.
# Third start, on a garbled window.ini: one line says so and the default window opens.
set -euo pipefail
program=$1
work=$2
fail() { echo "window_test: $*" >&2; [ -f "$work/run.log" ] && cat "$work/run.log" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work/data"
export SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0

start() {
  "$program" --data-dir "$work/data" --renderer software > "$work/run.log" 2>&1 &
  game=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Frostfruit$') || fail "no window"
  window=${window%%$'\n'*}
  for _ in $(seq 1 100); do grep -q "first frame shown" "$work/run.log" && break; sleep 0.2; done
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
  sleep 0.5
}
size() { xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p'; }
quit() {
  kill -TERM "$game"
  wait "$game" || fail "the game ended with status $?"
  grep -q "window closed: quitting" "$work/run.log" || fail "closing did not quit"
}
key() { xdotool key --clearmodifiers "$1"; sleep 1; }
# A player's desktop has a window manager, and full screen is its business.
openbox --sm-disable > "$work/wm.log" 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null || true' EXIT
sleep 1
screen=$(xdpyinfo 2>/dev/null | sed -n 's/ *dimensions: *\([0-9x]*\) pixels.*/\1/p')

start
first=$(size)
# The icon reaches the window system a moment after the window is mapped.
# (xprop's output is read whole: grep -q leaving early would fail the pipe under pipefail.)
has_icon() { local icons; icons=$(xprop -id "$window" _NET_WM_ICON 2>/dev/null) && grep -q "Icon (64 x 64)" <<<"$icons"; }
for _ in $(seq 1 50); do has_icon && break; sleep 0.1; done
has_icon || fail "the window has no 64 px icon"
key F11
[ "$(size)" = "$screen" ] || fail "F11: the window is $(size), the screen $screen"
quit
grep -q '"call":"end"' "$work/data/analytics.jsonl" || fail "closing did not end the analytics"
[ -s "$work/data/settings.db" ] || fail "the profile was not saved"
grep -qx "fullscreen=1" "$work/data/window.ini" || fail "the full screen was not kept: $(cat "$work/data/window.ini")"

start
[ "$(size)" = "$screen" ] || fail "the full screen did not come back ($(size))"
key alt+Return
[ "$(size)" = "$first" ] || fail "Alt+Enter: the window is $(size), it was $first before"
quit
grep -qx "fullscreen=0" "$work/data/window.ini" || fail "the window was not kept: $(cat "$work/data/window.ini")"
grep -qx "width=${first%x*}" "$work/data/window.ini" || fail "the width was not kept: $(cat "$work/data/window.ini")"

# A garbled file opens the default window with one line about it.
printf 'width=wide\nheight=20\nfullscreen=1\n' > "$work/data/window.ini"
start
grep -q "window.ini is not a window size; the default window opens" "$work/run.log" || fail "no line about the garbled file"
[ "$(size)" != "$screen" ] || fail "a garbled file opened the full screen"
quit

echo "window_test: icon, F11, Alt+Enter and closing behave; window $first, screen $screen"
