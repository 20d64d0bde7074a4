#!/usr/bin/env bash
# real_click.sh WORKDIR BINARY ARGS...: starts the game in a window on a private X server, clicks
# the probe scene's button with a real mouse click, closes the game, and passes when the world
# shows the key taken and the record holds exactly one touch (SDL's mouse-touch copies dropped).
set -u
work=$1
shift
for tool in Xvfb xdotool; do
  command -v $tool >/dev/null || { echo "real_click: needs $tool"; exit 1; }
done
mkdir -p "$work"
rm -f "$work/display" "$work/state.txt" "$work/record.txt"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
cleanup() { kill "$xvfb" 2>/dev/null; }
trap cleanup EXIT
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"

"$@" --frames 100000 --record "$work/record.txt" --dump-state "$work/state.txt" >"$work/game.log" 2>&1 &
game=$!
wid=$(timeout 30 xdotool search --sync --name "Bramble Quest" | head -1)
if [ -z "$wid" ]; then cat "$work/game.log"; echo "real_click: no window appeared"; kill "$game"; exit 1; fi
sleep 0.5
# The button's centre: reference (340, 560) on a 1280x720 window.
xdotool mousemove --window "$wid" 340 560 click 1
# The record is written as events take effect: once the release is in, the click was handled.
for _ in $(seq 300); do grep -qE '^touch [0-9]+ ended' "$work/record.txt" 2>/dev/null && break; sleep 0.1; done
sleep 0.2
kill -TERM "$game"  # SDL turns it into a quit request
wait "$game"
status=$?
grep -v '^ALSA' "$work/game.log"
[ "$status" = 0 ] || { echo "real_click: the game exited with $status"; exit 1; }
grep -q '^Room/Shelf/Key inactive' "$work/state.txt" || { echo "real_click: the click did not take the key"; exit 1; }
began=$(grep -cE '^touch [0-9]+ began' "$work/record.txt")
[ "$began" = 1 ] || { echo "real_click: $began touches began, expected 1"; exit 1; }
