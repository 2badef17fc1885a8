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
scripts/setup-deps.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

# Runs ctest and adds the number of tests it ran to `passed`, for the closing line.
passed=0
run_ctest() {
    local log
    log=$(mktemp)
    ctest "$@" --output-on-failure -j"$jobs" | tee "$log"
    passed=$((passed + $(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log")))
    rm -f "$log"
}

echo "== Formatting (clang-format, dry run)"
format=$(command -v clang-format-14 || command -v clang-format)
git ls-files -z '*.cpp' '*.h' | xargs -0 "$format" --dry-run --Werror

cmake --preset tests >/dev/null
cmake --build build-test -j"$jobs"
run_ctest --test-dir build-test

if [ "${PLOVERA_SKIP_SANITIZERS:-0}" != 1 ]; then
    echo "== Every test again under AddressSanitizer and UndefinedBehaviorSanitizer"
    # RelWithDebInfo: the big-input tests stay fast and reports still name file and line.
    cmake --preset sanitizers >/dev/null
    cmake --build build-asan -j"$jobs"
    symbolizer=$(command -v llvm-symbolizer-14 || command -v llvm-symbolizer || true)
    ASAN_OPTIONS=halt_on_error=1:detect_leaks=1${symbolizer:+:external_symbolizer_path=$symbolizer} \
        UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        LSAN_OPTIONS=suppressions=$repo/tests/sanitizers/lsan.supp:print_suppressions=0 \
        run_ctest --test-dir build-asan
fi

if [ "${PLOVERA_SKIP_FUZZ:-0}" != 1 ]; then
    if command -v clang++-14 >/dev/null; then
        scripts/fuzz.sh
    else
        echo "== clang++-14 not found: fuzzers skipped"
    fi
fi

echo "Tests: $passed passed, 0 failed"
