#!/usr/bin/env bash
# Measures the build of one commit in CPU seconds: user+sys of every process the build starts
# (wall time means little on a machine shared with other builds).
#   1. A clean build in a fresh clone through scripts/build.sh, with an empty ccache of its
#      own in depend mode (a miss costs about what a compile without ccache costs): the total
#      and the slowest compiles (CPU seconds, peak memory).
#   2. The same build in a second fresh clone at another path, served from that cache: the
#      total and ccache's statistics.
# Usage: devtools/buildtimes/measure.sh WORKDIR [COMMIT]   (COMMIT defaults to HEAD)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
work=${1:?work folder}
commit=$(git -C "$repo" rev-parse "${2:-HEAD}")
rm -rf "$work" && mkdir -p "$work/bin"
export CCACHE_DIR="$work/ccache" CCACHE_DEPEND=1

# A compiler that records "user-s sys-s peak-kB output" for every compile and link.
cat >"$work/bin/g++" <<'WRAPPER'
#!/bin/sh
out=
prev=
for arg in "$@"; do
    [ "$prev" = -o ] && out=$arg
    prev=$arg
done
[ -n "${ZEL_TIME_LOG:-}" ] || exec /usr/bin/g++ "$@"
exec /usr/bin/time -a -o "$ZEL_TIME_LOG" -f "%U %S %M $out" /usr/bin/g++ "$@"
WRAPPER
chmod +x "$work/bin/g++"

build() { # name: clones the commit to $work/name and builds it; prints the CPU seconds
    local name=$1
    git clone -q --no-local "$repo" "$work/$name"
    git -C "$work/$name" checkout -q "$commit"
    export ZEL_TIME_LOG="$work/$name-compiles.txt"
    : >"$ZEL_TIME_LOG"
    /usr/bin/time -o "$work/$name-time.txt" -f "%U %S %e" "$work/$name/scripts/build.sh" \
        -DCMAKE_CXX_COMPILER="$work/bin/g++" >"$work/$name.log" 2>&1 || { tail -30 "$work/$name.log"; exit 1; }
    local user sys wall
    read -r user sys wall <"$work/$name-time.txt"
    printf '%-26s cpu %7.1f s (user %.1f, sys %.1f), wall %.0f s\n' "$name" \
        "$(echo "$user + $sys" | bc)" "$user" "$sys" "$wall"
    grep -v -e '\.so' -e ' test_' -e 'zelcontrol$' -e 'defstamp$' "$ZEL_TIME_LOG" >"$work/$name-objects.txt" || true
    awk '{n++; s+=$1+$2} END {printf "  %d compiles, %.1f CPU s in them\n", n, s}' "$work/$name-objects.txt"
}

echo "commit $(git -C "$repo" log -1 --format='%h %s' "$commit" | cut -c1-70)"
build clean-build
echo "  slowest compiles (CPU s, peak MB):"
awk '{printf "%8.1f %6.0f  %s\n", $1+$2, $3/1024, $4}' "$work/clean-build-objects.txt" | sort -rn \
    | head -"${ZEL_SLOWEST:-12}" | sed -e 's|CMakeFiles/[^/]*\.dir/||' -e 's|^|  |' || true
ccache -z >/dev/null
build second-fresh-clone
ccache -s | grep -E 'Cacheable|Hits:|Misses:|Uncacheable' | sed 's/^/  /' || true
