#!/usr/bin/env bash
# Runs live_draw_bench on a virtual X display of its own, as a screen would show the window.
#   bench/display/live_draw.sh <build-folder> [benchmark options]
set -euo pipefail
build=${1:?usage: live_draw.sh <build-folder> [benchmark options]}
shift
source "$(dirname "$0")/../own_display.sh"
own_display
# The views' runs interleaved, so that a slow spell of the machine spreads over all of them.
"$build/bench/display/live_draw_bench" --benchmark_enable_random_interleaving=true "$@"
