#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. The window's tests run
# offscreen, so no display is needed.
#
# After the normal build, every test runs again under AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan), and then each fuzzer runs for a short while
# (scripts/fuzz.sh). For a quick local run, PLOVERA_SKIP_SANITIZERS=1 skips the sanitizer
# build and PLOVERA_SKIP_FUZZ=1 skips the fuzzers; CI runs both.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
scripts/setup-deps.sh tests
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

# Runs ctest and adds what it ran to the counts of the closing line: `passed`, and the tests
# that skipped themselves (GoogleTest's GTEST_SKIP, which ctest reports as not run) with the
# reason each gave, under the name of the stage (STAGE, the first argument).
passed=0
skipped=0
skipped_why=()
run_ctest() {
    local stage=$1
    shift
    local log junit total notrun
    log=$(mktemp)
    junit=$(mktemp)
    ctest "$@" --output-on-failure -j"$jobs" --output-junit "$junit" | tee "$log"
    total=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log")
    # Each skipped test's reason is the line after GoogleTest's "FILE:LINE: Skipped".
    mapfile -t notrun < <(awk -v stage="$stage" '
        /<testcase / { name = $0; sub(/.*<testcase name="/, "", name); sub(/".*/, "", name)
                       notrun = ($0 ~ /status="notrun"/); reason = ""; next_is_reason = 0 }
        notrun && next_is_reason { reason = $0; next_is_reason = 0 }
        notrun && /: Skipped$/ { next_is_reason = 1 }
        notrun && /<\/testcase>/ {
            gsub(/&apos;/, "\047", reason); gsub(/&quot;/, "\"", reason)
            gsub(/&lt;/, "<", reason); gsub(/&gt;/, ">", reason); gsub(/&amp;/, "\\&", reason)
            print "  " name " (" stage "): " (reason == "" ? "no reason given" : reason)
            notrun = 0
        }' "$junit")
    passed=$((passed + total - ${#notrun[@]}))
    skipped=$((skipped + ${#notrun[@]}))
    skipped_why+=("${notrun[@]}")
    rm -f "$log" "$junit"
}

echo "== Formatting (clang-format, dry run)"
format=$(command -v clang-format-14 || command -v clang-format)
git ls-files -z '*.cpp' '*.h' | xargs -0 "$format" --dry-run --Werror

cmake --preset tests >/dev/null
cmake --build build-test -j"$jobs"
run_ctest "normal build" --test-dir build-test

echo "== The documents: links, the commands they mark to be run, the options they list"
scripts/check-docs.sh build-test/src/cli/plovera-cli

if [ "${PLOVERA_SKIP_SANITIZERS:-0}" != 1 ]; then
    echo "== Every test again under AddressSanitizer and UndefinedBehaviorSanitizer"
    # RelWithDebInfo: the big-input tests stay fast and reports still name file and line.
    cmake --preset sanitizers >/dev/null
    cmake --build build-asan -j"$jobs"
    symbolizer=$(command -v llvm-symbolizer-14 || command -v llvm-symbolizer || true)
    ASAN_OPTIONS=halt_on_error=1:detect_leaks=1${symbolizer:+:external_symbolizer_path=$symbolizer} \
        UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        LSAN_OPTIONS=suppressions=$repo/tests/sanitizers/lsan.supp:print_suppressions=0 \
        run_ctest sanitizers --test-dir build-asan
fi

if [ "${PLOVERA_SKIP_FUZZ:-0}" != 1 ]; then
    if command -v clang++-14 >/dev/null; then
        scripts/fuzz.sh
    else
        echo "== clang++-14 not found: fuzzers skipped"
    fi
fi

if [ "$skipped" -gt 0 ]; then
    echo "Skipped, and why:"
    printf '%s\n' "${skipped_why[@]}"
fi
echo "Tests: $passed passed, 0 failed, $skipped skipped"
