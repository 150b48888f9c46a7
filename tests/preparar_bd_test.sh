#!/usr/bin/env bash
# A fresh home folder: the database is created with its reference data and registered; a second start
# leaves it as it is.
set -euo pipefail
script=$1; herramienta=$2
casa=$(mktemp -d); trap 'rm -rf "$casa"' EXIT
salida=$(HOME=$casa bash "$script" "$herramienta")
bd="$casa/VEXADesmotadora/Desmotadora01/VEXA BD DES.mdb"
# The gin's place by default, which the report headers print.
grep -q 'Provincia 41, municipio 091 (SEVILLA)' <<<"$salida" || { echo "no default place: $salida"; exit 1; }
ini="$casa/.config/VEXADesmotadora2017.ini"
[ -f "$bd" ] || { echo "no database at $bd"; exit 1; }
# Without VEXA_CIF no company code is made up: the configuration window asks for the real one.
grep -q 'Aviso: sin --cif' <<<"$salida" || { echo "no notice of the missing company code: $salida"; exit 1; }
if grep -aq 'B12345674' "$bd"; then echo "a made-up company code was stored"; exit 1; fi
grep -q '^TotalFactorias=01' "$ini" || { echo "gin not registered in $ini"; cat "$ini"; exit 1; }
grep -q 'DirectorioBD=' "$ini" || { echo "no database folder in $ini"; exit 1; }
# The gin's own key beside its database, readable as the database is by its owner and group, by no other
# account, and the ADMIN password told.
clave="$casa/VEXADesmotadora/Desmotadora01/VEXADesmotadora2017-claves.ini"
[ -f "$clave" ] || { echo "no key file at $clave: $salida"; exit 1; }
[ "$(printf '%o' $((0$(stat -c %a "$bd") & 0660)))" = "$(stat -c %a "$clave")" ] ||
  { echo "key file not readable as the database, or readable by every account"; exit 1; }
grep -q 'Usuario ADMIN, contraseña: [0-9]\{4\} ' <<<"$salida" || { echo "no ADMIN password: $salida"; exit 1; }
grep -q "Clave de los códigos de seguridad: $clave (nueva, al azar)" <<<"$salida" || { echo "key not told: $salida"; exit 1; }
antes=$(stat -c %Y "$bd")
clave_antes=$(cat "$clave")
HOME=$casa bash "$script" "$herramienta" >/dev/null
[ "$(stat -c %Y "$bd")" = "$antes" ] || { echo "second start rewrote the database"; exit 1; }
[ "$(cat "$clave")" = "$clave_antes" ] || { echo "second start rewrote the key"; exit 1; }
otra=$(mktemp -d); trap 'rm -rf "$casa" "$otra"' EXIT
salida=$(HOME=$otra VEXA_PROVINCIA=14 VEXA_MUNICIPIO=049 VEXA_CIF=B12345674 bash "$script" "$herramienta")
grep -q 'Provincia 14, municipio 049 (PALMA DEL RÍO)' <<<"$salida" || { echo "place not passed: $salida"; exit 1; }
# A company code given is stored, and asked no more.
if grep -q 'Aviso: sin --cif' <<<"$salida"; then echo "the company code was not passed: $salida"; exit 1; fi
grep -aq 'B12345674' "$otra/VEXADesmotadora/Desmotadora01/VEXA BD DES.mdb" || { echo "company code not stored"; exit 1; }
# Another gin, another key.
[ "$(cat "$otra/VEXADesmotadora/Desmotadora01/VEXADesmotadora2017-claves.ini")" != "$clave_antes" ] || { echo "two gins share a key"; exit 1; }
# A company code the program's check refuses stops the first start, saying why, and makes no gin.
mala=$(mktemp -d); trap 'rm -rf "$casa" "$otra" "$mala"' EXIT
if salida=$(HOME=$mala VEXA_CIF=B41999990 bash "$script" "$herramienta" 2>&1); then
  echo "a wrong company code made a gin: $salida"; exit 1
fi
grep -q 'El C.I.F./N.I.F. de la empresa "B41999990" no es válido' <<<"$salida" || { echo "no reason: $salida"; exit 1; }
[ ! -e "$mala/VEXADesmotadora/Desmotadora01/VEXA BD DES.mdb" ] || { echo "a database was left"; exit 1; }
[ ! -e "$mala/VEXADesmotadora/Desmotadora01/VEXADesmotadora2017-claves.ini" ] || { echo "a key was left"; exit 1; }
[ ! -e "$mala/.config/VEXADesmotadora2017.ini" ] || { echo "a gin was registered"; exit 1; }
echo "run.sh preparation: ok"
