#!/bin/sh
# The menus played headless on fresh data folders: a fresh start into the tutorial level, the
# world map and level screen after the tutorial with a settings change that the next run must
# find, a level left unfinished after an earlier completion, and what one pass through the menus
# is heard playing.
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
run left "$data/left" $done --pref lastLevelIsCompleted=1 --pref LastCompletedLevelID=Level3 --pref Level3=1 \
    --pref RewardForCompletingLevel3Received=1 --pref receivedStartFreeGems=1 --script "$scripts/menus-level-left.txt"
if printf '%s\n' "$out" | grep -q "Review:\|menu: reward for level"; then
    printf '%s\n' "$out"
    echo "menus-runs: leaving a level unfinished counted as a completion"
    exit 1
fi

# Every press is a click, every pop-up opens and closes audibly, and nothing else plays.
run sounds "$data/sounds" $done --script "$scripts/menus-sounds.txt"
heard() { printf '%s\n' "$out" | grep -c "^PlaySound: $1"; }
clicks=$(heard button_click_) opens=$(heard window_open) closes=$(heard window_close) all=$(heard "")
echo "menus-runs: sounds of one pass: $all ($clicks clicks, $opens window openings, $closes closings)"
if [ "$clicks" -ne 7 ] || [ "$opens" -ne 2 ] || [ "$closes" -ne 2 ] || [ "$all" -ne 11 ]; then
    printf '%s\n' "$out" | grep "PlaySound:"
    echo "menus-runs: expected 11 sounds: 7 clicks, 2 window openings, 2 closings"
    exit 1
fi
echo "menus-runs: all runs passed"
