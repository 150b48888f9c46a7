#pragma once
// The way out of a refusal, kept as data: the acts that mend it, in the order they must be taken, each
// naming what it acts on, and, when no act of the program can mend it, who can and how. The words the
// clerk reads are written from it, and a test can carry the acts out one by one through the functions
// the windows call.
#include <string>
#include <utility>
#include <vector>

#include "vb/Fecha.h"

namespace vexadat {

// A load deleted from the deliveries list to be typed again under another number, as the gin file keeps
// it until it is stored again: what recognises it and the quality document (Anexo 2) it came with.
struct CargaBorrada {
    std::string entrega;  // gin code, centre and four digits: the number it bore
    vb::Fecha dia;
    std::string cultivador;  // its growers as the deletion found them
    long neto = 0;
    long anexo = 0;  // 0: it had no quality document
    bool operator==(const CargaBorrada&) const = default;
    // "la 01000005 del 13/10/2026, de 15.000 kilos netos, del cultivador GARCIA, JUAN (11111111H), con el
    // Nº de Documento Calidad (Anexo 2) 000005".
    std::string Nombre() const;
};
// Several such loads named whole, in their order: "la ...; la ...; y la ...".
std::string NombrarCargasBorradas(const std::vector<CargaBorrada>& cargas);

// One act of a way out, with what it names.
struct ActoSalida {
    enum class Tipo {
        // The books of bales and products.
        BorrarHojasLibros,  // the sheets of `libros` dated `dia` or later, in that order
        BorrarHoja,         // the bale-book sheet `hoja` of stand `tren`, of day `dia`
        CambiarFecha,       // bale `bala` of stand `tren` given day `dia` (Modificar Bala)
        AnadirBalas,        // bales `balas` of stand `tren` entered with day `dia`
        CrearHoja,          // the bale-book sheet of stand `tren` and day `dia`
        CrearHojasLibros,   // the sheets of `libros` made again, from day `dia`
        CrearHojaLibro,     // the sheet of the book `libros[0]` of day `dia` (its entries on no sheet)
        CorregirApuntes,    // the entries of day `dia` on no sheet of `libros[0]`, a day no sheet may
                            // bear (an older build stored them), given their day or deleted in `ventana`
        BorrarBala,         // bale `bala` of stand `tren` deleted
        CorregirFechaBala,  // bale `bala` of stand `tren`, of day `dia` that no book takes (an older
                            // build stored it), given its day in Modificar Bala, or deleted
        SacarDeLote,        // bale `bala` of stand `tren` taken out of lot `lote` (to change its date)
        VolverALote,        // bale `bala` of stand `tren` put back in lot `lote`
        ModificarBala,      // bale `bala` of stand `tren` corrected with "Modificar" in Balas
        QuitarDeAsiento,    // bale `bala` of stand `tren` taken out of the products entry `registro`,
                            // of day `dia`, that moved it after its sheet (its line deleted)
        VolverAAsiento,     // bale `bala` of stand `tren` added again to the products entry `registro`
        // The deliveries and the books that hold them.
        DeshacerPaqueteEntregas,  // the deliveries package `paquete`, the last made, undone in the
                                  // packages window ("Borrar"): its deliveries go back to unsent
        DeshacerCierres,          // the closes from `hasta` down to `dia`, the last first; `enviado`: one
                                  // went in a daily file, and asks the re-opening code the authority gives
        BorrarHojasAlgodon,       // raw-cotton book sheets from `hojaHasta` (the last) down to `hoja`
        BorrarHojasRegistro,      // register sheets of centre `centro` from `hojaHasta` down to `hoja`
        BorrarEntregas,           // deliveries from `entregaHasta` (the last) down to `entrega`, of later
                                  // days (`siguen`: after a deleted one), deleted in the list and their
                                  // control documents withdrawn
        AltaEntrega,              // the delivery of day `dia` stored with number `entrega`
        AltaEntregasBorradas,     // the deliveries `entrega` to `entregaHasta` deleted before, typed again
                                  // with the numbers that follow, and their new control documents given
        MoverEntregas,            // the program moves the deliveries `entrega` to `entregaHasta` of
                                  // centre `centro` `paso` numbers on (back when negative), each whole;
                                  // the window offers it (`paso` > 0: saving again the delivery of day
                                  // `dia`; < 0: deleting the one before them) and names their control
                                  // documents to withdraw and print again
        OtroDocumentoCalidad,     // the program gives each delivery of `anexos` (named, with the quality
                                  // document number another delivery keeps) the next free one ("Anexos
                                  // repetidos" in the deliveries list), and its control document is
                                  // printed again
        ModificarEntrega,         // the clerk's change of the delivery made again from the list
        BorrarEntrega,         // the delivery `entrega` deleted in the list, its control document withdrawn
        ImportarDeNuevo,       // the file imported again
        HacerHojasDesde,       // the sheets of `libros` of every day from `dia` on, in date order, each
                               // day's in the order of `libros`; `siBorrada`: the deleted ones among them
        HacerPaqueteEntregas,  // the deliveries package made again ("Añadir" on type 01): it takes
                               // those an undone package left unsent and those typed again
        // The day close.
        CrearHojaRegistro,      // the entry register sheet of day `dia`
        AltaEntregasQueFaltan,  // the deliveries `entrega` to `entregaHasta` a centre lacks, entered in
                                // reception or imported, with day `dia`
        CerrarElDia,            // the day `dia` closed; with `hasta` after it, the days from `dia` to
                                // `hasta`, one after another (the way's sheets make the first due);
                                // `enviado`: each close's daily file made after it
        // A stored text the files for the authority cannot carry.
        CorregirTexto,  // the field `campo` of `registro` corrected with "Modificar" in `ventana`
        HacerFichero,   // `fichero` made again
        // The refused entry of a book saved again, as typed, once the way has made room for it.
        GuardarApunte,
        // The loads deleted to be typed again (`yaBorradas`) that will not come back, dismissed in the
        // deliveries list ("Cargas borradas"): the books go on without them.
        DescartarBorradas,
    };
    Tipo tipo;
    std::string tren, hoja, bala;  // `bala`: its number as stored
    vb::Fecha dia;
    std::vector<std::string> libros;  // the books' names ("Libro de Contabilidad de Algodón Bruto")
    std::vector<long> balas;          // AnadirBalas: the numbers to enter
    std::string factoria;             // the gin's code, that names its bales and deliveries
    std::string centro, hojaHasta, entrega, entregaHasta;
    vb::Fecha hasta;
    bool enviado = false;
    long paquete = 0;  // DeshacerPaqueteEntregas: the package's number
    long paso = 0;     // MoverEntregas: how many numbers on (back when negative)
    std::string lote;  // the lot as its list shows it (gin, stand, number)
    // AltaEntregasBorradas: each deleted delivery, named, and the quality document (Anexo 2) number it
    // bore, in number order; the paper came with the load, so it keeps it under its new number.
    std::vector<std::pair<std::string, long>> anexos;
    // AltaEntregasBorradas: the loads deleted before (by an earlier way, or before another workstation
    // took a number) and not typed again yet, in day and number order: they go first.
    std::vector<CargaBorrada> yaBorradas;
    // CrearHojaLibro, CrearHojasLibros: only the sheets the branch the clerk took deleted (another branch
    // leaves them as they are).
    bool siBorrada = false;
    // BorrarEntregas: the loads that follow a deleted one in its centre's numbering, whatever their day
    // (not later days' loads making room for an earlier one).
    bool siguen = false;
    std::string ventana;  // CorregirApuntes: the window that lists those entries
    // CorregirTexto: the record as the clerk knows it ("la entrega 00/000005") and its field as its
    // window names it; HacerFichero: the file ("el fichero diario").
    std::string registro, campo, fichero;
    bool operator==(const ActoSalida&) const = default;
    // The act as an order to the clerk, starting in lower case ("borre la bala 01100004"); `anterior`
    // is the act before it in its way, if any (an act after the deletion of the same sheet says "vuelva
    // a crearla").
    std::string Frase(const ActoSalida* anterior = nullptr) const;
    // The same order for several bales (`numeros`, as stored), which it names in place of `bala`
    // ("borre las balas 01100004 y 01100005"); true for an act that names one bale.
    std::string Frase(const ActoSalida* anterior, const std::vector<std::string>& numeros) const;
    bool DeUnaBala() const;
};

// A way out: its acts in order and, where no act of the program mends it, who can.
struct CaminoSalida {
    std::vector<ActoSalida> actos;
    std::string quien;  // who alone can mend it, and how; empty when the acts do
    // When only the authority's re-opening of closed days lets the clerk act: the acts he takes once
    // they are re-opened, the first day they touch and the last close; `quien` says them.
    std::vector<ActoSalida> reabiertos;
    vb::Fecha reabrirDia, reabrirCierre;
    // Another way's acts and who alone can added to this one's, for a refusal over several records
    // said once: an act already here is not repeated, the same act on another bale goes next to the
    // first (and is said once, naming them all), and the acts after one re-opening are said in one.
    void Sumar(const CaminoSalida& otro);
    // Only who alone can, as Sumar adds it.
    void SumarQuien(const CaminoSalida& otro);
    bool Vacio() const { return actos.empty() && quien.empty(); }
    // The way in one sentence: "Haga antes la hoja del Libro de Balas del tren 2 del 03/10/2023." for
    // that act alone, else "Antes, por este orden, ...", then who alone can. Empty without acts.
    std::string Texto() const;
    // The acts as one order, in lower case and without the full stop: "borre ..., haga ... y ...";
    // the same act for several bales one after another is said once, naming them all.
    std::string Frases() const;
    // The same order starting a sentence: "Borre ..., haga ... y ...".
    std::string Oracion() const;
    // A reason and this way as one text: "razón. Borre ..., o <alternativa>." and who alone can mend
    // it; the reason alone, with its full stop, when there are no acts.
    std::string ConRazon(const std::string& razon, const CaminoSalida& alternativa = {}) const;
    // "1. Borre ...", one act a line, then who alone can mend it.
    std::vector<std::string> Lineas() const;
    // The lines joined by `separador`.
    std::string Numerado(const std::string& separador = "\r") const;
    bool operator==(const CaminoSalida&) const = default;
};

// A book sheet as a way out looks at it: its number and day, and whether the program lets the clerk
// delete it (a sheet of a closed day or one sent to the authority stays).
struct HojaDeLibro {
    std::string numero;
    vb::Fecha dia;
    bool cerrada = false, enviada = false;
};
// The way out of a book sheet refused for entries of earlier days on no sheet (`dias`, the earliest
// first): the sheet of each of those days. When the book already has sheets from the first of them
// on (`posteriores`, by date), those are deleted first, the last first, and made again among the
// new ones in date order; when one of them cannot be deleted, only who alone can mend it.
// The entries of days no sheet may bear (`fuera`, stored so by an older build) have their day
// corrected, or are deleted, in `ventana` first.
CaminoSalida SalidaApuntesSinHoja(const std::string& libro, const std::vector<vb::Fecha>& dias,
                                  const std::vector<HojaDeLibro>& posteriores,
                                  const std::vector<vb::Fecha>& fuera = {}, const std::string& ventana = {});
// The way as the clerk reads it after the refusal: its sentence, or who alone can mend it.
std::string TextoSalida(const CaminoSalida& camino);
// The same for a save refused, whose way saves it among its acts.
std::string TextoGuardar(const CaminoSalida& camino);

// Who alone can let the bale `bala` (its code) of day `dia` be deleted, once the close of `cierre` has
// made that day final in the books (seven days after it), and what the clerk does then.
std::string QuienReabreParaBorrar(const std::string& bala, vb::Fecha dia, vb::Fecha cierre);
// The way of acts the clerk takes only once those days are re-opened (`acto` with what it names),
// as QuienReabre says it.
CaminoSalida Reapertura(const ActoSalida& acto, vb::Fecha dia, vb::Fecha cierre);
// The same for a record of day `dia` refused for it: what the clerk does once the days are re-opened
// (`acto`, "guarde de nuevo la bala 01100004") before the sheets and the closes again.
std::string QuienReabre(const std::string& acto, vb::Fecha dia, vb::Fecha cierre);

// "a, b y c".
std::string Enumerar(const std::vector<std::string>& partes);
// A bale as messages name it: the gin's code, the stand and its number in five digits.
std::string NombreBala(const std::string& factoria, const std::string& tren, const std::string& numero);
// The bales of a stand by runs of consecutive numbers (`numeros` in order): "X a Y, Z" (at most five
// runs named, then "y otras").
std::string TramosDeBalas(const std::string& factoria, const std::string& tren,
                          const std::vector<long>& numeros);
// "falta la bala X" or "faltan las balas X a Y, Z" (at most five runs named, then "y otras").
std::string BalasQueFaltan(const std::string& factoria, const std::string& tren,
                           const std::vector<long>& numeros);

}  // namespace vexadat
