#include "comun/DesmotadoraAlDia.h"

#include <filesystem>

#include "ado/Transaccion.h"
#include "datos/CultivadoresEntregas.h"
#include "datos/Entregas.h"
#include "intercambio/basCierreDelDia.h"
#include "intercambio/basEstadoProceso.h"
#include "intercambio/basFicheroDiario.h"
#include "intercambio/basPaquetes.h"
#include "registro/basRegistro.h"
#include "registro/frmLibroContabilidadAlgodon.h"
#include "shell/Globales.h"
#include "shell/basVEXA.h"
#include "vb/Conversion.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace pruebas {

namespace {

vb::Fecha ALas(vb::Fecha dia, int hora) {
    return vb::Fecha(vb::DateValue(dia).serial + hora / 24.0);
}

std::string Seis(long n) {
    return vb::Format(vb::Variant(static_cast<std::int32_t>(n)), "000000");
}

long Ultima(const std::string& centro) {
    ado::Recordset rs;
    rs.Open("SELECT max(Numero_Entrega) FROM Entregas WHERE Codigo_Centro_Recepcion = ?", *vexa::ConexionBD,
            ado::adOpenStatic, ado::adLockReadOnly, {vb::Variant(centro)});
    const vb::Variant v = rs.Eof() ? vb::Variant() : rs.Fields(0).Value();
    return v.esNull() || v.esEmpty() ? 0 : static_cast<long>(vb::Val(vb::Texto(v)));
}

}  // namespace

DesmotadoraAlDia::DesmotadoraAlDia(vb::RelojFijo& reloj, PartesDeEntrega partes,
                                   std::function<void(int)> responder)
    : reloj_(reloj), partes_(std::move(partes)), responder_(std::move(responder)) {}

void DesmotadoraAlDia::Preparar(const std::string& carpetaFicheros) {
    vexa::ConexionBD->Execute(
        "UPDATE Configuracion_VEXA_Desmotadora SET Codigo_Factoria = '01', Campaña = '2026', "
        "Directorio_FicherosIMPEXP = ?",
        {vb::Variant(carpetaFicheros)});
    vexa::LeerConfiguracionVEXADesmotadora();
    // What a workstation reads from its own settings, as the office's are.
    for (const auto& [clave, valor] : {std::pair<const char*, const char*>{"Campaña", "2026"},
                                       {"Kilos_Brutos_Max", "30000"},
                                       {"Margen_Tara_Vehiculos", "500"}})
        vexa::ColConfiguracion.Asignar(clave, vb::Variant(std::string(valor)));
    vexa::ColConfiguracion.Asignar("Fecha_Limite", vb::Variant());
}

void DesmotadoraAlDia::Llevar(vb::Fecha desde, vb::Fecha hasta, const std::set<vb::Fecha>& festivos,
                              int porCentro) {
    for (vb::Fecha d = vb::DateValue(desde); d <= vb::DateValue(hasta); d = vb::Fecha(d.serial + 1)) {
        const int semana = vb::Weekday(d);
        if (semana == 1 || semana == 7 || festivos.count(d)) continue;
        for (const auto& [centro, cuantas] :
             {std::pair<std::string, int>{"00", porCentro}, {"01", porCentro - 1}})
            for (int i = 0; i < cuantas; ++i) {
                const long numero = Ultima(centro) + 1;
                // The number the reception editor proposes: the centre's code before the number.
                Entrega(centro, numero, d,
                        static_cast<long>(vb::Val(
                            centro + vb::Format(vb::Variant(static_cast<std::int32_t>(numero)), "0000"))));
            }
        std::string dicho;
        if (!Cerrar(d, &dicho))
            throw std::runtime_error("El día " + vb::FechaISO(d) + " no se cerró: " + dicho);
    }
}

void DesmotadoraAlDia::Entrega(const std::string& centro, long numero, vb::Fecha dia, long anexo,
                               ado::Connection* conexion) {
    reloj_.Fijar(ALas(dia, 9));
    const std::int32_t neto = 10000 + static_cast<std::int32_t>(numero % 7) * 1000;
    ado::Connection& puesto = conexion ? *conexion : *vexa::ConexionBD;
    vexadat::Entregas e;
    e.Conexion(puesto);
    vexadat::CultivadoresEntregas c;
    c.Conexion(puesto);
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
    e.TipoEntrega("N");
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
    c.IdEntrega(e.Id());
    c.IdTerceroCultivador(partes_.cultivador);
    c.Comunidad("01");
    c.PesoNeto(neto);
    c.Contrato1(partes_.contrato);
    c.KilosContrato1(neto);
    c.Añadir(false);
    t.Confirmar();
}

bool DesmotadoraAlDia::Cerrar(vb::Fecha dia, std::string* dicho) {
    reloj_.Fijar(ALas(dia, 19));
    const auto fallo = [&](const std::string& que) {
        if (dicho) *dicho = que;
        return false;
    };
    vexa::TotalesRelacion t;
    if (vexa::ValidarEntregas({vexa::SiguienteNumeroRelacion(), dia, partes_.firmante}, t) !=
        vexa::ResultadoRelacion::Guardada)
        return fallo("hoja del Libro de Registro de Entradas");
    {
        vexa::frmLibroContabilidadAlgodon libro;
        libro.Load();
        ventanas::PonerTexto(libro.txtNumeroHoja, vexa::SiguienteNumeroHoja());
        if (!libro.GuardarHoja(dia, partes_.firmante)) return fallo("hoja del Libro de Contabilidad");
    }
    // Closed the same evening: the close asks first whether to close today.
    responder_(ventanas::vbYes);
    if (!vexa::AccionAñadirCierre()) return fallo("cierre");
    return Enviar(dicho);
}

bool DesmotadoraAlDia::Enviar(std::string* dicho) {
    const std::string nombre = vexa::FormarNombrePaquete("10", vexa::NumeroFicheroDiario(false));
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator(vexa::CarpetaFicheroDiario(), ec))
        if (f.path().filename().string().rfind(nombre, 0) == 0) responder_(ventanas::vbYes);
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
        const auto numero = [](const vb::Variant& x) { return vb::IsNumeric(x) ? vb::CLng(x) : 0L; };
        r[vb::Texto(v(0)) + "/" + vb::Texto(v(1))] = {vb::DateValue(vb::CDate(v(2))), numero(v(3)),
                                                      numero(v(4))};
    }
    return r;
}

std::vector<std::pair<vb::Fecha, long>> DesmotadoraAlDia::Cierres() {
    std::vector<std::pair<vb::Fecha, long>> r;
    ado::Recordset rs;
    rs.Open("SELECT Fecha_Cierre, Numero_Paquete_SSCC FROM Cierre_del_Dia ORDER BY Fecha_Cierre",
            *vexa::ConexionBD, ado::adOpenStatic, ado::adLockReadOnly);
    for (; !rs.Eof(); rs.MoveNext())
        r.emplace_back(vb::DateValue(vb::CDate(rs.Fields(0).Value())),
                       vb::IsNumeric(rs.Fields(1).Value()) ? vb::CLng(rs.Fields(1).Value()) : 0L);
    return r;
}

}  // namespace pruebas
