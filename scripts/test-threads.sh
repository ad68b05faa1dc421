#!/usr/bin/env bash
# Builds the thread tests with ThreadSanitizer into build-tsan/ (or $ZEL_TSAN_BUILD_DIR) and runs
# them: only the programs that hold thread tests are built, and only those tests run. Extra
# arguments go to ctest (e.g. --repeat until-fail:20).
# The build uses clang, the compiler of the fuzz build, so that every run also proves that clang
# compiles the model library the fuzz targets link (the main build uses gcc).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZEL_TSAN_BUILD_DIR:-$top/build-tsan}
# -O1 keeps the instrumented programs quick to build and still fast enough to race.
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g" \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DZEL_TSAN=ON >/dev/null
cmake --build "$build" --target thread_tests
ctest --test-dir "$build" -L threads --output-on-failure "$@"
