/*
 * Runs a gin day by day against the program's own database and books. Preparar sets the
 * configuration first; Llevar then walks the working days, writing deliveries and, if asked,
 * bales, and has Cerrar fill the day's books, close it and send the daily file through Enviar. The
 * shared clock is moved to 9:00, 12:00 and 19:00 as each day advances. The last three methods read
 * back deliveries, production sheets and closes as plain containers that a test can compare.
 */
#include "comun/DesmotadoraAlDia.h"

#include <filesystem>
#include <optional>

#include "ado/Transaccion.h"
#include "datos/Balas.h"
#include "datos/CultivadoresEntregas.h"
#include "datos/Entregas.h"
#include "intercambio/basCierreDelDia.h"
#include "intercambio/basEstadoProceso.h"
#include "intercambio/basFicheroDiario.h"
#include "intercambio/basPaquetes.h"
#include "produccion/basLibroBalas.h"
#include "productos/basContabilidadProductos.h"
#include "registro/basRegistro.h"
#include "registro/frmLibroContabilidadAlgodon.h"
#include "shell/Globales.h"
#include "shell/basVEXA.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace pruebas {

namespace {

vb::Fecha ALas(vb::Fecha dia, int hora) {
    // DateValue drops any time already in the day, and dividing by 24.0 keeps the fraction: 9
    // gives 0.375 of a day, where integer division would give 0.
    return vb::Fecha(vb::DateValue(dia).serial + hora / 24.0);
}

std::string Seis(long n) {
    return vb::Format(vb::Variant(static_cast<std::int32_t>(n)), "000000");
}

// The first field of the statement's first row (Empty with no row).
vb::Variant Valor(const std::string& sql, const std::vector<vb::Variant>& parametros) {
    ado::Recordset rs;
    rs.Open(sql, *vexa::ConexionBD, ado::adOpenStatic, ado::adLockReadOnly, parametros);
    return rs.Eof() ? vb::Variant() : rs.Fields(0).Value();
}

long Numero(const std::string& sql, const std::vector<vb::Variant>& parametros) {
    const vb::Variant v = Valor(sql, parametros);
    // max() over no rows still returns one row, holding NULL. Reading that as 0 makes the callers'
    // "last plus one" start a new series at 1.
    return v.esNull() || v.esEmpty() ? 0 : static_cast<long>(vb::Val(vb::Texto(v)));
}

long Ultima(const std::string& centro) {
    return Numero("SELECT max(Numero_Entrega) FROM Entregas WHERE Codigo_Centro_Recepcion = ?",
                  {vb::Variant(centro)});
}

long UltimaBala(const std::string& tren) {
    return Numero("SELECT max(Numero_Bala) FROM Balas WHERE Tren_Desmotado = ?", {vb::Variant(tren)});
}

// The products with entries of the day on no sheet of their book.
std::vector<std::string> ProductosSinHoja(vb::Fecha dia) {
    std::vector<std::string> r;
    ado::Recordset rs;
    // The half-open range from midnight to the next midnight takes in entries that carry a time of
    // day. Both 0 and NULL count as being on no sheet.
    rs.Open(
        "SELECT DISTINCT Tipo_Producto FROM Productos_Desmotacion WHERE Fecha_Asiento >= ? AND Fecha_Asiento "
        "< ? "
        "AND (Id_Libro_Productos = 0 OR Id_Libro_Productos IS NULL) ORDER BY Tipo_Producto",
        *vexa::ConexionBD, ado::adOpenStatic, ado::adLockReadOnly,
        {vb::Variant(vb::DateValue(dia)), vb::Variant(vb::Fecha(vb::DateValue(dia).serial + 1))});
    for (; !rs.Eof(); rs.MoveNext()) r.push_back(vb::Texto(rs.Fields(0).Value()));
    return r;
}

// The day the close proposes; none when it has nothing to close (its refusal then says so).
std::optional<vb::Fecha> SiguienteCierre() {
    try {
        return vexa::SiguienteDiaACerrar();
    } catch (const vb::ErrorVB&) {
        return std::nullopt;
    }
}

}  // namespace

DesmotadoraAlDia::DesmotadoraAlDia(vb::RelojFijo& reloj, PartesDeEntrega partes,
                                   std::function<void(int)> responder)
    : reloj_(reloj), partes_(std::move(partes)), responder_(std::move(responder)) {}

void DesmotadoraAlDia::Preparar(const std::string& carpetaFicheros, bool desmotar,
                                const std::string& campana) {
    // Remembered for Llevar, which makes bales only when this is set.
    desmotar_ = desmotar;
    // The yields the bale-book sheets book the raw cotton and the seeds by.
    if (desmotar)
        vexa::ConexionBD->Execute(
            "UPDATE Configuracion_VEXA_Desmotadora SET Rendimiento_Teorico_Desmotacion = 33, "
            "Porcentaje_Semillas = 55, Porcentaje_Aceites = 0, Aceites_Automatico = 0");
    vexa::ConexionBD->Execute(
        "UPDATE Configuracion_VEXA_Desmotadora SET Codigo_Factoria = '01', Campaña = ?, "
        "Directorio_FicherosIMPEXP = ?",
        {vb::Variant(campana), vb::Variant(carpetaFicheros)});
    // The updates above went straight to the table, so the configuration has to be read again for
    // the program to work with the new values.
    vexa::LeerConfiguracionVEXADesmotadora();
    // What a workstation reads from its own settings, as the office's are.
    for (const auto& [clave, valor] : {std::pair<const char*, std::string>{"Campaña", campana},
                                       {"Kilos_Brutos_Max", "30000"},
                                       {"Margen_Tara_Vehiculos", "500"}})
        vexa::ColConfiguracion.Asignar(clave, vb::Variant(std::string(valor)));
    vexa::ColConfiguracion.Asignar("Fecha_Limite", vb::Variant());
}

void DesmotadoraAlDia::Llevar(vb::Fecha desde, vb::Fecha hasta, const std::set<vb::Fecha>& festivos,
                              int porCentro) {
    // Both ends are included. Times are dropped here, so the holidays are matched by exact value
    // and must be given without a time of day.
    for (vb::Fecha d = vb::DateValue(desde); d <= vb::DateValue(hasta); d = vb::Fecha(d.serial + 1)) {
        // Weekday counts from Sunday as 1 to Saturday as 7, so from Friday 13/10/2023 the next day
        // worked is Monday 16/10/2023.
        const int semana = vb::Weekday(d);
        if (semana == 1 || semana == 7 || festivos.count(d)) continue;
        // Centre "01" gets one delivery fewer than "00": with porCentro 3 they get 2 and 3, and
        // with porCentro 1 centre "01" gets none.
        for (const auto& [centro, cuantas] :
             {std::pair<std::string, int>{"00", porCentro}, {"01", porCentro - 1}})
            for (int i = 0; i < cuantas; ++i) {
                // Asked again on each turn, because Entrega has just stored the previous number;
                // the series therefore runs on from one day to the next. For centre "01" and
                // number 42 the text is "010042", which Val turns into 10042, while centre "00"
                // gives 42.
                const long numero = Ultima(centro) + 1;
                // The number the reception editor proposes: the centre's code before the number.
                Entrega(centro, numero, d,
                        static_cast<long>(vb::Val(
                            centro + vb::Format(vb::Variant(static_cast<std::int32_t>(numero)), "0000"))));
            }
        // The bales must exist before Cerrar, which puts the day's bales on their book sheets.
        if (desmotar_) {
            Balas("1", 3, d);
            Balas("9", 1, d);
        }
        // The first day that does not close stops the run, with the step that failed in the
        // message, so no later day is built on an open one.
        std::string dicho;
        if (!Cerrar(d, &dicho))
            throw std::runtime_error("El día " + vb::FechaISO(d) + " no se cerró: " + dicho);
    }
}

void DesmotadoraAlDia::Entrega(const std::string& centro, long numero, vb::Fecha dia, long anexo,
                               ado::Connection* conexion) {
    // Set before the records are filled, so the delivery is stored under a clock showing its own
    // morning.
    reloj_.Fijar(ALas(dia, 9));
    // The net weight varies with the number but can be worked out from it: 42 gives 10000 and 45
    // gives 13000, up to 16000. Gross is net plus the 5000 tare, at most 21000, which stays under
    // the 30000 limit set in Preparar.
    const std::int32_t neto = 10000 + static_cast<std::int32_t>(numero % 7) * 1000;
    // Without a connection of its own the delivery goes through the program's; both records and
    // the transaction must share the one chosen.
    ado::Connection& puesto = conexion ? *conexion : *vexa::ConexionBD;
    vexadat::Entregas e;
    e.Conexion(puesto);
    vexadat::CultivadoresEntregas c;
    c.Conexion(puesto);
    // The delivery and its grower line are written in one transaction, confirmed only after the
    // second has been added.
    ado::Transaccion t(puesto);
    e.LimpiarCampos();
    e.CodigoCentroRecepcion(centro);
    e.NumeroEntrega(Seis(numero));
    e.IdTerceroTransportista(partes_.transportista);
    e.IdTerceroPersonalDesmotadora(partes_.firmante);
    e.IdTerceroContCalidad(partes_.firmante);
    e.IdRelacionEntrada(0);
    e.PesoBruto(neto + 5000);
    e.TaraVehiculo(5000);
    e.TaraSacos(0);
    e.PesoNeto(neto);
    e.NumeroDocumentoCalidad(static_cast<std::int32_t>(anexo));
    e.FechaRecepcion(vb::DateValue(dia));
    e.HoraRecepcion(vb::TimeSerial(9, 0, 0));
    e.TipoEntrega("A");
    e.TipoEmbalaje("R");
    e.MatriculaVehiculo("9876ZZZ");
    e.EntregaMultiple(false);
    e.BoletaAnulada(false);
    e.SanoCabalComercial(true);
    e.Humedad(12.5);
    e.Impurezas(3);
    e.NumeroPaquete(0);
    e.NumeroPaqueteSSCC(0);
    e.Añadir(false);
    c.LimpiarCampos();
    // The delivery is added first because the grower line needs its id. That single line carries
    // the whole net weight, on one contract, so the two records agree.
    c.IdEntrega(e.Id());
    c.IdTerceroCultivador(partes_.cultivador);
    c.Comunidad("01");
    c.PesoNeto(neto);
    c.Contrato1(partes_.contrato);
    c.KilosContrato1(neto);
    c.Añadir(false);
    t.Confirmar();
}

void DesmotadoraAlDia::Balas(const std::string& tren, int cuantas, vb::Fecha dia) {
    reloj_.Fijar(ALas(dia, 12));
    vexadat::Balas b;
    b.Conexion(*vexa::ConexionBD);
    for (int i = 0; i < cuantas; ++i) {
        // Each train has its own series, and the number is read again after every insert so that
        // the next bale follows the one just stored.
        const long numero = UltimaBala(tren) + 1;
        b.LimpiarCampos();
        b.NumeroBala(vb::Format(vb::Variant(static_cast<std::int32_t>(numero)), "00000"));
        b.TrenDesmotado(tren);
        b.FechaCreacion(vb::DateValue(dia));
        b.IdHigrometro(0);
        b.Humedad(7.5F);
        b.TurnoDesmotacion("A");
        b.TipoBala(vexa::TrenDelLibroBalas(false, tren) ? "1" : "0");
        // Weights run from 200 to 249 and depend only on the number: bale 1 weighs 201, bale 49
        // weighs 249 and bale 50 is back at 200.
        b.PesoNeto(static_cast<std::int32_t>(200 + numero % 50));
        b.NumeroPaqueteSSCC(0);
        b.NumeroPaquete(0);
        b.Añadir(true);
    }
}

// Each step stops the close on failure and leaves its name in dicho, if the caller gave one.
// Sheets saved by earlier steps are not taken back here.
bool DesmotadoraAlDia::Cerrar(vb::Fecha dia, std::string* dicho) {
    reloj_.Fijar(ALas(dia, 19));
    const auto fallo = [&](const std::string& que) {
        if (dicho) *dicho = que;
        return false;
    };
    vexa::TotalesRelacion t;
    // The entry-book sheet comes first, under the next free relation number. Any result other than
    // Guardada ends the close.
    if (vexa::ValidarEntregas({vexa::SiguienteNumeroRelacion(), dia, partes_.firmante}, t) !=
        vexa::ResultadoRelacion::Guardada)
        return fallo("hoja del Libro de Registro de Entradas");
    // The bale books post the raw cotton ginned and the fibre and seeds made: before those books.
    const std::string firmante =
        vb::Texto(Valor("SELECT Cif_Nif FROM Terceros WHERE Id = ?", {vb::Variant(partes_.firmante)}));
    for (const char* tren : {"1", "9"}) {
        // Only bales of this day still on no sheet count. A train without them is skipped, which
        // lets a day without ginning close as well.
        if (Numero("SELECT Count(*) FROM Balas WHERE Tren_Desmotado = ? AND Fecha_Creacion >= ? AND "
                   "Fecha_Creacion < ? AND (Id_Hoja_Libro_Balas = 0 OR Id_Hoja_Libro_Balas IS NULL)",
                   {vb::Variant(std::string(tren)), vb::Variant(vb::DateValue(dia)),
                    vb::Variant(vb::Fecha(vb::DateValue(dia).serial + 1))}) == 0)
            continue;
        const vexa::HojaNueva h{vexa::TrenDelLibroBalas(true, tren),
                                vb::Format(vb::Variant(vb::DateValue(dia)), "dd/mm/yyyy"), tren, firmante};
        vexa::PlanHoja plan;
        // The check returns a value only when the sheet is refused, and its text goes into the
        // message; the sheet is recorded only after passing.
        if (const auto r = vexa::ComprobarHojaLibroBalas(h, plan))
            return fallo("hoja del Libro de Balas del tren " + std::string(tren) + ": " + r->texto);
        vexa::GrabarHojaLibroBalas(h);
    }
    {
        // The cotton book is filled through its own window, loaded but not shown by this code. The
        // block destroys the window before the product books are started.
        vexa::frmLibroContabilidadAlgodon libro;
        libro.Load();
        ventanas::PonerTexto(libro.txtNumeroHoja, vexa::SiguienteNumeroHoja());
        if (!libro.GuardarHoja(dia, partes_.firmante)) return fallo("hoja del Libro de Contabilidad");
    }
    // Listed only now, so that products whose entries were posted by the bale sheets above are
    // included.
    for (const auto& producto : ProductosSinHoja(dia)) {
        double id = 0;
        std::string aviso;
        // Zero means the sheet was created; any other code is reported together with the notice.
        if (const int r = vexa::CrearHojaLibro(vb::DateValue(dia), producto, firmante, id, &aviso); r != 0)
            return fallo("hoja del libro de productos " + producto + " (" + std::to_string(r) +
                         "): " + aviso);
    }
    // Closed the same evening. The close proposes the earliest day it waits for: a weekday nobody worked,
    // a week after a worked one, comes before today; it is closed without the question asked of today
    // and its daily file sent, and the close is asked again until today is closed.
    for (;;) {
        // With nothing to close the proposal is empty and so differs from today. No answer is
        // queued then, and the close itself is left to refuse, which ends the loop.
        const bool hoy = SiguienteCierre() == vb::DateValue(dia);
        // Queued before the call that asks the question. For example, if the 16th is still pending
        // on the 17th, the first turn closes and sends the 16th with no answer, and the second
        // queues Yes for the 17th.
        if (hoy) responder_(ventanas::vbYes);
        if (!vexa::AccionAñadirCierre()) return fallo("cierre");
        // Enviar has already written its own explanation to dicho, so it is passed on untouched.
        if (!Enviar(dicho)) return false;
        if (hoy) return true;
    }
}

bool DesmotadoraAlDia::Enviar(std::string* dicho) {
    const std::string nombre = vexa::FormarNombrePaquete("10", vexa::NumeroFicheroDiario(false));
    std::error_code ec;
    // Queues one Yes for each file already in the folder whose name begins with this package name;
    // rfind from position 0 is a prefix test. With the error code, a folder that cannot be opened
    // simply gives no files.
    for (const auto& f : std::filesystem::directory_iterator(vexa::CarpetaFicheroDiario(), ec))
        if (f.path().filename().string().rfind(nombre, 0) == 0) responder_(ventanas::vbYes);
    // Cleared first, so that the errors gathered below belong to this export and not to an earlier
    // one.
    vexa::ReiniciarEstadoProceso();
    if (!vexa::ExportarFicheroDiario()) {
        std::string t;
        for (const auto& l : vexa::EstadoProcesoActual().Incorrectas) t += l + "\n";
        if (dicho) *dicho = "fichero diario: " + t;
        return false;
    }
    return true;
}

std::map<std::string, EntregaLlevada> DesmotadoraAlDia::Entregas() {
    std::map<std::string, EntregaLlevada> r;
    ado::Recordset rs;
    rs.Open(
        "SELECT Codigo_Centro_Recepcion, Numero_Entrega, Fecha_Recepcion, Numero_Documento_Calidad, "
        "Numero_Paquete_SSCC FROM Entregas",
        *vexa::ConexionBD, ado::adOpenStatic, ado::adLockReadOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        const auto v = [&rs](int i) { return rs.Fields(i).Value(); };
        // A NULL or other non-numeric field reads as 0, so a delivery without a package number can
        // still be compared.
        const auto numero = [](const vb::Variant& x) { return vb::IsNumeric(x) ? vb::CLng(x) : 0L; };
        // Keyed by centre, a slash and the number, because the same number can occur in both
        // centres.
        r[vb::Texto(v(0)) + "/" + vb::Texto(v(1))] = {vb::DateValue(vb::CDate(v(2))), numero(v(3)),
                                                      numero(v(4))};
    }
    return r;
}

std::map<std::pair<vb::Fecha, std::string>, std::string> DesmotadoraAlDia::HojasDeProduccion() {
    std::map<std::pair<vb::Fecha, std::string>, std::string> r;
    // Both statements return eight columns in the same layout: date, book label, then six figures.
    // The loop below reads them by position, so a column added to one must be matched in the other
    // and in its bounds.
    for (const char* sql :
         {"SELECT Fecha_Creacion, 'balas ' || Tren_Desmotado, Numero_Hoja, Numero_Balas_Hoja, Peso_Hoja, "
          "Numero_Balas_Acumuladas, Peso_Acumulado, Numero_Paquete_SSCC FROM Hojas_Libro_Balas",
          "SELECT Fecha, 'productos ' || Tipo_Producto, Numero_Hoja, Total_Hoja_Entradas, "
          "Total_Hoja_Salidas, "
          "Total_Balas_Entradas, Existencias, Numero_Paquete_SSCC FROM Libro_Productos_Desmotacion"}) {
        ado::Recordset rs;
        rs.Open(sql, *vexa::ConexionBD, ado::adOpenStatic, ado::adLockReadOnly);
        for (; !rs.Eof(); rs.MoveNext()) {
            std::string linea;
            for (int i = 2; i < 8; ++i) linea += vb::Texto(rs.Fields(i).Value()) + " ";
            // Several sheets of one book on the same day are joined under one key, such as the day
            // with "balas 1", so none replaces another.
            r[{vb::DateValue(vb::CDate(rs.Fields(0).Value())), vb::Texto(rs.Fields(1).Value())}] += linea;
        }
    }
    return r;
}

std::vector<std::pair<vb::Fecha, long>> DesmotadoraAlDia::Cierres() {
    std::vector<std::pair<vb::Fecha, long>> r;
    ado::Recordset rs;
    // Ordered by date, so two runs can be compared item by item. The second value is the package
    // number, or 0 where the field is not numeric.
    rs.Open("SELECT Fecha_Cierre, Numero_Paquete_SSCC FROM Cierre_del_Dia ORDER BY Fecha_Cierre",
            *vexa::ConexionBD, ado::adOpenStatic, ado::adLockReadOnly);
    for (; !rs.Eof(); rs.MoveNext())
        r.emplace_back(vb::DateValue(vb::CDate(rs.Fields(0).Value())),
                       vb::IsNumeric(rs.Fields(1).Value()) ? vb::CLng(rs.Fields(1).Value()) : 0L);
    return r;
}

}  // namespace pruebas
