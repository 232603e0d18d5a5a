#!/usr/bin/env bash
# Runs viewer_bench on a virtual X display of its own, as a screen would show the viewer.
#   bench/viewer/viewer.sh <build-folder> [lines]
# VIEWER_BENCH_DISPLAY=:N takes that display number instead of a free one picked at random.
set -euo pipefail
build=${1:?usage: viewer.sh <build-folder> [lines]}
shift
source "$(dirname "$0")/../own_display.sh"
own_display "${VIEWER_BENCH_DISPLAY:-}"
"$build/bench/viewer/viewer_bench" "$@"
