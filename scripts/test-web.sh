#!/bin/sh
# The browser build in headless Chromium: builds it, serves it on loopback and
#  1. plays tests/scripts/full_game.txt in the page: the script's own end
#     (exit 0, every screenshot), no error line in the page's log, and each
#     screenshot within a small tolerance of the desktop's headless run;
#  2. unlocks an item (tests/scripts/web_unlock.txt), reloads the page and
#     finds the unlock and the full game's photo still stored;
#  3. points the promotion at a server that sends no cross-origin headers:
#     its error line, and the menu goes on.
# POMPLET_DESKTOP_BIN names the desktop game to compare with (default: the
# test build's, else a release build made here).
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
./scripts/setup.sh web
./scripts/build-web.sh
PY=/usr/bin/python3

desktop=${POMPLET_DESKTOP_BIN:-}
if [ -z "$desktop" ]; then
  if [ -x build-test/pomplet ]; then
    desktop=build-test/pomplet
  else
    cmake -S . -B build-web-desktop -G Ninja -DCMAKE_BUILD_TYPE=Release -DPOMPLET_TESTS=OFF \
      -DPOMPLET_BENCH=OFF -DPOMPLET_TOOLS=OFF -DPOMPLET_FUZZ=OFF >/dev/null
    cmake --build build-web-desktop --target pomplet
    desktop=build-web-desktop/pomplet
  fi
fi
desktop=$(cd "$(dirname "$desktop")" && pwd)/$(basename "$desktop")

work=$(mktemp -d)
servers=""
cleanup() {
  for pid in $servers; do kill "$pid" 2>/dev/null || true; done
  if [ "${KEEP_WEB_TEST:-}" ]; then echo "test-web: kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

# serve NAME ARGS...: starts a server on a free loopback port; its port in $port.
serve() {
  name=$1
  shift
  $PY scripts/web/serve.py --port-file "$work/$name.port" "$@" 2>"$work/$name.log" &
  servers="$servers $!"
  for _ in $(seq 100); do [ -f "$work/$name.port" ] && break; sleep 0.1; done
  port=$(cat "$work/$name.port")
}
serve page build-web --out "$work/results" --extra /tests=tests --extra /work="$work/files"
page=$port
serve promo assets/crosspromotion
promo=$port
mkdir -p "$work/files"

fail=0
problem() {
  echo "test-web: FAIL: $*" >&2
  fail=1
}

# play NAME SCRIPT [QUERY [PROFILE]]: plays a script in the page into
# $work/NAME; runs on one browser profile (the default) are reloads of one page.
play() {
  name=$1
  rm -rf "$work/results"
  mkdir -p "$work/results/shots"
  echo "test-web: $name: $2 in the page"
  $PY scripts/web/drive.py "http://127.0.0.1:$page/index.html?script=/tests/scripts/$2&seed=7${3:-}" \
    --out "$work/$name" --results "$work/results" --profile "$work/${4:-profile}" --wait-done --timeout 400 ||
    problem "$name: the page did not reach the script's end ($(tail -3 "$work/$name/console.txt" | tr '\n' ' '))"
  mv "$work/results/shots" "$work/$name/shots"
  [ -f "$work/results/done.json" ] && mv "$work/results/done.json" "$work/$name/done.json"
  [ -f "$work/results/timing.json" ] && mv "$work/results/timing.json" "$work/$name/timing.json"
  return 0
}

# check NAME PYTHON: runs a check on the run's done.json (d) and console (console).
check() {
  [ -f "$work/$1/done.json" ] || { problem "$1: the page posted no end"; return 0; }
  $PY - "$work/$1" "$2" <<'PY' || problem "$1: see above"
import json, pathlib, sys
run = pathlib.Path(sys.argv[1])
d = json.loads((run / "done.json").read_text())
console = (run / "console.txt").read_text().splitlines()
errors = [l for l in d["fileLog"].splitlines() if l.startswith("E ")] + [l for l in console if l.startswith("E ")]
ok = True
def need(cond, what):
    global ok
    if not cond:
        print(f"  {run.name}: {what}", file=sys.stderr)
        ok = False
exec(sys.argv[2])
sys.exit(0 if ok else 1)
PY
}

# 1. The whole game, against the desktop's headless run of the same script and seed.
# The page draws in software (its default): its picture is the desktop's own, pixel for
# pixel but for rounding; WebGL's texture filtering moves every edge a little.
play full full_game.txt
check full '
need(d["code"] == 0, "exit status %s, not the script'"'"'s end (0)" % d["code"])
need(not errors, "error lines in the page: " + "; ".join(errors[:5]))
'
# The share card differs by design: it names the data folder (/data in the
# page) and the photo's time, and says what each of its choices did (the
# page downloads and offers the browser's sheet; a headless desktop run
# starts nothing). Those two are only checked to be there.
[ -f "$work/full/timing.json" ] &&
  echo "test-web: first picture $($PY -c 'import json,sys; print(round(json.load(open(sys.argv[1]))["firstPicture"]))' "$work/full/timing.json") ms after navigation"
shots=$(sed -n 's/^screenshot //p' tests/scripts/full_game.txt | grep -v -e '^28_shared.png$' -e '^28_share_card.png$')
for own in 28_shared.png 28_share_card.png; do
  if grep -q "^screenshot $own\$" tests/scripts/full_game.txt && [ ! -f "$work/full/shots/$own" ]; then
    problem "full: no screenshot $own"
  fi
done
mkdir -p "$work/desktop"
(cd "$work/desktop" && SDL_AUDIODRIVER=dummy "$desktop" --headless --seed 7 --data-dir "$work/desktop/data" \
  --script "$root/tests/scripts/full_game.txt" >"$work/desktop/out.txt" 2>&1) || problem "the desktop run failed"
# shellcheck disable=SC2086
$PY scripts/web/compare_shots.py "$work/desktop" "$work/full/shots" $shots --diffs "$work/diffs" ||
  problem "the browser's screenshots differ from the desktop's (differences in $work/diffs)"

# 2. An unlock and the photo outlive a reload.
play unlock web_unlock.txt
play reload web_reload.txt
check reload '
need(d["code"] == 0, "exit status %s" % d["code"])
photos = [p for p in d["data"] if p.rsplit("/", 1)[-1].startswith("Photo_") and p.endswith(".jpg")]
need(len(photos) == 1 and d["data"][photos[0]] > 10000, "the full game'"'"'s photo is not kept: %s" % sorted(d["data"]))
settings = json.loads(d["settings"] or "{}")
need(settings.get("unlock_rozo_hair_4") == 1, "the unlock is not kept: %s" % d["settings"])
'

# 3. A promotion server without cross-origin headers.
sed "s|^\[component type=\"CrossPromotionManager\"\]\$|&\n_plistLink = \"http://127.0.0.1:$promo/CrossPromotion.json\"|" \
  scenes/parts/crosspromotion.scene >"$work/files/crosspromotion.scene"
grep -q "_plistLink = \"http://127.0.0.1:$promo/" "$work/files/crosspromotion.scene" ||
  problem "could not point the promotion at the test server"
# A profile of its own: the other runs left the shipped games in its cache.
play refused web_promo_refused.txt "&put=/game/scenes/parts/crosspromotion.scene=/work/crosspromotion.scene" fresh
check refused "
need(d['code'] == 0, 'exit status %s: the menu did not go on' % d['code'])
refused = [l for l in d['fileLog'].splitlines()
           if l.startswith('E CrossPromotion: GET http://127.0.0.1:$promo/CrossPromotion.json') and 'Access-Control-Allow-Origin' in l]
need(refused, 'no error line from the promotion naming the refused address: ' + '; '.join(errors[:3]))
# The browser reports the refused fetch itself too.
other = [l for l in errors if 'CrossPromotion' not in l and 'net::ERR_FAILED' not in l and 'CORS' not in l]
need(not other, 'other error lines: ' + '; '.join(other))
need((run / 'shots' / 'refused_settings.png').exists(), 'the menu did not go on to its settings')
"

if [ "$fail" -ne 0 ]; then
  echo "test-web: 0 passed, 1 failed" >&2
  exit 1
fi
echo "test-web: the game played in the page; reload and refused-server checks held"
