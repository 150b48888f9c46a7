#!/usr/bin/env bash
# Creates the gin's database with its reference data the first time, with the gin's own security key
# beside it (unless a key file is already in force), registers it in the local configuration, and
# tells the ADMIN password once. Usage: preparar-bd.sh PATH-TO-vexa-crearbd
# The gin's place, which the report headers print, is VEXA_PROVINCIA and VEXA_MUNICIPIO (INE codes;
# by default 41 and 091, Sevilla). VEXA_CIF is the company's CIF/NIF: without it none is stored, and the
# configuration window asks for it once.
set -euo pipefail
herramienta=$1
CARPETA=${VEXA_CARPETA_BD:-$HOME/VEXADesmotadora/Desmotadora01}
if [ ! -f "$CARPETA/VEXA BD DES.mdb" ]; then
  mkdir -p "$CARPETA"
  cif=()
  if [ -n "${VEXA_CIF:-}" ]; then cif=(--cif "$VEXA_CIF"); fi
  "$herramienta" --carpeta "$CARPETA" --factoria "${VEXA_FACTORIA:-01}" \
    --campana "${VEXA_CAMPANA:-$(date +%Y)}" --nombre "${VEXA_NOMBRE:-DESMOTADORA DE PRUEBA}" \
    "${cif[@]}" \
    --provincia "${VEXA_PROVINCIA:-41}" --municipio "${VEXA_MUNICIPIO:-091}"
fi
