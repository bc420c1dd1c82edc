#!/usr/bin/env bash
# The call's round trip against the raw loopback exchanges (bench_net_core), over
# many runs, each its own process: one loopback round trip swings by a third from one
# run to the next with where the scheduler puts the caller, the receive thread and the
# server (a caller sharing its core with its receive thread costs twice one alone), so
# a single run says little. Each BENCH is a bench_net_core executable (a copy may have
# its shared libraries beside it); with two, the runs take turns A B B A A B ..., so
# the machine's other work falls on both alike. For each: the median and the range of
# p50 and p99 of each benchmark, and of the call over each raw exchange, run by run.
#
#   bench/net_core/call_rounds.sh RUNS CORES BENCH [BENCH]
#   (RUNS 9, say; CORES as taskset takes them, 4,5 say)
set -u
runs=${1:?the number of runs} cores=${2:?the cores, as taskset takes them}
shift 2
[ $# -ge 1 ] && [ $# -le 2 ] || {
  echo "one or two bench_net_core executables" >&2
  exit 2
}
benches=("$@")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

run_one() { # BENCH LABEL
  local dir
  dir=$(cd "$(dirname "$1")" && pwd)
  LD_LIBRARY_PATH="$dir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" taskset -c "$cores" "$1" \
    --benchmark_filter='BM_ClientCoreCall|BM_RawTcp' --benchmark_format=csv 2>/dev/null |
    awk -F, -v label="$2" '/^"BM_/ { gsub(/"/, "", $1); sub(/\/real_time/, "", $1); print label, $1, $(NF-1), $NF }' \
      >>"$out/rows"
}

for ((r = 0; r < runs; ++r)); do
  if [ ${#benches[@]} -eq 1 ]; then
    run_one "${benches[0]}" A
  elif (((r + r / 2) % 2 == 0)); then
    run_one "${benches[0]}" A
    run_one "${benches[1]}" B
  else
    run_one "${benches[1]}" B
    run_one "${benches[0]}" A
  fi
done

python3 - "$out/rows" "${benches[@]}" <<'EOF'
import collections, statistics, sys

rows = collections.defaultdict(list)  # (label, benchmark) -> [(p50, p99)] in run order
for line in open(sys.argv[1]):
    label, name, p50, p99 = line.split()
    rows[(label, name)].append((float(p50), float(p99)))

def spread(values):
    return f"{statistics.median(values):7.2f} ({min(values):.2f}-{max(values):.2f})"

for label, bench in zip("AB", sys.argv[2:]):
    print(f"{label}: {bench}")
    call = rows.get((label, "BM_ClientCoreCall"), [])
    for name in ("BM_ClientCoreCall", "BM_RawTcpPingPong", "BM_RawTcpThroughReaderThread"):
        got = rows.get((label, name), [])
        if got:
            print(f"  {name:30s} p50 {spread([g[0] for g in got])}  p99 {spread([g[1] for g in got])}  us, {len(got)} runs")
    for name in ("BM_RawTcpPingPong", "BM_RawTcpThroughReaderThread"):
        raw = rows.get((label, name), [])
        if call and len(raw) == len(call):
            print(f"  call / {name[3:]:27s} p50 {spread([c[0] / w[0] for c, w in zip(call, raw)])}x"
                  f"  p99 {spread([c[1] / w[1] for c, w in zip(call, raw)])}x")
EOF
