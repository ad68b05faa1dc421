#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ (or
# $ZEL_ASAN_BUILD_DIR) and runs the whole suite under them: the first report of either, or a
# leak at the end of a test program, fails that program. $ZEL_JOBS caps the build's and the
# run's parallelism (default: all processors). Extra arguments go to ctest (e.g. -R ui_watch).
# Leaks inside system libraries are suppressed by scripts/lsan-system.supp, each with its reason.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZEL_ASAN_BUILD_DIR:-$top/build-asan}
jobs=${ZEL_JOBS:-$(nproc)}
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEL_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$jobs"
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$top/scripts/lsan-system.supp:print_suppressions=0
ctest --test-dir "$build" --output-on-failure -j"$jobs" "$@"
