#!/usr/bin/env bash
# The Windows launcher under Wine on a virtual X server with Openbox, checked
# from outside (xdotool's input, exit statuses) and through the real Win32
# API of its windows (varnek_probe, run in the same Wine prefix):
#
#   scenario.sh <case> <varnek.exe> <varnek_probe.exe> <prefix template>
#
# Each run copies the tree's prefix (wineboot's first run is slow) into a
# temporary folder of its own, has its own X server, and waits for
# conditions, never for a fixed time.
set -euo pipefail
case_name=$1
exe=$2
probe=$3
template=$4
deadline_seconds=${VARNEK_WINE_DEADLINE:-120}

work=$(mktemp -d)
xvfb_pid=
wm_pid=
launcher_pid=
cleanup() {
  set +e
  [[ -n $launcher_pid ]] && kill "$launcher_pid" 2>/dev/null
  WINEPREFIX=$work/prefix wineserver -k 2>/dev/null
  [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  local log
  for log in launcher openbox xvfb; do
    [[ -s $work/$log.log ]] && sed "s/^/$log: /" "$work/$log.log" >&2
  done
  exit 1
}

. "$(dirname "$0")/WinePrefixCopy.sh"
. "$(dirname "$0")/VirtualDisplay.sh"
copy_wine_prefix "$template" "$work/prefix"
export WINEPREFIX=$work/prefix
export WINEDEBUG=-all

# Polls "$@" until it succeeds or the deadline passes.
wait_for() {
  local what=$1
  shift
  local end=$((SECONDS + deadline_seconds))
  until "$@"; do
    ((SECONDS < end)) || fail "timed out waiting for $what"
    sleep 0.2
  done
}

start_display() {
  start_xvfb 1280x1024x24 "$work/xvfb.log" || fail "Xvfb did not start"
  openbox >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  managed() {
    kill -0 "$wm_pid" 2>/dev/null || fail "Openbox ended on $DISPLAY"
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
  }
  wait_for "Openbox to manage the screen $DISPLAY" managed
}

# The facts varnek_probe reports about the window titled "Quorvane".
facts() { wine "$probe" window Quorvane 2>/dev/null | tr -d '\r'; }
fact() { facts | sed -n "s/^$1=//p"; }
window_shown() { facts >"$work/facts" && grep -q '^rect=' "$work/facts"; }
# The window system has the window, and the X server shows it where the
# window system says: input sent before then lands on the root window.
window_on_screen() {
  window_shown || return 1
  local id left top X Y
  id=$(xdotool search --onlyvisible --name '^Quorvane$' 2>/dev/null | head -n 1)
  [[ -n $id ]] || return 1
  eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | grep -E '^[XY]=')"
  IFS=, read -r left top _ _ <<<"$(sed -n 's/^rect=//p' "$work/facts")"
  [[ ${X:-} == "$left" && ${Y:-} == "$top" ]]
}

start_launcher() {
  wine "$exe" "$@" >"$work/launcher.log" 2>&1 &
  launcher_pid=$!
  wait_for "the main window on the screen" window_on_screen
}

# The exit status of the launcher once it has ended.
launcher_status() {
  local status=0
  wait "$launcher_pid" || status=$?
  launcher_pid=
  echo "$status"
}

# Clicks the centre of a rectangle "l,t,r,b" given in the window's coordinates.
click_in_window() {
  local left top right bottom wl wt
  IFS=, read -r left top right bottom <<<"$1"
  IFS=, read -r wl wt _ _ <<<"$(fact rect)"
  xdotool mousemove $((wl + (left + right) / 2)) $((wt + (top + bottom) / 2)) click 1
}

expect_eq() {
  [[ $2 == "$3" ]] || fail "$1: expected '$3', got '$2'"
}

case $case_name in
  statuses)
    out=$(wine "$exe" --version 2>/dev/null | tr -d '\r') && status=0 || status=$?
    expect_eq "--version status" "$status" 0
    expect_eq "--version output" "$out" "varnek (Quorvane micro client) 1.0.0.1"
    status=0
    wine "$exe" --no-such-option >/dev/null 2>"$work/err" || status=$?
    expect_eq "unknown argument status" "$status" 2
    grep -q "unknown argument '--no-such-option'" "$work/err" || fail "no message for the unknown argument"
    status=0
    VARNEK_WEB_HOST='http://games.example.net/' wine "$exe" >/dev/null 2>"$work/err" || status=$?
    expect_eq "bad VARNEK_WEB_HOST status" "$status" 78
    grep -q 'the setting VARNEK_WEB_HOST is "http://games.example.net/"' "$work/err" ||
      fail "no message naming the bad setting"
    ;;
  window)
    start_display
    start_launcher
    IFS=, read -r left top right bottom <<<"$(fact rect)"
    expect_eq "width" $((right - left)) 800
    expect_eq "height" $((bottom - top)) 510
    IFS=, read -r wl wt wr wb <<<"$(fact workarea)"
    # Centred in the work area, to the pixel the halving leaves.
    ((left - wl - (wr - right) >= -1 && left - wl - (wr - right) <= 1)) || fail "not centred across: $left..$right in $wl..$wr"
    ((top - wt - (wb - bottom) >= -1 && top - wt - (wb - bottom) <= 1)) || fail "not centred down: $top..$bottom in $wt..$wb"
    expect_eq "caption" "$(fact caption)" "Quorvane"
    expect_eq "region kind" "$(fact region)" complex
    expect_eq "region box" "$(fact regionbox)" "0,0,800,510"
    expect_eq "close button" "$(fact close)" "764,47,792,79 visible=1 class=Button bitmap=1 bs_bitmap=1"
    expect_eq "minimize button" "$(fact minimize)" "725,30,753,58 visible=1 class=Button bitmap=1 bs_bitmap=1"
    compared=$(wine "$probe" region-vs-skin Quorvane "$exe" 129 | tr -d '\r')
    [[ $compared == "skin=800x510 "*" mismatches=0" ]] || fail "the region is not the skin's: $compared"
    ;;
  drag)
    start_display
    start_launcher
    IFS=, read -r left top _ _ <<<"$(fact rect)"
    # A press on the skin's band, away from the buttons, moves the window.
    xdotool mousemove $((left + 200)) $((top + 60)) mousedown 1
    xdotool mousemove $((left + 260)) $((top + 100))
    xdotool mousemove $((left + 300)) $((top + 130)) mouseup 1
    moved() { [[ $(fact rect) == "$((left + 100)),$((top + 70)),$((left + 900)),$((top + 580))" ]]; }
    wait_for "the window to follow the drag by 100,70 from $left,$top (now $(fact rect))" moved
    ;;
  minimize)
    start_display
    start_launcher
    click_in_window "$(fact minimize | cut -d' ' -f1)"
    iconic() { [[ $(fact iconic) == 1 ]]; }
    wait_for "the window to be minimized" iconic
    ;;
  close)
    start_display
    start_launcher
    click_in_window "$(fact close | cut -d' ' -f1)"
    expect_eq "exit status of the close button" "$(launcher_status)" 0
    ;;
  about)
    start_display
    start_launcher
    # What the system menu's "About VARNEK..." item sends.
    wine "$probe" about Quorvane >/dev/null
    about_shown() {
      wine "$probe" dialog "About VARNEK" 2>/dev/null | tr -d '\r' >"$work/about" && grep -q '^rect=' "$work/about"
    }
    wait_for "the About box" about_shown
    grep -qx 'owner=Quorvane' "$work/about" || fail "the About box is not owned by the main window: $(cat "$work/about")"
    grep -q '^child .*class=Static .*visible=1 text=Quorvane登陆器, Version 1.0$' "$work/about" ||
      fail "no version line: $(cat "$work/about")"
    grep -q '^child .*class=Static .*visible=1 text=Version 1.0.0.1 (C) 2024 Varnek$' "$work/about" ||
      fail "no version and copyright line: $(cat "$work/about")"
    # Centred over the main window, which nothing else placed it on.
    IFS=, read -r ml mt mr mb <<<"$(fact rect)"
    IFS=, read -r al at ar ab <<<"$(sed -n 's/^rect=//p' "$work/about")"
    across=$(((al - ml) - (mr - ar)))
    down=$(((at - mt) - (mb - ab)))
    ((across >= -1 && across <= 1 && down >= -1 && down <= 1)) ||
      fail "the About box $al,$at,$ar,$ab is not centred over the main window $ml,$mt,$mr,$mb"
    grep -q '^child id=1 class=Button .*visible=1 text=OK$' "$work/about" || fail "no OK button: $(cat "$work/about")"
    # Enter presses the default button, which ends the box; the launcher goes on.
    xdotool key Return
    about_gone() { ! wine "$probe" dialog "About VARNEK" >/dev/null 2>&1; }
    wait_for "the About box to close" about_gone
    window_shown || fail "the main window went with the About box"
    ;;
  restart)
    start_display
    # Wine keeps no restart registration to ask for; its trace of the call
    # shows the command line the launcher registered.
    WINEDEBUG=-all,fixme+process start_launcher
    registered() {
      grep -Eq 'RegisterApplicationRestart \(L"/RestartByRestartManager:\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\}",0\)' \
        "$work/launcher.log"
    }
    wait_for "the restart registration" registered
    argument=$(grep -Eo '/RestartByRestartManager:\{[^}]*\}' "$work/launcher.log")
    kill "$launcher_pid"
    launcher_pid=
    wineserver -k
    wineserver -w
    # Started again as the restart would start it, it shows its window.
    start_launcher "$argument"
    ;;
  navigation)
    start_display
    # The start page the launcher navigates to at start-up goes through the
    # control's before-navigate to the window's hook, which lets it proceed:
    # the control then asks the server for it.
    wine "$(dirname "$probe")/varnek_request_log.exe" >"$work/requests" 2>/dev/null &
    listening() { grep -q '^port=' "$work/requests"; }
    wait_for "the request log to listen" listening
    port=$(sed -n 's/^port=//p' "$work/requests" | tr -d '\r')
    VARNEK_WEB_HOST=127.0.0.1:$port start_launcher
    asked() { tr -d '\r' <"$work/requests" | grep -qx 'GET /server/client/ HTTP/1.1'; }
    wait_for "the control to ask for the start page" asked
    ;;
  *)
    echo "unknown case $case_name" >&2
    exit 2
    ;;
esac
echo "PASS: $case_name"
