#!/bin/sh
# The platform services played in the real game: achievements from a test level's events and
# completion and the window that shows them in the next run, the review window after Level2,
# on the third completion of a run, the cross-promotion window fed by a local server, and the
# remote logger before and after the player opts in.
# Usage: services-runs.sh BINARY SOURCE_DIR [SHOTS_DIR]
# With SHOTS_DIR the runs draw offscreen and leave their screenshots there.
set -u
bin=$1 src=$2 shots=${3:-}
scripts=$src/tests/scripts
work=${SERVICES_WORK:-$(mktemp -d)}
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
europe="--pref progress_version=1 --pref _currentSelectedCountryID=europe --pref Level1=1 --pref Level2=1 --pref Level3=1 --pref Level4=1"
for n in 1 2 3 4 5 6; do europe="$europe --pref RewardForCompletingLevel${n}Received=1"; done
run review-third services-review-third.txt $base --data-dir "$work/t" $europe --level Level5

# A local server hands out the cross-promotion document and its picture, and writes down the
# target of every request it gets (the remote logger's).
mkdir -p "$work/www/bramblequest"
rsvg-convert -w 480 -h 280 --keep-aspect-ratio "$src/content/ui/background.svg" -o "$work/www/picture.png"
port_file=$work/port
python3 -c '
import http.server, socketserver, sys, os
os.chdir(sys.argv[1])
log = open(sys.argv[3], "a", buffering=1)
class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *a): pass
    def do_GET(self):
        if self.path.startswith("/log?"):
            log.write(self.path + "\n")
            self.send_response(200); self.end_headers(); self.wfile.write(b"ok")
        else:
            super().do_GET()
with socketserver.TCPServer(("127.0.0.1", 0), Handler) as httpd:
    open(sys.argv[2], "w").write(str(httpd.server_address[1]))
    httpd.serve_forever()
' "$work/www" "$port_file" "$work/requests.log" &
server=$!
i=0
while [ ! -s "$port_file" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
[ -s "$port_file" ] || { echo "services-runs: the local server did not start"; exit 1; }
port=$(cat "$port_file")
printf '{"GameImageLinkGooglePlay":"","GameLinkGooglePlay":"","GameImageLinkAppStore":"http://127.0.0.1:%s/picture.png","GameLinkAppStore":"https://bramblequest.example/games/next"}\n' \
    "$port" > "$work/www/bramblequest/MoreGamesData.json"
run more-games services-more-games.txt --remote-base "http://127.0.0.1:$port" --data-dir "$work/m"

# The remote logger, with the start scene pointing it at the local server.
mkdir -p "$work/logger/scenes"
sed "s|\"googleScriptUrl\": \"\"|\"googleScriptUrl\": \"http://127.0.0.1:$port/log\"|" "$src/content/scenes/Start.json" \
    > "$work/logger/scenes/Start.json"
touch "$work/requests.log"
run logger-opt-in services-logger-optin.txt $base --content "$work/logger" --data-dir "$work/l"
after_opt_in=$(wc -l < "$work/requests.log")
run logger-on services-logger-run.txt $base --content "$work/logger" --data-dir "$work/l" \
    --level "Спасение лисёнка"
python3 - "$work/requests.log" "$after_opt_in" <<'PY' || exit 1
import sys, urllib.parse
lines = [l.strip() for l in open(sys.argv[1]) if l.strip()]
def fail(why):
    print("services-runs: remote logger: " + why); [print("  " + urllib.parse.unquote_plus(l)[:300]) for l in lines]; sys.exit(1)
if not lines: fail("nothing was sent after the player opted in")
ids, texts, first_run = set(), [], int(sys.argv[2])
for index, target in enumerate(lines):
    pairs = urllib.parse.parse_qsl(target.split("?", 1)[1], keep_blank_values=True)
    names = [n for n, _ in pairs]
    if names[0] != "deviceId" or names[1:] != ["p%d" % i for i in range(len(names) - 1)] or len(names) > 11:
        fail("not the script's format: " + target[:120])
    ids.add(pairs[0][1]); texts += [v for _, v in pairs[1:]]
    if index < first_run and any(v.startswith("startup:") for _, v in pairs[1:]):
        fail("a line from before the player opted in was sent")
if len(ids) != 1 or len(ids.pop()) != 32: fail("not one random install id")
if not any("Спасение лисёнка" in t for t in texts): fail("the Cyrillic level name did not arrive intact")
print("services-runs: remote logger: %d requests, %d lines, non-Latin text intact" % (len(lines), len(texts)))
PY
echo "services-runs: all runs passed"
