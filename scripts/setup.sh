#!/usr/bin/env bash
# Installs the Debian packages the console needs to build, test and run. Installs only what is
# missing, so a second run is quick and changes nothing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ccache pkg-config clang libclang-rt-dev clang-format-14
  qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev
  libqt6sql6-sqlite libqt6sql6-odbc unixodbc-dev tdsodbc libsqlite3-dev
  unixodbc libsqliteodbc
  libbenchmark-dev
  python3
  fonts-noto-cjk fonts-arphic-ukai fonts-arphic-uming fonts-liberation fonts-wine
  xvfb libxcb1-dev libxcb-damage0-dev xdotool iputils-ping tigervnc-viewer poppler-utils
  cups printer-driver-cups-pdf libcups2-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
