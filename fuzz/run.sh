#!/usr/bin/env bash
# Runs each fuzz target for a bounded time, side by side, from the seed
# corpus the fixture writer makes plus what earlier runs found (kept in the
# build folder). A crash, a sanitizer report, a hang (10 s on one input) or
# memory beyond 1 GB is a finding: its input is saved in BUILD/fuzz-findings
# and the script fails.
#   fuzz/run.sh BUILD SECONDS     BUILD configured with -DKESTREL_FUZZ=ON
set -uo pipefail
build=$(cd "${1:?usage: fuzz/run.sh BUILD SECONDS}" && pwd)
seconds=${2:?usage: fuzz/run.sh BUILD SECONDS}

seeds=$build/fuzz-seeds
findings=$build/fuzz-findings
logs=$build/fuzz-logs
rm -rf "$seeds" "$logs"
mkdir -p "$seeds" "$findings" "$logs"
"$build/fuzz/kestrel_fuzz_seeds" "$seeds" || exit 1

# name, longest input (a saved game is read up to byte 27300, plus keys)
targets=("report_run 28000" "catalogue 8192" "data_formats 28000" "journal 65536")
pids=()
for entry in "${targets[@]}"; do
  read -r name max_len <<<"$entry"
  corpus=$build/fuzz-corpus/$name
  mkdir -p "$corpus"
  timeout --kill-after=10 $((seconds + 120)) \
    "$build/fuzz/kestrel_fuzz_$name" "$corpus" "$seeds/${name%_run}" \
    -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=1024 \
    -artifact_prefix="$findings/$name-" -print_final_stats=1 >"$logs/$name.log" 2>&1 &
  pids+=($!)
done

failed=0
for k in "${!targets[@]}"; do
  read -r name _ <<<"${targets[$k]}"
  if wait "${pids[$k]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$logs/$name.log")
    echo "fuzz $name: ${runs:-?} inputs in ${seconds} s, no finding"
  else
    failed=$((failed + 1))
    echo "fuzz $name: FINDING (log $logs/$name.log)"
    grep -E '^(FINDING|==[0-9]+==ERROR|SUMMARY|.*runtime error)|Test unit written' "$logs/$name.log" | head -n 8
  fi
done
exit $((failed > 0))
