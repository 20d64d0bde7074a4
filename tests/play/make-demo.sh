#!/bin/sh
# Writes the demo script (content/levels/Level1/Demo.txt) from the playthrough parts, or with
# --check fails when the committed demo no longer matches them.
# Usage: make-demo.sh SOURCE_DIR [--check]
set -u
src=$1
play=$src/tests/play
demo=$src/content/levels/Level1/Demo.txt
out=$(mktemp)
trap 'rm -f "$out"' EXIT
{
    echo "# The demo: the whole game from a fresh start, played by itself (bramblequest --demo)."
    echo "# Made by tests/play/make-demo.sh from game-start, level1-solution and game-finish."
    cat "$play/game-start.txt" "$play/level1-solution.txt" "$play/game-finish.txt" | grep -v "^screenshot"
} > "$out"
if [ "${2:-}" = "--check" ]; then
    if ! cmp -s "$out" "$demo"; then
        diff "$demo" "$out"
        echo "make-demo: $demo is out of date; run tests/play/make-demo.sh $src"
        exit 1
    fi
    echo "make-demo: the demo matches the playthrough"
    exit 0
fi
cp "$out" "$demo"
