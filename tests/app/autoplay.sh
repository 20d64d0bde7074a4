#!/usr/bin/env bash
# autoplay.sh BIN DATA LEVEL SEEDS [ARGS...]: the hint bot plays LEVEL from a fresh data folder,
# then once more from each of SEEDS random starts (a random prefix of taps, drags and back
# presses first). Passes when every run completes the level and stores it.
set -u
bin=$1 data=$2 level=$3 seeds=$4
shift 4
run() {
  rm -rf "$data"
  out=$("$bin" --headless --data-dir "$data" --autoplay "$level" "$@" 2>&1)
  status=$?
  if [ "$status" != 0 ] || ! grep -qF "autoplay: $level completed" <<<"$out"; then
    grep -E "autoplay|error" <<<"$out" | tail -20
    echo "autoplay.sh: $level failed (exit $status) with: $*"
    exit 1
  fi
}
run "$@"
for seed in $(seq 1 "$seeds"); do run --seed "$seed" --autoplay-random 12 "$@"; done
echo "autoplay.sh: $level completed from a fresh start and from $seeds random starts"
