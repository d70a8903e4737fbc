#!/usr/bin/env bash
# Prepares a Debian machine to build and test Halvex: installs the build and
# test tools from apt and makes raylib available.  A system raylib (>= 5.0) is
# used when one is installed; otherwise GLFW and raylib are built from Debian's
# source packages into a cache folder outside the checkout, which later runs
# reuse.  Prints, for the caller to eval, the CMake prefix paths to build with:
# HALVEX_LINUX_PREFIX and, with --windows, HALVEX_WINDOWS_PREFIX.
#
#   scripts/setup.sh [--windows]   --windows also prepares the MinGW-w64 build
#                                  and Wine, and builds raylib for Windows.
set -euo pipefail

want_windows=0
[ "${1:-}" = "--windows" ] && want_windows=1

glfw_version=3.4-3
glfw_suite=trixie
raylib_version=6.0+ds-2
raylib_suite=unstable

cache_root=${HALVEX_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/halvex-deps}
log() { echo "setup: $*" >&2; }

sudo_if_needed() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

linux_packages=(
  build-essential cmake pkg-config git dpkg-dev xz-utils
  libgtest-dev libgmock-dev libbenchmark-dev
  libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxi-dev libxext-dev
  libgl-dev libgl1-mesa-dri libglx-mesa0 xvfb xauth xdotool x11-utils imagemagick
)
windows_packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine wine64)

install_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  log "installing ${missing[*]}"
  sudo_if_needed apt-get update -qq
  sudo_if_needed env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# The Debian archive this machine already uses, read from its apt configuration.
debian_archive() {
  local uri
  uri=$( { cat /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '/^URIs:/ {print $2}';
           cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
             awk '$1=="deb" || $1=="deb-src" {for (i=2;i<=NF;i++) if ($i ~ /:\/\//) {print $i; break}}'; } |
         grep -v -- '-security' | grep -E '/debian/?$' | head -n 1)
  [ -n "$uri" ] || { log "no Debian archive found in the apt configuration"; return 1; }
  echo "${uri%/}"
}

# Fetches and unpacks one Debian source package into $2, pinned to a version
# when the archive still has it, else the suite's current one.
fetch_source() {
  local package=$1 version=$2 suite=$3 dest=$4
  local apt_dir; apt_dir=$(mktemp -d)
  local archive; archive=$(debian_archive)
  mkdir -p "$apt_dir/lists/partial"
  for s in trixie unstable; do
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $archive $s main"
  done >"$apt_dir/sources.list"
  local opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
              -o "Dir::State::Lists=$apt_dir/lists" -o "APT::Get::List-Cleanup=0")
  apt-get "${opts[@]}" update -qq >&2
  mkdir -p "$dest"
  (cd "$dest" && { apt-get "${opts[@]}" source --download-only -qq "$package=$version" >&2 ||
                   apt-get "${opts[@]}" source --download-only -qq "$package/$suite" >&2; } &&
     dpkg-source --no-check -x ./*.dsc src >&2)
  rm -rf "$apt_dir"
}

# Builds GLFW and raylib from source into $1 (a prefix), with optional CMake
# toolchain $2 for cross builds.
build_raylib() {
  local prefix=$1 toolchain=${2:-}
  local work; work=$(mktemp -d)
  local cross=(); [ -n "$toolchain" ] && cross=(-DCMAKE_TOOLCHAIN_FILE="$toolchain")
  fetch_source glfw3 "$glfw_version" "$glfw_suite" "$work/glfw"
  fetch_source raylib "$raylib_version" "$raylib_suite" "$work/raylib"
  cmake -S "$work/glfw/src" -B "$work/glfw/build" "${cross[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DGLFW_BUILD_WAYLAND=OFF \
    -DGLFW_BUILD_EXAMPLES=OFF -DGLFW_BUILD_TESTS=OFF -DGLFW_BUILD_DOCS=OFF >&2
  cmake --build "$work/glfw/build" -j"$(nproc)" >&2
  cmake --install "$work/glfw/build" >&2
  cmake -S "$work/raylib/src" -B "$work/raylib/build" "${cross[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DUSE_EXTERNAL_GLFW=ON -DBUILD_EXAMPLES=OFF -DPLATFORM=Desktop >&2
  cmake --build "$work/raylib/build" -j"$(nproc)" >&2
  cmake --install "$work/raylib/build" >&2
  rm -rf "$work"
}

# Reuses the cached build for these versions, or makes it.
cached_raylib() {
  local flavour=$1 toolchain=${2:-}
  local prefix="$cache_root/glfw-$glfw_version-raylib-$raylib_version/$flavour"
  if [ ! -f "$prefix/.complete" ]; then
    log "building GLFW and raylib ($flavour) into $prefix"
    rm -rf "$prefix"
    build_raylib "$prefix" "$toolchain"
    touch "$prefix/.complete"
  fi
  echo "$prefix"
}

here=$(cd "$(dirname "$0")/.." && pwd)
install_packages "${linux_packages[@]}"
[ $want_windows -eq 1 ] && install_packages "${windows_packages[@]}"

if pkg-config --atleast-version=5.0 raylib 2>/dev/null; then
  log "using the system raylib $(pkg-config --modversion raylib)"
  linux_prefix=/usr
else
  linux_prefix=$(cached_raylib linux)
fi
echo "HALVEX_LINUX_PREFIX=$linux_prefix"
if [ $want_windows -eq 1 ]; then
  echo "HALVEX_WINDOWS_PREFIX=$(cached_raylib windows "$here/cmake/mingw-w64.cmake")"
fi
