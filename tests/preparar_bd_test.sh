#!/usr/bin/env bash
# A fresh home folder: the database is created with its reference data and registered; a second start
# leaves it as it is.
set -euo pipefail
script=$1; herramienta=$2
casa=$(mktemp -d); trap 'rm -rf "$casa"' EXIT
HOME=$casa bash "$script" "$herramienta" >/dev/null
bd="$casa/VEXADesmotadora/Desmotadora01/VEXA BD DES.mdb"
ini="$casa/.config/VEXADesmotadora2017.ini"
[ -f "$bd" ] || { echo "no database at $bd"; exit 1; }
grep -q '^TotalFactorias=01' "$ini" || { echo "gin not registered in $ini"; cat "$ini"; exit 1; }
grep -q 'DirectorioBD=' "$ini" || { echo "no database folder in $ini"; exit 1; }
antes=$(stat -c %Y "$bd")
HOME=$casa bash "$script" "$herramienta" >/dev/null
[ "$(stat -c %Y "$bd")" = "$antes" ] || { echo "second start rewrote the database"; exit 1; }
echo "run.sh preparation: ok"
