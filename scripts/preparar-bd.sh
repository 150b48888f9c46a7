#!/usr/bin/env bash
# Creates the gin's database with its reference data the first time, and registers it in the local
# configuration. Usage: preparar-bd.sh PATH-TO-vexa-crearbd
set -euo pipefail
herramienta=$1
CARPETA=${VEXA_CARPETA_BD:-$HOME/VEXADesmotadora/Desmotadora01}
if [ ! -f "$CARPETA/VEXA BD DES.mdb" ]; then
  mkdir -p "$CARPETA"
  "$herramienta" --carpeta "$CARPETA" --factoria "${VEXA_FACTORIA:-01}" \
    --campana "${VEXA_CAMPANA:-$(date +%Y)}" --nombre "${VEXA_NOMBRE:-DESMOTADORA DE PRUEBA}" \
    --cif "${VEXA_CIF:-B12345674}"
fi
