/*
 * Turns the rows loaded in the global record objects into the fixed-width lines of the daily file
 * and the packages. A document's writer expects its own row to be loaded already, gathers the Ids
 * of its detail rows, sends its header line through Escribir, and then has the detail writer load
 * and send each row under the same running number with an index from 1. The running number is
 * passed by reference and moves on once per document, so documents must be written one after
 * another. A value that cannot be laid out ends as an exception whose message names the window and
 * field to correct, which is worked out from the rows the global objects hold at that moment.
 */
#include "intercambio/basEscrituraRegistros.h"

#include <cmath>
#include <vector>

#include "ado/Literales.h"
#include "datos/CaminoSalida.h"
#include "datos/CultivadoresEntregas.h"
#include "datos/NumeroEntrega.h"
#include "datos/Terceros.h"
#include "datos/TextosCorregibles.h"
#include "intercambio/basEstadoProceso.h"
#include "intercambio/basPaquetes.h"
#include "intercambio/basRegistrosPaquete.h"
#include "shell/Globales.h"
#include "shell/basRutinas.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

namespace vexa {

namespace {

// Hands the expression over as a lambda, so ValorSeguro evaluates it and not the line that names
// it. Any arithmetic inside the brackets is evaluated there too. The result may still be Empty or
// Null, which is why amounts and Ids then go through IdONulo.
#define V(expr) ValorSeguro([&] { return (expr); })

// Column 0 of every row a statement gives, through a record object's list reader.
std::vector<double> Ids(vexadat::ClaseTabla& objeto, const std::string& sql) {
    // The Ids are collected in full before any detail row is loaded, because the header lines
    // carry a count of them and go out first. The order is the one the statement asks for, and it
    // decides the index each detail line gets.
    std::vector<double> ids;
    // A statement that gives no list ends the same as one with no rows: an empty vector. The list
    // is indexed by column first and row second.
    if (const auto lista = objeto.LeerLista(sql))
        for (std::size_t f = 0; f < lista->Filas(); ++f) ids.push_back(vb::CDbl((*lista)(0, f)));
    return ids;
}

// The file a record goes in, as a way names it.
std::string FicheroDelRegistro(std::string_view codigo) {
    // The views point at string literals, which live as long as the program, so keeping them in a
    // static vector is sound.
    static const std::vector<std::string_view> diarios{"8C", "8Q", "5C", "5E", "9C", "9B",
                                                       "JC", "JF", "KC", "KF", "KB"};
    for (const auto d : diarios)
        if (d == codigo) return "el fichero diario";
    if (codigo == "EC" || codigo == "EP") return "el paquete de entregas";
    if (codigo == "SC") return "el paquete de terceros";
    if (codigo == "BC") return "el paquete de balas";
    if (codigo == "LC" || codigo == "LB") return "el paquete de lotes";
    // CT and AC have no test of their own and end here, as would any code not named above, so a
    // new record type needs its own line before this one.
    return "el paquete de contratos";
}

// A party's field of the party window, by the record field that carries it.
// The delivery held by oEntregas as messages name it.
std::string EntregaNombrada() {
    return vexadat::NombreEntrega(ValorConfiguracion("Codigo_Factoria"), oEntregas->CodigoCentroRecepcion(),
                                  oEntregas->NumeroEntrega());
}

// The empty result for other fields also works as a test: CaminoDelRegistro takes the party branch
// of an SC record only when a label comes back. The names must match the keys EscribirRegistroSC
// puts in its values.
std::string_view DatoDelTercero(std::string_view campo) {
    if (campo == "direccion") return "Dirección";
    if (campo == "codigoPostal") return "Código Postal";
    if (campo == "provincia") return "Provincia";
    if (campo == "municipio") return "Municipio";
    if (campo == "solicitud") return "Nº Solicitud Pago Único";
    return {};
}

// Of a field the program composes from what it numbered or coded itself, once stored and booked (a
// lot's number, a sheet's, a bale line's code, the reference of a raw-cotton entry): where that stored value
// is kept, which no window changes; empty for any other field.
std::string DatoCompuesto(std::string_view codigo, std::string_view campo, const vb::Variant& valor) {
    // Empty and Null are set aside before the conversion to text. When nothing visible is left,
    // the quoted part is dropped whole and the sentence still reads: a stored 012 gives "el Nº
    // Lote «012» que guarda...", a blank one "el Nº Lote que guarda...".
    const std::string visto =
        TextoVisible(valor.esEmpty() || valor.esNull() ? std::string() : vb::Texto(valor));
    const std::string v = visto.empty() ? std::string() : " «" + visto + "»";
    const auto dia = [](vb::Fecha f) { return vb::Format(vb::Variant(f), "dd/mm/yyyy"); };
    if (codigo == "LC" && campo == "lote") return "el Nº Lote" + v + " que guarda el lote en Lotes";
    if (codigo == "JF" && campo == "referencia")
        return "la referencia" + v + ", que forman el Código Factoría de Mantenimiento Configuración y el " +
               "número de la hoja que el apunte del " + dia(oContabilidadAlgodon->FechaAsiento()) + " lleva";
    // Every field of a KB line counts as composed, whatever its name. The entry and its sheet can
    // be named because EscribirRegistroKF loads the entry, and its caller the sheet, before the
    // bale lines are written.
    if (codigo == "KB")
        return "el dato" + v + " que guarda la línea de balas del apunte del " +
               dia(oProductosDesmotacion->FechaAsiento()) + " de la hoja " +
               oLibroProductosDesmotacion->NumeroHoja() + " del libro de productos";
    if (codigo == "5C" && campo == "relacion")
        return "el número de hoja" + v + " de la hoja del Libro de Registro de Entradas del " +
               dia(oRelacionDeEntradas->FechaRelacion());
    if ((codigo == "JC" || codigo == "KC" || codigo == "9C") && campo == "hoja")
        return "el número de hoja" + v + " que guarda esa hoja del libro";
    // Empty tells CaminoDelRegistro that the field is not a composed one, and it goes on to build
    // the usual acts.
    return {};
}

// True when a contract stores exactly `numero` as its number; read by its index.
bool ContratoGuardado(const std::string& numero) {
    // The number travels as a bound parameter, so quotes or odd characters in a stored text cannot
    // alter the statement. That matters here, since the text being looked up is one a record has
    // just refused.
    const auto lista = oContratosTerceros->LeerLista("SELECT Id FROM ContratosTerceros WHERE Contrato = ?",
                                                     {vb::Variant(numero)});
    return lista && lista->Filas() > 0;
}

// True when a party stores exactly `cifNif` as his CIF/NIF; read by its index.
bool TerceroGuardado(const std::string& cifNif) {
    const auto lista =
        oTerceros->LeerLista("SELECT Id FROM Terceros WHERE Cif_Nif = ?", {vb::Variant(cifNif)});
    return lista && lista->Filas() > 0;
}

// How the clerk mends a record refused for what its field `campo` carries (`valor`: the party's Id of
// a party block): the window that corrects it and the act, then the file again. A record the program
// itself numbers and dates has no such act: only the file again, after correcting it in its window.
vexadat::CaminoSalida CaminoDelRegistro(std::string_view codigo, std::string_view campo,
                                        const vb::Variant& valor, std::string_view dato) {
    using T = vexadat::ActoSalida::Tipo;
    // A party named as the file's block would show him, each text on one line.
    const auto tercero = [](vexadat::Terceros& t) {
        // The non-empty parts are joined with one space, so a missing second surname leaves no
        // gap: "A", "" and "B" give "A B". A value that is not text, such as Null, counts as an
        // empty part.
        std::string quien;
        const auto texto = [](auto leer) {
            const vb::Variant v = ValorSeguro(leer);
            return v.esTexto() ? TextoVisible(v.texto()) : std::string();
        };
        for (const std::string& parte :
             {texto([&] { return t.PrimerApellidoRazonSocial(); }),
              texto([&] { return t.SegundoApellido(); }), texto([&] { return t.Nombre(); })})
            if (!parte.empty()) quien += (quien.empty() ? "" : " ") + parte;
        return "el tercero " + quien + " (" + texto([&] { return t.CifNif(); }) + ")";
    };
    // The branches below fill this act in, and its empty strings carry meaning: an empty campo
    // says no window corrects the field, and an empty registro says the row could not be named.
    // Either one keeps the act out of the result.
    vexadat::ActoSalida corregir{T::CorregirTexto};
    const auto texto = [&](std::string_view tabla) {
        // The label comes from the table of correctable texts, looked up by the record's field
        // name. A field missing there, such as a weight, leaves campo empty, and so the branch
        // that called this adds no correcting act even though it names the record and window.
        const auto* t = vexadat::TextoDelCampo(tabla, campo);
        corregir.campo = t ? std::string(t->etiqueta) : std::string();
    };
    // The record's layout, not its code, says whether the field is a party block, so a new party
    // field is recognised here without further change. For such a field the value is an Id and not
    // a text.
    bool deTercero = false;
    for (const auto& c : Diseno(codigo).Campos)
        deTercero = deTercero || (c.Nombre == campo && c.Formato == Forma::Tercero);
    // Zero stands both for a field that is not a party block and for a block without a party. In
    // both cases the branches by record code are tried instead.
    const double idTercero = !deTercero || valor.esEmpty() || valor.esNull() ? 0.0 : vb::CDbl(valor);
    if (deTercero && idTercero != 0) {
        // The names and CIF/NIF a party block carries are the party's, corrected in his window.
        vexadat::Terceros t;
        // A separate object reads the party, so oTerceros keeps the row that SC and LC records are
        // laid out from. If the Id finds no row, registro and campo stay empty and just the act of
        // making the file again is left.
        t.Conexion(*ConexionBD);
        // His CIF/NIF, which his window keeps, is shown there to correct when no stored text may be it.
        if (t.LeerPorId(idTercero)) {
            corregir.registro = tercero(t);
            corregir.campo = dato.empty() ? "Razón Social o Primer Apellido, Segundo Apellido o Nombre"
                                          : std::string(dato);
            corregir.ventana = "Terceros";
        }
    } else if (codigo == "SC" && !DatoDelTercero(campo).empty()) {
        // The record's own party is still loaded in oTerceros, since EscribirRegistroSC works
        // straight on that object. The other SC fields have no branch and get no correcting act.
        corregir.registro = tercero(*oTerceros);
        corregir.campo = DatoDelTercero(campo);
        corregir.ventana = "Terceros";
    } else if (codigo == "EC" || codigo == "8C") {
        texto("Entregas");
        corregir.registro = "la entrega " + EntregaNombrada();
        corregir.ventana = "Recepción de Algodón";
    } else if ((codigo == "EP" || codigo == "8Q") && (campo == "contrato1" || campo == "contrato2") &&
               valor.esTexto() && ContratoGuardado(valor.texto())) {
        // The line names a contract that stores the very same text: the contract's number is corrected,
        // and every line that names it takes the corrected one with it.
        texto("ContratosTerceros");
        // The record field is called contrato1 or contrato2, so the label is set here directly and
        // replaces whatever texto found under that name. The order of the branches matters too:
        // this one must come before the general EP and 8Q branch, which would send the clerk to
        // the delivery instead of the contract.
        corregir.campo = "Contrato";
        corregir.registro = "el contrato " + TextoVisible(valor.texto());
        corregir.ventana = "Contratos";
    } else if (codigo == "EP" || codigo == "8Q") {
        // A grower's line is his delivery's: "Modificar" on a delivery that no longer changes shows the
        // texts of its growers' lines to correct too.
        texto("Cultivadores_Entrega");
        vexadat::Terceros t;
        t.Conexion(*ConexionBD);
        const vb::Variant cultivador =
            ValorSeguro([] { return oCultivadoresEntregas->IdTerceroCultivador(); });
        // The Id is tested before it is converted and read. The name is built by the same lambda
        // as any party's, and its leading "el tercero " is cut off and replaced: "el tercero X
        // (N)" becomes "el cultivador X (N)". Without a readable party the line is named just "el
        // cultivador".
        const std::string quien =
            !cultivador.esEmpty() && !cultivador.esNull() && t.LeerPorId(vb::CDbl(cultivador))
                ? "el cultivador " + tercero(t).substr(std::string("el tercero ").size())
                : std::string("el cultivador");
        corregir.registro = quien + " de la entrega " + EntregaNombrada();
        corregir.ventana = "Recepción de Algodón";
    } else if (codigo == "LC" && campo == "firmante") {
        // The lot's signer, loaded to lay out the record, goes by his CIF/NIF as his row stores it.
        corregir.registro = tercero(*oTerceros);
        // In an LC record the signer travels as a CIF/NIF text, set by EscribirRegistroLC, and not
        // as a party block. This branch must stand before the general LC one, which would look the
        // field up among the texts of Lotes.
        corregir.campo = "C.I.F. / N.I.F.";
        corregir.ventana = "Terceros";
    } else if (codigo == "LC") {
        texto("Lotes");
        corregir.registro = "el lote " + ValorConfiguracion("Codigo_Factoria") + oLotes->TrenDesmotado() +
                            oLotes->NumeroLote();
        corregir.ventana = "Lotes";
    } else if (codigo == "CT" && campo == "cifNif" && valor.esTexto() && TerceroGuardado(valor.texto())) {
        // The holder's own row stores the very same text: his CIF/NIF is corrected, and his contracts
        // take the corrected one with it.
        vexadat::Terceros t;
        t.Conexion(*ConexionBD);
        // The row is searched by the refused text itself. If it is not found, registro stays empty
        // and the correcting act is left out further down.
        if (t.LeerFila("Cif_Nif = ?", {valor})) corregir.registro = tercero(t);
        corregir.campo = "C.I.F. / N.I.F.";
        corregir.ventana = "Terceros";
    } else if (codigo == "CT") {
        texto("ContratosTerceros");
        corregir.registro = "el contrato " + TextoVisible(oContratosTerceros->Contrato());
        corregir.ventana = "Contratos";
    } else if (codigo == "9B" || codigo == "BC") {
        texto("Balas");
        corregir.registro = "la bala " + vexadat::NombreBala(ValorConfiguracion("Codigo_Factoria"),
                                                             oBalas->TrenDesmotado(), oBalas->NumeroBala());
        corregir.ventana = "Balas";
    } else if (codigo == "JF") {
        texto("Contabilidad_Algodon");
        corregir.registro =
            "el apunte del " + vb::Format(vb::Variant(oContabilidadAlgodon->FechaAsiento()), "dd/mm/yyyy") +
            " de la hoja " + oLibroContabilidadAlgodon->NumeroHoja() + " del libro de algodón bruto";
        corregir.ventana = "Contabilidad Algodón Sin Desmotar";
    } else if (codigo == "KF") {
        texto("Productos_Desmotacion");
        corregir.registro =
            "el apunte del " + vb::Format(vb::Variant(oProductosDesmotacion->FechaAsiento()), "dd/mm/yyyy") +
            " de la hoja " + oLibroProductosDesmotacion->NumeroHoja() + " del libro de productos";
        corregir.ventana = "Productos Desmotación";
    }
    // Codes without a branch above, such as 5E, LB or AC, arrive here with campo empty. The result
    // has one of three shapes: no acts and an explanation in quien, the file act alone, or the
    // correction followed by the file act. RechazarRegistro words its message by that count.
    vexadat::ActoSalida hacer{T::HacerFichero};
    hacer.fichero = FicheroDelRegistro(codigo);
    vexadat::CaminoSalida camino;
    // A composed field is looked for only when no window corrects the value, so a way the clerk
    // can follow himself wins over the explanation.
    if (corregir.campo.empty())
        if (const std::string compuesto = DatoCompuesto(codigo, campo, valor); !compuesto.empty()) {
            camino.quien = "Ese dato lo forma el programa con " + compuesto +
                           ", y ninguna ventana lo cambia una vez guardado: solo la Orvania puede decir "
                           "cómo hacer " +
                           hacer.fichero + ".";
            return camino;
        }
    // The correction goes in before the file act because the acts are read in that order: making
    // the file again first would meet the same refusal.
    if (!corregir.campo.empty() && !corregir.registro.empty()) camino.actos.push_back(corregir);
    camino.actos.push_back(hacer);
    return camino;
}

// A record is laid out only when every text it carries is one the file writes as stored (no control
// byte to cut the line, nothing Windows-1252 writes as "?") and the line has the record's width; else
// the document is refused naming the field and the way that corrects it, and the package is not made.
[[noreturn]] void RechazarRegistro(std::string_view codigo, const std::string& motivo,
                                   std::string_view campo = {}, const vb::Variant& valor = {},
                                   std::string_view dato = {}) {
    // The way is worked out before anything else is loaded, while the global objects still hold
    // the rows of the refused record. A later read would make the message name another row.
    const vexadat::CaminoSalida camino = CaminoDelRegistro(codigo, campo, valor, dato);
    const std::string razon = "el registro " + std::string(codigo) + " " + motivo;
    // With two acts, or with none and an explanation in quien, the way words the whole message.
    // With the file act alone no window is known, so a general sentence is added that tells the
    // clerk to correct the value in its window and make the file again.
    throw vb::ErrorVB(vb::errores::LlamadaNoValida, "EscribirRegistro",
                      camino.actos.size() > 1 || camino.actos.empty()
                          ? camino.ConRazon(razon)
                          : razon + ". Corríjalo en su ventana y " + camino.actos.front().Frase() + ".");
}

// Every record of every writer is laid out, and so checked, by FormarLinea before a byte of it is
// written.
void Escribir(std::string_view codigo, const ValoresRegistro& valores) {
    // The line is completed in memory first, so a refused record hands nothing to
    // EscribirLineaPaquete. Only the layout's own refusal is turned into a message with a way out;
    // any other exception passes through unchanged.
    std::string linea;
    try {
        linea = FormarLinea(Diseno(codigo), valores);
    } catch (const RegistroNoEscribible& e) {
        // This call does not return, so the write below is reached only with a finished line.
        RechazarRegistro(codigo, e.Motivo, e.Campo, e.Valor, e.Dato);
    }
    EscribirLineaPaquete(linea);
}

vb::Variant Signo(double valor) {
    return vb::Variant(valor < 0 ? "-" : "+");
}
vb::Variant Absoluto(double valor) {
    return vb::Variant(std::fabs(valor));
}
vb::Variant Numero(std::int32_t n) {
    return vb::Variant(n);
}
// The size is narrowed to 32 bits, the same integer type the running numbers and indexes use.
vb::Variant Cuenta(std::size_t n) {
    return vb::Variant(static_cast<std::int32_t>(n));
}
// Serves amounts as well as Ids: a Null stock counts as 0 and so goes out as "+" and 0. The cost
// is that a stored 0 and a missing value can no longer be told apart afterwards.
double IdONulo(const vb::Variant& v) {
    return v.esEmpty() || v.esNull() ? 0.0 : vb::CDbl(v);
}

// Works on the delivery already loaded in oEntregas and leaves it there, since naming a refused
// grower's line needs it too. A delivery without growers is no error: its header goes out with a
// count of 0 and the result is still true, unlike the documents that go through SinDetalle.
bool EscribirEntrega(std::int32_t& numero, bool diario) {
    auto& e = *oEntregas;
    // Dry values are scaled before layout: humidity and impurities are multiplied by 100 here, so
    // 12.5 is handed over as 1250. Bale humidity uses a factor of 10 in the writers further down,
    // so the two must not be mixed.
    ValoresRegistro v{{"codigo", diario ? "8C" : "EC"},
                      {"numero", Numero(numero)},
                      // A delivery without transport company or quality controller has blank party
                      // fields, as it has without representative or controller.
                      {"transportista", V(e.IdTerceroTransportista())},
                      {"representante", V(e.IdTerceroPersonalDesmotadora())},
                      {"controlador", V(e.IdTerceroControlador())},
                      {"centro", V(e.CodigoCentroRecepcion())},
                      {"entrega", V(e.NumeroEntrega())},
                      {"tipoEntrega", V(e.TipoEntrega())},
                      {"multiple", V(e.EntregaMultiple())},
                      {"desmotadoraOrigen", V(e.CodigoDesmotadoraOrigen())},
                      {"anulada", V(e.BoletaAnulada())},
                      {"pesoBruto", V(e.PesoBruto())},
                      {"taraVehiculo", V(e.TaraVehiculo())},
                      {"taraSacos", V(e.TaraSacos())},
                      {"pesoNeto", V(e.PesoNeto())},
                      {"fecha", vb::Variant(e.FechaRecepcion())},
                      {"hora", vb::Variant(e.HoraRecepcion())},
                      {"matriculaTractora", V(e.MatriculaVehiculo())},
                      {"matriculaContenedor", V(e.MatriculaContenedor())},
                      {"embalaje", V(e.TipoEmbalaje())},
                      {"humedad", V(e.Humedad() * 100)},
                      {"impurezas", V(e.Impurezas() * 100)},
                      {"sanoCabal", V(e.SanoCabalComercial())},
                      {"plasticos", V(e.Plasticos())},
                      {"controladorCalidad", V(e.IdTerceroContCalidad())},
                      {"grado", V(e.Grado())},
                      {"color", V(e.Color())},
                      {"hebra", V(e.Hebra())},
                      {"rendimiento", V(e.Rendimiento())},
                      {"otros", V(e.Otros())},
                      {"jaula", V(e.IdentificadorJaula())},
                      {"observaciones", V(e.ObservacionesTransporte())},
                      {"procedencia", V(e.Procedencia())}};
    // The daily record carries this field in every case, with an Empty value turned into 0. The
    // package record gets it only when it is not zero; otherwise the key is left out of the values
    // altogether.
    const vb::Variant calidad = V(e.NumeroDocumentoCalidad());
    if (diario || IdONulo(calidad) != 0) v["documentoCalidad"] = calidad.esEmpty() ? Numero(0) : calidad;
    const auto cultivadores =
        Ids(*oCultivadoresEntregas,
            "select id from cultivadores_entrega where id_entrega=" + ado::IdSql(e.Id()) + " order by id");
    v["cultivadores"] = Cuenta(cultivadores.size());
    Escribir(diario ? "8C" : "EC", v);
    std::int32_t indice = 0;
    for (double id : cultivadores) {
        ++indice;
        diario ? EscribirRegistro8Q(indice, id, numero) : EscribirRegistroEP(indice, id, numero);
    }
    AvanzarBarraProgreso(1);
    // The number moves on only after the last grower's line. Moving it earlier would give the
    // lines a different number from their header's.
    ++numero;
    return true;
}

void EscribirCultivador(std::int32_t indice, double id, std::int32_t numero, bool diario) {
    auto& c = *oCultivadoresEntregas;
    // This moves oCultivadoresEntregas to the line being written, and CaminoDelRegistro reads the
    // grower from that same object if the line is refused.
    c.LeerFila("id=" + ado::IdSql(id), true);
    // "No contract" has one form in the files whatever an older row stores for it (Null, empty, blanks
    // or zeros): zeros for the first contract; for the second, zeros in the package record and blanks
    // in the daily one. "No application" is blanks in both, also for a row that stored it as "0".
    const vb::Variant contrato1 = V(c.Contrato1());
    const vb::Variant contrato2 = V(c.Contrato2());
    const bool sinContrato1 = vexadat::SinContrato(contrato1);
    const bool sinContrato2 = vexadat::SinContrato(contrato2);
    Escribir(diario ? "8Q" : "EP", {{"codigo", diario ? "8Q" : "EP"},
                                    {"numero", Numero(numero)},
                                    {"indice", Numero(indice)},
                                    {"cultivador", V(c.IdTerceroCultivador())},
                                    {"solicitud", vexadat::TextoSolicitud(V(c.NumeroSolicitudPagoUnico()))},
                                    {"comunidad", V(c.Comunidad())},
                                    {"autorizado", V(c.IdTerceroAutorizado())},
                                    {"pesoNeto", V(c.PesoNeto())},
                                    {"contrato1", sinContrato1 ? vb::Variant("00000000") : contrato1},
                                    {"kilos1", V(c.KilosContrato1())},
                                    {"contrato2", !sinContrato2 ? contrato2
                                                  : diario      ? vb::Variant()
                                                                : Numero(0)},
                                    {"kilos2", V(c.KilosContrato2())}});
}

// The detail lines of a document after its header line, in list order with indexes from 1; then the
// bar and the running number move on to the next document.
template <class D>
bool Detalle(const std::vector<double>& ids, std::int32_t& numero, bool bien, D escribir) {
    // The writer is a template parameter because some detail writers return bool and
    // EscribirRegistroLB returns nothing; a returned value is ignored. The result is bien, decided
    // before the header was written, passed through unchanged. If a line throws, neither the bar
    // nor the number moves.
    std::int32_t indice = 0;
    for (double id : ids) escribir(++indice, id, numero);
    AvanzarBarraProgreso(1);
    ++numero;
    return bien;
}

// A sheet's signer is read as a mandatory row: a sheet without one cannot be sent.
vb::Variant Firmante(const vb::Variant& id) {
    // Null, Empty and 0 all count as no signer. The check runs while the header's values are being
    // put together, so the exception comes before any line of that sheet is written.
    if (IdONulo(id) == 0)
        throw vb::ErrorVB(vexadat::ErrorFilaBorrada, "LeerFila",
                          "La fila que se intenta leer ha sido borrada.");
    return id;
}

// A document without detail rows: its error line, and the writer reports the failure.
bool SinDetalle(bool vacio, const std::string& linea) {
    // The result is true when there are detail rows. A false one does not stop the document: its
    // header is still written and the running number still moves on, and the caller learns of it
    // from the writer's result.
    if (vacio) EscribirEstadoProceso(linea, false);
    return !vacio;
}

}  // namespace

// The package and daily forms share one body, so a field added there reaches both files. They
// differ in the record codes, in when the quality document is sent and in the grower's line used.
bool EscribirRegistroEC(std::int32_t& numero) {
    return EscribirEntrega(numero, false);
}
bool EscribirRegistro8C(std::int32_t& numero) {
    return EscribirEntrega(numero, true);
}
void EscribirRegistroEP(std::int32_t indice, double id, const std::int32_t& numero) {
    EscribirCultivador(indice, id, numero, false);
}
void EscribirRegistro8Q(std::int32_t indice, double id, const std::int32_t& numero) {
    EscribirCultivador(indice, id, numero, true);
}

bool EscribirRegistroSC(std::int32_t& numero) {
    auto& t = *oTerceros;
    // The party takes its number and the bar moves before any check, so both have already advanced
    // if the party is refused below.
    const std::int32_t propio = numero++;
    AvanzarBarraProgreso(1);
    ValoresRegistro v{{"codigo", "SC"},
                      {"numero", Numero(propio)},
                      {"tercero", vb::Variant(t.Id())},
                      {"direccion", V(t.Direccion())},
                      {"personal", V(t.EsPersonalDesmotadora())},
                      {"controlador", V(t.EsControlador())},
                      {"cultivador", V(t.EsCultivador())},
                      {"transportista", V(t.EsTransportista())},
                      {"extranjero", V(t.Extranjero())},
                      {"solicitud", vexadat::TextoSolicitud(V(t.NumeroSolicitudPagoUnico()))}};
    const std::string municipio = vb::Texto(V(t.CodigoIneMunicipio()));
    const std::string postal = vb::Texto(V(t.CodigoPostal()));
    const std::string provincia = vb::Texto(V(t.CodigoProvincia()));
    // A place an older build stored that the party window would refuse would go out blank: the party
    // is refused instead, by the record's own rule.
    if (const auto fallo = t.LugarNoValido(*ConexionBD)) {
        // Three stored values can be at fault and the column says which one to quote. Any column
        // other than the postal code and the province is taken as the municipality.
        const std::string valor = fallo->columna == std::string_view("Codigo_Postal")      ? postal
                                  : fallo->columna == std::string_view("Codigo_Provincia") ? provincia
                                                                                           : municipio;
        std::string motivo = fallo->mensaje;
        // The final stop is removed because the reason is set inside a longer message that goes on
        // after it.
        if (!motivo.empty() && motivo.back() == '.') motivo.pop_back();
        // The database column is translated into the record's field name, which is what
        // DatoDelTercero understands: Codigo_Postal becomes codigoPostal, and that gives the label
        // "Código Postal" in the message.
        const std::string_view campo = fallo->columna == std::string_view("Codigo_Postal") ? "codigoPostal"
                                       : fallo->columna == std::string_view("Codigo_Provincia") ? "provincia"
                                                                                                : "municipio";
        RechazarRegistro("SC", "no puede llevar el valor guardado «" + vb::Trim(valor) + "»: " + motivo,
                         campo);
    }
    // The five place fields are filled together or not at all. Without a municipality or a postal
    // code, or when the lookup gives no list, none of the keys is set. The municipality is matched
    // by its code and its province together, and oEntregas serves here just as a list reader.
    if (!municipio.empty() && !postal.empty()) {
        const auto lista = oEntregas->LeerLista(
            "SELECT Provincias.Descripcion, Municipios_Ine.Descripcion "
            "FROM Provincias INNER JOIN Municipios_Ine ON Provincias.Codigo_Provincia = "
            "Municipios_Ine.Codigo_Provincia WHERE municipios_ine.codigo_ine_municipio=" +
            ado::SqlTexto(std::string_view(municipio)) +
            " and municipios_ine.codigo_provincia=" + ado::SqlTexto(std::string_view(provincia)));
        if (lista) {
            v["codigoPostal"] = postal;
            v["provincia"] = provincia;
            // Both names come from the one row asked for: column 0 is the province's, column 1 the
            // municipality's.
            v["nombreProvincia"] = (*lista)(0, 0);
            v["municipio"] = municipio;
            v["nombreMunicipio"] = (*lista)(1, 0);
        }
    }
    // The party block re-reads the same row by its Id.
    Escribir("SC", v);
    return true;
}

bool EscribirRegistro5C(std::int32_t& numero) {
    // The relation must be loaded by the caller. Its number is read once and used both in the
    // record and in the message about missing deliveries, so both show the same value.
    auto& r = *oRelacionDeEntradas;
    const std::string hoja = vb::Texto(V(r.NumeroRelacion()));
    ValoresRegistro v{{"codigo", "5C"},
                      {"numero", Numero(numero)},
                      {"centro", V(r.CodigoCentroRecepcion())},
                      {"relacion", hoja},
                      {"fecha", vb::Variant(r.FechaRelacion())},
                      {"firmante", Firmante(V(r.IdTerceroDesmotadora()))},
                      {"controlador", V(r.IdTerceroControlador())},
                      {"entregas", V(r.NumeroEntregas())},
                      {"pesoTotal", V(r.PesoTotal())}};
    // Detail lines follow the delivery number and not the Id, so index 1 is the lowest number on
    // the sheet. The count and total weight in the header are the ones stored in the relation, not
    // worked out from this list.
    const auto entregas =
        Ids(*oEntregas, "select id from entregas where id_relacion_entrada=" + ado::IdSql(r.Id()) +
                            " order by numero_entrega");
    const bool bien =
        SinDetalle(entregas.empty(), "La Relación de Entradas " + hoja +
                                         " no tiene su/s correspondiente/s registros de entrega/s");
    Escribir("5C", v);
    return Detalle(entregas, numero, bien, EscribirRegistro5E);
}

bool EscribirRegistro5E(std::int32_t indice, double idEntrega, const std::int32_t& numero) {
    // The delivery replaces whatever row oEntregas held, so this writer cannot be used while
    // another delivery is being written from that object.
    oEntregas->LeerFila("id=" + ado::IdSql(idEntrega), true);
    Escribir("5E", {{"codigo", "5E"},
                    {"numero", Numero(numero)},
                    {"indice", Numero(indice)},
                    {"centro", V(oEntregas->CodigoCentroRecepcion())},
                    {"entrega", V(oEntregas->NumeroEntrega())}});
    return true;
}

bool EscribirRegistroJC(std::int32_t& numero) {
    auto& l = *oLibroContabilidadAlgodon;
    const std::string hoja = vb::Texto(V(l.NumeroHoja()));
    // Read once as a plain number, because the sign and the size go in separate fields and must
    // come from the same value: a stock of -350 goes out as "-" and 350.
    const double existencias = IdONulo(V(l.Existencias()));
    // Here the header's count of movements is the size of this list, so it agrees with the number
    // of JF lines that follow.
    const auto asientos =
        Ids(*oContabilidadAlgodon, "select id from contabilidad_algodon where id_libro_contabilidad=" +
                                       ado::IdSql(l.Id()) + " order by id");
    const bool bien = SinDetalle(asientos.empty(), "El libro de contabilidad de algodón " + hoja +
                                                       " no tiene su/s correspondiente/s registro/s");
    Escribir("JC", {{"codigo", "JC"},
                    {"numero", Numero(numero)},
                    {"hoja", hoja},
                    {"fecha", vb::Variant(l.Fecha())},
                    {"signoExistencias", Signo(existencias)},
                    {"existencias", Absoluto(existencias)},
                    {"firmante", Firmante(V(l.IdPersonalDesmotadora()))},
                    {"movimientos", Cuenta(asientos.size())}});
    return Detalle(asientos, numero, bien, EscribirRegistroJF);
}

bool EscribirRegistroJF(std::int32_t indice, double idAsiento, const std::int32_t& numero) {
    auto& a = *oContabilidadAlgodon;
    a.LeerFila("id=" + ado::IdSql(idAsiento), true);
    const double cantidad = IdONulo(V(a.Cantidad()));
    const std::string es = vb::Texto(V(a.EntradaSalida()));
    ValoresRegistro v{{"codigo", "JF"},
                      {"numero", Numero(numero)},
                      {"indice", Numero(indice)},
                      {"fecha", vb::Variant(a.FechaAsiento())},
                      {"entradaSalida", es},
                      {"concepto", V(a.Concepto())},
                      {"signoCantidad", Signo(cantidad)},
                      {"cantidad", Absoluto(cantidad)}};
    // One column holds two kinds of Id, and the movement's type decides which: with "S" it is a
    // sheet of the bale book, otherwise a relation of entries. With 0 or Null the reference is not
    // set at all.
    const double idHoja = IdONulo(V(a.IdRelacionEntrada()));
    const std::string factoria = ValorConfiguracion("Codigo_Factoria");
    if (idHoja != 0 && es == "S") {
        // Loading these sheets moves the objects that the 9C and 5C writers treat as their own
        // document, so a cotton book must not be written in the middle of one of those.
        oHojasLibroBalas->LeerFila("Id = " + ado::IdSql(idHoja), true);
        // The factory code is followed by "0", the sheet's train and its number; an entry relation
        // has "00" in that place. With factory F, train 1 and number 0012 the two forms are
        // F010012 and F000012.
        v["referencia"] = factoria + "0" + oHojasLibroBalas->TrenDesmotado() + oHojasLibroBalas->NumeroHoja();
    } else if (idHoja != 0) {
        oRelacionDeEntradas->LeerFila("Id = " + ado::IdSql(idHoja), true);
        v["referencia"] = factoria + "00" + oRelacionDeEntradas->NumeroRelacion();
    }
    Escribir("JF", v);
    return true;
}

bool EscribirRegistro9C(std::int32_t& numero) {
    auto& h = *oHojasLibroBalas;
    const std::string hoja = vb::Texto(V(h.NumeroHoja()));
    ValoresRegistro v{{"codigo", "9C"},
                      {"numero", Numero(numero)},
                      {"tren", V(h.TrenDesmotado())},
                      {"hoja", hoja},
                      {"fecha", vb::Variant(h.FechaCreacion())},
                      {"firmante", Firmante(V(h.IdTerceroPersonal()))},
                      {"balas", V(h.NumeroBalasHoja())},
                      {"peso", V(h.PesoHoja())}};
    // Bales are listed by bale number, which fixes their index. As in the 5C record, the header's
    // count and weight are the sheet's stored ones.
    const auto balas = Ids(*oBalas, "select id from balas where id_hoja_libro_balas=" + ado::IdSql(h.Id()) +
                                        " order by numero_bala");
    const bool bien = SinDetalle(
        balas.empty(), "La HOJA DE BALAS " + hoja + " no tiene su/s correspondiente/s registros de bala/s");
    Escribir("9C", v);
    return Detalle(balas, numero, bien, EscribirRegistro9B);
}

bool EscribirRegistro9B(std::int32_t indice, double idBala, const std::int32_t& numero) {
    auto& b = *oBalas;
    b.LeerFila("id=" + ado::IdSql(idBala), true);
    // A missing humidity becomes 0 and is still sent, while 7.5 is handed over as 75.
    const vb::Variant humedad = V(b.Humedad());
    Escribir("9B", {{"codigo", "9B"},
                    {"numero", Numero(numero)},
                    {"indice", Numero(indice)},
                    {"tren", V(b.TrenDesmotado())},
                    {"bala", V(b.NumeroBala())},
                    {"pesoNeto", V(b.PesoNeto())},
                    {"humedad", vb::Variant(IdONulo(humedad) * 10)},
                    {"turno", V(b.TurnoDesmotacion())},
                    {"fecha", vb::Variant(b.FechaCreacion())}});
    return true;
}

bool EscribirRegistroKC(std::int32_t& numero) {
    auto& l = *oLibroProductosDesmotacion;
    const std::string hoja = vb::Texto(V(l.NumeroHoja()));
    // The two stocks, by quantity and by bales, are signed independently: one may go out with "-"
    // and the other with "+".
    const double existencias = IdONulo(V(l.Existencias()));
    const double balas = IdONulo(V(l.ExistenciasBalas()));
    const auto entradas =
        Ids(*oProductosDesmotacion, "select id from productos_desmotacion where id_libro_productos=" +
                                        ado::IdSql(l.Id()) + " order by id");
    const bool bien =
        SinDetalle(entradas.empty(), "La hoja de Productos de Desmotación " + hoja +
                                         " no tiene su/s correspondiente/s registros de Contabilidad");
    Escribir("KC", {{"codigo", "KC"},
                    {"numero", Numero(numero)},
                    {"hoja", hoja},
                    {"fecha", vb::Variant(l.Fecha())},
                    {"producto", V(l.TipoProducto())},
                    {"signoExistencias", Signo(existencias)},
                    {"existencias", Absoluto(existencias)},
                    {"signoExistenciasBalas", Signo(balas)},
                    {"existenciasBalas", Absoluto(balas)},
                    {"firmante", Firmante(V(l.IdPersonalDesmotadora()))},
                    {"entradas", Cuenta(entradas.size())}});
    return Detalle(entradas, numero, bien, EscribirRegistroKF);
}

bool EscribirRegistroKF(std::int32_t indice, double idProducto, const std::int32_t& numero) {
    auto& p = *oProductosDesmotacion;
    p.LeerFila("id=" + ado::IdSql(idProducto), true);
    const double cantidad = IdONulo(V(p.Cantidad()));
    const double origen = IdONulo(V(p.CantidadOrigen()));
    const double balas = IdONulo(V(p.NumeroBalas()));
    // The bale lines are counted before the entry is written because its record carries their
    // number. This is the one detail record in these writers with a further level of lines below
    // it.
    const auto lineas =
        Ids(*oContabilidadBalas,
            "select id from contabilidad_balas where id_productos=" + ado::IdSql(p.Id()) + " order by id");
    Escribir("KF", {{"codigo", "KF"},
                    {"numero", Numero(numero)},
                    {"indice", Numero(indice)},
                    {"fecha", vb::Variant(p.FechaAsiento())},
                    {"albaran", vb::LTrim(vb::Texto(V(p.NumeroAlbaran())))},
                    {"operacion", V(p.EntradaSalida())},
                    {"concepto", V(p.Concepto())},
                    {"produccion", V(p.Produccion())},
                    {"signoCantidad", Signo(cantidad)},
                    {"cantidad", Absoluto(cantidad)},
                    {"signoCantidadOrigen", Signo(origen)},
                    {"cantidadOrigen", Absoluto(origen)},
                    {"tercero", V(p.IdTercero())},
                    {"signoBalas", Signo(balas)},
                    {"balas", Absoluto(balas)},
                    {"lineasBalas", Cuenta(lineas.size())}});
    // The bale lines are numbered within their entry, and each one carries all three positions:
    // the second bale line of entry 2 on sheet 3 goes out as 3, 2, 2.
    std::int32_t propio = 0;
    for (double id : lineas) EscribirRegistroKB(++propio, id, numero, indice);
    // The bar moves once for this entry, besides the step of each bale line and the one Detalle
    // takes for the sheet. A total set for the bar has to count all three levels. The cotton,
    // entry and bale sheets move it once per document.
    AvanzarBarraProgreso(1);
    return true;
}

bool EscribirRegistroKB(std::int32_t indice, double idLinea, const std::int32_t& numero,
                        std::int32_t indiceEntrada) {
    auto& c = *oContabilidadBalas;
    c.LeerFila("id=" + ado::IdSql(idLinea), true);
    // The weight is taken as a number once, so that a Null gives "+" and 0 and both fields agree.
    const double peso = IdONulo(V(c.Peso()));
    AvanzarBarraProgreso(1);
    Escribir("KB", {{"codigo", "KB"},
                    {"numero", Numero(numero)},
                    {"indiceEntrada", Numero(indiceEntrada)},
                    {"indice", Numero(indice)},
                    {"bala", V(c.NumeroBala())},
                    {"tipo", V(c.Tipo())},
                    {"origen", V(c.Origen())},
                    {"signoPeso", vb::Variant(peso >= 0 ? "+" : "-")},
                    {"peso", Absoluto(peso)}});
    return true;
}

bool EscribirRegistroBC(std::int32_t& numero) {
    auto& b = *oBalas;
    ValoresRegistro v{{"codigo", "BC"},
                      {"numero", Numero(numero)},
                      {"tren", V(b.TrenDesmotado())},
                      {"bala", V(b.NumeroBala())},
                      {"tipoBala", V(b.TipoBala())},
                      {"pesoNeto", V(b.PesoNeto())},
                      {"turno", V(b.TurnoDesmotacion())},
                      {"fecha", vb::Variant(b.FechaCreacion())}};
    // A bale without humidity leaves the field blank here (its bale-book line writes 000).
    const double humedad = IdONulo(V(b.Humedad()));
    // A zero is treated like a missing humidity, since both reach this point as 0. Leaving the key
    // out, and not sending 0, is what makes the field blank.
    if (humedad != 0) v["humedad"] = vb::Variant(humedad * 10);
    // The values already hold this bale's number, so advancing here does not change the line. It
    // does mean that the number and the bar have moved even if the bale is then refused.
    ++numero;
    AvanzarBarraProgreso(1);
    Escribir("BC", v);
    return true;
}

bool EscribirRegistroLC(std::int32_t& numero) {
    auto& l = *oLotes;
    // This padded form is just for the message about a lot without bales.
    const std::string lote = Rellenar(vb::Texto(V(l.NumeroLote())), 3, "0", "");
    // The ginning system is sent as a letter: a stored 0 gives R and anything else gives S.
    ValoresRegistro v{{"codigo", "LC"},
                      {"numero", Numero(numero)},
                      {"tren", V(l.TrenDesmotado())},
                      // As stored: the field's form fills it with zeros, and the record's check refuses a
                      // number the field cannot hold instead of cutting it.
                      {"lote", V(l.NumeroLote())},
                      {"tipoBala", V(l.TipoBala())},
                      {"fecha", vb::Variant(l.FechaCreacion())},
                      {"grado", V(l.Grado())},
                      {"sistema", vb::Texto(V(l.SistemaDesmotado())) == "0" ? "R" : "S"},
                      {"peso", V(l.Peso())}};
    const vb::Variant firmante = V(l.IdTerceroDesmotadora());
    // The signer is loaded into oTerceros before the record is laid out, both to take his CIF/NIF
    // and because CaminoDelRegistro names him from that object if the field is refused. The result
    // is tested here so that the error can say which party is gone and that he signs the lot.
    if (!oTerceros->LeerFila("id=" + ado::SqlNumero(firmante)))
        throw vb::ErrorVB(
            vexadat::ErrorFilaBorrada, "LeerFila",
            "no existe el tercero " + ado::SqlNumero(firmante) + " que firma el lote (ha sido borrado).");
    v["firmante"] = oTerceros->CifNif();
    const auto balas =
        Ids(*oLotes, "select id from balas where id_lote=" + ado::IdSql(l.Id()) + " order by id");
    const bool bien = SinDetalle(balas.empty(), "El lote " + lote + " no tiene balas.");
    // The count is taken from the list that drives the LB lines. A lot without bales is written
    // with 0, its message goes to the process status, and the writer returns false.
    v["balas"] = Cuenta(balas.size());
    Escribir("LC", v);
    return Detalle(balas, numero, bien, EscribirRegistroLB);
}

void EscribirRegistroLB(std::int32_t indice, double idBala, const std::int32_t& numero) {
    oBalas->LeerFila("id=" + ado::IdSql(idBala), true);
    Escribir("LB", {{"codigo", "LB"},
                    {"numero", Numero(numero)},
                    {"indice", Numero(indice)},
                    {"tren", V(oBalas->TrenDesmotado())},
                    {"bala", V(oBalas->NumeroBala())}});
}

bool EscribirRegistroCT(std::int32_t& numero) {
    auto& c = *oContratosTerceros;
    // The flag and the count in the header both come from this one list, so they cannot disagree:
    // no addenda gives "0" and 0, three give "1" and 3. A contract without addenda is a normal
    // case and the writer reports no failure.
    const auto adendas =
        Ids(*oAdendasContratos,
            "select id from adendascontratos where id_contrato=" + ado::IdSql(c.Id()) + " order by id");
    Escribir("CT", {{"codigo", "CT"},
                    {"numero", Numero(numero)},
                    {"cifNif", V(c.CifNif())},
                    {"contrato", V(c.Contrato())},
                    {"fecha", vb::Variant(c.Fecha_Contrato())},
                    {"kilos", V(c.KilosContratados())},
                    {"conAdendas", adendas.empty() ? "0" : "1"},
                    {"adendas", Cuenta(adendas.size())}});
    std::int32_t indice = 0;
    for (double id : adendas) EscribirRegistroAC(++indice, id, numero);
    // Raised after the addenda, which carry the contract's number, so that they and their header
    // stay under the same one.
    ++numero;
    AvanzarBarraProgreso(1);
    return true;
}

bool EscribirRegistroAC(std::int32_t indice, double idAdenda, const std::int32_t& numero) {
    auto& a = *oAdendasContratos;
    // The contract stays loaded in oContratosTerceros while its addenda pass through their own
    // object. The bar moves here for each addendum, apart from the contract's own step.
    a.LeerFila("id=" + ado::IdSql(idAdenda), true);
    AvanzarBarraProgreso(1);
    Escribir("AC", {{"codigo", "AC"},
                    {"numero", Numero(numero)},
                    {"indice", Numero(indice)},
                    {"adenda", V(a.Numero_Adenda())},
                    {"fecha", vb::Variant(a.Fecha_Adenda())},
                    {"kilos", V(a.Kilos_Adenda())}});
    return true;
}

}  // namespace vexa
