# Shared by ./run and ./check: install what is missing, configure and build.
set -euo pipefail

ZENKO_PACKAGES=(build-essential cmake ninja-build pkg-config qt6-base-dev libgtest-dev
  libgmock-dev libbenchmark-dev qt6-svg-dev fonts-liberation2 fonts-dejavu-core xvfb xauth python3-ezdxf)

zenko_install() {
  local missing=()
  for p in "${ZENKO_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

zenko_build() {
  local here
  here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  local launcher=()
  # Rebuilds in several checkouts share one compiler cache when there is one.
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
  cmake --build "$here/build" -j2 --target all bench
}
