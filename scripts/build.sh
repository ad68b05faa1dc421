#!/usr/bin/env bash
# Configures and builds into build/ (or $ZEL_BUILD_DIR) with Ninja and ccache (CMakeLists.txt
# sets ccache up so that a fresh clone is served from the cache).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZEL_BUILD_DIR:-$top/build}
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${ZEL_BUILD_TYPE:-RelWithDebInfo} "$@" >/dev/null
cmake --build "$build"
