#!/usr/bin/env bash
# Takes the README's "First steps" pictures again: runs the user session test (tests/app,
# UserSessionTest) with its pictures going to a scratch folder and keeps the ones the README
# shows under docs/. QT_QPA_PLATFORM picks the platform (offscreen unless set: under Xvfb, run
# with QT_QPA_PLATFORM=xcb inside xvfb-run).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZEL_BUILD_DIR:-$top/build}
cmake --build "$build" --target test_app zel-fake-engine
pictures=$(mktemp -d)
trap 'rm -rf "$pictures"' EXIT
ZEL_UI_SNAPSHOTS="$pictures" QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} \
    "$build/test_app" --gtest_filter='UserSessionTest.*'
mkdir -p "$top/docs"
# The session numbers its pictures in order: each kept one is found by its name.
for name in variables-and-io instructions chart compile-log debug; do
    found=$(ls "$pictures"/*-"$name".png 2>/dev/null | head -n 1)
    if [ -z "$found" ]; then
        echo "the session took no picture named $name" >&2
        exit 1
    fi
    cp "$found" "$top/docs/first-steps-$name.png"
done
echo "pictures written to $top/docs/"
