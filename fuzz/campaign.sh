#!/usr/bin/env bash
# Runs a fuzzing campaign on one target after the other, never two at once, at low priority.
#   fuzz/campaign.sh [-t SECONDS] [-n RUNS] [TARGET...]     (default: every target)
# Each target runs until RUNS executions (default 10 million) or SECONDS (default 1800),
# whichever comes first, on a working corpus in build-fuzz/campaign/TARGET that starts
# from fuzz/corpus/TARGET. The log is build-fuzz/campaign/TARGET.log; an input that breaks
# the target is kept in build-fuzz/campaign/artifacts/. The checked-in corpus is not
# changed: minimise into it with fuzz/merge.sh.
set -uo pipefail
cd "$(dirname "$0")/.."

seconds=1800
runs=10000000
while getopts "t:n:" opt; do
  case $opt in
    t) seconds=$OPTARG ;;
    n) runs=$OPTARG ;;
    *) echo "usage: fuzz/campaign.sh [-t SECONDS] [-n RUNS] [TARGET...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=($(ls fuzz/corpus))
fi

out=build-fuzz/campaign
mkdir -p "$out/artifacts"
status=0
for t in "${targets[@]}"; do
  exe=build-fuzz/fuzz/fuzz_$t
  [ -x "$exe" ] || { echo "$exe missing: build the fuzz targets first (fuzz/README.md)" >&2; exit 2; }
  mkdir -p "$out/$t" "$out/$t.jobs"
  cmd=(nice -n 19 "$PWD/$exe" -runs="$runs" -max_total_time="$seconds" -jobs=1 -workers=1
       -max_len=4096 -print_final_stats=1 -artifact_prefix="$PWD/$out/artifacts/$t-"
       "$PWD/$out/$t" "$PWD/fuzz/corpus/$t")
  echo "== $t: ${cmd[*]}"
  # With -jobs, libFuzzer writes the job's output to fuzz-0.log in the working directory.
  (cd "$out/$t.jobs" && "${cmd[@]}" > /dev/null 2>&1)
  rc=$?
  cp "$out/$t.jobs/fuzz-0.log" "$out/$t.log"
  grep -E "^#[0-9]+.*(DONE|pulse|NEW)|stat::|SUMMARY|ERROR|broken invariant" "$out/$t.log" | tail -8
  [ $rc -eq 0 ] || status=1
done
exit $status
