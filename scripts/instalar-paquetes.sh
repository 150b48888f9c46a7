#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need.
# Quiet and quick when everything is already there; non-interactive otherwise.
set -euo pipefail

paquetes=(
  build-essential cmake ninja-build pkg-config clang-format git
  qt6-base-dev libgl-dev
  libsqlite3-dev sqlite3 libzint-dev libxlsxwriter-dev libcurl4-openssl-dev libsodium-dev
  fonts-liberation2 poppler-utils qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  zbar-tools unzip
)

faltan=()
for p in "${paquetes[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    faltan+=("$p")
  fi
done
[ ${#faltan[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then sudo_cmd=(sudo); else
    echo "These packages are missing and this user cannot install them: ${faltan[*]}" >&2
    exit 1
  fi
fi
echo "Installing: ${faltan[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${faltan[@]}" >/dev/null
