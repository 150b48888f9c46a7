#pragma once
// The writers of the package documents: each lays out the document that is current in its shared
// record object, with its detail lines, and writes them to the open package file. The running number
// counts documents: a document's detail lines repeat it, and the writer adds one after the document.
// A writer returns false when its document could not be written whole (a sheet, lot or book without
// its detail rows); rows read by Id that do not exist raise -9000 and end the export.
#include <cstdint>

namespace vexa {

// Deliveries: EC/EP in the deliveries package, 8C/8Q in the daily file.
bool EscribirRegistroEC(std::int32_t& numero);
bool EscribirRegistro8C(std::int32_t& numero);
void EscribirRegistroEP(std::int32_t indice, double idCultivador, const std::int32_t& numero);
void EscribirRegistro8Q(std::int32_t indice, double idCultivador, const std::int32_t& numero);
// Parties.
bool EscribirRegistroSC(std::int32_t& numero);
// Entry register sheets and raw-cotton book sheets.
bool EscribirRegistro5C(std::int32_t& numero);
bool EscribirRegistro5E(std::int32_t indice, double idEntrega, const std::int32_t& numero);
bool EscribirRegistroJC(std::int32_t& numero);
bool EscribirRegistroJF(std::int32_t indice, double idAsiento, const std::int32_t& numero);
// Bale book sheets and ginning-products book sheets.
bool EscribirRegistro9C(std::int32_t& numero);
bool EscribirRegistro9B(std::int32_t indice, double idBala, const std::int32_t& numero);
bool EscribirRegistroKC(std::int32_t& numero);
bool EscribirRegistroKF(std::int32_t indice, double idProducto, const std::int32_t& numero);
bool EscribirRegistroKB(std::int32_t indice, double idLinea, const std::int32_t& numero,
                        std::int32_t indiceEntrada);
// Bales, lots and contracts.
bool EscribirRegistroBC(std::int32_t& numero);
bool EscribirRegistroLC(std::int32_t& numero);
void EscribirRegistroLB(std::int32_t indice, double idBala, const std::int32_t& numero);
bool EscribirRegistroCT(std::int32_t& numero);
bool EscribirRegistroAC(std::int32_t indice, double idAdenda, const std::int32_t& numero);

}  // namespace vexa
