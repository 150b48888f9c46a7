#pragma once
// A day's close undone as the clerk undoes it: selected in the close window's list and deleted with
// "Borrar", a close whose daily file was made asking the authority's re-opening code, typed here as the
// authority computes it for the request the window shows.
#include "vb/Fecha.h"

namespace ventanas {
class ServicioUIGuion;
}

namespace pruebas {

struct CierreDeshecho {
    bool listado = false;  // the window's list showed a close of that day
    bool enviado = false;  // its daily file had been made: the re-opening code was asked and typed
    bool borrado = false;  // no close of that day is left
};

// The close of `dia` deleted through its window, every question answered as the clerk who means it
// answers; the scripted answers are all used.
CierreDeshecho DeshacerCierreEnSuVentana(ventanas::ServicioUIGuion& ui, vb::Fecha dia);

}  // namespace pruebas
