#pragma once
// Fonts and text measuring in twips. Measuring and painting use the same fonts: the designs'
// families mapped to the metric-compatible Liberation fonts, sized in pixels = twips, unhinted.
// Needs a QGuiApplication (the program and the tests create one).
#include <string>
#include <string_view>
#include <vector>

#include <QFont>

#include "informes/Documento.h"

namespace informes {

// "Arial" -> "Liberation Sans", "Times New Roman" -> "Liberation Serif", "Courier New" ->
// "Liberation Mono" (and their usual relatives); other names are kept.
std::string FamiliaInstalada(std::string_view familia);

// The font for painting and measuring: one pixel is one twip.
const QFont& FuenteQt(const Fuente& f);

double AltoLinea(const Fuente& f);
double AnchoTexto(const Fuente& f, std::string_view texto);

// Widths are kept while a page is laid out; the engine forgets them when the page is done, so
// memory does not grow with a report's pages. AnchosGuardados counts those kept (every font).
void OlvidarAnchos();
std::size_t AnchosGuardados();

// Lines of a text in a box `ancho` twips wide: one per paragraph ("\n", "\r\n"); with `ajustar`
// each paragraph is broken at blanks (a word wider than the box at characters).
std::vector<std::string> PartirLineas(const Fuente& f, std::string_view texto, double ancho, bool ajustar);

// Bars of the Code 128 symbol of `texto`, stretched over `caja` with the symbol's quiet zones (ten
// bar widths each side) inside it. Empty text gives no bars; a text Code 128 cannot carry raises
// vb::ErrorVB.
std::vector<Rect> BarrasCode128(std::string_view texto, const Rect& caja);

}  // namespace informes
