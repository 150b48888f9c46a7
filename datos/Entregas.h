#pragma once
// One delivery of raw cotton: the control document with its number, weights, quality, transport,
// signers, package marks and the entry register sheet that holds it.
#include <optional>
#include <string>
#include <vector>

#include "datos/CaminoSalida.h"
#include "datos/ClaseTabla.h"

namespace vexadat {

// What the books already hold of a delivery: the entry register sheet that lists it, the raw-cotton
// book sheet that carries that sheet's entry (deliveries of the gin's own centre only), and whether
// its day is closed. A delivery held by any of them keeps its net weight and its growers' kilos as the
// books, the annexes and the files sent have them.
struct AsientoEntrega {
    std::string Entrega;  // centre and number, as the delivery is named with the gin code before them
    vb::Fecha Fecha{};    // reception day
    double PesoNeto = 0;
    bool EnHojaRegistro = false;
    std::string HojaRegistro;  // the register sheet's number (empty if the sheet row is gone)
    std::string HojaLibro;     // the raw-cotton book sheet's number, empty when none holds it
    bool DiaCerrado = false;
    // What must go before its kilos can change, read only for a delivery the books hold: the last
    // register sheet of its centre, the raw-cotton book sheets dated on or after its day (first and
    // last; empty when none), the latest closed day and whether a close from its day on was sent to
    // the authority in a daily file.
    std::string Centro;
    std::string UltimaHojaRegistro;
    std::string PrimeraHojaLibro, UltimaHojaLibro;
    vb::Fecha UltimoCierre{};
    bool CierreEnviado = false;
    // The centre's deliveries numbered after it (gin code, centre and number), each with its quality
    // document (Anexo 2) number, in number order: deleted, it leaves a gap no register sheet takes.
    std::vector<std::pair<std::string, long>> Siguientes;
    // The loads of any centre deleted to be typed again and not stored yet (a way already begun), each
    // centre's as the act that types them again: the sheets the way makes again would leave them out.
    std::vector<ActoSalida> PorVolver;
    // Read with them: when some went to the authority in a deliveries package, the last package made
    // if every such one went in it (undone first and made again at the end), else 0; and, when one
    // cannot be moved by any act of the program (issued by the authority, or in an earlier package),
    // who alone can, in the authority's words.
    long PaqueteSiguientes = 0;
    std::string SiguientesSoloOrvania;
    bool Asentada() const { return EnHojaRegistro || DiaCerrado; }
    // Where it is held, in words that follow "La entrega X ..." ("está en la hoja 0005 del Libro de
    // Registro de Entradas ..."); empty when nowhere.
    std::string Donde() const;
    // The acts, in the order they must be taken, that free it from the books, then `cambio` (what the
    // clerk does with it once free) and the books made again. A `cambio` that deletes it and stores none
    // in its place has the program move the later ones of its centre one number back, each whole, so
    // the centre's numbers run on. Each sheet can only go
    // as the last of its book and while its days are open, so later sheets and closes go first; a close
    // already sent needs the re-opening code the authority gives.
    CaminoSalida Camino(const std::vector<ActoSalida>& cambio) const;
};

// What keeps a new delivery of a centre, a number and a day out of every entry register sheet, as the
// books stand now. Sheets are made day after day and each goes on with its centre's numbers from the
// previous one, from number 1 and without gaps, so a centre's numbers follow its days: a delivery
// numbered after one of a later day, or before one of an earlier day, no sheet can ever take, nor one
// whose centre still lacks numbers before it. A day after today or outside the campaign's reception
// season is no day a delivery of the campaign can bear.
struct CabidaEntrega {
    std::string Entrega;              // gin code, centre and four digits, as messages name a delivery
    vb::Fecha Fecha{};                // the delivery's day
    std::optional<vb::Fecha> Cierre;  // the latest close, when it reaches the day
    bool Enviado = false;             // a close that reaches the day went in a daily file
    std::string HojaLibro;            // the raw-cotton book's last sheet, when of the day or later
    vb::Fecha FechaHojaLibro{};
    std::string Vecina;  // gin code, centre and number of the stored delivery whose day breaks the run
    vb::Fecha FechaVecina{};
    bool VecinaAntes = false;         // it is numbered before the delivery (and is of a later day)
    bool HojasRegistroDesde = false;  // a register sheet of the day or later exists (no refusal)
    // The centre's numbers missing before it, first and last (named as the delivery is); empty when
    // none is missing. Its centre's first delivery is number 1.
    std::string FaltaDesde, FaltaHasta;
    bool NumeroNulo = false;  // numbered 0 (or less): no sheet takes it, each centre starts at 1
    // Read for a delivery out of its centre's run only: the number it can take (the one after the
    // last of its day or an earlier one), the stored deliveries of later days numbered from there on
    // (first and last), and whether any later one went to the authority in a deliveries package (one
    // sent only in a daily file comes back when its close is undone).
    std::string NumeroQueToca, PosteriorDesde, PosteriorHasta;
    bool PosterioresEnviadas = false;
    // When every one of them that went in a deliveries package went in the same one and that one is
    // still the last package of deliveries made, its number: "Borrar" in the packages window undoes it
    // and frees them. 0 otherwise.
    long PaqueteDeshacible = 0;
    // Each of those later deliveries, named, with its quality document (Anexo 2) number, in number order.
    std::vector<std::pair<std::string, long>> AnexosPosteriores;
    // The first of them the authority issued (its deliveries package brought it), named; empty when none.
    // No act of the program may give it another number.
    std::string PosteriorDeLaOrvania;
    // Read when the books or the numbers keep it out: the last close and the latest day before today
    // with deliveries, when after that close (a way already begun undid closes the books still owe),
    // and whether any close was ever sent in a daily file.
    std::optional<vb::Fecha> UltimoCierre, DiaSinCerrar;
    bool AlgunCierreEnviado = false;
    // Read when the books or the numbers keep it out: the loads of its centre and of its day or later
    // deleted to be typed again and not stored yet (a way already begun), in day and number order, but
    // itself. The way types them again after it, before the later ones it deletes. Read too when its
    // centre lacks numbers before it, then those of its day or earlier: the loads to type first.
    std::vector<CargaBorrada> Borradas;
    // Read with them: the other loads deleted to be typed again and not stored yet, of any centre and
    // day, each centre's as the act that types them again; the way names them before its sheets.
    std::vector<ActoSalida> PorVolver;
    // Read when later loads keep it out: the acts that bring back first, each in its day's place, the
    // loads of its centre and of an earlier day deleted to be typed again (the later loads moved on whole
    // by the program to make room, a move for each place); its number and its own move then follow them.
    std::vector<ActoSalida> AntesDeElla;
    // Read then too: the earliest day of a stored delivery on no register sheet (a way already begun
    // left it so), when before its own: the sheets are made from that day on.
    std::optional<vb::Fecha> PrimerDiaSinHoja;
    // Read when the books or the numbers keep it out: what the books hold from its day on, and only
    // that (an earlier day stays as it is). The first close from its day on, the first raw-cotton
    // book sheet dated on or after it, and the register sheets dated on or after it, first and last.
    vb::Fecha PrimerCierre{};
    std::string PrimeraHojaLibro, PrimeraHojaRegistro, UltimaHojaRegistro;
    vb::Fecha Hoy{};
    bool Futura = false;  // dated after today
    int Campana = 0;      // the configured campaign and its reception season
    vb::Fecha InicioCampana{}, FinCampana{};
    bool FueraDeCampana = false;
    bool FueraDeNumeracion() const { return !Vecina.empty(); }
    bool ConHueco() const { return !FaltaDesde.empty(); }
    bool Cabe() const {
        return !FueraDeCampana && !Futura && !NumeroNulo && !Cierre && HojaLibro.empty() && !ConHueco() &&
               Vecina.empty();
    }
    // Why it cannot be stored, in the one text every path that adds a delivery says (the reception
    // editor, the deliveries package), before the way out that path offers; the first reason in the
    // order of Cabe. Empty when it can.
    std::string Motivo() const;
    // Whether it is kept out only because the books moved on past its day (closes, sheets) or later
    // deliveries took the numbers after its day's: what an act of the program can undo.
    bool FueraPorLosLibros() const {
        return !FueraDeCampana && !Futura && !NumeroNulo && !ConHueco() &&
               (Cierre || !HojaLibro.empty() || FueraDeNumeracion());
    }
    // The way out of a delivery kept out by the books, for the clerk who types it: what must go from
    // its day on (the last deliveries package when it holds the later ones, closes, raw-cotton and
    // register sheets), the later deliveries of its centre moved one number on by the program, the
    // delivery stored with the number it can take, the sheets of every day from its own on in date
    // order, the closes (those a way already begun undid among them) and the deliveries package made
    // again; who alone can mend it, before any act, when a later one was sent in a package that cannot
    // be undone or was issued by the authority. Empty otherwise.
    CaminoSalida Camino() const;
};

// What deleting a stored delivery does to the books, read now (again inside the deleting transaction).
// One held by the books or sent to the authority is not deleted; one typed on another day or whose
// number has later ones after it is deleted only once the clerk is asked, naming what it leaves.
struct BajaEntrega {
    std::string Entrega;  // gin code, centre and four digits
    vb::Fecha Fecha{};    // its reception day
    AsientoEntrega Asiento;
    long Paquete = 0;  // the package that took it to the authority, 0 when none
    // The deliveries package that took it (not a daily file), 0 when none, and whether it is the last one
    // made: "Borrar" undoes it.
    long PaqueteEntregas = 0;
    bool PaqueteUltimo = false;
    // Whether the authority's deliveries package brought it (the authority issued it); unknown for a
    // delivery an older build stored.
    std::optional<bool> DeLaOrvania;
    bool DeHoy = false;     // typed today
    std::string Siguiente;  // the centre's next stored delivery, named; empty when it is the last
    vb::Fecha FechaSiguiente{};
    bool Borrable() const { return !Asiento.Asentada() && Paquete == 0; }
    // Why it cannot be deleted and who can mend it, for one sent in a package; empty otherwise. One in
    // the last package made is told the way: that package undone, the deletion, the package made again.
    std::string Negativa() const;
    // The way out of its deletion, refused: the package undone first when it is the last, the books'
    // own acts when they hold it, the later ones of its centre moved back by the program. Who alone can
    // when a package that is not the last took it.
    CaminoSalida Camino() const;
    // The question asked before deleting it; empty when the list's own question is enough (typed today,
    // last of its centre's run, not brought by the authority's package). `volver`: it is to be typed
    // again, so the later ones are not moved back after it.
    std::string Pregunta(bool volver) const;
};

// The text of a delivery refused because its day is closed.
std::string TextoAltaEnDiaCerrado(vb::Fecha dia);

// A delivery whose quality document (Anexo 2) number another delivery of the campaign bears.
constexpr long ErrorDocumentoCalidadRepetido = -9010;

// The first quality document number from `desde` up that no delivery bears, nor a load deleted to be
// typed again, read now by index.
std::int32_t DocumentoCalidadLibre(ado::Connection& c, std::int32_t desde);

class Entregas : public ClaseTabla {
public:
    Entregas() : ClaseTabla("Entregas", Variantes{.generacionA = true}) {}

    using ClaseTabla::sMensajeValidacion;

    VEXA_PROPIEDAD(double, Id, "Id")
    VEXA_PROPIEDAD(double, IdTerceroControlador, "Id_Tercero_Controlador")
    VEXA_PROPIEDAD(double, IdTerceroTransportista, "Id_Tercero_Transportista")
    VEXA_PROPIEDAD(double, IdRelacionEntrada, "Id_Relacion_Entrada")
    VEXA_PROPIEDAD(double, IdTerceroPersonalDesmotadora, "Id_Tercero_Personal_Desmotadora")
    VEXA_PROPIEDAD(std::string, CodigoCentroRecepcion, "Codigo_Centro_Recepcion")
    VEXA_PROPIEDAD(double, IdTerceroContCalidad, "Id_Tercero_Cont_Calidad")
    VEXA_PROPIEDAD(std::string, CodigoDesmotadoraOrigen, "Codigo_Desmotadora_Origen")
    VEXA_PROPIEDAD(std::string, NumeroEntrega, "Numero_Entrega")
    VEXA_PROPIEDAD(std::int32_t, PesoBruto, "Peso_Bruto")
    VEXA_PROPIEDAD(std::int32_t, NumeroDocumentoCalidad, "Numero_Documento_Calidad")
    VEXA_PROPIEDAD(std::int32_t, TaraVehiculo, "Tara_Vehiculo")
    VEXA_PROPIEDAD(std::int32_t, TaraSacos, "Tara_Sacos")
    VEXA_PROPIEDAD(std::int32_t, PesoNeto, "Peso_Neto")
    VEXA_PROPIEDAD(vb::Fecha, FechaRecepcion, "Fecha_Recepcion")
    VEXA_DIA_LIBROS("Fecha_Recepcion", "La entrega")
    VEXA_PROPIEDAD(vb::Fecha, HoraRecepcion, "Hora_Recepcion")
    VEXA_PROPIEDAD(std::string, Procedencia, "Procedencia")
    VEXA_PROPIEDAD(std::string, Color, "Color")
    VEXA_PROPIEDAD(std::string, Grado, "Grado")
    VEXA_PROPIEDAD(std::string, Hebra, "Hebra")
    VEXA_PROPIEDAD(std::string, Rendimiento, "Rendimiento")
    VEXA_PROPIEDAD(std::string, Otros, "Otros")
    // A quality correction (Grado, Color, Hebra, Rendimiento, Otros) as its box holds it: an empty box is
    // stored with no value, as a new delivery leaves it, so emptying one clears what was stored.
    void CorreccionCalidad(std::string_view columna, const std::string& texto) {
        AsignarValorCampo(columna, texto.empty() ? vb::Variant() : vb::Variant(texto));
    }
    VEXA_PROPIEDAD(std::string, TipoEmbalaje, "Tipo_Embalaje")
    VEXA_PROPIEDAD(std::string, TipoRecoleccion, "Tipo_Recoleccion")
    VEXA_PROPIEDAD(std::string, MatriculaVehiculo, "Matricula_Vehiculo_Traccion")
    VEXA_PROPIEDAD(std::string, MatriculaContenedor, "Matricula_Contenedor")
    VEXA_PROPIEDAD(std::string, TipoEntrega, "Tipo_Entrega")
    VEXA_PROPIEDAD(bool, EntregaMultiple, "Entrega_Multiple")
    VEXA_PROPIEDAD(std::int32_t, NumeroPaqueteSSCC, "Numero_Paquete_SSCC")
    VEXA_PROPIEDAD(std::int32_t, NumeroPaquete, "Numero_Paquete")
    VEXA_PROPIEDAD(std::string, IdentificadorJaula, "Identificador_Jaula")
    VEXA_PROPIEDAD(std::string, ObservacionesTransporte, "Observaciones_Transporte")
    VEXA_PROPIEDAD(double, Humedad, "Humedad")
    VEXA_PROPIEDAD(bool, SanoCabalComercial, "Sano_Cabal_Comercial")
    VEXA_PROPIEDAD(bool, Plasticos, "Plasticos")
    VEXA_PROPIEDAD(bool, BoletaAnulada, "Boleta_Anulada")
    VEXA_PROPIEDAD(double, Impurezas, "Impurezas")
    VEXA_PROPIEDADES_AUDITORIA(vb::Variant)
    // -1 when the authority's deliveries package brought it, 0 when typed at the gin.
    VEXA_PROPIEDAD(std::int32_t, ImportadaOrvania, "Importada_Orvania")

    bool EsValido() override;

    // A delivery read and written back keeps without a value what the change did not touch.
    vb::Variant ValorParaEscribir(std::string_view columna, const vb::Variant& valor) override {
        return SinValorSiNoCambio(columna, valor);
    }

    // A control document is one centre and one number: a second row with both is refused
    // (ErrorFilaDuplicada) under the insert's write lock.
    void ComprobarDuplicado(ado::Connection& c) override;
    static constexpr const char* TextoEntregaRepetida =
        "Error. Está intentando insertar un registro que ya existe.";
    // The delivery of a centre and number (bound in that order), by the unique index.
    static constexpr const char* SqlEntregaDeCentroYNumero =
        "SELECT Id FROM Entregas WHERE Codigo_Centro_Recepcion = ? AND Numero_Entrega = ?";
    // Whether a delivery of that centre and number ("000000") is stored, read now. Found free inside a
    // write transaction, the insert of that number that follows with nothing written between asks no
    // more: the write lock keeps it free.
    bool NumeroTomado(const std::string& centro, const std::string& numero);
    // The stored delivery of that centre and number ("000000"), read now by index, as every refusal of a
    // taken number names it: "Ese número ya lo tiene el documento de control X del <day>, de <n> kilos
    // netos, del cultivador <growers>." (what an older build left out is not said). Empty when none is.
    std::string TenedorDelNumero(const std::string& centro, const std::string& numero);
    // The day of that stored delivery, when it has one.
    std::optional<vb::Fecha> DiaDelNumero(const std::string& centro, const std::string& numero);

    // A quality document (Anexo 2) number names one document: a row given one that another delivery
    // bears is refused (ErrorDocumentoCalidadRepetido) under the write's lock, when added and when its
    // number changes. A repeat an older program stored does not stop the other changes of its rows.
    void ComprobarOtrasFilas(ado::Connection& c, bool nueva) override;
    // Its kind, its gin of origin and its annulment flag, when changed, by TipoEntregaNoValido and
    // DesmotadoraOrigenNoValida (ErrorValidacion, "Tipo Entrega no válido: ..."); a row stored as it was
    // keeps what it has. A new row is asked them all in ComprobarDuplicado, under the insert's lock.
    void ComprobarCambio(ado::Connection& c, ado::Recordset& fila) override;
    // Why the delivery in the bag (new, or `id`) cannot bear its quality document number, read now by
    // index: the words every path that stores a delivery says, naming the delivery that bears it. Empty
    // when none other does, or the delivery has no quality document (0).
    std::string NegativaDocumentoCalidad(double id = 0);
    // The first quality document number from `desde` up that no delivery bears, nor a load deleted to be
    // typed again, read now by index: what the editor proposes, and proposes again under the save's
    // write lock.
    std::int32_t DocumentoCalidadLibre(std::int32_t desde);

    // Where the books hold delivery `id`, read now: inside a write transaction, as the books stand under
    // its lock. The one rule of "this delivery is booked" for every path that would change its kilos.
    AsientoEntrega LeerAsiento(double id);
    // Whether a new delivery (not stored yet) of that centre, number ("000000") and day could be taken
    // by a register sheet, read now: the one rule of every path that adds a delivery, asked again
    // inside the write transaction that stores it. Reads by index only. Asked of a stored delivery, it
    // says what keeps that one out of the sheets (the day close's advice).
    // `anexo`: the delivery's quality document number, when it has one: a load deleted to be typed again
    // with it is this one, not one of those its way types again after it.
    CabidaEntrega LeerCabida(const std::string& centro, const std::string& numero, vb::Fecha fecha,
                             std::int32_t anexo = 0);
    // A delivery's day holds it to its campaign's whole reception season and to days that have come, in
    // the words LeerCabida gives every path; its other terms are the adding paths' to ask.
    std::string DiaNoAdmitido(ado::Connection& c, vb::Fecha dia) override;
    // What deleting delivery `id` does to the books, read now; by index only.
    BajaEntrega LeerBaja(double id);

    // Keeps delivery `id`, read now with its growers, as a load deleted to be typed again under another
    // number: called inside the deleting transaction, before the row goes. The load keeps its quality
    // document, which the editor proposes when its grower's load is typed again at its centre, and every
    // refusal of a delivery of an earlier day names it until it is stored again.
    void AnotarBorrada(double id);
    // The loads of `centro` deleted to be typed again and not stored yet, dated `desde` or later, in day
    // and number order; by index.
    std::vector<CargaBorrada> BorradasPorDarDeAlta(const std::string& centro, vb::Fecha desde);
    // The quality document number of the first (by number) load of that grower at that centre and of
    // that day deleted to be typed again and not stored yet; 0 when none has one. By index.
    std::int32_t DocumentoCalidadDeBorrada(const std::string& centro, double idCultivador, vb::Fecha dia);
    // The quality document of the load deleted to be typed again (and not back) that the load being
    // typed is: of that centre and day, its first grower among `cultivadores` (one, or a multiple
    // load's), the one of `neto` kilos first when they are typed, then by number; 0 when none. By index.
    std::int32_t DocumentoCalidadDeCarga(const std::string& centro, vb::Fecha dia,
                                         const std::vector<double>& cultivadores, std::int32_t neto = 0);
    // Why the delivery in the bag cannot bear its quality document number: a load deleted to be typed
    // again and not back keeps it, and the delivery is not that load (another centre or day, or, given
    // the delivery's `cultivadores`, none of them the load's first grower). The words name the load.
    // Empty otherwise. By index.
    std::string NegativaDocumentoCalidadDeBorrada(const std::vector<double>& cultivadores = {});

    // Deletes the grower rows (Cultivadores_Entrega) of the delivery in the bag, and only those.
    void BorrarCultivadores(bool transaccion);

    using ClaseTabla::LeerListaEnRecordset;

private:
    // The kind, gin of origin and annulment rules, asked of what differs from the row's values before
    // (none: new).
    void ComprobarClase(const vb::Variant& tipoAntes, const vb::Variant& origenAntes,
                        const vb::Variant& anuladaAntes, const char* fuente);
    // The centre and number NumeroTomado last found free, and the connection's write mark then.
    struct NumeroLibre {
        std::string centro, numero;
        const ado::Connection* conexion = nullptr;
        std::pair<long long, long long> marca{0, 0};
    } numeroLibre_;
};

}  // namespace vexadat
