#!/usr/bin/env bash
# Builds the program and starts it on a gin database, creating one with its reference data the
# first time. VEXA_CARPETA_BD chooses the gin's folder (default: ~/VEXADesmotadora/Desmotadora01).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/instalar-paquetes.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)" --target VEXADesmotadora vexa-crearbd

CARPETA=${VEXA_CARPETA_BD:-$HOME/VEXADesmotadora/Desmotadora01}
if [ ! -f "$CARPETA/VEXA BD DES.mdb" ]; then
  mkdir -p "$CARPETA"
  "$BUILD_DIR/bd/vexa-crearbd" --carpeta "$CARPETA" --factoria "${VEXA_FACTORIA:-01}" \
    --campana "${VEXA_CAMPANA:-$(date +%Y)}" --nombre "${VEXA_NOMBRE:-DESMOTADORA DE PRUEBA}"
fi
if [ "${VEXA_SOLO_PREPARAR:-0}" = 1 ]; then exit 0; fi
exec "$BUILD_DIR/VEXADesmotadora"
