#pragma once
// The reception season of a cotton campaign: the harvest of the campaign's year, from 1 September to
// the last day of February of the next year. A delivery or a reception deadline outside it belongs to
// no delivery of the campaign (another year typed or sent by mistake). Kept with the database, so that
// its tool and the record classes share the one rule.
#include "vb/Fecha.h"

namespace vexadat {

struct TemporadaRecepcion {
    vb::Fecha desde, hasta;
};

inline TemporadaRecepcion TemporadaDeRecepcion(int campana) {
    // Day 0 of March is the last of February, 28 or 29.
    return {vb::DateSerial(campana, 9, 1), vb::DateSerial(campana + 1, 3, 0)};
}

}  // namespace vexadat
