#!/usr/bin/env bash
# Takes the README's "First steps" pictures again: runs the user session test (tests/app,
# UserSessionTest) with its pictures going to a scratch folder and keeps the ones the README
# shows under docs/. QT_QPA_PLATFORM picks the platform (offscreen unless set: under Xvfb, run
# with QT_QPA_PLATFORM=xcb inside xvfb-run).
#
# The pictures show the strategy's path in the status bar. Where a mount namespace of our own
# can be had (unshare), a scratch folder is mounted on /home for the session, whose strategies
# then live under /home/user/Strategies as a reader's would under ~/Strategies; elsewhere (or
# with the build itself under /home) they live in the scratch folder.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${ZEL_BUILD_DIR:-$top/build}" && pwd)
cmake --build "$build" --target test_app zel-fake-engine
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
pictures="$scratch/pictures"
mkdir -p "$pictures" "$scratch/home/user"
session() {
    ZEL_UI_SNAPSHOTS="$pictures" QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} \
        "$build/test_app" --gtest_filter='UserSessionTest.*'
}
case "$build/" in
/home/*) own_home=no ;;
*) own_home=$(unshare --user --map-root-user --mount true 2>/dev/null && echo yes || echo no) ;;
esac
if [ "$own_home" = yes ]; then
    export -f session
    export build pictures
    unshare --user --map-root-user --mount bash -c '
        mount --bind "$1/home" /home &&
            HOME=/home/user ZEL_SESSION_FOLDER=/home/user/Strategies session' bash "$scratch"
else
    echo "no mount namespace: the pictures show the scratch folder's path" >&2
    HOME="$scratch/home/user" ZEL_SESSION_FOLDER="$scratch/home/user/Strategies" session
fi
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
