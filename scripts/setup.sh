#!/usr/bin/env bash
# Prepares a Debian machine to build and test Halvex: installs the build and
# test tools from apt and makes raylib available.  A system raylib (>= 5.0) is
# used when one is installed; otherwise GLFW and raylib are built from Debian's
# source packages into a cache folder outside the checkout, which later runs
# reuse.  Prints, for the caller to eval, the CMake prefix paths to build with,
# quoted for the shell: HALVEX_LINUX_PREFIX and, with --windows,
# HALVEX_WINDOWS_PREFIX.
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
# What the pins above name, kept apart from the versions actually built.
pinned="glfw-$glfw_version-raylib-$raylib_version"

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

# Makes a private apt configuration that knows the source packages of the
# suites named above, once per run, so that looking up versions and fetching
# sources share one `apt-get update`.  Sets apt_opts.  Needed only for a build
# that is missing, whose flavour $building names.
building=
apt_dir=
apt_opts=()
private_apt() {
  [ -n "$apt_dir" ] && return 0
  local archive; archive=$(debian_archive)
  apt_dir=$(mktemp -d)
  trap 'rm -rf "$apt_dir"' EXIT
  mkdir -p "$apt_dir/lists/partial"
  # Both packages may come from the same suite; apt warns about a suite listed twice.
  for s in "$glfw_suite" "$raylib_suite"; do
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $archive $s main"
  done | sort -u >"$apt_dir/sources.list"
  # apt's own download user cannot enter these private folders, so apt run as
  # root downloads as root anyway; saying so spares its warning, and, inside a
  # user namespace, its switch of user, which fails there.
  apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
            -o "Dir::State::Lists=$apt_dir/lists" -o "APT::Get::List-Cleanup=0"
            -o "APT::Sandbox::User=root")
  # Offline, a plain update only warns and leaves the lists empty, and apt
  # then fails later with a message that hides the cause.  apt's first error
  # tells why: the archive unreachable, a key it lacks, and so on.
  local out reason
  if ! out=$(apt-get "${apt_opts[@]}" update -qq --error-on=any 2>&1); then
    reason=$(grep -m 1 '^E:' <<<"$out" || grep -m 1 . <<<"$out" || true)
    log "cannot update the package lists from the Debian archive $archive ($reason)," \
        "and no complete ${building^} build of GLFW and raylib is cached in $cache_root"
    exit 1
  fi
  [ -z "$out" ] || echo "$out" >&2
}

# Prints the version of Debian source package $1 that the archive offers: the
# pinned version $2 while the archive still has it, else suite $3's current
# one.  Read from the name of the package's .dsc file.
source_version() {
  local package=$1 version=$2 suite=$3 uris found
  uris=$(apt-get "${apt_opts[@]}" source --print-uris -qq "$package=$version" 2>/dev/null) ||
    uris=$(apt-get "${apt_opts[@]}" source --print-uris -qq "$package/$suite") || return 1
  found=$(awk '$2 ~ /\.dsc$/ {print $2; exit}' <<<"$uris")
  [ -n "$found" ] || { log "no .dsc file found for $package"; return 1; }
  found=${found#"${package}_"}
  found=${found%.dsc}
  [ "$found" = "$version" ] || log "$package $version is no longer in the archive; using $suite's $found"
  echo "$found"
}

# Replaces the pinned versions with the ones the archive offers, so that what
# is fetched, and the cache folder it is built into, match; once per run.
versions_resolved=0
resolve_versions() {
  [ $versions_resolved -eq 1 ] && return 0
  private_apt
  glfw_version=$(source_version glfw3 "$glfw_version" "$glfw_suite")
  raylib_version=$(source_version raylib "$raylib_version" "$raylib_suite")
  versions_resolved=1
}

# Fetches and unpacks exactly this version of one Debian source package into $3.
fetch_source() {
  local package=$1 version=$2 dest=$3
  private_apt
  mkdir -p "$dest"
  (cd "$dest" && apt-get "${apt_opts[@]}" source --download-only -qq "$package=$version" >&2 &&
     dpkg-source --no-check -x ./*.dsc src >&2)
}

# Builds GLFW and raylib from source into $1 (a prefix), with optional CMake
# toolchain $2 for cross builds.
build_raylib() {
  local prefix=$1 toolchain=${2:-}
  local work; work=$(mktemp -d)
  local cross=(); [ -n "$toolchain" ] && cross=(-DCMAKE_TOOLCHAIN_FILE="$toolchain")
  fetch_source glfw3 "$glfw_version" "$work/glfw"
  fetch_source raylib "$raylib_version" "$work/raylib"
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

# Sets raylib_prefix to the cached build for flavour $1, reused when it is
# complete, else made, with optional CMake toolchain $2.  A complete build of
# the pinned versions, or of the versions they last resolved to for this
# flavour, is reused without asking the network; otherwise the versions the
# archive offers now name the folder, since they are what gets built.  Each
# flavour keeps its own record of that folder, since flavours built in
# different runs may have resolved differently.  Runs in this shell, not in
# $(...), so versions are resolved once.
cached_raylib() {
  local flavour=$1 toolchain=${2:-} record recorded resolved tmp
  record="$cache_root/$pinned.$flavour.resolved"
  raylib_prefix="$cache_root/$pinned/$flavour"
  [ -f "$raylib_prefix/.complete" ] && return 0
  recorded=$(cat "$record" 2>/dev/null || true)
  if [ -n "$recorded" ] && [ -f "$cache_root/$recorded/$flavour/.complete" ]; then
    raylib_prefix="$cache_root/$recorded/$flavour"
    return 0
  fi
  building=$flavour
  resolve_versions
  resolved="glfw-$glfw_version-raylib-$raylib_version"
  raylib_prefix="$cache_root/$resolved/$flavour"
  if [ ! -f "$raylib_prefix/.complete" ]; then
    log "building GLFW and raylib ($flavour) into $raylib_prefix"
    rm -rf "$raylib_prefix"
    build_raylib "$raylib_prefix" "$toolchain"
    touch "$raylib_prefix/.complete"
  fi
  [ "$resolved" = "$pinned" ] && return 0
  # Written whole, then moved into place, so that a run cut short never
  # leaves half a name behind; under a name of its own, so that runs at the
  # same time do not write into one file; readable, unlike what mktemp makes,
  # by whoever may read the builds.
  tmp=$(mktemp "$record.XXXXXX")
  chmod a+r "$tmp"
  echo "$resolved" >"$tmp"
  mv "$tmp" "$record"
}

here=$(cd "$(dirname "$0")/.." && pwd)
install_packages "${linux_packages[@]}"
[ $want_windows -eq 1 ] && install_packages "${windows_packages[@]}"

if pkg-config --atleast-version=5.0 raylib 2>/dev/null; then
  log "using the system raylib $(pkg-config --modversion raylib)"
  linux_prefix=/usr
else
  cached_raylib linux
  linux_prefix=$raylib_prefix
fi
printf '%s=%q\n' HALVEX_LINUX_PREFIX "$linux_prefix"
if [ $want_windows -eq 1 ]; then
  cached_raylib windows "$here/cmake/mingw-w64.cmake"
  printf '%s=%q\n' HALVEX_WINDOWS_PREFIX "$raylib_prefix"
fi
