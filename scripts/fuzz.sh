#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ (or $ZEL_FUZZ_BUILD_DIR) and runs one:
#   scripts/fuzz.sh TARGET [SECONDS]
# TARGET: archive clipboard paste definitions settings text_reader scan_format code_page script
#         instruction_file chart_file subroutine_file strategy_settings engine_replies
#         memmap_replies tag_rows tag_import chart_export variables_import watch_file tag_database.
# The target runs SECONDS (default 300) on its corpus build-fuzz/fuzz-corpus/TARGET, seeded from
# def/, tests/data (when present) and the binary seeds that fuzz_seeds writes; an input that
# fails is saved in build-fuzz/fuzz-artifacts/TARGET/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZEL_FUZZ_BUILD_DIR:-$top/build-fuzz}
target=${1:?usage: $0 TARGET [SECONDS]}
seconds=${2:-300}
export CCACHE_BASEDIR="$top"
export CCACHE_NOHASHDIR=1
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DZEL_FUZZ=ON >/dev/null
cmake --build "$build" --target "fuzz_$target" fuzz_seeds
"$build/fuzz_seeds" "$build/fuzz-seeds"
mkdir -p "$build/fuzz-corpus/$target" "$build/fuzz-artifacts/$target"
seeds=("$top/def")
[ -d "$build/fuzz-seeds/$target" ] && seeds+=("$build/fuzz-seeds/$target")
[ -d "$top/tests/data" ] && seeds+=("$top/tests/data")
"$build/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build/fuzz-artifacts/$target/" "$build/fuzz-corpus/$target" "${seeds[@]}"
