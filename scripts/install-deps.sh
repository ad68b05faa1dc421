#!/usr/bin/env bash
# Installs every Debian 12 package the build and the tests need (clang and its runtime
# libraries for the fuzz build of scripts/fuzz.sh, lua5.4 for the script compiler benchmark,
# valgrind for the test that counts the script compile's instructions).
set -euo pipefail
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends \
    build-essential cmake ninja-build ccache pkg-config bison \
    qt6-base-dev libqt6opengl6-dev qt6-charts-dev qt6-serialport-dev qt6-qpa-plugins libqscintilla2-qt6-dev \
    libsqlite3-dev libzip-dev libjsonparser-dev \
    libgtest-dev libgmock-dev libbenchmark-dev \
    clang libclang-rt-14-dev lua5.4 valgrind >/dev/null
