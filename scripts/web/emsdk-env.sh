# Sourced: makes Debian's emscripten usable. Its optimiser runs under node,
# which does not look where Debian's node packages are installed.
acorn=$(dpkg -L node-acorn 2>/dev/null | grep '/acorn$' | grep -v bin | head -1 || true)
if [ -n "$acorn" ]; then
  NODE_PATH="$(dirname "$acorn")${NODE_PATH:+:$NODE_PATH}"
  export NODE_PATH
fi
if ! command -v emcc >/dev/null 2>&1; then
  echo "emscripten is missing: run scripts/setup.sh web" >&2
  exit 1
fi
