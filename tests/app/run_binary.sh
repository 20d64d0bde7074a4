#!/usr/bin/env bash
# run_binary.sh STATUS TEXT COMMAND...: runs COMMAND, passes when it exits with STATUS and its
# output contains TEXT.
set -u
want_status=$1 want_text=$2
shift 2
out=$("$@" 2>&1)
status=$?
if [ "$status" != "$want_status" ]; then
  printf '%s\n' "$out"
  echo "run_binary: exit status $status, expected $want_status"
  exit 1
fi
if ! grep -qF -- "$want_text" <<<"$out"; then
  printf '%s\n' "$out"
  echo "run_binary: output lacks: $want_text"
  exit 1
fi
