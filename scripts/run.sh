#!/usr/bin/env bash
# Sets everything up, builds Halvex and runs it.  The port it talks to is
# built in; choose another with HALVEX_PORT_NAME, e.g.
#   HALVEX_PORT_NAME=/dev/ttyACM0 scripts/run.sh
set -euo pipefail
cd "$(dirname "$0")/.."
prefixes=$(scripts/setup.sh)
eval "$prefixes"
# CMake keeps the port in its cache from run to run, so without HALVEX_PORT_NAME
# it is dropped from there and CMakeLists.txt's built-in default applies again.
port_option=(-UHALVEX_PORT_NAME)
[ -n "${HALVEX_PORT_NAME:-}" ] && port_option=(-DHALVEX_PORT_NAME="$HALVEX_PORT_NAME")
cmake -S . -B build-run -DCMAKE_PREFIX_PATH="$HALVEX_LINUX_PREFIX" "${port_option[@]}" -DHALVEX_BUILD_TESTS=OFF
cmake --build build-run -j"$(nproc)" --target halvex
# Program files live in ../Programs, relative to the working directory.
mkdir -p build-run/run build-run/Programs
cd build-run/run && exec ../bin/Halvex
