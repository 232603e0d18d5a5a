# Sourced by the benchmark scripts that draw: starts a virtual X display of the script's own
# and sets DISPLAY to it; the display ends with the script.
#   own_display [:N]   a free display number picked at random unless one is given
own_display() {
  local display=${1:-}
  if [ -z "$display" ]; then
    display=:$((90 + RANDOM % 9))
    while [ -e "/tmp/.X${display#:}-lock" ]; do display=:$((90 + RANDOM % 9)); done
  fi
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  own_display_pid=$!
  trap 'kill $own_display_pid 2>/dev/null; wait $own_display_pid 2>/dev/null || true' EXIT
  for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
  export DISPLAY=$display QT_QPA_PLATFORM=xcb
}
