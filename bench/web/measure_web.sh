#!/bin/sh
# CPU per frame in headless Chromium against the desktop, in one run:
#  - the idle dressing room (ads off), the page's software and WebGL drawing;
#  - the peer scene (bench/peer, 60 sprites, every frame drawn).
# The page's figure is the browser's main-thread task time over 5 s divided
# by the game's frames (DevTools Performance metrics). The desktop's idle
# figure comes from bench/window/measure_window.sh; its peer figure from two
# headless runs of different lengths (startup cancels out).
#   bench/web/measure_web.sh DESKTOP_RELEASE_BIN
# Needs build-web/ (scripts/build-web.sh).
set -eu
cd "$(dirname "$0")/../.."
bin=$1
PY=/usr/bin/python3
work=$(mktemp -d)
trap 'kill $server 2>/dev/null || true; rm -rf "$work"' EXIT
echo '{"initFails": true}' >"$work/ad_network.json"
$PY scripts/web/serve.py --port-file "$work/port" --extra /m="$work" --extra /bench=bench build-web 2>/dev/null &
server=$!
for _ in $(seq 100); do [ -f "$work/port" ] && break; sleep 0.1; done
base="http://127.0.0.1:$(cat "$work/port")/index.html?put=/data/ad_network.json=/m/ad_network.json"
measure() {
  $PY scripts/web/drive.py "$base&$2" --out "$work/run" --seconds 16 --metrics-after 10 --metrics-for 5 |
    $PY -c "import json,sys; m=json.load(sys.stdin); print('$1: %.2f ms of CPU a frame (%d frames in %.1f s)' % (m['cpuPerFrameMs'], m['frames'], m['wall']))"
}
measure "page, idle dressing room, software" "scene=2.0.Gameplay&drawing=software"
measure "page, idle dressing room, WebGL" "scene=2.0.Gameplay&drawing=accelerated"
peer="scene=Peer&frames=100000&put=/game/scenes/Peer.scene=/bench/peer/scenes/Peer.scene"
for f in bench/peer/assets/*.png; do peer="$peer&put=/game/assets/$(basename "$f")=/bench/peer/assets/$(basename "$f")"; done
measure "page, peer scene, software" "$peer&drawing=software"
mkdir -p "$work/root"
cp -r bench/peer/scenes bench/peer/assets "$work/root/"
user() {
  /usr/bin/time -f %U env SDL_AUDIODRIVER=dummy POMPLET_ROOT="$work/root" "$bin" --headless --scene Peer \
    --frames "$1" --data-dir "$work/data" 2>&1 >/dev/null | tail -1
}
short=$(user 300)
long=$(user 1200)
$PY -c "print('desktop, peer scene headless: %.2f ms of CPU a frame' % (($long - $short) * 1000 / 900))"
bench/window/measure_window.sh "$bin" . "$bin" . 1 | grep "idle" | head -1 |
  $PY -c "import sys; f=sys.stdin.read().split(); print('desktop, idle dressing room in a window: %.2f ms of CPU a frame' % (float(f[3]) * 1000 / float(f[5])))"
