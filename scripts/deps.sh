# Installs what Orlune needs on Debian, when something is missing. Sourced by run and test.

orlune_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev qt6-translations-l10n
  libsqlcipher-dev sqlcipher
  libxml2-dev libqt6svg6
  libgtest-dev libbenchmark-dev
  fonts-wqy-microhei fonts-wqy-zenhei
  xvfb xdotool xauth python3 desktop-file-utils
  dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0
)

orlune_install_deps() {
  local missing=()
  local p
  for p in "${orlune_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

# Further arguments go to cmake's configure step (scripts/test: warnings are errors).
# ORLUNE_TARGETS, when set, names the only targets to build.
orlune_build() {
  local top="$1" build="$2"
  shift 2
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  if [ -n "${ORLUNE_TARGETS:-}" ]; then
    # shellcheck disable=SC2086
    cmake --build "$build" --target $ORLUNE_TARGETS
  else
    cmake --build "$build"
  fi
}
