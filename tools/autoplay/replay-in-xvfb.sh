#!/bin/sh
# Plays a stored play back in a real window on a virtual display and saves a picture of
# the window when the play is over, for a person to look at without a screen.
#   tools/autoplay/replay-in-xvfb.sh PLAY.json OUT.png [EXTRA_SECONDS]
# Needs Xvfb, xdotool, xwd and netpbm (tools/deps/packages.txt). FROSTFRUIT names the
# program (default build/release/platform/desktop/frostfruit). The window is 480 x 800 and
# the picture is taken EXTRA_SECONDS (default 3) after the play's last frame.
set -eu
play=$1
out=$2
extra=${3:-3}
program=${FROSTFRUIT:-build/release/platform/desktop/frostfruit}
display=:$((90 + $$ % 100))

frames=$(sed -n 's/.*"endFrame": *\([0-9]*\).*/\1/p' "$play" | head -n 1)
[ -n "$frames" ] || { echo "replay-in-xvfb: no endFrame in $play" >&2; exit 2; }

Xvfb "$display" -screen 0 600x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$game" "$xvfb" 2>/dev/null || true' EXIT INT TERM
sleep 1
DISPLAY=$display SDL_AUDIODRIVER=dummy "$program" --window-size 480x800 --renderer software --replay "$play" &
game=$!
window=$(DISPLAY=$display xdotool search --sync --onlyvisible --name Frostfruit | head -n 1)
echo "replay-in-xvfb: window $window on $display, waiting $((frames / 60 + extra)) s"
sleep $((frames / 60 + extra))
DISPLAY=$display xwd -silent -id "$window" | xwdtopnm 2>/dev/null | pnmtopng > "$out"
echo "replay-in-xvfb: wrote $out"
