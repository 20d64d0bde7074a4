#!/bin/sh
# The menus played headless on fresh data folders: a fresh start into the tutorial level, the
# world map and level screen after the tutorial with a settings change that the next run must
# find, and the reward after a stored level completion.
# Usage: menus-runs.sh BINARY SCRIPTS_DIR
set -u
bin=$1 scripts=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
common="--headless --remote-base http://127.0.0.1:9"

run() {
    name=$1 dir=$2
    shift 2
    out=$("$bin" $common --data-dir "$dir" "$@" 2>&1)
    status=$?
    if [ $status -ne 0 ] || ! printf '%s\n' "$out" | grep -q "script: .* passed"; then
        printf '%s\n' "$out"
        echo "menus-runs: $name failed (status $status)"
        exit 1
    fi
}

run fresh "$data/fresh" --script "$scripts/menus-fresh-play.txt"
done="--pref progress_version=1 --pref Level1=1"
run countries "$data/countries" $done --script "$scripts/menus-countries.txt"
run settings "$data/countries" --script "$scripts/menus-settings-kept.txt"
run reward "$data/reward" $done --pref lastLevelIsCompleted=1 --pref LastCompletedLevelID=Level2 --pref Level2=1 \
    --pref receivedStartFreeGems=1 --script "$scripts/menus-level-reward.txt"
echo "menus-runs: all runs passed"
