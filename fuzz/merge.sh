#!/usr/bin/env bash
# Minimises a target's checked-in corpus together with its campaign corpus (-merge=1):
# the seeds (seed-*, written by fuzz_make_seeds) and the inputs of fixed crashes (crash-*)
# always stay; of all other inputs only those are kept that reach coverage the kept ones
# do not. The result replaces fuzz/corpus/TARGET. The campaign corpus in
# build-fuzz/campaign/TARGET is read as well when it is there.
#   fuzz/merge.sh TARGET...
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || { echo "usage: fuzz/merge.sh TARGET..." >&2; exit 2; }
for t in "$@"; do
  exe=build-fuzz/fuzz/fuzz_$t
  corpus=fuzz/corpus/$t
  work=build-fuzz/campaign/$t
  [ -x "$exe" ] || { echo "$exe missing: build the fuzz targets first" >&2; exit 2; }
  mkdir -p "$work" build-fuzz/campaign
  # Edges with their hit counts first; when that keeps more than 300 files, edges alone.
  for counters in 1 0; do
    fresh=$(mktemp -d)
    find "$corpus" -type f \( -name 'seed-*' -o -name 'crash-*' \) -exec cp {} "$fresh" \;
    nice -n 19 "$exe" -merge=1 -use_counters=$counters -max_len=4096 "$fresh" "$corpus" "$work" \
      > "build-fuzz/campaign/$t.merge.log" 2>&1
    [ "$(ls "$fresh" | wc -l)" -le 300 ] && break
    [ $counters = 0 ] || rm -rf "$fresh"
  done
  rm -rf "$corpus"
  mkdir -p "$corpus"
  cp "$fresh"/* "$corpus"/
  rm -rf "$fresh"
  echo "$t: $(ls "$corpus" | wc -l) files, $(du -sh "$corpus" | cut -f1)"
done
