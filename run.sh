#!/usr/bin/env bash
# Builds the program and starts it on a gin database, creating one with its reference data and its
# own security key the first time (the ADMIN password is told then). VEXA_CARPETA_BD chooses the gin's folder (default: ~/VEXADesmotadora/Desmotadora01);
# VEXA_PROVINCIA and VEXA_MUNICIPIO its place (default: 41 and 091, Sevilla), see scripts/preparar-bd.sh.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/instalar-paquetes.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)" --target VEXADesmotadora vexa-crearbd

./scripts/preparar-bd.sh "$BUILD_DIR/bd/vexa-crearbd"
if [ "${VEXA_SOLO_PREPARAR:-0}" = 1 ]; then exit 0; fi
exec "$BUILD_DIR/VEXADesmotadora"
