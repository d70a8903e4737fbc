#!/usr/bin/env bash
# Sets everything up, builds Halvex for Linux and both Windows programs, and
# runs every test: unit tests, end-to-end tests of the Linux program under
# Xvfb, and end-to-end tests of the Windows programs under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
prefixes=$(scripts/setup.sh --windows)
eval "$prefixes"
HALVEX_WINDOWS_PREFIX=$HALVEX_WINDOWS_PREFIX scripts/build-windows.sh

cmake -S . -B build -DCMAKE_PREFIX_PATH="$HALVEX_LINUX_PREFIX" -DHALVEX_WINDOWS_BUILD="$PWD/build-windows"
cmake --build build -j"$(nproc)"
# Each end-to-end test runs its own X server and program; two at a time suit a small machine.
ctest --test-dir build --output-on-failure -j2
