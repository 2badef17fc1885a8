#!/usr/bin/env bash
# Measures plovera-cli on generated keyword lists of 10k, 100k and 1M lines and on the largest
# campaign the limits allow (1,666,666 keywords x 3 match types at 2000 per ad group), beside
# the awk peer (bench/keywords.awk under mawk) and a plain `cat` of the same output bytes.
#
#   scripts/bench.sh [BUILD_DIR]     (default: build-bench, an optimised build of plovera-cli)
#
# Environment: RUNS (default 3; the best wall time of the runs is shown, and the highest
# peak memory), SIZES (default "10000 100000 1000000 1666666"), BENCH_DIR (where the lists
# are written; default a fresh folder under $TMPDIR or /tmp), BENCH_DOC (the document whose
# table of figures is replaced by this run's, between its "bench.sh: begin" and "bench.sh: end"
# comments; default docs/performance.md, empty to leave every document alone).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build-bench}
runs=${RUNS:-3}
sizes=${SIZES:-"10000 100000 1000000 1666666"}
doc=${BENCH_DOC-$root/docs/performance.md}
[ -z "$doc" ] || doc=$(realpath -m "$doc")

scripts/setup-deps.sh bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLOVERA_BUILD_GUI=OFF \
    -DPLOVERA_BUILD_TESTS=OFF -DPLOVERA_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" --target plovera-cli bench_keywords bench_list_builders -j"$(nproc)" >/dev/null
cli=$root/$build/src/cli/plovera-cli
awk_peer=$root/bench/keywords.awk
ads=$root/examples/ads.tsv

work=${BENCH_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/plovera-bench.XXXXXX")}
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
cd "$work"
export LC_ALL=C

# Keywords of three words and a running number, about 23 bytes a line, every line different.
generate() {
    mawk -v n="$1" 'BEGIN {
        split("red blue running shoes cheap buy online women men kids sale leather boots near me best", w, " ")
        srand(7)
        for (i = 1; i <= n; i++)
            printf "%s %s %s %d\n", w[int(rand() * 16) + 1], w[int(rand() * 16) + 1], w[int(rand() * 16) + 1], i
    }'
}

# measure OUT CMD...: runs CMD $runs times with standard output to OUT; sets best (seconds)
# and peak (MB of resident memory).
measure() {
    local out=$1
    shift
    best=
    peak=0
    local i start end wall mem
    for ((i = 0; i < runs; i++)); do
        start=$EPOCHREALTIME
        /usr/bin/time -f %M -o mem.txt "$@" >"$out"
        end=$EPOCHREALTIME
        wall=$(mawk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')
        mem=$(tail -n 1 mem.txt)
        if [ -z "$best" ] || mawk -v a="$wall" -v b="$best" 'BEGIN { exit !(a < b) }'; then
            best=$wall
        fi
        [ "$mem" -gt "$peak" ] && peak=$mem
    done
    peak=$(mawk -v k="$peak" 'BEGIN { printf "%.0f", k / 1024 }')
}

# ratio A B: A seconds / B seconds.
ratio() {
    mawk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a / b }'
}

# row SIZE TASK TOOL BYTES [COMPARISON]: one line of the table for the last measure.
row() {
    mawk -v n="$1" -v task="$2" -v tool="$3" -v bytes="$4" -v s="$best" -v mb="$peak" \
        -v vs="${5:-}" 'BEGIN {
        printf "| %9d | %-22s | %-29s | %7.3f | %6.0f | %5d | %5.2f | %5.0f | %s |\n",
            n, task, tool, s, bytes / 1e6 / s, mb, mb / (bytes / 1e6), s / n * 1e9, vs
    }' | tee -a table.md
}

load_start=$(cut -d' ' -f1 /proc/loadavg)
echo "plovera-cli $("$cli" --version | cut -d' ' -f2), $(nproc) cores, best of $runs runs, lists written under $work"
echo
# The table goes to the terminal and, row by row, to table.md for the document.
: >table.md
{
    echo "| keywords | task | tool | wall s | MB/s | peak MB | peak/output | ns/keyword | compared |"
    echo "|---:|---|---|---:|---:|---:|---:|---:|---|"
} | tee -a table.md

for n in $sizes; do
    generate "$n" >keywords.txt
    rm -rf out && mkdir out

    # The keyword list to /dev/null: CPU only. Both tools must give the same bytes.
    "$cli" --ads "$ads" --list keywords keywords.txt >keywords-list.txt
    mawk -f "$awk_peer" keywords.txt | cmp -s - keywords-list.txt \
        || { echo "the awk peer and plovera-cli disagree at $n keywords" >&2; exit 1; }
    bytes=$(stat -c %s keywords-list.txt)

    measure /dev/null mawk -f "$awk_peer" keywords.txt
    awk_dedupe=$best
    row "$n" "keyword list, clean-up" "mawk bench/keywords.awk" "$bytes"
    measure /dev/null "$cli" --ads "$ads" --list keywords keywords.txt
    row "$n" "keyword list, clean-up" "plovera-cli" "$bytes" "$(ratio "$awk_dedupe" "$best")x faster than mawk"

    measure /dev/null mawk -v dedupe=0 -f "$awk_peer" keywords.txt
    awk_plain=$best
    row "$n" "keyword list, as given" "mawk -v dedupe=0" "$bytes"
    measure /dev/null "$cli" --ads "$ads" --keep-duplicates --list keywords keywords.txt
    row "$n" "keyword list, as given" "plovera-cli --keep-duplicates" "$bytes" \
        "$(ratio "$awk_plain" "$best")x faster than mawk"
    measure /dev/null cat keywords-list.txt
    row "$n" "keyword list, floor" "cat of the list" "$bytes"

    # All three lists to files on the same disk; the floor is cat writing the same bytes, with
    # and without the flush to the disk that plovera-cli does before it renames its files.
    "$cli" --ads "$ads" --output-dir out keywords.txt
    cat out/adgroups.txt out/keywords.txt out/adtexts.txt >all-lists.txt
    rm -f out/*
    bytes=$(stat -c %s all-lists.txt)
    measure out/cat.txt cat all-lists.txt
    cat_plain=$best
    row "$n" "three lists to files" "cat" "$bytes"
    measure /dev/null sh -c 'cat all-lists.txt >out/cat.txt && sync out/cat.txt'
    cat_sync=$best
    row "$n" "three lists to files" "cat + fsync" "$bytes"
    rm -f out/cat.txt
    measure /dev/null "$cli" --ads "$ads" --output-dir out keywords.txt
    row "$n" "three lists to files" "plovera-cli --output-dir" "$bytes" \
        "$(ratio "$best" "$cat_plain")x the time of cat, $(ratio "$best" "$cat_sync")x of cat + fsync"
    rm -rf out keywords.txt keywords-list.txt all-lists.txt
done

# The core passes that the command line spends most of its time in, measured on their own.
echo
echo "Core passes (Google Benchmark):"
{
    "$root/$build/bench/bench_keywords" --benchmark_filter='RemoveDuplicate' 2>/dev/null | grep '^BM_'
    "$root/$build/bench/bench_list_builders" --benchmark_filter='KeywordList_CampaignNaming' \
        2>/dev/null | grep '^BM_'
} | tee core.txt

[ -n "$doc" ] || exit 0
# What the figures were measured on, so that a reader can tell a quiet run from a loaded one.
commit=$(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo unknown)
[ -z "$(git -C "$root" status --porcelain --untracked-files=no 2>/dev/null)" ] || commit="$commit with local changes"
cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
memory=$(mawk '/^MemTotal:/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo)
{
    echo "<!-- bench.sh: begin (written by scripts/bench.sh; edits here are replaced) -->"
    echo "Measured by \`scripts/bench.sh\` on $(date -u '+%Y-%m-%d %H:%M UTC'), commit $commit:"
    echo "$(nproc) cores of $cpu, $memory, load average $load_start at the start and" \
        "$(cut -d' ' -f1 /proc/loadavg) at the end; best wall time of $runs runs."
    echo
    cat table.md
    echo
    echo "The core passes alone (Google Benchmark: name, wall time, CPU time, iterations):"
    echo
    echo '```'
    cat core.txt
    echo '```'
    echo "<!-- bench.sh: end -->"
} >figures.md
grep -q '^<!-- bench.sh: begin' "$doc" && grep -q '^<!-- bench.sh: end -->' "$doc" ||
    { echo "$doc has no bench.sh: begin/end comments; the figures are not written" >&2; exit 1; }
mawk -v figures=figures.md '
    /^<!-- bench.sh: begin/ { while ((getline line < figures) > 0) print line; skip = 1; next }
    /^<!-- bench.sh: end -->/ { skip = 0; next }
    !skip' "$doc" >doc.md
cat doc.md >"$doc"
echo
echo "The figures are written into $doc."
