/*
 * Reads the campaign and gin code the rules need, and lets a ConfiguracionFijada keep them for one
 * write transaction. The live ones form a chain from Fijada through anterior_; both look-ups walk
 * it for the same connection and transaction, and without a match the values come from the table
 * or the serial is 0.
 */
#include "datos/ConfiguracionReglas.h"

#include <vector>

#include "vb/Conversion.h"

namespace vexadat {

namespace {

const ConfiguracionFijada* Fijada = nullptr;
unsigned long long Series = 0;

// One row, read by a statement kept prepared for the connection.
ConfiguracionReglas LeerDelFichero(ado::Connection& c) {
    ado::Recordset rs;
    rs.Open("SELECT Campaña, Codigo_Factoria FROM Configuracion_VEXA_Desmotadora", c, ado::adOpenStatic,
            ado::adLockReadOnly, std::vector<vb::Variant>{});
    ConfiguracionReglas r;
    if (rs.Eof()) return r;
    const vb::Variant campana = rs.Fields(0).Value(), factoria = rs.Fields(1).Value();
    // An unset or non-numeric campaign leaves 0.
    if (vb::IsNumeric(campana)) r.campana = vb::CLng(campana);
    if (!factoria.esNull() && !factoria.esEmpty()) r.factoria = vb::Texto(factoria);
    return r;
}

}  // namespace

ConfiguracionFijada::ConfiguracionFijada(ado::Connection& c)
    : anterior_(Fijada), conexion_(&c), transaccion_(c.MarcaEscritura().first) {
    // Outside a write transaction the object never joins the chain.
    if (transaccion_ == 0) return;
    valores_ = LeerDelFichero(c);
    // Incremented first, so serials start at 1 and 0 can mean none.
    serie_ = ++Series;
    Fijada = this;
}

ConfiguracionFijada::~ConfiguracionFijada() {
    // Only the head is unlinked, so these objects must end in the reverse order of their making.
    if (Fijada == this) Fijada = anterior_;
}

ConfiguracionReglas LeerConfiguracionReglas(ado::Connection& c) {
    // One made in transaction 7 is passed over once the mark gives 8 or 0.
    for (const ConfiguracionFijada* f = Fijada; f; f = f->anterior_)
        if (f->conexion_ == &c && f->transaccion_ == c.MarcaEscritura().first) return f->valores_;
    return LeerDelFichero(c);
}

unsigned long long CargaFijada(ado::Connection& c) {
    for (const ConfiguracionFijada* f = Fijada; f; f = f->anterior_)
        if (f->conexion_ == &c && f->transaccion_ == c.MarcaEscritura().first) return f->serie_;
    return 0;
}

}  // namespace vexadat
