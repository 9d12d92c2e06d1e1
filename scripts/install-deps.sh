#!/usr/bin/env bash
# Installs the Debian packages Kelvara needs to build, run and test; does nothing when all are
# present. Run as root (or with sudo available).
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev libgl-dev zlib1g-dev libdeflate-dev libcurl4-openssl-dev libzip-dev libsodium-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libproj-dev
  fonts-liberation fontconfig
)
case "${1:-}" in
  # A virtual X server for a machine without a desktop, and xdg-open, through which the
  # program hands a sounding's address to the default browser.
  --run) packages+=(xvfb xauth xdg-utils) ;;
  # clang with its libFuzzer and sanitizer runtimes, for the targets under fuzz/.
  --fuzz) packages+=(clang libclang-rt-14-dev) ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
