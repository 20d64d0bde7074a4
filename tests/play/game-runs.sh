#!/bin/sh
# The whole game twice on one fresh data folder. First run: start screen, Play, Level1 solved by
# taps, back in the menu with the level ticked, the world map, music switched off. Second run:
# the progress, gems and settings of the first are still there.
# Usage: game-runs.sh BINARY PLAY_DIR [extra options for both runs...]
set -u
bin=$1 play=$2
shift 2
data=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$data" "$work"' EXIT
common="--headless --data-dir $data --remote-base http://127.0.0.1:9"

cat "$play/game-start.txt" "$play/level1-solution.txt" "$play/game-finish.txt" > "$work/first-run.txt"

run() {
    name=$1
    shift
    out=$("$bin" $common "$@" 2>&1)
    status=$?
    if [ $status -ne 0 ] || ! printf '%s\n' "$out" | grep -q "script: .* passed"; then
        printf '%s\n' "$out"
        echo "game-runs: $name failed (status $status)"
        exit 1
    fi
    printf '%s\n' "$out" | grep -E "^(scene:|flow:|LEVEL COMPLETED|FINISH LEVEL|menu: reward)" | sed "s/^/$name: /"
}

run first --script "$work/first-run.txt" "$@"
run second --script "$play/game-second-run.txt" "$@"
echo "game-runs: both runs passed"
