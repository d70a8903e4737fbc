#!/usr/bin/env bash
# Sets everything up, builds Halvex for Linux and both Windows deliverables,
# and runs every test: unit tests, end-to-end tests of the Linux program under
# Xvfb, and end-to-end tests of the Windows programs under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
prefixes=$(scripts/setup.sh --windows)
eval "$prefixes"
jobs=$(nproc)

cmake -S . -B build-windows -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DCMAKE_PREFIX_PATH="$HALVEX_WINDOWS_PREFIX" -DHALVEX_BUILD_TESTS=OFF
cmake --build build-windows -j"$jobs"

cmake -S . -B build -DCMAKE_PREFIX_PATH="$HALVEX_LINUX_PREFIX" -DHALVEX_WINDOWS_BUILD="$PWD/build-windows"
cmake --build build -j"$jobs"
# Each end-to-end test runs its own X server and program; two at a time suit a small machine.
ctest --test-dir build --output-on-failure -j2
