#!/usr/bin/env bash
# Runs a Windows test program under Wine in a prefix and on a virtual X
# server of its own, so that it shares neither a wineserver nor a desktop
# with the tests running beside it:
#
#   run-under-wine.sh <prefix template> <program.exe> [arguments...]
set -euo pipefail
template=$1
shift

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  set +e
  WINEPREFIX=$work/prefix wineserver -k 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

. "$(dirname "$0")/../WinePrefixCopy.sh"
copy_wine_prefix "$template" "$work/prefix"
export WINEPREFIX=$work/prefix
export WINEDEBUG=${WINEDEBUG:--all}

# The process substitution is Xvfb itself, so $! is its pid; it writes the
# display's number once it takes connections. -noreset: a server that resets
# when its last client leaves drops the connections still in their handshake
# (Wine's processes come and go on it).
exec 5< <(exec Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp -noreset 2>"$work/xvfb.log")
xvfb_pid=$!
read -r -t 30 number <&5 || { echo "FAIL: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=:$number

status=0
wine "$@" || status=$?
wineserver -w
exit "$status"
