#!/usr/bin/env bash
# Installs what building and testing need, from Debian's packages, and the page tests'
# tools from the npm registry at the versions tests/web/package-lock.json pins.
# Quick when everything is already there: apt runs only for missing packages, locale-gen
# only for missing locales, npm only for a lock file that changed.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config dpkg-dev file unzip
  libgtest-dev libbenchmark-dev
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 mingw-w64-i686-dev mingw-w64-x86-64-dev
  wine wine32:i386 wine64 fonts-wine
  qt6-base-dev qt6-base-private-dev libgl-dev libx11-dev fonts-dejavu-core fonts-dejavu-extra
  xvfb xauth x11-utils xdotool imagemagick icoutils
  dbus at-spi2-core python3-pyatspi locales
  orca speech-dispatcher openbox
  desktop-file-utils appstream lintian librsvg2-bin weston qt6-wayland hyperfine python3
  clang-14 libclang-rt-14-dev clang-tidy cppcheck valgrind
  emscripten node-terser chromium-headless-shell chromium python3-websocket
  firefox-esr gir1.2-webkit2-4.1 python3-gi python3-gi-cairo
)

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# The locales the UI tests type dates and times in, as users of those locales have them.
test_locales=(en_US.UTF-8 de_DE.UTF-8 ja_JP.UTF-8)

install_missing_packages() {
  local missing=() p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  echo "setup: installing ${missing[*]} from Debian's packages (the first time takes a few minutes)" >&2
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    as_root dpkg --add-architecture i386
  fi
  export DEBIAN_FRONTEND=noninteractive
  # Another install may be under way (a second checkout's set-up): wait for it, not fail.
  local lock=(-o DPkg::Lock::Timeout=600)
  as_root apt-get "${lock[@]}" update -qq
  as_root apt-get "${lock[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# locale -a names de_DE.UTF-8 "de_DE.utf8". --keep-existing leaves the locales that are
# there alone, so only the missing ones are made.
generate_missing_locales() {
  local missing=() name
  for name in "${test_locales[@]}"; do
    locale -a | grep -qix "${name%.UTF-8}.utf8" || missing+=("$name")
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  echo "setup: generating the locales ${missing[*]}" >&2
  for name in "${missing[@]}"; do
    grep -qx "$name UTF-8" /etc/locale.gen ||
      echo "$name UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
  done
  as_root locale-gen --keep-existing >/dev/null
}

# The page tests' tools from the npm registry (axe-core, Lighthouse), at the versions the
# lock file pins; again only when the lock has changed since the last install. npm comes
# with Debian's nodejs, or with whatever Node.js the machine already has.
install_page_test_tools() {
  local folder
  folder="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/web"
  if ! command -v npm >/dev/null; then
    packages=(nodejs npm)
    install_missing_packages
  fi
  [ "$folder/node_modules/.package-lock.json" -nt "$folder/package-lock.json" ] && return 0
  echo "setup: installing the page tests' tools from $folder/package-lock.json" >&2
  (cd "$folder" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
}

install_missing_packages
generate_missing_locales
install_page_test_tools
