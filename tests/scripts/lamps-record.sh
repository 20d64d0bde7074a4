#!/bin/sh
# Hint recording: the lamps test level is played on a working copy with --record-hints (a wrong
# tap, the restart button, then the two winning taps); the copy's file must then hold exactly
# the two winning taps as hint steps, in order, and the layout check must find that they light
# every lamp. A run without the switch leaves the file as it was.
# Usage: lamps-record.sh BINARY TEST_CONTENT_DIR SCRIPTS_DIR
set -u
bin=$1 content=$2 scripts=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/copy/scenes" "$work/data"
level="$work/copy/scenes/LampsTestLevel.json"
cp "$content/scenes/LampsTestLevel.json" "$level"

fail() {
    printf '%s\n' "$out"
    echo "lamps-record: $1"
    exit 1
}
play() {
    out=$("$bin" --headless --data-dir "$work/data" --content "$work/copy" --scene LampsTestLevel \
        --script "$scripts/lamps.txt" "$@" 2>&1)
    printf '%s\n' "$out" | grep -q "script: .* passed" || fail "the play failed"
}

play
cmp -s "$level" "$content/scenes/LampsTestLevel.json" || fail "a run without --record-hints changed the file"

play --record-hints
[ "$(grep -c '"PuzzlePlaceHint"' "$level")" = 2 ] || fail "expected two recorded steps, the restart dropping the first tap"
order=$(grep -o '"ref": "lamp[0-9]*"' "$level" | tail -n 2 | tr -d '\n')
[ "$order" = '"ref": "lamp00""ref": "lamp22"' ] || fail "the steps name $order, not lamp00 then lamp22"
grep -q '"name": "Hint (1)"' "$level" || fail "the second step is not named Hint (1)"

out=$("$bin" --content "$work/copy" --validate LampsTestLevel 2>&1)
printf '%s\n' "$out" | grep -q "validate: 0 issue(s)" || fail "the recorded hints do not pass the layout check"
printf '%s\n' "$out" | grep -q "validate: 1 puzzle layout(s) checked" || fail "the lamps were not checked"
echo "lamps-record: two steps recorded and checked"
