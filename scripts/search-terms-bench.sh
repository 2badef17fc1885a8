#!/usr/bin/env bash
# Measures `plovera-cli search-terms` on a generated Google Ads search terms report of a million
# terms (about 4 words each, bench/search-terms-report.awk) for n-grams of 1 to 3 words, beside
# the awk peer that sums the same n-grams (bench/ngrams.awk under mawk), in the same run. Both
# tables are checked to hold the same n-grams with the same counts before anything is timed.
#
#   scripts/search-terms-bench.sh [BUILD_DIR]     (default: build-bench)
#
# Environment: ROWS (default 1000000), RUNS (default 3; the best wall time and the highest peak
# memory of the runs are shown), BENCH_DIR (where the report is written; default a fresh folder
# under $TMPDIR or /tmp, removed at the end).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build-bench}
rows=${ROWS:-1000000}
runs=${RUNS:-3}

PLOVERA_EXTRA_PACKAGES="mawk time" scripts/setup-deps.sh
if [ ! -x "$build/src/cli/plovera-cli" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLOVERA_BUILD_GUI=OFF \
        -DPLOVERA_BUILD_TESTS=OFF -DPLOVERA_BUILD_BENCHMARKS=ON >/dev/null
fi
cmake --build "$build" --target plovera-cli -j2 >/dev/null
cli=$root/$build/src/cli/plovera-cli

work=${BENCH_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/plovera-st-bench.XXXXXX")}
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
cd "$work"
export LC_ALL=C

mawk -v n="$rows" -f "$root/bench/search-terms-report.awk" >report.csv

# The same n-grams with the same terms, impressions and clicks (whole numbers, so exact in both).
"$cli" search-terms --ngram-sizes 1-3 --ngrams table.tsv report.csv
mawk -v max=3 -f "$root/bench/ngrams.awk" report.csv >awk-table.tsv
cut -f1-5 table.tsv | tail -n +2 | sort >plovera.keys
cut -f1-5 awk-table.tsv | tail -n +2 | sort >awk.keys
cmp -s plovera.keys awk.keys || { echo "plovera-cli and the awk peer disagree" >&2; exit 1; }
ngrams=$(wc -l <plovera.keys)

# measure CMD...: best wall seconds (with the CPU seconds of that run, user + system: on a
# shared machine the wall time follows the load) and highest peak resident MB of $runs runs.
measure() {
    best=
    cpu=
    peak=0
    local i wall user system mem
    for ((i = 0; i < runs; i++)); do
        /usr/bin/time -f '%e %U %S %M' -o time.txt "$@" >/dev/null
        read -r wall user system mem <time.txt
        if [ -z "$best" ] || mawk -v a="$wall" -v b="$best" 'BEGIN { exit !(a < b) }'; then
            best=$wall
            cpu=$(mawk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }')
        fi
        [ "$mem" -gt "$peak" ] && peak=$mem
    done
    peak=$(mawk -v k="$peak" 'BEGIN { printf "%.0f", k / 1024 }')
}

echo "$(uname -m), $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo "report: $rows terms, $(stat -c %s report.csv) bytes; $ngrams n-grams of 1 to 3 words; best of $runs runs"
echo
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "| tool | wall s | CPU s | peak MB |"
echo "|---|---:|---:|---:|"
measure mawk -v max=3 -f "$root/bench/ngrams.awk" report.csv
awk_best=$best
awk_cpu=$cpu
echo "| mawk bench/ngrams.awk (unsorted) | $best | $cpu | $peak |"
measure "$cli" search-terms --ngram-sizes 1-3 report.csv
echo "| plovera-cli search-terms (sorted by cost) | $best | $cpu | $peak |"
mawk -v a="$awk_best" -v b="$best" -v c="$awk_cpu" -v d="$cpu" \
    'BEGIN { printf "\nplovera-cli is %.1fx as fast as mawk by wall time, %.1fx by CPU time\n", a / b, c / d }'
