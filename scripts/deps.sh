# Installs what Orlune needs on Debian, when something is missing. Sourced by run and test.

orlune_packages=(
  build-essential cmake ninja-build pkg-config clang-format
  qt6-base-dev libgl-dev qt6-translations-l10n
  libsqlcipher-dev sqlcipher libssl-dev
  libxml2-dev libqt6svg6 zlib1g-dev mandoc
  libgtest-dev libbenchmark-dev
  fonts-wqy-microhei fonts-wqy-zenhei fonts-dejavu-core
  xvfb xdotool xauth python3 desktop-file-utils
  dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0
)

# SQLCipher 4.5 or later (SQLite 3.4x, FTS5 with the trigram tokenizer): Debian 13's
# own; Debian 12 has 4.6.1 in its backports suite.
orlune_sqlcipher_packages=(libsqlcipher-dev sqlcipher)
orlune_sqlcipher_least=4.5

orlune_sudo() {
  if [ "$(id -u)" -ne 0 ]; then sudo "$@"; else "$@"; fi
}

# Whether the installed package is at least the version (false when it is not installed).
orlune_installed_at_least() {
  local v
  v="$(dpkg-query -W -f='${Version}' "$1" 2>/dev/null)" || return 1
  [ -n "$v" ] && dpkg --compare-versions "$v" ge "$2"
}

# The mirror the machine takes Debian itself from (deb822 or one-line sources).
orlune_debian_mirror() {
  local f uri
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    uri="$(awk '/^URIs:/ {u=$2} /^Suites:/ && / bookworm( |$)/ {print u; exit}' "$f")"
    [ -n "$uri" ] && { echo "$uri"; return; }
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    uri="$(awk '$1 == "deb" && $3 == "bookworm" {print $2; exit}' "$f")"
    [ -n "$uri" ] && { echo "$uri"; return; }
  done
  echo "http://deb.debian.org/debian"
}

# On Debian 12 whose SQLCipher is older than we need: its backports suite, from the
# same mirror, pinned so that only SQLCipher's packages come from it.
orlune_enable_backports() {
  local codename=""
  [ -r /etc/os-release ] && codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
  [ "$codename" = "bookworm" ] || return 0
  [ -f /etc/apt/sources.list.d/orlune-backports.sources ] && return 0
  echo "Enabling bookworm-backports for SQLCipher 4"
  printf 'Types: deb\nURIs: %s\nSuites: bookworm-backports\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$(orlune_debian_mirror)" | orlune_sudo tee /etc/apt/sources.list.d/orlune-backports.sources >/dev/null
  printf 'Package: *\nPin: release n=bookworm-backports\nPin-Priority: 100\n\nPackage: libsqlcipher-dev libsqlcipher1 sqlcipher\nPin: release n=bookworm-backports\nPin-Priority: 990\n' |
    orlune_sudo tee /etc/apt/preferences.d/orlune-backports >/dev/null
}

orlune_install_deps() {
  local missing=()
  local p
  for p in "${orlune_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  local old_sqlcipher=""
  for p in "${orlune_sqlcipher_packages[@]}"; do
    if ! orlune_installed_at_least "$p" "$orlune_sqlcipher_least"; then
      old_sqlcipher=1
      [[ " ${missing[*]} " == *" $p "* ]] || missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  [ -n "$old_sqlcipher" ] && orlune_enable_backports
  echo "Installing: ${missing[*]}"
  orlune_sudo apt-get update
  DEBIAN_FRONTEND=noninteractive orlune_sudo apt-get install -y --no-install-recommends "${missing[@]}"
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
