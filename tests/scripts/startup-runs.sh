#!/bin/sh
# Three starts of the headless game on one fresh data folder: the first run's start-up, level
# round trip and start gift, a second run that must not grant the gift again, and a third that
# finds the settings the second one stored. Then a level that does not load.
# Usage: startup-runs.sh BINARY TEST_CONTENT_DIR SCRIPTS_DIR
set -u
bin=$1 content=$2 scripts=$3
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
common="--headless --data-dir $data --content $content --remote-base http://127.0.0.1:9"
settings='Settings={"Quality":1,"TactileResponse":false,"SoundOn":false,"MusicOn":true}'

run() {
    name=$1
    shift
    out=$("$bin" $common "$@" 2>&1)
    status=$?
    if [ $status -ne 0 ] || ! printf '%s\n' "$out" | grep -q "script: .* passed"; then
        printf '%s\n' "$out"
        echo "startup-runs: $name failed (status $status)"
        exit 1
    fi
    printf '%s\n' "$out" | grep "startup: main menu interactive" | sed "s/^/$name: /"
    last=$out
}

run first --level FlowTestLevel --script "$scripts/startup-first-run.txt"
run second --level FlowTestLevel --pref "$settings" --script "$scripts/startup-second-run.txt"
if printf '%s\n' "$last" | grep -q "start gift"; then
    echo "startup-runs: the second run granted the start gift again"
    exit 1
fi
run third --script "$scripts/startup-third-run.txt"
run broken --level FlowBrokenLevel --script "$scripts/startup-broken-level.txt"
echo "startup-runs: all runs passed"
