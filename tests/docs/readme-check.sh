#!/bin/sh
# The README a newcomer starts from: exactly the two set-up commands, how to play (every control
# a player needs), screenshots that exist, and captions that do not name the level's items or
# tell that a puzzle was solved.
# Usage: readme-check.sh SOURCE_DIR
set -u
src=$1
readme=$src/README.md
fail=0
list=$(mktemp)
problem() {
    echo "readme-check: $*"
    fail=1
}

# The set-up section's commands: indented lines between its heading and the next one.
commands=$(awk '/^## /{inside = /^## Set up/} inside && /^    [^ ]/{sub(/^    /, ""); print}' "$readme")
[ "$commands" = "$(printf './play\n./check')" ] || problem "set-up commands are not exactly ./play and ./check: $commands"

play=$(awk '/^## /{inside = /^## How to play/} inside' "$readme")
[ -n "$play" ] || problem "no 'How to play' section"
for control in drag orbit wheel pinch tap bar Escape Quit; do
    printf '%s\n' "$play" | grep -qi "$control" || problem "'How to play' does not mention: $control"
done

# Captions are the alt texts of the images.
grep -o '!\[[^]]*\]([^)]*)' "$readme" > "$list" || problem "no screenshots"
items=$(awk -F '\t' 'NR > 1 && $2 != "" {print $2}' "$src/content/languages/Items.tsv")
while IFS= read -r image; do
    caption=$(printf '%s' "$image" | sed 's/^!\[\([^]]*\)\].*/\1/')
    file=$(printf '%s' "$image" | sed 's/.*](\([^)]*\))$/\1/')
    [ -f "$src/$file" ] || problem "missing screenshot $file"
    printf '%s\n' "$caption" | grep -qiwE 'solved|freed|used|opened' && problem "caption tells the outcome: $caption"
    printf '%s\n' "$items" | while IFS= read -r item; do
        printf '%s\n' "$caption" | grep -qiF "$item" && echo "readme-check: caption names the item '$item': $caption"
    done | grep . && fail=1
done < "$list"
rm -f "$list"
[ $fail -eq 0 ] && echo "readme-check: passed"
exit $fail
