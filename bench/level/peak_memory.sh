#!/bin/sh
# Peak memory of a windowed run through each level: the game opened in a window (offscreen GL
# unless SDL_VIDEODRIVER says otherwise) and played to the level's end by its hint bot, from
# fresh data. Prints each level's maximum resident set and its ratio against Level1's.
#   bench/level/peak_memory.sh [build-dir] [level...]
# Default: build-bench and every content/scenes/LevelN.json, Level1 first.
set -eu
build=${1:-build-bench}
[ $# -gt 0 ] && shift
here=$(cd "$(dirname "$0")/../.." && pwd)
levels=${*:-$(ls "$here/content/scenes" | sed -n 's/^\(Level[0-9][0-9]*\)\.json$/\1/p' | sort -V)}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
base=
for level in $levels; do
  /usr/bin/time -v "$build/bramblequest" --size 1280x720 --data-dir "$work/$level" --autoplay "$level" \
    >"$work/$level.log" 2>"$work/$level.time" || { echo "$level: the run failed (exit $?)"; tail -5 "$work/$level.log"; continue; }
  kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/$level.time")
  wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/$level.time")
  [ -z "$base" ] && base=$kb
  echo "$level: peak ${kb} kB ($(awk "BEGIN{printf \"%.1f\", $kb/1024}") MiB), ratio vs first $(awk "BEGIN{printf \"%.3f\", $kb/$base}"), wall $wall"
done
