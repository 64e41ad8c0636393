#!/bin/sh
# Builds the browser version, serves it on a loopback port and opens it in
# the default browser. Ctrl+C stops the server. PORT=N picks the port.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh web
./scripts/build-web.sh
port=${PORT:-8737}
/usr/bin/python3 scripts/web/serve.py --port "$port" build-web &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT INT TERM
sleep 0.5
url="http://127.0.0.1:$port/index.html"
echo "play-web: $url (Ctrl+C stops the server)"
if command -v xdg-open >/dev/null 2>&1 && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  xdg-open "$url" >/dev/null 2>&1 || echo "play-web: open $url in a browser"
else
  echo "play-web: no desktop to open a browser on; open $url in one"
fi
wait "$server"
