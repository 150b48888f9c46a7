#!/usr/bin/env bash
# Creates the gin's database with its reference data the first time, and registers it in the local
# configuration. Usage: preparar-bd.sh PATH-TO-vexa-crearbd
# The gin's place, which the report headers print, is VEXA_PROVINCIA and VEXA_MUNICIPIO (INE codes;
# by default 41 and 091, Sevilla).
set -euo pipefail
herramienta=$1
CARPETA=${VEXA_CARPETA_BD:-$HOME/VEXADesmotadora/Desmotadora01}
if [ ! -f "$CARPETA/VEXA BD DES.mdb" ]; then
  mkdir -p "$CARPETA"
  "$herramienta" --carpeta "$CARPETA" --factoria "${VEXA_FACTORIA:-01}" \
    --campana "${VEXA_CAMPANA:-$(date +%Y)}" --nombre "${VEXA_NOMBRE:-DESMOTADORA DE PRUEBA}" \
    --cif "${VEXA_CIF:-B12345674}" \
    --provincia "${VEXA_PROVINCIA:-41}" --municipio "${VEXA_MUNICIPIO:-091}"
fi
