# Sourced by the Windows tests: start_xvfb <screen> <log> starts an X server
# of the test's own, sets xvfb_pid and DISPLAY, and fails when the server
# does not take connections within 30 seconds.
#
# The process substitution is Xvfb itself, so $! is its pid; it writes the
# display's number once it takes connections. -noreset: a server that resets
# when its last client leaves drops the connections still in their handshake
# (Wine's processes come and go on it, and Openbox's first connection may
# still be in it when a poll of the root window ends).
start_xvfb() {
  local screen=$1 log=$2 number
  exec 5< <(exec Xvfb -displayfd 1 -screen 0 "$screen" -nolisten tcp -noreset 2>"$log")
  xvfb_pid=$!
  read -r -t 30 number <&5 || return 1
  export DISPLAY=:$number
}
