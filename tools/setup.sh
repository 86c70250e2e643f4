# Shared by ./run and ./check: install what is missing, configure and build.
set -euo pipefail

ZENKO_PACKAGES=(build-essential cmake ninja-build pkg-config qt6-base-dev libgtest-dev
  libgmock-dev libbenchmark-dev qt6-svg-dev fonts-liberation2 fonts-dejavu-core xvfb xauth python3-ezdxf
  openbox xdotool wmctrl x11-utils clang libclang-rt-14-dev libeigen3-dev x11-apps netpbm
  poppler-utils libdxflib-dev libproj-dev proj-data proj-bin)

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

# The libFuzzer targets (clang, ASan, UBSan) in their own build folder, each run for a few
# seconds over its corpus; a crash, a hang or a sanitizer report fails. Skipped without clang.
zenko_fuzz() {
  local here seconds=${ZENKO_FUZZ_SECONDS:-8}
  here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  if ! command -v clang++ >/dev/null; then
    echo "fuzz: clang++ not found, fuzz targets not built"
    return 0
  fi
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S "$here" -B "$here/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DZENKO_FUZZ=ON "${launcher[@]}" >/dev/null
  cmake --build "$here/build-fuzz" -j2
  local target name found work
  work=$(mktemp -d)
  for target in "$here"/build-fuzz/*_fuzz; do
    name=$(basename "$target" _fuzz)
    mkdir -p "$work/$name"
    echo "fuzz: $name for ${seconds}s"
    # New inputs go to a scratch folder; the corpus in the repository is only read.
    if ! (cd "$work" && "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
          -max_len=16384 -print_final_stats=0 "$work/$name" "$here/fuzz/corpus/$name" \
          >"$work/$name.log" 2>&1); then
      tail -n 60 "$work/$name.log"
      echo "fuzz: $name FAILED; the input that failed is in $work"
      return 1
    fi
  done
  rm -rf "$work"
}
