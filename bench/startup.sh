#!/usr/bin/env bash
# Start-up time to a shown main window and peak memory: the program beside a minimal Qt
# Widgets program that only shows an empty window. Both run under the same virtual X server,
# alternately, N times each; the medians are printed.
# Usage: bench/startup.sh [build-dir] [runs]
set -euo pipefail
build=${1:-build}; runs=${2:-15}
display=:$((80 + RANDOM % 9))
Xvfb "$display" -screen 0 1280x800x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
sleep 1
dir=$(mktemp -d)
cp "$build/bench/app/startup_probe" "$build/bench/app/startup_minimal" "$dir/"
cp resources/velmora-logo.png "$dir/"
# The first connection attempt goes to a closed local port, so it fails at once.
printf '1\n1\n1\n127.0.0.1\n1\n' > "$dir/ComSettings.cfg"
measure() {
  local start end rss
  start=$(date +%s%N)
  read -r end rss < <(DISPLAY=$display QT_QPA_PLATFORM=xcb "$dir/$1" 2>/dev/null)
  echo "$(( (end - start) / 1000 )) $rss"
}
for i in $(seq "$runs"); do
  measure startup_probe >> "$dir/velmora.txt"
  measure startup_minimal >> "$dir/minimal.txt"
done
median() { sort -n -k"$2" "$1" | awk -v k="$2" '{a[NR]=$k} END {print a[int((NR+1)/2)]}'; }
printf '%-10s %12s %14s\n' program "startup ms" "peak RSS MiB"
for p in velmora minimal; do
  us=$(median "$dir/$p.txt" 1); kb=$(median "$dir/$p.txt" 2)
  awk -v p="$p" -v us="$us" -v kb="$kb" 'BEGIN { printf "%-10s %12.1f %14.1f\n", p, us / 1000, kb / 1024 }'
done
rm -rf "$dir"
