#!/usr/bin/env bash
# Runs viewer_bench on a virtual X display of its own, as a screen would show the viewer.
#   bench/viewer/viewer.sh <build-folder> [lines]
# VIEWER_BENCH_DISPLAY=:N takes that display number instead of a free one picked at random.
set -euo pipefail
build=${1:?usage: viewer.sh <build-folder> [lines]}
shift
display=${VIEWER_BENCH_DISPLAY:-}
if [ -z "$display" ]; then
  display=:$((90 + RANDOM % 9))
  while [ -e "/tmp/.X${display#:}-lock" ]; do display=:$((90 + RANDOM % 9)); done
fi
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
DISPLAY=$display QT_QPA_PLATFORM=xcb "$build/bench/viewer/viewer_bench" "$@"
