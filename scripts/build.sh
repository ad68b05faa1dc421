#!/usr/bin/env bash
# Configures and builds into build/ (or $ZEL_BUILD_DIR) with Ninja and ccache.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZEL_BUILD_DIR:-$top/build}
export CCACHE_BASEDIR="$top"
export CCACHE_NOHASHDIR=1
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${ZEL_BUILD_TYPE:-RelWithDebInfo} "$@" >/dev/null
cmake --build "$build"
