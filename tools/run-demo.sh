#!/usr/bin/env bash
# Quick start: installs what is missing, builds, serves the demo operator site
# on 127.0.0.1 and runs the launcher against it. The server stops when the
# launcher ends. VARNEK_DEMO_PORT picks another port (default 8808).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${VARNEK_BUILD_DIR:-$top/build}
port=${VARNEK_DEMO_PORT:-8808}

"$top/tools/install-deps.sh"
"$top/tools/build.sh"

server=$build/demo/varnek_demo_server
launcher=$build/app/varnek
if [ ! -x "$server" ]; then
  echo "run-demo: the demo server was not built ($server is missing)." >&2
  exit 1
fi
if [ ! -x "$launcher" ]; then
  echo "run-demo: the launcher was not built ($launcher is missing); see the build output above." >&2
  exit 1
fi
# Without a graphical session the launcher still runs, on a virtual X server
# nobody can see: the script then leaves a screenshot of the start page and
# stops the launcher after VARNEK_DEMO_SECONDS (default 8).
headless=0
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  if [ -z "${VARNEK_DEMO_UNDER_XVFB:-}" ]; then
    echo "run-demo: no display is set (DISPLAY is empty): running the launcher on a virtual X server (Xvfb)."
    export VARNEK_DEMO_UNDER_XVFB=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
  fi
fi
if [ -n "${VARNEK_DEMO_UNDER_XVFB:-}" ]; then
  headless=1
fi

log=$build/demo-server.log
: >"$log"
"$server" --port "$port" --log "$log" >"$build/demo-server.out" 2>&1 &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true' EXIT

# The server prints its address once it listens; give it five seconds.
for _ in $(seq 50); do
  grep -q '^listening on ' "$build/demo-server.out" && break
  if ! kill -0 "$server_pid" 2>/dev/null; then
    echo "run-demo: the demo server did not start:" >&2
    cat "$build/demo-server.out" >&2
    echo "run-demo: VARNEK_DEMO_PORT picks another port than $port." >&2
    exit 1
  fi
  sleep 0.1
done
if ! grep -q '^listening on ' "$build/demo-server.out"; then
  echo "run-demo: the demo server did not start listening on 127.0.0.1:$port." >&2
  exit 1
fi
echo "run-demo: demo site on http://127.0.0.1:$port/server/client/ (request log: $log)"

status=0
if [ "$headless" -eq 0 ]; then
  VARNEK_WEB_HOST=127.0.0.1:$port "$launcher" || status=$?
  echo "run-demo: the launcher ended with status $status"
  exit "$status"
fi

VARNEK_WEB_HOST=127.0.0.1:$port "$launcher" &
launcher_pid=$!
sleep "${VARNEK_DEMO_SECONDS:-8}"
shot=$build/run-demo-screen.png
if ! kill -0 "$launcher_pid" 2>/dev/null; then
  wait "$launcher_pid" || status=$?
  echo "run-demo: the launcher ended early with status $status" >&2
  exit 1
fi
import -window root "$shot"
kill "$launcher_pid" 2>/dev/null || true
wait "$launcher_pid" 2>/dev/null || true
echo "run-demo: the launcher ran on the virtual X server; what it showed is in $shot"
echo "run-demo: requests it made to the demo site:"
cat "$log"
