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
. "$(dirname "$0")/../VirtualDisplay.sh"
copy_wine_prefix "$template" "$work/prefix"
export WINEPREFIX=$work/prefix
export WINEDEBUG=${WINEDEBUG:--all}

start_xvfb 1024x768x24 "$work/xvfb.log" || { echo "FAIL: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }

status=0
wine "$@" || status=$?
wineserver -w
exit "$status"
