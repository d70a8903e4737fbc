#!/usr/bin/env bash
# Sets up MinGW-w64, Wine and raylib for Windows, and cross-builds the two
# Windows programs into build-windows/: bin/Halvex.exe (port \\.\COM20) and
# bin-second-port/Halvex.exe (port COM5), and into test-helpers/ the small
# programs that the tests run beside them under Wine.  A caller that has
# already run the setup passes its HALVEX_WINDOWS_PREFIX in the environment.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${HALVEX_WINDOWS_PREFIX:-}" ]; then
  prefixes=$(scripts/setup.sh --windows)
  eval "$prefixes"
fi
cmake -S . -B build-windows -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DCMAKE_PREFIX_PATH="$HALVEX_WINDOWS_PREFIX" -DHALVEX_BUILD_TESTS=ON
cmake --build build-windows -j"$(nproc)"
