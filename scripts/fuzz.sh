#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time over its seed corpus.
#   scripts/fuzz.sh            every target, PLOVERA_FUZZ_SECONDS each (default 15)
#   scripts/fuzz.sh NAME...    only those targets (fuzz_keywords, fuzz_numeric, ...)
# New inputs found during a run go to a scratch copy of the corpus, so the committed seeds stay
# small; a crash leaves its input in build-fuzz/artifacts/ and fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
seconds=${PLOVERA_FUZZ_SECONDS:-15}
build=${PLOVERA_FUZZ_BUILD_DIR:-build-fuzz}
targets=("$@")
[ ${#targets[@]} -gt 0 ] ||
    targets=(fuzz_keywords fuzz_numeric fuzz_builders fuzz_csv fuzz_ads_file fuzz_project fuzz_rsa_text)

echo "== Fuzzing (${seconds}s per target)"
cmake --preset fuzzers -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

symbolizer=$(command -v llvm-symbolizer-14 || command -v llvm-symbolizer || true)
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1${symbolizer:+:external_symbolizer_path=$symbolizer}
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
mkdir -p "$build/artifacts"
for target in "${targets[@]}"; do
    seeds=$repo/fuzz/corpus/${target#fuzz_}
    scratch=$build/corpus/${target#fuzz_}
    mkdir -p "$scratch"
    echo "-- $target"
    "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" "$scratch" "$seeds" \
        2>"$build/$target.log" || {
        tail -n 60 "$build/$target.log"
        echo "$target failed; the input is in $build/artifacts/" >&2
        exit 1
    }
    grep -E '^(stat::number_of_executed_units|stat::new_units_added)' "$build/$target.log" || true
done
