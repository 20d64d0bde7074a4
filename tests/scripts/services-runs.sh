#!/bin/sh
# The platform services played in the real game: achievements from a test level's events and
# completion and the window that shows them in the next run, the review window after Level2,
# and the cross-promotion window fed by a local server.
# Usage: services-runs.sh BINARY SOURCE_DIR [SHOTS_DIR]
# With SHOTS_DIR the runs draw offscreen and leave their screenshots there.
set -u
bin=$1 src=$2 shots=${3:-}
scripts=$src/tests/scripts
work=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill "$server"; rm -rf "$work"' EXIT
if [ -n "$shots" ]; then mode="--size 1280x720"; export SDL_VIDEODRIVER=offscreen; else mode="--headless"; fi
common="$mode --content $src/tests/content-services --pref receivedStartFreeGems=1"

run() {
    name=$1 script=$2
    shift 2
    sed "s|SHOTS/|${shots:-$work}/|" "$scripts/$script" > "$work/$script"
    out=$("$bin" $common "$@" --script "$work/$script" 2>&1)
    status=$?
    if [ $status -ne 0 ] || ! printf '%s\n' "$out" | grep -q "script: .* passed"; then
        printf '%s\n' "$out"
        echo "services-runs: $name failed (status $status)"
        exit 1
    fi
}

base="--remote-base http://127.0.0.1:9"
run achievements services-achievements.txt $base --data-dir "$work/a" --level Level13
if [ "$(printf '%s\n' "$out" | grep -c "achievements: notice for")" -ne 6 ]; then
    printf '%s\n' "$out" | grep "achievements:"
    echo "services-runs: expected one notice for each of the six achievements"
    exit 1
fi
run window services-achievements-window.txt $base --data-dir "$work/a"
run review services-review.txt $base --data-dir "$work/r" --level Level2

# A local server hands out the cross-promotion document and its picture.
mkdir -p "$work/www/bramblequest"
rsvg-convert -w 480 -h 280 --keep-aspect-ratio "$src/content/ui/background.svg" -o "$work/www/picture.png"
port_file=$work/port
python3 -c '
import http.server, socketserver, sys, os
os.chdir(sys.argv[1])
class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *a): pass
with socketserver.TCPServer(("127.0.0.1", 0), Quiet) as httpd:
    open(sys.argv[2], "w").write(str(httpd.server_address[1]))
    httpd.serve_forever()
' "$work/www" "$port_file" &
server=$!
for _ in 1 2 3 4 5 6 7 8 9 10; do [ -s "$port_file" ] && break; sleep 0.2; done
port=$(cat "$port_file")
printf '{"GameImageLinkGooglePlay":"","GameLinkGooglePlay":"","GameImageLinkAppStore":"http://127.0.0.1:%s/picture.png","GameLinkAppStore":"https://bramblequest.example/games/next"}\n' \
    "$port" > "$work/www/bramblequest/MoreGamesData.json"
run more-games services-more-games.txt --remote-base "http://127.0.0.1:$port" --data-dir "$work/m"
echo "services-runs: all runs passed"
