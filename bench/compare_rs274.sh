#!/usr/bin/env bash
# Times `moltrane CONFIG -VERIFY` against the standalone interpreter rs274 (Debian package
# linuxcnc-uspace, installed here when missing) on the generated 200 000-block program of G1
# moves, and prints both times and their ratio, each the best of several runs.
#   bench/compare_rs274.sh [BUILD_DIR] [RUNS]
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
runs="${2:-5}"
moltrane="$build/src/moltrane"
[[ -x "$moltrane" ]] || { echo "No $moltrane: build first." >&2; exit 2; }

if ! command -v rs274 >/dev/null 2>&1; then
  echo "Installing linuxcnc-uspace for rs274..." >&2
  if [[ $(id -u) -eq 0 ]]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends linuxcnc-uspace >/dev/null
  else
    sudo DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends linuxcnc-uspace >/dev/null
  fi
fi

work="$(mktemp -d /tmp/moltrane-rs274-XXXXXX)"
trap 'rm -rf "$work"' EXIT
cp "$here/examples/MILL3IN.INI" "$work/C.INI"
# The same program as bench/dry_verify_bench writes: G1 moves zig-zagging over a 2-inch square.
awk 'BEGIN { print "G90 G1 F60"
             for (n = 0; n < 200000; ++n) printf "G1 X%.4f Y%.4f\n", (n % 200) * 0.01, int(n / 200) % 200 * 0.01
             print "M2" }' > "$work/feed.cnc"

best() {  # best wall time in seconds of RUNS runs of the command
  local best_s="" s
  for ((k = 0; k < runs; ++k)); do
    local t0 t1
    t0=$(date +%s.%N)
    "$@" >/dev/null 2>&1 </dev/null || true
    t1=$(date +%s.%N)
    s=$(echo "$t1 - $t0" | bc -l)
    if [[ -z "$best_s" ]] || (( $(echo "$s < $best_s" | bc -l) )); then best_s=$s; fi
  done
  printf '%.3f' "$best_s"
}

(cd "$work" && "$moltrane" C.INI -VERIFY feed.cnc 2>/dev/null | grep -F "Estimated run time") || {
  echo "moltrane -VERIFY did not reach the program's end." >&2
  exit 1
}
verify_s=$(cd "$work" && best "$moltrane" C.INI -VERIFY feed.cnc)
rs274_s=$(cd "$work" && best rs274 -g feed.cnc /dev/null)
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "moltrane -VERIFY: ${verify_s} s ($(echo "200002 / $verify_s" | bc) blocks/s)"
echo "rs274 -g:         ${rs274_s} s"
echo "ratio:            $(echo "scale=3; $verify_s / $rs274_s" | bc -l)"
