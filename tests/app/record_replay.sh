#!/usr/bin/env bash
# record_replay.sh WORKDIR SCRIPT BINARY ARGS...: plays SCRIPT while recording it, replays the
# record, and passes when both runs succeed, end with the same world and log the same game lines.
set -u
work=$1 script=$2
shift 2
mkdir -p "$work"
record="$work/record.txt"
# Lines naming the script file or the record differ between the runs by design.
game_lines() { grep -vE '^(script:|record:|screenshot |timing:|\[error\] script:)' "$1"; }
if ! "$@" --script "$script" --record "$record" --dump-state "$work/recorded.state" >"$work/recorded.log" 2>&1; then
  cat "$work/recorded.log"; echo "record_replay: the recorded run failed"; exit 1
fi
if ! "$@" --script "$record" --dump-state "$work/replayed.state" >"$work/replayed.log" 2>&1; then
  cat "$work/replayed.log"; echo "record_replay: the replay failed"; exit 1
fi
if ! diff "$work/recorded.state" "$work/replayed.state"; then
  echo "record_replay: the replay ends with a different world"; exit 1
fi
if ! diff <(game_lines "$work/recorded.log") <(game_lines "$work/replayed.log"); then
  echo "record_replay: the replay logs differently"; exit 1
fi
grep -q '^touch 0 began' "$record" || { echo "record_replay: no touches recorded"; exit 1; }
