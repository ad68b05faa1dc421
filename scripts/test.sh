#!/usr/bin/env bash
# Builds and runs every test under CTest.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZEL_BUILD_DIR:-$top/build}
"$top/scripts/build.sh" "$@"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
