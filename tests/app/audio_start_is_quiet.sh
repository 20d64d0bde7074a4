#!/usr/bin/env bash
# audio_start_is_quiet.sh COMMAND...: runs the windowed game with the real audio choice (no
# BQ_AUDIO, no SDL_AUDIODRIVER) and passes when its output says in exactly one line of our own
# what became of the sound, and no audio library speaks for itself (on a machine without a sound
# card, ALSA would otherwise print its failures at every start).
set -u
unset BQ_AUDIO SDL_AUDIODRIVER
out=$("$@" 2>&1)
status=$?
fail() { printf '%s\n' "$out"; echo "audio_start_is_quiet: $1"; exit 1; }
[ "$status" = 0 ] || fail "exit status $status"
ours=$(grep -cE '^(\[[a-z]+\] )?Audio: ' <<<"$out")
[ "$ours" = 1 ] || fail "$ours audio lines of our own, expected 1"
# Our own line may quote SDL's reason; every other line must not come from an audio library.
if grep -vE '^(\[[a-z]+\] )?Audio: ' <<<"$out" | grep -qiE 'ALSA|sio_open|play stream|jack server|pulseaudio|pipewire'; then
  fail "an audio library wrote to the output"
fi
echo "audio_start_is_quiet: $(grep -E 'Audio: ' <<<"$out")"
