#!/bin/sh
# The rewarded advert in the headless game, with the advert rules served from a local server
# (two free viewings, then two minutes between viewings): a hint paid by a sponsor break and the
# rationing, the cool-down kept across a restart and the break after a level, then each path a
# broken provider takes (--adverts not-ready, failed, silent), and Level1's lesson with its hint
# paid by a break (Level1's own playthrough up to its hint window, then adverts-level1.txt).
# Usage: adverts-runs.sh BINARY TEST_CONTENT_DIR SCRIPTS_DIR
set -u
bin=$1 content=$2 scripts=$3
work=$(mktemp -d)
server=
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/www/bramblequest"
printf '%s' '{"DelayForWatchAndroid":120,"StartFreeWatchCountAndroid":2,"DelayForWatchIOS":120,"StartFreeWatchCountIOS":2,"Version":1}' \
    > "$work/www/bramblequest/WatchAdsData.json"
(cd "$work/www" && exec python3 -u -m http.server 0 --bind 127.0.0.1 > "$work/server.log" 2>&1) &
server=$!
port=
for _ in $(seq 100); do
    port=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$work/server.log")
    [ -n "$port" ] && break
    sleep 0.1
done
if [ -z "$port" ]; then
    cat "$work/server.log"
    echo "adverts-runs: the local server did not start"
    exit 1
fi

run() {
    name=$1 data=$2
    shift 2
    out=$("$bin" --headless --data-dir "$work/$data" --content "$content" --remote-base "http://127.0.0.1:$port" \
        --pref receivedStartFreeGems=1 --pref gemsBalance=3 --level AdvertTestLevel "$@" 2>&1)
    status=$?
    if [ $status -ne 0 ] || ! printf '%s\n' "$out" | grep -q "script: .* passed"; then
        printf '%s\n' "$out"
        echo "adverts-runs: $name failed (status $status)"
        exit 1
    fi
}

run hint play --script "$scripts/adverts-hint.txt"
run restart play --script "$scripts/adverts-restart.txt"
run not-ready not-ready --adverts not-ready --script "$scripts/adverts-not-ready.txt"
run failed failed --adverts failed --script "$scripts/adverts-no-outcome.txt"
run silent silent --adverts silent --script "$scripts/adverts-no-outcome.txt"
sed '/^wait-until window Hint open/q' "$scripts/../play/level1-solution.txt" > "$work/level1.txt"
cat "$scripts/adverts-level1.txt" >> "$work/level1.txt"
run level1 level1 --level Level1 --script "$work/level1.txt"
echo "adverts-runs: all runs passed"
