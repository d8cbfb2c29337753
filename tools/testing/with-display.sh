#!/usr/bin/env bash
# Runs a command on a virtual X display of its own:
#   tools/testing/with-display.sh WxHxD COMMAND [ARG...]
# Read first: Xvfb picks a free display number itself (-displayfd) and writes it
# once it accepts connections, so tests started at the same moment never share a
# display or lose the race for one, as xvfb-run -a can. The display ends with the
# command, whose exit status this script returns.
set -euo pipefail
screen=${1:?usage: with-display.sh WxHxD COMMAND [ARG...]}
shift
dir=$(mktemp -d)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
for _ in $(seq 1 200); do
  [ -s "$dir/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || { echo "with-display: Xvfb did not start:" >&2; cat "$dir/xvfb.log" >&2; exit 1; }
  sleep 0.05
done
[ -s "$dir/display" ] || { echo "with-display: Xvfb gave no display within 10 s" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$dir/display")"
status=0
"$@" || status=$?
exit "$status"
