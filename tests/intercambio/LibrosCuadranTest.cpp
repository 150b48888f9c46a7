// The books agree after any sequence of a gin office's acts: seeded random runs of deliveries (saved
// by the record classes and brought by packages), bales (by the editor's class, by packages and by a
// second workstation), deletions, register, raw-cotton, bale-book and products sheets, day closes,
// exports and daily files on a small campaign, with the whole check of the books after every act.
// A failing run prints its seed; VEXA_SEMILLA=n plays that seed alone (VEXA_SEMILLA=a-b, the seeds from
// a to b), VEXA_HISTORIA=1 prints every run's acts.
#include <QDialog>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <tuple>
#include <utility>

#include "PruebaIntercambio.h"
#include "ado/Literales.h"
#include "ado/Transaccion.h"
#include "comun/DesmotadoraAlDia.h"
#include "comun/Libros.h"
#include "datos/Balas.h"
#include "datos/CultivadoresEntregas.h"
#include "datos/Entregas.h"
#include "intercambio/basCierreDelDia.h"
#include "intercambio/basExportacion.h"
#include "intercambio/basFicheroDiario.h"
#include "intercambio/basImportacion.h"
#include "intercambio/basRegistrosPaquete.h"
#include "produccion/basBalasTardias.h"
#include "produccion/basLibroBalas.h"
#include "produccion/basLotes.h"
#include "produccion/frmGestionBalas.h"
#include "productos/basContabilidadProductos.h"
#include "registro/basLibroContabilidadAlgodon.h"
#include "registro/basRegistro.h"
#include "registro/frmContabilidadAlgodon.h"
#include "registro/frmLibroContabilidadAlgodon.h"
#include "shell/Globales.h"
#include "shell/VentanaLista.h"
#include "shell/basCifNif.h"
#include "shell/basMensajes.h"
#include "shell/basTraductores.h"
#include "terceros/basTerceros.h"
#include "terceros/frmTerceros.h"
#include "vb/ErrorVB.h"
#include "vb/Formato.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace pruebas {
namespace {

// Acts held back from the runs while a fault they show is still open (none now);
// VEXA_ACTOS_PENDIENTES=todos plays them anyway.
const std::set<std::string> kActosPendientesDeArreglo{};

// The seeds a plain run plays (2, 24, 31, 38, 69, 72 and 133 reach the close refused for bales that need
// ways of their own).
constexpr unsigned kSemillas[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10,  16,  19,  24, 31,
                                  38, 39, 42, 53, 67, 69, 72, 78, 98, 105, 120, 129, 133};
constexpr int kActosPorSemilla = 80;

// A workstation's user who answers every question with its first button and closes every window the
// program opens by itself (an error window among them, which is written down). Each question and its
// answer are kept.
class UsuarioAlAzar : public ventanas::ServicioUIGuion {
public:
    int MsgBox(const std::string& prompt, int estilo) override {
        if (RespuestasPendientes() > 0) return ServicioUIGuion::MsgBox(prompt, estilo);
        textos.push_back(prompt);
        // Leaving a window with what was typed is no question about the books.
        const auto pregunta = [&](int respuesta, const char* dicha) {
            if (prompt.find("cerrar la ventana") == std::string::npos)
                preguntas.push_back(prompt + " [" + dicha + "]");
            return respuesta;
        };
        switch (estilo & 7) {
            case ventanas::vbYesNo:
            case ventanas::vbYesNoCancel:
                return pregunta(ventanas::vbYes, "Sí");
            case 1:  // OK, cancel
                return pregunta(ventanas::vbOK, "Aceptar");
            case 2:  // abort, retry, ignore
                return pregunta(3, "Anular");
            case 5:  // retry, cancel
                return pregunta(ventanas::vbCancel, "Cancelar");
            default:
                return ventanas::vbOK;
        }
    }
    int MostrarModal(QDialog& ventana) override {
        if (RespuestasPendientes() > 0) return ServicioUIGuion::MostrarModal(ventana);
        const std::string nombre = ventana.objectName().toStdString();
        if (nombre == "frmError") errores.push_back(textos.empty() ? nombre : textos.back());
        return QDialog::Rejected;
    }
    std::vector<std::string> textos, errores, preguntas;
};

// A bale as an act stored it.
struct BalaHecha {
    std::string tren;
    long numero = 0;
    std::string tipo;
    long peso = 0;
};

class LibrosCuadran : public PruebaIntercambio {
protected:
    void SetUp() override {
        PruebaIntercambio::SetUp();
        usuario = std::make_shared<UsuarioAlAzar>();
        ui = usuario;
        ventanas::InstalarUI(ui);
        // The office's administrator, with the parties list unfiltered.
        ComoAdministrador();
        vexa::FiltroEsCultivador = vexa::FiltroEsPersonalDesmotadora = false;
        vexa::FiltroEsControlador = vexa::FiltroEsTransportista = false;
    }

public:
    // ---- the small campaign: a signer, a haulier, two growers with a contract, a grade

    void Campana() {
        base.Reloj().Fijar(vb::DateAdd("h", 8, vb::DateSerial(2023, 10, 2)));
        firmante = Tercero("12345678Z", "PÉREZ", "GIL", "EVA");
        vexa::ConexionBD->Execute("UPDATE Terceros SET Es_Personal_Desmotadora=-1 WHERE Id=?",
                                  {vb::Variant(firmante)});
        segundoFirmante = Tercero("87654321X", "RUIZ", "SANZ", "LUIS");
        vexa::ConexionBD->Execute("UPDATE Terceros SET Es_Personal_Desmotadora=-1 WHERE Id=?",
                                  {vb::Variant(segundoFirmante)});
        transportista = Tercero(cifTransporte, "TRANSPORTES SUR SL");
        vexa::ConexionBD->Execute("UPDATE Terceros SET Es_Transportista=-1 WHERE Id=?",
                                  {vb::Variant(transportista)});
        for (const char* nif : {"44444444A", "55555555K"}) {
            cultivadores.push_back(Tercero(nif, "LOPEZ", "DIAZ", "JUAN"));
            Insertar("ContratosTerceros", {{"CifNif", vb::Variant(std::string(nif))},
                                           {"Contrato", "01000001"},
                                           {"Fecha_Contrato", vb::Variant(F(1, 3))},
                                           {"KilosContratados", vb::Variant(50000000.0)},
                                           {"Adenda", vb::Variant(false)}});
        }
        Insertar("Grado_Lotes", {{"Grado", "SM"}});
        vexa::ConexionBD->Execute(
            "UPDATE Configuracion_VEXA_Desmotadora SET Rendimiento_Teorico_Desmotacion = 33, "
            "Porcentaje_Semillas = 55, Porcentaje_Aceites = 0, Aceites_Automatico = 0");
        Configurar();
        otra.Open(base.Fichero().string());
    }

    vb::Fecha Hoy() { return vb::DateValue(vb::Now()); }

    // Rows as the check's cases want them, written straight into the tables.
    double EntregaSuelta(const std::string& centro, const std::string& numero, vb::Fecha dia) {
        return Insertar("Entregas", {{"Codigo_Centro_Recepcion", vb::Variant(centro)},
                                     {"Numero_Entrega", vb::Variant(numero)},
                                     {"Fecha_Recepcion", vb::Variant(dia)},
                                     {"Peso_Neto", vb::Variant(0L)},
                                     {"Boleta_Anulada", vb::Variant(false)},
                                     {"Id_Relacion_Entrada", vb::Variant(0.0)}});
    }
    double HojaBalas(vb::Fecha dia) {
        const long n = Numero("SELECT Count(*) FROM Hojas_Libro_Balas WHERE Tren_Desmotado = '1'") + 1;
        return Insertar("Hojas_Libro_Balas", {{"Tren_Desmotado", "1"},
                                              {"Numero_Hoja", vb::Variant(Cifras(n, "0000"))},
                                              {"Fecha_Creacion", vb::Variant(dia)}});
    }
    void BalaEnHoja(const std::string& numero, vb::Fecha dia, double hoja) {
        Insertar("Balas", {{"Tren_Desmotado", "1"},
                           {"Numero_Bala", vb::Variant(numero)},
                           {"Tipo_Bala", "0"},
                           {"Peso_Neto", vb::Variant(200L)},
                           {"Fecha_Creacion", vb::Variant(dia)},
                           {"Id_Hoja_Libro_Balas", vb::Variant(hoja)}});
    }
    std::string TextoDia(vb::Fecha f) { return vb::Format(vb::Variant(f), "dd/mm/yyyy"); }
    std::optional<vb::Fecha> UltimoCierre() {
        const vb::Variant v = Valor("SELECT Fecha_Cierre FROM Cierre_del_Dia ORDER BY Fecha_Cierre DESC");
        if (v.esNull() || v.esEmpty()) return std::nullopt;
        return vb::DateValue(vb::CDate(v));
    }
    bool HoyAbierto() {
        const auto c = UltimoCierre();
        return !c || Hoy() > *c;
    }
    long Siguiente(const std::string& sql) { return Numero(sql) + 1; }
    long SiguienteEntrega(const std::string& centro) {
        return Siguiente("SELECT Max(Val(Numero_Entrega)) FROM Entregas WHERE Codigo_Centro_Recepcion = '" +
                         centro + "'");
    }
    long SiguienteBala(const std::string& tren) {
        return Siguiente("SELECT Max(Val(Numero_Bala)) FROM Balas WHERE Tren_Desmotado = '" + tren + "'");
    }
    static std::string Cifras(long n, const char* mascara) {
        return vb::Format(vb::Variant(static_cast<std::int32_t>(n)), mascara);
    }

    // ---- package files as the authority writes them

    std::string Paquete(const std::string& tipo, const std::string& cabecera,
                        const std::vector<std::string>& lineas) {
        const long documentos = std::max<long>(
            1, static_cast<long>(std::count_if(lineas.begin(), lineas.end(), [&](const std::string& l) {
                return l.rfind(cabecera, 0) == 0;
            })));
        const std::string numero = Cifras(++paquetes[tipo], "00000");
        const std::string nombre = "X" + tipo + numero + ".E01";
        std::ofstream out(carpetaPaquetes / nombre, std::ios::binary);
        out << vexa::FormarLinea(vexa::Diseno("IP"), {{"codigo", "IP"},
                                                      {"tipo", tipo},
                                                      {"paquete", numero},
                                                      {"campana", "23"},
                                                      {"factoria", "01"},
                                                      {"fecha", vb::Variant(Hoy())},
                                                      {"documentos", vb::Variant(documentos)}})
            << "\r\n";
        for (const auto& l : lineas) out << vb::ACp1252(l) << "\r\n";
        out.close();
        vexa::ReiniciarEstadoProceso();
        vexa::AbrirPaquete(carpetaPaquetes.string(), nombre);
        const auto& e = vexa::EstadoProcesoActual();
        return nombre + (e.Incorrectas.empty() ? " cargado" : " con errores: " + e.Incorrectas.front());
    }
    // One delivery of a centre ("03" unless said) with one grower.
    std::vector<std::string> Entrega20(long numero, vb::Fecha dia, long neto, const std::string& nif,
                                       const std::string& centro = "03") {
        std::string fc =
            vexa::FormarLinea(vexa::Diseno("8C"), {{"codigo", "FC"},
                                                   {"numero", vb::Variant(1L)},
                                                   {"centro", centro},
                                                   {"entrega", Cifras(numero, "000000")},
                                                   {"tipoEntrega", "A"},
                                                   {"multiple", vb::Variant(false)},
                                                   {"desmotadoraOrigen", "00"},
                                                   {"anulada", vb::Variant(false)},
                                                   {"pesoBruto", vb::Variant(neto + 5000)},
                                                   {"taraVehiculo", vb::Variant(5000L)},
                                                   {"taraSacos", vb::Variant(0L)},
                                                   {"pesoNeto", vb::Variant(neto)},
                                                   {"fecha", vb::Variant(dia)},
                                                   {"hora", vb::Variant(vb::TimeSerial(9, 30, 0))},
                                                   {"matriculaTractora", "1234ABC"},
                                                   {"matriculaContenedor", "R9876BBB"},
                                                   {"embalaje", "G"},
                                                   {"humedad", vb::Variant(1250L)},
                                                   {"impurezas", vb::Variant(345L)},
                                                   {"sanoCabal", vb::Variant(true)},
                                                   {"plasticos", vb::Variant(false)},
                                                   {"grado", "G1"},
                                                   {"jaula", "J-7"},
                                                   {"observaciones", "sin novedad"},
                                                   {"cultivadores", vb::Variant(1L)}});
        fc = Poner(fc, 8, Bloque("TRANSPORTES SUR SL", "", "", cifTransporte));
        fc = Poner(fc, 118, Bloque("PEREZ", "GIL", "EVA", " 11111111H"));
        fc = Poner(fc, 228, Bloque("RUIZ", "MORA", "LUIS", " 22222222J"));
        fc = Poner(fc, 418, "0000" + centro + Cifras(numero, "00000"));  // each its own quality document
        fc = Poner(fc, 429, Bloque("SANZ", "ORTIZ", "ANA", " 33333333P"));
        std::string fp = vexa::FormarLinea(vexa::Diseno("8Q"), {{"codigo", "FP"},
                                                                {"numero", vb::Variant(1L)},
                                                                {"indice", vb::Variant(1L)},
                                                                {"solicitud", "00000012345"},
                                                                {"comunidad", "01"},
                                                                {"pesoNeto", vb::Variant(neto)},
                                                                {"contrato1", "01000001"},
                                                                {"kilos1", vb::Variant(neto)},
                                                                {"contrato2", "00000000"},
                                                                {"kilos2", vb::Variant(0L)}});
        fp = Poner(fp, 11, Bloque("LOPEZ", "DIAZ", "JUAN", " " + nif));
        return {fc, fp};
    }
    static std::string BC(long n, const std::string& tren, long bala, const std::string& tipo, long peso,
                          vb::Fecha dia) {
        return vexa::FormarLinea(vexa::Diseno("BC"), {{"codigo", "BC"},
                                                      {"numero", vb::Variant(n)},
                                                      {"tren", tren},
                                                      {"bala", Cifras(bala, "00000")},
                                                      {"tipoBala", tipo},
                                                      {"pesoNeto", vb::Variant(peso)},
                                                      {"humedad", vb::Variant(75L)},
                                                      {"turno", "A"},
                                                      {"fecha", vb::Variant(dia)}});
    }
    static std::string CA(long n, vb::Fecha dia, const std::string& movimiento, long cantidad) {
        return vexa::FormarLinea(vexa::Diseno("CA"), {{"codigo", "CA"},
                                                      {"numero", vb::Variant(n)},
                                                      {"fecha", vb::Variant(dia)},
                                                      {"movimiento", movimiento},
                                                      {"concepto", "MOVIMIENTO DE ALGODÓN"},
                                                      {"signo", "+"},
                                                      {"cantidad", vb::Variant(cantidad)}});
    }

    // An exit of seeds, with no bales.
    static std::string CP(long n, vb::Fecha dia, long cantidad) {
        return vexa::FormarLinea(vexa::Diseno("CP"), {{"codigo", "CP"},
                                                      {"numero", vb::Variant(n)},
                                                      {"fecha", vb::Variant(dia)},
                                                      {"albaran", "ALB-" + std::to_string(n)},
                                                      {"movimiento", "S"},
                                                      {"producto", "S"},
                                                      {"concepto", "VENTA DE SEMILLAS"},
                                                      {"produccion", "P"},
                                                      {"signoCantidad", "+"},
                                                      {"cantidad", vb::Variant(cantidad)},
                                                      {"signoCantidadOrigen", "+"},
                                                      {"cantidadOrigen", vb::Variant(cantidad)},
                                                      {"signoBalas", "+"},
                                                      {"balas", vb::Variant(0L)},
                                                      {"lineasBalas", vb::Variant(0L)}});
    }
    // A lot of stand 1 of the stand's first bales in no lot.
    std::string PaqueteLote() {
        ado::Recordset rs;
        rs.Open(
            "SELECT Numero_Bala FROM Balas WHERE Tren_Desmotado = '1' AND (Id_Lote = 0 OR Id_Lote IS NULL) "
            "ORDER BY Numero_Bala",
            *vexa::ConexionBD);
        std::vector<std::string> balas;
        for (; !rs.Eof() && balas.size() < 2; rs.MoveNext()) balas.push_back(vb::Texto(rs.Fields(0).Value()));
        if (balas.empty()) return "ninguna bala sin lote";
        const long lote = Siguiente("SELECT Max(Val(Numero_Lote)) FROM Lotes WHERE Tren_Desmotado = '1'");
        std::vector<std::string> l{vexa::FormarLinea(
            vexa::Diseno("LC14"), {{"codigo", "LC"},
                                   {"numero", vb::Variant(1L)},
                                   {"tren", "1"},
                                   {"lote", Cifras(lote, "000")},
                                   {"tipoBala", "0"},
                                   {"fecha", vb::Variant(Hoy())},
                                   {"grado", "SM"},
                                   {"sistema", "S"},
                                   {"firmante", "12345678Z"},
                                   {"balas", vb::Variant(static_cast<long>(balas.size()))}})};
        for (std::size_t i = 0; i < balas.size(); ++i)
            l.push_back(
                vexa::FormarLinea(vexa::Diseno("LB"), {{"codigo", "LB"},
                                                       {"numero", vb::Variant(1L)},
                                                       {"indice", vb::Variant(static_cast<long>(i + 1))},
                                                       {"tren", "1"},
                                                       {"bala", balas[i]}}));
        return Paquete("14", "LC", l);
    }

    // ---- the acts

    // A delivery of the gin's own centre as reception stores it, on a workstation's connection.
    std::string EntregaPorClase(ado::Connection& conexion, std::mt19937& azar) {
        if (!HoyAbierto()) return "hoy está cerrado";
        const long numero = SiguienteEntrega("00");
        const bool anulada = azar() % 10 == 0;
        const std::int32_t neto = anulada ? 0 : static_cast<std::int32_t>(1000 + azar() % 19000);
        const double cultivador = cultivadores[azar() % cultivadores.size()];
        vexadat::Entregas e;
        e.Conexion(conexion);
        vexadat::CultivadoresEntregas c;
        c.Conexion(conexion);
        ado::Transaccion t(conexion);
        e.LimpiarCampos();
        e.CodigoCentroRecepcion("00");
        e.NumeroEntrega(Cifras(numero, "000000"));
        e.IdTerceroTransportista(transportista);
        e.IdRelacionEntrada(0);
        e.PesoBruto(neto + 5000);
        e.TaraVehiculo(5000);
        e.PesoNeto(neto);
        e.FechaRecepcion(Hoy());
        e.HoraRecepcion(vb::Now());
        e.TipoEntrega("A");
        e.TipoEmbalaje("R");
        e.MatriculaVehiculo("1234ABC");
        e.EntregaMultiple(false);
        e.BoletaAnulada(anulada);
        e.SanoCabalComercial(true);
        e.NumeroPaquete(0);
        e.NumeroPaqueteSSCC(0);
        e.Añadir(false);
        c.LimpiarCampos();
        c.IdEntrega(e.Id());
        c.IdTerceroCultivador(cultivador);
        c.Comunidad("01");
        c.PesoNeto(neto);
        c.Contrato1("01000001");
        c.KilosContrato1(neto);
        c.Añadir(false);
        t.Confirmar();
        return "00/" + Cifras(numero, "000000") + " de " + std::to_string(neto) + " kg" +
               (anulada ? " anulada" : "");
    }
    // Bales of one stand as the bale editor stores them.
    std::string BalasPorClase(ado::Connection& conexion, const std::string& tren, int cuantas,
                              std::mt19937& azar, std::optional<vb::Fecha> dia = std::nullopt) {
        vexadat::Balas b;
        b.Conexion(conexion);
        std::string r = "tren " + tren + ":";
        for (int i = 0; i < cuantas; ++i) {
            const long numero = SiguienteBala(tren);
            b.LimpiarCampos();
            b.NumeroBala(Cifras(numero, "00000"));
            b.TrenDesmotado(tren);
            b.FechaCreacion(dia.value_or(Hoy()));
            b.IdHigrometro(0);
            b.Humedad(7.5F);
            b.TurnoDesmotacion("A");
            b.TipoBala(vexa::TrenDelLibroBalas(false, tren) ? "1" : "0");
            b.PesoNeto(static_cast<std::int32_t>(180 + azar() % 100));
            b.NumeroPaqueteSSCC(0);
            b.NumeroPaquete(0);
            b.Añadir(true);
            balasHechas[{tren, numero}] = {tren, numero, b.TipoBala(), b.PesoNeto()};
            r += " " + std::to_string(numero);
        }
        return r;
    }
    // A bales package: what it says it stored is stored as sent.
    // A bale it asked about and still stored loose is one the clerk took on knowingly.
    std::string PaqueteBalas(const std::vector<std::string>& lineas, const std::vector<BalaHecha>& enviadas) {
        const std::size_t antes = usuario->preguntas.size();
        const std::string r = Paquete("03", "BC", lineas);
        const std::string respondido = Respondido(antes);
        for (const auto& b : enviadas)
            if (Numero("SELECT Count(*) FROM Balas WHERE Tren_Desmotado = '" + b.tren +
                       "' AND Numero_Bala = '" + Cifras(b.numero, "00000") + "'") > 0) {
                balasHechas[{b.tren, b.numero}] = b;
                if (!respondido.empty()) AceptarBala(b.tren, b.numero);
            }
        return r + respondido;
    }
    // What the user was asked since `antes`, with his answers; empty when nothing.
    std::string Respondido(std::size_t antes) {
        std::string r;
        for (std::size_t i = antes; i < usuario->preguntas.size(); ++i) {
            std::string t = usuario->preguntas[i];
            std::replace(t.begin(), t.end(), '\n', ' ');
            std::replace(t.begin(), t.end(), '\r', ' ');
            r += " (preguntó: " + t + ")";
        }
        return r;
    }
    // A bale still on no sheet, stored after a question answered: the check leaves it to the clerk.
    void AceptarBala(const std::string& tren, long numero) {
        if (Numero("SELECT Count(*) FROM Balas WHERE Tren_Desmotado = '" + tren +
                   "' AND Val(Numero_Bala) = " + std::to_string(numero) +
                   " AND (Id_Hoja_Libro_Balas = 0 OR Id_Hoja_Libro_Balas IS NULL)") > 0)
            aceptadas.balas.insert({tren, numero});
    }
    // Every bale stored and not deleted since is still there as it was stored.
    void BalasComoSeGuardaron(std::vector<std::string>& fallos) {
        for (const auto& [clave, b] : balasHechas) {
            ado::Recordset rs;
            rs.Open("SELECT Tipo_Bala, Peso_Neto FROM Balas WHERE Tren_Desmotado = ? AND Numero_Bala = ?",
                    *vexa::ConexionBD, ado::adOpenStatic, ado::adLockReadOnly,
                    {vb::Variant(b.tren), vb::Variant(Cifras(b.numero, "00000"))});
            const std::string bala = "La bala " + b.tren + "/" + Cifras(b.numero, "00000") + " (tipo " +
                                     b.tipo + ", " + std::to_string(b.peso) + " kg)";
            if (rs.Eof())
                fallos.push_back(bala + " ya no existe y nadie la borró.");
            else if (vb::Texto(rs.Fields(0).Value()) != b.tipo || vb::CLng(rs.Fields(1).Value()) != b.peso)
                fallos.push_back(bala + " es ahora de tipo " + vb::Texto(rs.Fields(0).Value()) + " y " +
                                 vb::Texto(rs.Fields(1).Value()) + " kg.");
        }
    }
    // The earliest day with rows on no sheet, by a statement giving (key, day) in order.
    std::optional<std::pair<std::string, vb::Fecha>> Pendiente(const std::string& sql) {
        ado::Recordset rs;
        rs.Open(sql, *vexa::ConexionBD);
        if (rs.Eof()) return std::nullopt;
        return std::make_pair(vb::Texto(rs.Fields(0).Value()),
                              vb::DateValue(vb::CDate(rs.Fields(1).Value())));
    }
    // What the program last told the clerk, on one line.
    std::string UltimoTexto() {
        std::string t = usuario->textos.empty() ? std::string() : usuario->textos.back();
        std::replace(t.begin(), t.end(), '\n', ' ');
        std::replace(t.begin(), t.end(), '\r', ' ');
        return vb::Left(t, 160);
    }
    // The register sheet of the earliest day with deliveries on none, made the morning after (now and
    // then the same day, with more deliveries to come).
    std::string HojaRegistro(std::mt19937& azar) {
        const std::string hasta = ado::SqlFecha(vb::Variant(azar() % 5 ? Hoy() : vb::DateAdd("d", 1, Hoy())));
        const auto p = Pendiente(
            "SELECT Codigo_Centro_Recepcion, Fecha_Recepcion FROM Entregas WHERE (Id_Relacion_Entrada = 0 OR "
            "Id_Relacion_Entrada IS NULL) AND Fecha_Recepcion < " +
            hasta + " ORDER BY Fecha_Recepcion");
        if (!p) return "nada que registrar";
        vexa::TotalesRelacion t;
        const auto r = vexa::ValidarEntregas({vexa::SiguienteNumeroRelacion(), p->second, firmante}, t);
        return "del " + TextoDia(p->second) +
               (r == vexa::ResultadoRelacion::Guardada ? " hecha" : " no hecha: " + UltimoTexto());
    }
    // The parties window deletes the second signer, as a clerk selecting his row and answering yes.
    std::string BorrarSegundoFirmante() {
        vexa::frmTerceros f;
        f.Load();
        auto& g = *f.grdTerceros;
        const int c = g.ColumnaPorNombre("CifNif");
        int fila = -1;
        for (int i = 0; i < g.Filas(); ++i)
            if (g.TextoCelda(i, c) == "87654321X") fila = i;
        if (fila < 0) return "ya no está";
        g.FilaActual(fila);
        g.LimpiarSeleccionFilas();
        g.SeleccionarFila(fila);
        f.AccionBorrar();
        return Numero("SELECT Count(*) FROM Terceros WHERE Cif_Nif = '87654321X'") ? "no borrado" : "borrado";
    }
    // The raw-cotton sheet of the earliest past day with entries on none (with `ultimo`, of the latest).
    std::string HojaLibroAlgodon(bool ultimo = false) {
        const auto p = Pendiente(
            "SELECT Entrada_Salida, Fecha_Asiento FROM Contabilidad_Algodon WHERE (Id_Libro_Contabilidad = 0 "
            "OR Id_Libro_Contabilidad IS NULL) AND Fecha_Asiento < " +
            ado::SqlFecha(vb::Variant(Hoy())) + " ORDER BY Fecha_Asiento" + (ultimo ? " DESC" : ""));
        if (!p || p->second >= Hoy()) return "nada que asentar de días pasados";
        // The clerk books the raw cotton once the day's deliveries are in the register.
        if (Numero("SELECT Count(*) FROM Entregas WHERE (Id_Relacion_Entrada = 0 OR Id_Relacion_Entrada IS "
                   "NULL) AND Fecha_Recepcion < " +
                   ado::SqlFecha(vb::Variant(vb::DateAdd("d", 1, p->second)))) > 0)
            return "del " + TextoDia(p->second) + " espera al Libro de Registro";
        const long antes = Numero("SELECT Count(*) FROM Libro_Contabilidad_Algodon");
        // Every other sheet is signed by the second signer, while he is there.
        const bool segundo = ++hojasAlgodon % 2 == 0 &&
                             Numero("SELECT Count(*) FROM Terceros WHERE Cif_Nif = '87654321X'") > 0;
        const auto hacer = [&] {
            // Done once the day's entries are on a sheet (made now, or by the way).
            if (SueltosDelDia(p->second, "") == 0) return Intento{true};
            vexa::frmLibroContabilidadAlgodon f;
            f.Load();
            ventanas::PonerTexto(f.txtNumeroHoja, vexa::SiguienteNumeroHoja());
            f.GuardarHoja(p->second, segundo ? segundoFirmante : firmante);
            return IntentoLibro(Numero("SELECT Count(*) FROM Libro_Contabilidad_Algodon") > antes, p->second,
                                "");
        };
        const Intento i = hacer();
        return "del " + TextoDia(p->second) + (i.hecho ? " hecha" : " no hecha") +
               Seguir("hoja del libro de algodón del " + TextoDia(p->second), i, hacer, true);
    }
    // The sheet of the earliest stand and day with bales on none, mostly of a day already over.
    std::string HojaLibroBalas(std::mt19937& azar) {
        const std::string hasta = ado::SqlFecha(vb::Variant(azar() % 5 ? Hoy() : vb::DateAdd("d", 1, Hoy())));
        const auto p = Pendiente(
            "SELECT Tren_Desmotado, Fecha_Creacion FROM Balas WHERE (Id_Hoja_Libro_Balas = 0 OR "
            "Id_Hoja_Libro_Balas IS NULL) AND Fecha_Creacion < " +
            hasta + " AND NOT (" + CondicionBalaFueraDeLosLibros() +
            ") ORDER BY Fecha_Creacion, Tren_Desmotado");
        if (!p) return "nada que asentar";
        const std::string hoja = "tren " + p->first + " del " + TextoDia(p->second);
        const auto hacer = [&, tren = p->first, dia = p->second] { return IntentoHojaBalas(tren, dia); };
        const Intento i = hacer();
        return hoja + (i.hecho ? " hecha" : " rechazada (" + vb::Left(i.rechazo, 3) + ")") +
               Seguir("hoja del Libro de Balas del " + hoja, i, hacer, true);
    }
    // The products sheet of the earliest product and day with entries on none (with `ultimo`, of the
    // latest).
    std::string HojaLibroProductos(bool ultimo = false) {
        const auto p = Pendiente(
            "SELECT Tipo_Producto, Fecha_Asiento FROM Productos_Desmotacion WHERE Id_Libro_Productos = 0 OR "
            "Id_Libro_Productos IS NULL ORDER BY Fecha_Asiento" +
            std::string(ultimo ? " DESC" : ""));
        if (!p) return "nada que asentar";
        int r = 0;
        const auto hacer = [&, producto = p->first, dia = p->second] {
            if (SueltosDelDia(dia, producto) == 0) return Intento{true};
            double id = 0;
            std::string aviso;
            r = vexa::CrearHojaLibro(dia, producto, "12345678Z", id, &aviso);
            return IntentoLibro(r == 0, dia, producto, r, aviso);
        };
        const Intento i = hacer();
        return p->first + " del " + TextoDia(p->second) +
               (i.hecho ? " hecha" : " rechazada (" + std::to_string(r) + ")") +
               Seguir("hoja del libro de productos " + p->first + " del " + TextoDia(p->second), i, hacer,
                      true);
    }
    // The day close, as its window does it; refused for bales or deliveries on no sheet, its way is
    // followed to the close.
    std::string CierreDelDia() {
        const auto antes = UltimoCierre();
        vexa::AccionAñadirCierre();
        const auto despues = UltimoCierre();
        if (despues && despues != antes) return "cerrado el " + TextoDia(*despues);
        const std::string dicho = "rechazado: " + UltimoTexto();
        vb::Fecha dia;
        try {
            dia = vexa::SiguienteDiaACerrar();
        } catch (const vb::ErrorVB&) {
            return dicho;
        }
        const auto hacer = [this, dia] {
            if (const auto c = UltimoCierre(); c && *c >= dia) return Intento{true};
            Intento i;
            try {
                vexa::ComprobarDiaACerrar(dia, false);
            } catch (const vb::ErrorVB& e) {
                i.rechazo = e.descripcion;
                if (e.numero == vexa::RechazoEntregasSinRelacion)
                    i.caminos = {vexa::SalidaEntregasSinHoja(dia)};
                if (e.numero == vexa::RechazoAsientosAlgodonSinLibro ||
                    e.numero == vexa::RechazoAsientosProductosSinLibro) {
                    i.caminos = {vexa::SalidaAsientosSinHoja(dia)};
                    if (i.caminos.front().Vacio())
                        caminosRotos.push_back("El cierre del día " + TextoDia(dia) + ", rechazado con «" +
                                               EnUnaLinea(i.rechazo) + "», no tiene camino.");
                }
                if (e.numero != vexa::RechazoBalasSinHoja) return i;
                // The close's way, the acts of the bales that need one of their own among them; one
                // with neither acts nor who alone can mend it leads nowhere.
                std::vector<vexa::HojaPosible> hojas;
                const auto balas = vexa::BalasSinHoja(vb::DateAdd("d", -7, dia), &hojas);
                i.caminos = {vexa::SalidaBalasSinHoja(balas, hojas, dia)};
                if (i.caminos.front().Vacio())
                    caminosRotos.push_back("El cierre del día " + TextoDia(dia) + ", rechazado con «" +
                                           EnUnaLinea(i.rechazo) + "», no tiene camino.");
                return i;
            }
            vexa::AccionAñadirCierre();
            const auto c = UltimoCierre();
            return Intento{c && *c >= dia, UltimoTexto()};
        };
        const Intento i = hacer();
        return dicho + Seguir("cierre del día " + TextoDia(dia), i, hacer);
    }
    // A row an older build stored on the day of the book's last sheet that sheet did not take: the
    // raw-cotton book (with `productos`, the seeds book), while that sheet can still be deleted.
    std::string ApunteDeVersionAnterior(bool productos, std::mt19937& azar) {
        const std::string tabla = productos ? "Libro_Productos_Desmotacion" : "Libro_Contabilidad_Algodon";
        const auto dia =
            DiaDe("SELECT Max(Fecha) FROM " + tabla + (productos ? " WHERE Tipo_Producto = 'S'" : ""));
        if (!dia) return "el libro no tiene hojas";
        if (const auto c = UltimoCierre(); c && vb::DateAdd("d", 7, *dia) <= *c)
            return "su última hoja es de un día cerrado";
        const long kilos = static_cast<long>(100 + azar() % 900);
        if (productos)
            Insertar("Productos_Desmotacion", {{"Tipo_Producto", "S"},
                                               {"Numero_Albaran", "ANT"},
                                               {"Produccion", "P"},
                                               {"Entrada_Salida", "S"},
                                               {"Fecha_Asiento", vb::Variant(*dia)},
                                               {"Cantidad", vb::Variant(kilos)},
                                               {"Numero_Balas", vb::Variant(0L)},
                                               {"Id_Libro_Productos", vb::Variant(0.0)}});
        else
            Insertar("Contabilidad_Algodon", {{"Fecha_Asiento", vb::Variant(*dia)},
                                              {"Entrada_Salida", "E"},
                                              {"Cantidad", vb::Variant(kilos)},
                                              {"Id_Relacion_Entrada", vb::Variant(0.0)},
                                              {"Id_Libro_Contabilidad", vb::Variant(0.0)}});
        return std::to_string(kilos) + " kg del " + TextoDia(*dia);
    }
    std::string BorrarUltimaEntrega() {
        const vb::Variant id = Valor(
            "SELECT Id FROM Entregas WHERE Codigo_Centro_Recepcion = '00' AND (Id_Relacion_Entrada = 0 OR "
            "Id_Relacion_Entrada IS NULL) ORDER BY Val(Numero_Entrega) DESC");
        if (id.esNull() || id.esEmpty() || !HoyAbierto()) return "ninguna";
        const std::string numero =
            vb::Texto(Valor("SELECT Numero_Entrega FROM Entregas WHERE Id = " + vb::Format(id, "0")));
        if (vb::Val(numero) != SiguienteEntrega("00") - 1) return "la última está registrada";
        const auto a = vexa::oEntregas->LeerAsiento(vb::CDbl(id));
        if (a.Asentada()) return "la última está asentada";
        ado::Transaccion t(*vexa::ConexionBD);
        vexa::oEntregas->Id(vb::CDbl(id));
        vexa::oEntregas->BorrarCultivadores(false);
        vexa::oEntregas->Borrar(false);
        t.Confirmar();
        return "00/" + numero;
    }
    std::string BorrarUltimaBala(const std::string& tren) {
        const vb::Variant id = Valor("SELECT Id FROM Balas WHERE Tren_Desmotado = '" + tren +
                                     "' AND (Id_Hoja_Libro_Balas = 0 OR Id_Hoja_Libro_Balas IS NULL) AND "
                                     "(Id_Lote = 0 OR Id_Lote IS NULL) ORDER BY Val(Numero_Bala) DESC");
        if (id.esNull() || id.esEmpty()) return "ninguna";
        const long numero = static_cast<long>(
            vb::Val(vb::Texto(Valor("SELECT Numero_Bala FROM Balas WHERE Id = " + vb::Format(id, "0")))));
        vexa::oBalas->Id(vb::CDbl(id));
        vexa::oBalas->Borrar(true);
        balasHechas.erase({tren, numero});
        aceptadas.balas.erase({tren, numero});
        return "tren " + tren + " " + std::to_string(numero);
    }
    std::string BorrarUltimaHojaBalas(std::mt19937& azar) {
        const std::string tren = azar() % 2 ? "1" : "2";
        const vb::Variant id = Valor("SELECT Id FROM Hojas_Libro_Balas WHERE Tren_Desmotado = '" + tren +
                                     "' ORDER BY Val(Numero_Hoja) DESC");
        if (id.esNull() || id.esEmpty()) return "ninguna";
        const auto r = vexa::BorrarHojaLibroBalas(vb::CDbl(id), true);
        return "tren " + tren + (r ? " rechazada (" + std::to_string(r->mensaje) + ")" : " borrada");
    }
    std::string BorrarUltimaHojaRegistro() {
        ado::Recordset rs;
        rs.Open(
            "SELECT Id, Fecha_Relacion FROM Relacion_De_Entradas ORDER BY Fecha_Relacion DESC, "
            "Val(Numero_Relacion) DESC",
            *vexa::ConexionBD);
        if (rs.Eof()) return "ninguna";
        const auto r =
            vexa::BorrarRelacionEntradas(vb::CDbl(rs.Fields(0).Value()), vb::CDate(rs.Fields(1).Value()));
        return r == vexa::ResultadoBorrado::Borrada ? "borrada" : "rechazada";
    }

    // ---- a refusal's way out, followed

    static std::string EnUnaLinea(std::string t) {
        std::replace(t.begin(), t.end(), '\n', ' ');
        std::replace(t.begin(), t.end(), '\r', ' ');
        return t;
    }
    static constexpr const char* kLibroAlgodon = "Libro de Contabilidad de Algodón Bruto";
    // The product letter of the products book a way names.
    std::optional<std::string> LetraLibro(const std::string& libro) {
        ado::Recordset rs;
        rs.Open("SELECT DISTINCT Tipo_Producto FROM Productos_Desmotacion", *vexa::ConexionBD);
        for (; !rs.Eof(); rs.MoveNext()) {
            const std::string letra = vb::Texto(rs.Fields(0).Value());
            if ("Libro de Productos de Desmotación de " + vexa::DescripcionTipoProducto(letra) == libro)
                return letra;
        }
        return std::nullopt;
    }
    // Deletes the book's sheets dated `dia` or later, the last first, as its window does; the days they
    // had are kept to make them again. What went wrong, or empty.
    std::string BorrarHojasDesde(const std::string& libro, vb::Fecha dia) {
        const bool algodon = libro == kLibroAlgodon;
        const auto letra = algodon ? std::optional<std::string>("") : LetraLibro(libro);
        if (!letra) return "no se sabe qué libro es el " + libro;
        const std::string tabla = algodon ? "Libro_Contabilidad_Algodon" : "Libro_Productos_Desmotacion";
        const std::string desde =
            "Fecha >= " + ado::SqlFecha(vb::Variant(dia)) +
            (algodon ? "" : " AND Tipo_Producto = " + ado::SqlTexto(std::string_view(*letra)));
        for (;;) {
            const vb::Variant id =
                Valor("SELECT Id FROM " + tabla + " WHERE " + desde + " ORDER BY Val(Numero_Hoja) DESC");
            if (id.esNull() || id.esEmpty()) return {};
            const std::string esta = " WHERE Id = " + vb::Format(id, "0");
            const vb::Fecha fecha = *DiaDe("SELECT Fecha FROM " + tabla + esta);
            if (algodon) {
                vexa::frmLibroContabilidadAlgodon f;
                f.Load();
                auto& g = *f.grdLibroContabilidadAlgodon;
                for (int i = 0; i < g.Filas(); ++i)
                    if (vb::CDbl(g.Valor(i, "Id")) == vb::CDbl(id)) g.FilaActual(i);
                f.AccionBorrar();
            } else if (const int r = vexa::BorrarHojaLibro(vb::CDbl(id)); r != 0) {
                return "la hoja del " + TextoDia(fecha) + " del " + libro + " no se borra (" +
                       std::to_string(r) + ")";
            }
            if (Numero("SELECT Count(*) FROM " + tabla + esta) > 0)
                return "la hoja del " + TextoDia(fecha) + " del " + libro + " no se borra: " + UltimoTexto();
            hojasBorradas[libro].insert(hojasBorradas[libro].begin(), fecha);
        }
    }
    // The raw-cotton sheet of that day, through its window. What went wrong, or empty.
    std::string HojaAlgodon(vb::Fecha dia, const std::string& que) {
        vexa::frmLibroContabilidadAlgodon f;
        f.Load();
        ventanas::PonerTexto(f.txtNumeroHoja, vexa::SiguienteNumeroHoja());
        const long antes = Numero("SELECT Count(*) FROM Libro_Contabilidad_Algodon");
        f.GuardarHoja(dia, firmante);
        if (Numero("SELECT Count(*) FROM Libro_Contabilidad_Algodon") == antes)
            return "la hoja del " + TextoDia(dia) + " del " + kLibroAlgodon + " no se " + que + ": " +
                   UltimoTexto();
        return {};
    }
    // Makes again, in their order, the book's sheets a way deleted, from day `desde`, and the days among
    // them whose entries are on no sheet now (what a bale-book sheet made in between posted).
    std::string RehacerHojas(const std::string& libro, vb::Fecha desde) {
        std::vector<vb::Fecha> dias = hojasBorradas[libro];
        hojasBorradas.erase(libro);
        if (dias.empty()) return {};
        const bool algodon = libro == kLibroAlgodon;
        const auto letra = algodon ? std::optional<std::string>("") : LetraLibro(libro);
        if (!letra) return "no se sabe qué libro es el " + libro;
        ado::Recordset rs;
        rs.Open(
            algodon
                ? "SELECT DISTINCT Fecha_Asiento FROM Contabilidad_Algodon WHERE (Id_Libro_Contabilidad = "
                  "0 OR Id_Libro_Contabilidad IS NULL) AND Fecha_Asiento >= ? AND Fecha_Asiento <= ?"
                : "SELECT DISTINCT Fecha_Asiento FROM Productos_Desmotacion WHERE (Id_Libro_Productos = 0 "
                  "OR Id_Libro_Productos IS NULL) AND Fecha_Asiento >= ? AND Fecha_Asiento <= ? AND "
                  "Tipo_Producto = ?",
            *vexa::ConexionBD, ado::adOpenStatic, ado::adLockReadOnly,
            algodon ? std::vector<vb::Variant>{vb::Variant(desde), vb::Variant(dias.back())}
                    : std::vector<vb::Variant>{vb::Variant(desde), vb::Variant(dias.back()),
                                               vb::Variant(*letra)});
        for (; !rs.Eof(); rs.MoveNext()) dias.push_back(vb::DateValue(vb::CDate(rs.Fields(0).Value())));
        std::sort(dias.begin(), dias.end());
        dias.erase(std::unique(dias.begin(), dias.end()), dias.end());
        for (const vb::Fecha dia : dias)
            if (std::string e = HojaDeUnCamino(dia, *letra); !e.empty()) return e;
        return {};
    }
    // The entries of that day on no sheet of the raw-cotton book (with `producto`, of that product's).
    long SueltosDelDia(vb::Fecha dia, const std::string& producto) {
        const std::string delDia = " AND Fecha_Asiento >= " + ado::SqlFecha(vb::Variant(dia)) +
                                   " AND Fecha_Asiento < " +
                                   ado::SqlFecha(vb::Variant(vb::DateAdd("d", 1, dia)));
        if (producto.empty())
            return Numero(
                "SELECT Count(*) FROM Contabilidad_Algodon WHERE (Id_Libro_Contabilidad = 0 OR "
                "Id_Libro_Contabilidad IS NULL)" +
                delDia);
        return Numero(
            "SELECT Count(*) FROM Productos_Desmotacion WHERE (Id_Libro_Productos = 0 OR Id_Libro_Productos "
            "IS "
            "NULL) AND Tipo_Producto = " +
            ado::SqlTexto(std::string_view(producto)) + delDia);
    }
    // A book's sheet an act of a way makes (raw cotton, or the product's), done once no entry of its
    // day is on a sheet; refused for what its own refusal gives a way out of (bales on no bale-book
    // sheet, entries of earlier days), that way is followed and the sheet asked again. What went
    // wrong, or empty.
    std::string HojaDeUnCamino(vb::Fecha dia, const std::string& producto) {
        const auto hacer = [&] {
            if (SueltosDelDia(dia, producto) == 0) return Intento{true};
            if (producto.empty()) return IntentoLibro(HojaAlgodon(dia, "hace").empty(), dia, "");
            double id = 0;
            std::string aviso;
            const int r = vexa::CrearHojaLibro(dia, producto, "12345678Z", id, &aviso);
            return IntentoLibro(r == 0, dia, producto, r, aviso);
        };
        const Intento i = hacer();
        if (i.hecho) return {};
        const std::size_t rotos = caminosRotos.size();
        Seguir("hoja del libro " + producto + " del " + TextoDia(dia) + " de un camino", i, hacer, true);
        if (caminosRotos.size() > rotos) {
            std::string e = caminosRotos.back();
            caminosRotos.resize(rotos);
            return e;
        }
        return hacer().hecho ? std::string()
                             : "la hoja del " + TextoDia(dia) + " no se hace: " + EnUnaLinea(i.rechazo);
    }
    // Deletes the register sheets from number `desde` on, the last first, as its list does; their days
    // are kept to make them again. What went wrong, or empty.
    std::string BorrarHojasRegistroDesde(const std::string& desde) {
        for (;;) {
            ado::Recordset rs;
            rs.Open(
                "SELECT Id, Fecha_Relacion, Numero_Relacion FROM Relacion_De_Entradas WHERE "
                "Val(Numero_Relacion) >= " +
                    std::to_string(static_cast<long>(vb::Val(desde))) + " ORDER BY Val(Numero_Relacion) DESC",
                *vexa::ConexionBD);
            if (rs.Eof()) return {};
            const vb::Fecha fecha = vb::DateValue(vb::CDate(rs.Fields(1).Value()));
            if (vexa::BorrarRelacionEntradas(vb::CDbl(rs.Fields(0).Value()), fecha) !=
                vexa::ResultadoBorrado::Borrada)
                return "la hoja " + vb::Texto(rs.Fields(2).Value()) +
                       " del Libro de Registro no se borra: " + UltimoTexto();
        }
    }
    // Closes the days up to `hasta` one after another. What went wrong, or empty.
    std::string CerrarHasta(vb::Fecha hasta) {
        for (auto c = UltimoCierre(); !c || *c < hasta; c = UltimoCierre()) {
            vexa::AccionAñadirCierre();
            if (UltimoCierre() == c) return "no se vuelve a cerrar: " + UltimoTexto();
        }
        return {};
    }
    // The entries on no sheet of a day no sheet may bear, as the clerk mends them: the raw-cotton ones
    // given today's date in their window, the products' deleted as their window deletes them.
    std::string CorregirApuntes(const vexa::ActoSalida& a) {
        const std::string dia = TextoDia(a.dia);
        const std::string sinHoja = " WHERE Fecha_Asiento >= " + ado::SqlFecha(vb::Variant(a.dia)) +
                                    " AND Fecha_Asiento < " +
                                    ado::SqlFecha(vb::Variant(vb::DateAdd("d", 1, a.dia)));
        if (a.ventana != "Contabilidad Algodón Sin Desmotar") {
            ado::Recordset rs;
            rs.Open("SELECT Id FROM Productos_Desmotacion" + sinHoja +
                        " AND (Id_Libro_Productos = 0 OR "
                        "Id_Libro_Productos IS NULL)",
                    *vexa::ConexionBD);
            std::vector<double> ids;
            for (; !rs.Eof(); rs.MoveNext()) ids.push_back(vb::CDbl(rs.Fields(0).Value()));
            rs.Close();
            for (const double id : ids) vexa::BorrarAsiento(id);
            return SueltosDelDia(a.dia, "S") == 0 ? std::string() : "no se borran: " + UltimoTexto();
        }
        vexa::frmContabilidadAlgodon f;
        f.Load();
        f.CargarRejillaContabilidadAlgodon();
        int vueltas = 0;
        for (int r = 0; r < f.grdContabilidadAlgodon->Filas(); ++r) {
            if (vb::Texto(f.grdContabilidadAlgodon->Valor(r, "Fecha")) != dia) continue;
            if (++vueltas > 10) break;
            f.grdContabilidadAlgodon->FilaActual(r);
            f.AccionModificar();
            ventanas::PonerTexto(f.txtFechaAsiento, TextoDia(Hoy()));
            // The window asks a concept the older build did not.
            if (ventanas::Texto(f.txtConcepto).empty()) ventanas::PonerTexto(f.txtConcepto, "ENTRADA");
            f.cmdAceptar_Click();
            r = -1;  // the list is loaded again after each save
            if (!f.fraContabilidadAlgodon->isHidden()) return "no se corrige: " + UltimoTexto();
        }
        return SueltosDelDia(a.dia, "") == 0 ? std::string() : "no se corrigen: " + UltimoTexto();
    }
    // One act of a way, through the functions its window calls. What went wrong, or empty.
    std::string HacerActo(const vexa::ActoSalida& a) {
        using T = vexa::ActoSalida::Tipo;
        const std::string dia = TextoDia(a.dia);
        const std::string bala =
            "FROM Balas WHERE Tren_Desmotado = " + ado::SqlTexto(std::string_view(a.tren)) +
            " AND Numero_Bala = " + ado::SqlTexto(std::string_view(a.bala));
        switch (a.tipo) {
            case T::BorrarHojasLibros:
                for (const auto& l : a.libros)
                    if (std::string e = BorrarHojasDesde(l, a.dia); !e.empty()) return e;
                return {};
            case T::CrearHojasLibros:
                for (const auto& l : a.libros)
                    if (std::string e = RehacerHojas(l, a.dia); !e.empty()) return e;
                return {};
            case T::CrearHojaLibro: {
                if (a.libros.empty()) return "acto sin libro";
                const std::string& libro = a.libros.front();
                // A sheet a way deleted and makes again is no longer to be made again.
                bool borrada = false;
                if (auto b = hojasBorradas.find(libro); b != hojasBorradas.end()) {
                    borrada = std::erase(b->second, a.dia) > 0;
                    if (b->second.empty()) hojasBorradas.erase(b);
                }
                if (a.siBorrada && !borrada) return {};
                const auto letra =
                    libro == kLibroAlgodon ? std::optional<std::string>("") : LetraLibro(libro);
                if (!letra) return "no se sabe qué libro es el " + libro;
                // The book refuses a second sheet of a day whose entries are all on one.
                if (hojasExactas && !borrada && SueltosDelDia(a.dia, *letra) == 0)
                    return "la hoja del " + dia + " del " + libro + " ya está hecha";
                return HojaDeUnCamino(a.dia, *letra);
            }
            case T::CrearHojaRegistro: {
                vexa::TotalesRelacion t;
                if (vexa::ValidarEntregas({vexa::SiguienteNumeroRelacion(), a.dia, firmante}, t) !=
                    vexa::ResultadoRelacion::Guardada)
                    return "la hoja del Libro de Registro del " + dia + " no se hace: " + UltimoTexto();
                return {};
            }
            case T::BorrarHojasRegistro:
                return BorrarHojasRegistroDesde(a.hoja);
            case T::DeshacerCierres: {
                if (a.enviado) return "cierre enviado: esta prueba no pide el código de apertura";
                for (auto c = UltimoCierre(); c && *c >= a.dia; c = UltimoCierre())
                    if (vexa::BorrarUltimoCierre(TextoDia(*c), 0).Resultado != vexa::BorradoCierre::Borrado)
                        return "el cierre del " + TextoDia(*c) + " no se deshace";
                return {};
            }
            case T::AltaEntregasQueFaltan: {
                // Imported with the numbers its centre lacks, as the authority sends them.
                const std::string centro = a.entrega.substr(2, 2);
                const long desde = static_cast<long>(vb::Val(a.entrega.substr(4)));
                const long hasta = static_cast<long>(vb::Val(a.entregaHasta.substr(4)));
                for (long n = desde; n <= hasta; ++n) {
                    std::mt19937 azar(static_cast<unsigned>(n));
                    const std::string r = PaqueteEntrega(centro, n, a.dia, azar);
                    if (r.find(": guardada") == std::string::npos) return r;
                }
                return {};
            }
            case T::CerrarElDia:
                return CerrarHasta(std::max(a.dia, a.hasta));
            case T::BorrarHoja: {
                const vb::Variant id = Valor("SELECT Id FROM Hojas_Libro_Balas WHERE Tren_Desmotado = " +
                                             ado::SqlTexto(std::string_view(a.tren)) +
                                             " AND Numero_Hoja = " + ado::SqlTexto(std::string_view(a.hoja)));
                if (id.esNull() || id.esEmpty()) return "no hay tal hoja";
                const auto r =
                    vexa::BorrarHojaLibroBalas(vb::CDbl(id), vexa::TrenDelLibroBalas(true, a.tren));
                return r ? "rechazado (" + std::to_string(r->mensaje) + "): " + EnUnaLinea(r->texto)
                         : std::string();
            }
            case T::CrearHoja: {
                // Done once no bale of its stand and day is on no sheet: a way followed before this one
                // (another book's sheet refused for those bales) may have made it.
                if (const Intento i = IntentoHojaBalas(a.tren, a.dia); !i.hecho)
                    return "rechazada (" + EnUnaLinea(i.rechazo) + ")";
                return {};
            }
            case T::CambiarFecha: {
                const vb::Variant id = Valor("SELECT Id " + bala);
                if (id.esNull() || id.esEmpty() || !vexa::oBalas->LeerPorId(vb::CDbl(id), true))
                    return "no hay tal bala";
                vexa::ModoGestionBalas = vexa::ModoModificar;
                {
                    vexa::frmGestionBalas w;
                    w.Load();
                    ventanas::PonerTexto(w.txtFechaCreacion, dia);
                    w.cmdGuardar_Click();
                }
                return DiaDe("SELECT Fecha_Creacion " + bala) == a.dia ? std::string()
                                                                       : "no cambiada: " + UltimoTexto();
            }
            case T::CorregirFechaBala: {
                // The clerk knows the bale's real day: today's, here.
                const vb::Variant id = Valor("SELECT Id " + bala);
                if (id.esNull() || id.esEmpty() || !vexa::oBalas->LeerPorId(vb::CDbl(id), true))
                    return "no hay tal bala";
                vexa::ModoGestionBalas = vexa::ModoModificar;
                {
                    vexa::frmGestionBalas w;
                    w.Load();
                    ventanas::PonerTexto(w.txtFechaCreacion, TextoDia(Hoy()));
                    w.cmdGuardar_Click();
                }
                return DiaDe("SELECT Fecha_Creacion " + bala) == Hoy() ? std::string()
                                                                       : "no corregida: " + UltimoTexto();
            }
            case T::AnadirBalas: {
                vexa::ModoGestionBalas = vexa::ModoAnadir;
                vexa::frmGestionBalas w;
                w.Load();
                for (long n : a.balas) {
                    const std::string numero = Cifras(n, "00000");
                    w.txtTren->setText(QString::fromStdString(a.tren));
                    w.txtTren_LostFocus();
                    ventanas::PonerTexto(w.txtNumeroBala, numero);
                    ventanas::PonerTexto(w.txtFechaCreacion, dia);
                    ventanas::PonerTexto(w.txtPesoNeto, "210");
                    w.cmdGuardar_Click();
                    if (Numero("SELECT Count(*) FROM Balas WHERE Tren_Desmotado = " +
                               ado::SqlTexto(std::string_view(a.tren)) +
                               " AND Numero_Bala = " + ado::SqlTexto(std::string_view(numero))) == 0)
                        return "la bala " + numero + " no se guarda: " + UltimoTexto();
                    ApuntarBala(a.tren, numero);
                }
                w.Unload();
                return {};
            }
            case T::BorrarBala: {
                const vb::Variant id = Valor("SELECT Id " + bala);
                if (id.esNull() || id.esEmpty()) return "no hay tal bala";
                vexa::oBalas->Id(vb::CDbl(id));
                vexa::oBalas->Borrar(true);
                if (Numero("SELECT Count(*) " + bala) > 0) return "no se borra: " + UltimoTexto();
                const long n = static_cast<long>(vb::Val(a.bala));
                balasHechas.erase({a.tren, n});
                aceptadas.balas.erase({a.tren, n});
                return {};
            }
            case T::CorregirApuntes:
                return CorregirApuntes(a);
            case T::SacarDeLote:
            case T::VolverALote: {
                const vb::Variant id = Valor("SELECT Id " + bala);
                if (id.esNull() || id.esEmpty()) return "no hay tal bala";
                // The lot the clerk finds in its list by the code the way names.
                double idLote = 0;
                ado::Recordset rs;
                rs.Open("SELECT Id, Tren_Desmotado, Numero_Lote FROM Lotes", *vexa::ConexionBD);
                for (; !rs.Eof(); rs.MoveNext())
                    if (vexa::CodigoLote(rs.Fields(1).Value(), rs.Fields(2).Value()) == a.lote)
                        idLote = vb::CDbl(rs.Fields(0).Value());
                if (idLote == 0) return "no hay tal lote";
                if (a.tipo == T::SacarDeLote)
                    vexa::QuitarBalasDeLote(idLote, {vb::CDbl(id)});
                else
                    vexa::AnadirBalasALote(idLote, {vb::CDbl(id)}, true);
                const bool dentro = Numero("SELECT Count(*) " + bala +
                                           " AND Id_Lote = " + vb::Format(vb::Variant(idLote), "0")) > 0;
                return dentro == (a.tipo == T::VolverALote) ? std::string() : "el lote no cambia";
            }
            default:
                return "acto que esta prueba no sabe hacer";
        }
    }
    // A refused act as it stands: done, or refused with these words and ways (each needed, or, with
    // `alternativas`, the first enough).
    struct Intento {
        bool hecho = false;
        std::string rechazo;
        std::vector<vexa::CaminoSalida> caminos;
        bool alternativas = false;
    };
    // Follows the ways of a refused act, then asks it again, which must now be done; a refusal again
    // that names ways not yet followed (other bales it held back) is followed in turn. A way that
    // leads nowhere is written down in `caminosRotos`. What was done, for the history. A book sheet
    // (`hoja`) is refused only with a way: acts, or who alone can mend it.
    std::string Seguir(const std::string& acto, Intento intento, const std::function<Intento()>& repetir,
                       bool hoja = false) {
        std::vector<vexa::CaminoSalida> seguidos;
        std::string hecho;
        const auto roto = [&](const std::string& que) {
            caminosRotos.push_back("El camino de «" + acto + "», rechazado con «" +
                                   EnUnaLinea(intento.rechazo) + "», no lleva a nada: " + que);
            return hecho;
        };
        constexpr int kRondas = 6;
        for (int ronda = 0; !intento.hecho; ++ronda) {
            if (ronda == kRondas) return roto("sigue rechazado tras seguir sus caminos");
            std::vector<vexa::CaminoSalida> caminos = intento.caminos;
            std::erase_if(caminos, [](const vexa::CaminoSalida& c) { return c.actos.empty(); });
            if (caminos.empty() && ronda == 0 && hoja &&
                std::all_of(intento.caminos.begin(), intento.caminos.end(),
                            [](const vexa::CaminoSalida& c) { return c.Vacio(); }))
                return roto("se rechaza sin camino");
            if (caminos.empty()) return ronda == 0 ? hecho : roto("vuelve a rechazarse sin camino");
            if (intento.alternativas) caminos.resize(1);
            for (const auto& c : caminos) {
                if (std::find(seguidos.begin(), seguidos.end(), c) != seguidos.end())
                    return roto("vuelve a rechazarse con el camino ya seguido «" + c.Texto() + "»");
                seguidos.push_back(c);
                hecho += " [camino: " + c.Texto() + "]";
                for (std::size_t i = 0; i < c.actos.size(); ++i) {
                    std::string e;
                    try {
                        e = HacerActo(c.actos[i]);
                    } catch (const vb::ErrorVB& x) {
                        e = "error " + std::to_string(x.numero) + ": " + x.descripcion;
                    }
                    if (!e.empty())
                        return roto("el acto «" + c.actos[i].Frase(i ? &c.actos[i - 1] : nullptr) +
                                    "»: " + e);
                }
            }
            intento = repetir();
        }
        return hecho + " y hecho";
    }
    // The bale-book sheet of that stand and day: done when no bale of the stand and day is left on no
    // sheet (made now, or by the way), or refused with its ways.
    Intento IntentoHojaBalas(const std::string& tren, vb::Fecha dia) {
        if (Numero(
                "SELECT Count(*) FROM Balas WHERE Tren_Desmotado = " + ado::SqlTexto(std::string_view(tren)) +
                " AND (Id_Hoja_Libro_Balas = 0 OR Id_Hoja_Libro_Balas IS NULL) AND Fecha_Creacion >= " +
                ado::SqlFecha(vb::Variant(dia)) + " AND Fecha_Creacion < " +
                ado::SqlFecha(vb::Variant(vb::DateAdd("d", 1, dia)))) == 0)
            return {true};
        const vexa::HojaNueva h{vexa::TrenDelLibroBalas(true, tren), TextoDia(dia), tren, "12345678Z"};
        vexa::PlanHoja plan;
        if (const auto r = vexa::ComprobarHojaLibroBalas(h, plan))
            return {false, std::to_string(r->mensaje) + " " + r->texto, r->salidas,
                    r->mensaje == 220 || r->mensaje == 221};
        vexa::GrabarHojaLibroBalas(h);
        return {true};
    }
    // A book sheet refused for bales on no bale-book sheet: the ways the books' verdict gives them.
    // `codigo`: what the products book answered.
    Intento IntentoLibro(bool hecho, vb::Fecha dia, const std::string& producto, int codigo = 0,
                         const std::string& aviso = "") {
        Intento i{hecho};
        // Entries of earlier days on no sheet refuse a sheet before its bales are looked at; a day
        // the book already has a sheet of or has passed, with entries on none, says their way too.
        if (!hecho && producto.empty()) {
            const std::string t = UltimoTexto();
            const bool anteriores = t.starts_with("Existen apuntes en el libro con fecha");
            if (anteriores || t.starts_with("Ya existe una Hoja del Libro de Contabilidad de Existencias") ||
                t.starts_with("La última hoja del Libro de Contabilidad de Existencias")) {
                i.rechazo = EnUnaLinea(usuario->textos.back());
                i.caminos = {vexa::oLibroContabilidadAlgodon->SalidaApuntesAnteriores(dia, !anteriores)};
                return i;
            }
        }
        // A day the product's book has passed: its words say the way the entries of that day take.
        if (!hecho && codigo == -4) {
            i.caminos = {vexa::SalidaAsientosAnteriores(dia, producto, true)};
            i.rechazo = aviso;
            return i;
        }
        if (!hecho && (codigo == 713 || codigo == 712)) {
            i.caminos = {vexa::SalidaAsientosAnteriores(dia, producto, codigo == 712)};
            i.rechazo = vexa::TextoMensaje(static_cast<std::int16_t>(codigo)) + " " +
                        vexadat::TextoSalida(i.caminos.front());
            return i;
        }
        if (!hecho && codigo == -2) {
            i.rechazo = vexa::BalasQueEsperaHojaLibro(dia, producto, &i.caminos);
            return i;
        }
        if (!hecho && producto.empty())
            i.rechazo = vexa::BalasQueEsperaHojaAlgodon(dia, &i.caminos);
        else if (!hecho)
            i.rechazo = vexa::TextoBalasSinHojaLibro(
                vexa::oBalas->SinHojaLibroBalas(dia, vexa::TrenesQueAsientanProducto(producto)), "",
                &i.caminos);
        if (!hecho && i.rechazo.empty()) i.rechazo = UltimoTexto();
        return i;
    }
    // ---- the acts that meet the books' rules on their way in

    // The day of the stand's last bale-book sheet, when it has one.
    std::optional<vb::Fecha> DiaUltimaHoja(const std::string& tren) {
        const vb::Variant v =
            Valor("SELECT Max(Fecha_Creacion) FROM Hojas_Libro_Balas WHERE Tren_Desmotado = '" + tren + "'");
        if (v.esNull() || v.esEmpty()) return std::nullopt;
        return vb::DateValue(vb::CDate(v));
    }
    // What became of a bale the editor was asked to save: stored (after a question answered, when one
    // was asked, which makes it a bale the clerk took on knowingly) or refused with what it said.
    std::string ResultadoEditor(const std::string& tren, const std::string& numero, std::size_t preguntas,
                                std::size_t textos, bool guardada) {
        const std::string respondido = Respondido(preguntas);
        if (!guardada)
            return tren + "/" + numero + " no guardada" +
                   (usuario->textos.size() > textos ? ": " + UltimoTexto() : std::string()) + respondido;
        if (!respondido.empty()) AceptarBala(tren, static_cast<long>(vb::Val(numero)));
        return tren + "/" + numero + " guardada" + respondido;
    }
    void ApuntarBala(const std::string& tren, const std::string& numero) {
        ado::Recordset rs;
        rs.Open("SELECT Tipo_Bala, Peso_Neto FROM Balas WHERE Tren_Desmotado = ? AND Numero_Bala = ?",
                *vexa::ConexionBD, ado::adOpenStatic, ado::adLockReadOnly,
                {vb::Variant(tren), vb::Variant(numero)});
        if (rs.Eof()) return;
        const long n = static_cast<long>(vb::Val(numero));
        balasHechas[{tren, n}] = {tren, n, vb::Texto(rs.Fields(0).Value()), vb::CLng(rs.Fields(1).Value())};
    }
    // Bales of stand 1 typed in the bale editor ("Añadir Balas") with the number it proposes, of that day.
    std::string BalasPorEditor(vb::Fecha dia, int cuantas, std::mt19937& azar) {
        vexa::ModoGestionBalas = vexa::ModoAnadir;
        vexa::frmGestionBalas w;
        w.Load();
        std::string r = "del " + TextoDia(dia) + ":";
        for (int i = 0; i < cuantas; ++i) {
            const std::string numero = ventanas::Texto(w.txtNumeroBala);
            ventanas::PonerTexto(w.txtFechaCreacion, TextoDia(dia));
            ventanas::PonerTexto(w.txtPesoNeto, std::to_string(180 + azar() % 100));
            const std::size_t preguntas = usuario->preguntas.size(), textos = usuario->textos.size();
            w.cmdGuardar_Click();
            const bool guardada =
                Numero("SELECT Count(*) FROM Balas WHERE Tren_Desmotado = '1' AND Numero_Bala = '" + numero +
                       "'") > 0;
            if (guardada) ApuntarBala("1", numero);
            r += " " + ResultadoEditor("1", numero, preguntas, textos, guardada);
            if (!guardada) break;
        }
        w.Unload();
        return r;
    }
    // The stand's first bale on no sheet and in no lot given, in "Modificar Bala", the day of the
    // stand's last sheet.
    std::string BalaAlDiaDeLaHoja() {
        const auto dia = DiaUltimaHoja("1");
        if (!dia) return "el tren 1 no tiene hojas";
        const vb::Variant id = Valor(
            "SELECT Id FROM Balas WHERE Tren_Desmotado = '1' AND (Id_Hoja_Libro_Balas = 0 OR "
            "Id_Hoja_Libro_Balas "
            "IS NULL) AND (Id_Lote = 0 OR Id_Lote IS NULL) ORDER BY Val(Numero_Bala)");
        if (id.esNull() || id.esEmpty()) return "ninguna bala suelta del tren 1";
        vexa::oBalas->LeerPorId(vb::CDbl(id), true);
        const std::string numero = vexa::oBalas->NumeroBala();
        const std::string antes = vb::Format(vb::Variant(vexa::oBalas->FechaCreacion()), "dd/mm/yyyy");
        vexa::ModoGestionBalas = vexa::ModoModificar;
        const std::size_t preguntas = usuario->preguntas.size(), textos = usuario->textos.size();
        {
            vexa::frmGestionBalas w;
            w.Load();
            ventanas::PonerTexto(w.txtFechaCreacion, TextoDia(*dia));
            w.cmdGuardar_Click();
        }
        const bool cambiada =
            DiaDe("SELECT Fecha_Creacion FROM Balas WHERE Id = " + vb::Format(id, "0")) == *dia &&
            antes != TextoDia(*dia);
        return "del " + antes + " al " + TextoDia(*dia) + ": " +
               ResultadoEditor("1", numero, preguntas, textos, cambiada || antes == TextoDia(*dia));
    }
    std::optional<vb::Fecha> DiaDe(const std::string& sql) {
        const vb::Variant v = Valor(sql);
        if (v.esNull() || v.esEmpty()) return std::nullopt;
        return vb::DateValue(vb::CDate(v));
    }
    // Bales saved on the second workstation through the record class, while a sheet would still take
    // them: storing one no sheet takes is the editor's, which asks.
    std::string BalasEnOtroPuesto(std::mt19937& azar) {
        const std::string hoy = ado::SqlFecha(vb::Variant(Hoy()));
        if (Numero(
                "SELECT Count(*) FROM Hojas_Libro_Balas WHERE Tren_Desmotado = '1' AND Fecha_Creacion >= " +
                hoy) +
                Numero("SELECT Count(*) FROM Libro_Contabilidad_Algodon WHERE Fecha >= " + hoy) +
                Numero("SELECT Count(*) FROM Libro_Productos_Desmotacion WHERE Tipo_Producto = 'F' AND Fecha "
                       ">= " +
                       hoy) >
            0)
            return "hoy ya no lo recoge ninguna hoja del tren 1";
        return BalasPorClase(otra, "1", 1, azar);
    }
    // A bale-book sheet of stand 1 for the one day it has bales on no sheet, with the stand's next bale
    // of that day saved on the second workstation between the sheet's checks and its write: the
    // sheet decides its bales under its write lock, so it takes that one too or refuses.
    std::string HojaConBalaEntretanto(std::mt19937& azar) {
        const auto dia = DiaDe(
            "SELECT Min(Fecha_Creacion) FROM Balas WHERE Tren_Desmotado = '1' AND (Id_Hoja_Libro_Balas = 0 "
            "OR "
            "Id_Hoja_Libro_Balas IS NULL)");
        if (!dia) return "nada que asentar";
        if (Numero("SELECT Count(*) FROM Balas WHERE Tren_Desmotado = '1' AND Fecha_Creacion >= " +
                   ado::SqlFecha(vb::Variant(vb::DateAdd("d", 1, *dia)))) > 0)
            return "el tren 1 tiene balas de días posteriores al " + TextoDia(*dia);
        const vexa::HojaNueva h{true, TextoDia(*dia), "1", "12345678Z"};
        vexa::PlanHoja plan;
        if (const auto r = vexa::ComprobarHojaLibroBalas(h, plan)) {
            const auto hacer = [&] { return IntentoHojaBalas("1", *dia); };
            return "del " + h.fecha + " rechazada (" + std::to_string(r->mensaje) + ")" +
                   Seguir("hoja del Libro de Balas del tren 1 del " + h.fecha,
                          {false, std::to_string(r->mensaje) + " " + r->texto, r->salidas,
                           r->mensaje == 220 || r->mensaje == 221},
                          hacer, true);
        }
        const std::string entretanto = BalasPorClase(otra, "1", 1, azar, *dia);
        const long nueva = SiguienteBala("1") - 1;
        try {
            vexa::GrabarHojaLibroBalas(h);
        } catch (const vb::ErrorVB& e) {
            if (e.numero != vexadat::ErrorValidacion) throw;
            std::string t = e.descripcion;
            std::replace(t.begin(), t.end(), '\n', ' ');
            return "del " + h.fecha + ", otro puesto guarda la bala " + entretanto +
                   ": rechazada al grabar (" + t + ")";
        }
        const bool tomada =
            Numero("SELECT Count(*) FROM Balas WHERE Tren_Desmotado = '1' AND Val(Numero_Bala) = " +
                   std::to_string(nueva) + " AND Id_Hoja_Libro_Balas <> 0") > 0;
        return "del " + h.fecha + ", otro puesto guarda la bala " + entretanto + ": hecha" +
               (tomada ? " con ella" : " sin ella");
    }
    // A deliveries package of one delivery; what became of it, with the questions answered. A delivery
    // stored after a question is one the clerk took on knowingly.
    std::string PaqueteEntrega(const std::string& centro, long numero, vb::Fecha dia, std::mt19937& azar) {
        const std::size_t antes = usuario->preguntas.size();
        const std::string r = Paquete("20", "FC",
                                      Entrega20(numero, dia, static_cast<long>(2000 + azar() % 8000),
                                                azar() % 2 ? "44444444A" : "55555555K", centro));
        const std::string respondido = Respondido(antes);
        const bool guardada =
            Numero("SELECT Count(*) FROM Entregas WHERE Codigo_Centro_Recepcion = '" + centro +
                   "' AND Numero_Entrega = '" + Cifras(numero, "000000") + "'") > 0;
        if (guardada && !respondido.empty()) aceptadas.entregas.insert({centro, numero});
        return centro + "/" + Cifras(numero, "000000") + " del " + TextoDia(dia) + ": " +
               (guardada ? "guardada" : "no guardada") + " (" + r + ")" + respondido;
    }
    // A growers file ("25") that gives the last delivery of the gin's centre to its growers, every one
    // without application, adding up to its net weight.
    std::string PaqueteCultivadores(std::mt19937& azar) {
        ado::Recordset rs;
        rs.Open(
            "SELECT Numero_Entrega, Peso_Neto FROM Entregas WHERE Codigo_Centro_Recepcion = '00' AND NOT "
            "Boleta_Anulada AND Peso_Neto > 1 ORDER BY Val(Numero_Entrega) DESC",
            *vexa::ConexionBD);
        if (rs.Eof()) return "ninguna entrega";
        const std::string numero = vb::Texto(rs.Fields(0).Value());
        const long neto = vb::CLng(rs.Fields(1).Value());
        const long primero =
            azar() % 2 ? neto : 1 + static_cast<long>(azar() % static_cast<unsigned>(neto - 1));
        const auto linea = [&](const std::string& nif, long kilos) {
            return vexa::FormarLinea(vexa::Diseno("25"),
                                     {{"campana", vb::Variant(2023L)},
                                      {"entrega", vb::Variant(static_cast<long>(vb::Val(numero)))},
                                      {"cultivador", nif},
                                      {"autorizado", " 00000000 "},
                                      {"pesoNeto", vb::Variant(kilos)},
                                      {"contrato1", "00000000"},
                                      {"kilos1", vb::Variant(0L)},
                                      {"contrato2", "00000000"},
                                      {"kilos2", vb::Variant(0L)}});
        };
        const std::string nombre = "X2500" + vb::Right(numero, 4) + ".E01";
        {
            std::ofstream out(carpetaPaquetes / nombre, std::ios::binary);
            out << vb::ACp1252(linea(" 44444444A", primero)) << "\r\n";
            if (primero < neto) out << vb::ACp1252(linea(" 55555555K", neto - primero)) << "\r\n";
        }
        const std::size_t antes = usuario->preguntas.size();
        vexa::ReiniciarEstadoProceso();
        vexa::AbrirPaquete(carpetaPaquetes.string(), nombre);
        const auto& e = vexa::EstadoProcesoActual();
        return "00/" + numero + " con " + (primero < neto ? "dos cultivadores" : "un cultivador") +
               (e.Incorrectas.empty() ? " cargado" : " con errores: " + e.Incorrectas.front()) +
               Respondido(antes);
    }

    struct Acto {
        std::string nombre;
        int peso;
        std::function<std::string(LibrosCuadran&, std::mt19937&)> hacer;
    };
    std::vector<Acto> Actos() {
        using L = LibrosCuadran;
        using R = std::mt19937;
        return {
            {"entrega por la clase de recepción", 8,
             [](L& p, R& a) { return p.EntregaPorClase(*vexa::ConexionBD, a); }},
            {"entrega en otro puesto", 3, [](L& p, R& a) { return p.EntregaPorClase(p.otra, a); }},
            {"paquete de entregas", 4,
             [](L& p, R& a) {
                 if (!p.HoyAbierto()) return std::string("hoy está cerrado");
                 return p.Paquete(
                     "20", "FC",
                     p.Entrega20(p.SiguienteEntrega("03"), p.Hoy(), static_cast<long>(2000 + a() % 8000),
                                 a() % 2 ? "44444444A" : "55555555K"));
             }},
            {"paquete de entregas de un día cerrado", 2,
             [](L& p, R& a) {
                 const auto c = p.UltimoCierre();
                 if (!c) return std::string("no hay día cerrado");
                 return p.Paquete("20", "FC",
                                  p.Entrega20(p.SiguienteEntrega("03"), *c,
                                              static_cast<long>(2000 + a() % 8000), "44444444A"));
             }},
            {"paquete de entregas con un hueco", 1,
             [](L& p, R& a) {
                 if (!p.HoyAbierto()) return std::string("hoy está cerrado");
                 return p.PaqueteEntrega("03", p.SiguienteEntrega("03") + 1, p.Hoy(), a);
             }},
            {"paquete de entregas de mañana", 1,
             [](L& p, R& a) {
                 return p.PaqueteEntrega("03", p.SiguienteEntrega("03"), vb::DateAdd("d", 1, p.Hoy()), a);
             }},
            {"paquete de entregas de un día cerrado en un centro sin entregas posteriores", 1,
             [](L& p, R& a) {
                 const auto c = p.UltimoCierre();
                 if (!c) return std::string("no hay día cerrado");
                 if (p.Numero("SELECT Count(*) FROM Entregas WHERE Codigo_Centro_Recepcion = '04' AND "
                              "Fecha_Recepcion > " +
                              ado::SqlFecha(vb::Variant(*c))) > 0)
                     return std::string("el centro 04 tiene entregas posteriores");
                 return p.PaqueteEntrega("04", p.SiguienteEntrega("04"), *c, a);
             }},
            {"paquete de cultivadores sin solicitud", 1, [](L& p, R& a) { return p.PaqueteCultivadores(a); }},
            {"balas por el editor", 6, [](L& p, R& a) { return p.BalasPorEditor(p.Hoy(), 1 + a() % 3, a); }},
            {"bala por el editor del día de la última hoja", 2,
             [](L& p, R& a) {
                 const auto dia = p.DiaUltimaHoja("1");
                 if (!dia) return std::string("el tren 1 no tiene hojas");
                 return p.BalasPorEditor(*dia, 1, a);
             }},
            {"bala modificada por el editor al día de la última hoja", 1,
             [](L& p, R&) { return p.BalaAlDiaDeLaHoja(); }},
            {"balas en otro puesto", 2, [](L& p, R& a) { return p.BalasEnOtroPuesto(a); }},
            {"bala en otro puesto mientras se hace una hoja del Libro de Balas", 2,
             [](L& p, R& a) { return p.HojaConBalaEntretanto(a); }},
            {"paquete de balas", 4,
             [](L& p, R& a) {
                 std::vector<std::string> l;
                 const long primera = p.SiguienteBala("2");
                 const int n = 1 + static_cast<int>(a() % 3);
                 std::vector<BalaHecha> enviadas;
                 for (int i = 0; i < n; ++i) {
                     enviadas.push_back({"2", primera + i, "0", static_cast<long>(180 + a() % 100)});
                     l.push_back(BC(i + 1, "2", primera + i, "0", enviadas.back().peso, p.Hoy()));
                 }
                 return p.PaqueteBalas(l, enviadas);
             }},
            {"paquete de balas con restos de muestras", 1,
             [](L& p, R& a) {
                 const long numero = p.SiguienteBala("9");
                 const std::vector<BalaHecha> enviadas{{"9", numero, "1", static_cast<long>(200 + a() % 80)},
                                                       {"8", numero, "2", static_cast<long>(200 + a() % 80)}};
                 return p.PaqueteBalas({BC(1, "9", numero, "1", enviadas[0].peso, p.Hoy()),
                                        BC(2, "8", numero, "2", enviadas[1].peso, p.Hoy())},
                                       enviadas);
             }},
            {"paquete de movimientos de algodón", 2,
             [](L& p, R& a) {
                 return p.Paquete("21", "CA",
                                  {CA(1, p.Hoy(), a() % 2 ? "E" : "S", static_cast<long>(100 + a() % 900))});
             }},
            {"paquete de productos", 1,
             [](L& p, R& a) {
                 return p.Paquete("22", "CP", {CP(1, p.Hoy(), static_cast<long>(100 + a() % 900))});
             }},
            {"paquete de lotes", 1, [](L& p, R&) { return p.PaqueteLote(); }},
            {"hoja del Libro de Registro", 5, [](L& p, R& a) { return p.HojaRegistro(a); }},
            {"hoja del libro de algodón", 3, [](L& p, R&) { return p.HojaLibroAlgodon(); }},
            {"hoja del Libro de Balas", 4, [](L& p, R& a) { return p.HojaLibroBalas(a); }},
            {"hoja del libro de productos", 3, [](L& p, R&) { return p.HojaLibroProductos(); }},
            {"borrar la última entrega", 2, [](L& p, R&) { return p.BorrarUltimaEntrega(); }},
            {"borrar la última bala", 2, [](L& p, R& a) { return p.BorrarUltimaBala(a() % 2 ? "1" : "2"); }},
            {"borrar la última hoja del Libro de Balas", 1,
             [](L& p, R& a) { return p.BorrarUltimaHojaBalas(a); }},
            {"borrar la última hoja del Libro de Registro", 1,
             [](L& p, R&) { return p.BorrarUltimaHojaRegistro(); }},
            {"borrar un firmante", 1, [](L& p, R&) { return p.BorrarSegundoFirmante(); }},
            {"cierre del día", 4, [](L& p, R&) { return p.CierreDelDia(); }},
            {"exportar un paquete", 2,
             [](L&, R& a) {
                 static const char* tipos[] = {"01", "02", "04", "05"};
                 const std::string tipo = tipos[a() % 4];
                 return tipo + (vexa::ExportarPaquete(tipo, vexa::ParametrosPaqueteUnico()) ? " hecho"
                                                                                            : " no hecho");
             }},
            {"fichero diario", 2,
             [](L& p, R&) {
                 vexa::ReiniciarEstadoProceso();
                 if (vexa::ExportarFicheroDiario()) return std::string("hecho");
                 const auto& e = vexa::EstadoProcesoActual();
                 return "no hecho: " + (e.Incorrectas.empty() ? p.UltimoTexto() : e.Incorrectas.front());
             }},
            {"día siguiente", 5,
             [](L& p, R&) {
                 p.base.Reloj().Fijar(vb::DateAdd("h", 32, p.Hoy()));
                 return p.TextoDia(p.Hoy());
             }},
            // A week on: the closes then reach days whose bales' week is over, and their ways.
            {"semana siguiente", 1,
             [](L& p, R&) {
                 p.base.Reloj().Fijar(vb::DateAdd("h", 8, vb::DateAdd("d", 7, p.Hoy())));
                 return p.TextoDia(p.Hoy());
             }},
            {"hoja del libro de algodón del último día con apuntes sin hoja", 1,
             [](L& p, R&) { return p.HojaLibroAlgodon(true); }},
            {"hoja del libro de productos del último día con asientos sin hoja", 1,
             [](L& p, R&) { return p.HojaLibroProductos(true); }},
            {"apunte de algodón que una versión anterior dejó en el día de la última hoja", 1,
             [](L& p, R& a) { return p.ApunteDeVersionAnterior(false, a); }},
            {"asiento de semillas que una versión anterior dejó en el día de la última hoja", 1,
             [](L& p, R& a) { return p.ApunteDeVersionAnterior(true, a); }},
        };
    }

    // Plays one seed; the history and the broken statements when the books stop agreeing.
    std::string Jugar(unsigned semilla, const std::set<std::string>& pendientesJugados) {
        std::mt19937 azar(semilla);
        std::vector<Acto> actos;
        for (auto& a : Actos())
            if (!kActosPendientesDeArreglo.count(a.nombre) || pendientesJugados.count(a.nombre))
                actos.push_back(std::move(a));
        std::vector<int> pesos;
        for (const auto& a : actos) pesos.push_back(a.peso);
        std::discrete_distribution<int> eleccion(pesos.begin(), pesos.end());
        std::ostringstream historia;
        for (int paso = 1; paso <= kActosPorSemilla; ++paso) {
            const Acto& acto = actos[static_cast<std::size_t>(eleccion(azar))];
            std::string resultado;
            try {
                resultado = acto.hacer(*this, azar);
            } catch (const vb::ErrorVB& e) {
                resultado = "error " + std::to_string(e.numero) + ": " + e.descripcion;
            }
            base.Reloj().Avanzar(20 * 60);
            historia << "  " << paso << ". " << TextoDia(Hoy()) << " " << acto.nombre << ": " << resultado
                     << "\n";
            std::vector<std::string> fallos = ComprobarLibros(*vexa::ConexionBD, aceptadas);
            BalasComoSeGuardaron(fallos);
            if (vexa::ConexionBD->NivelTransaccion() != 0) fallos.push_back("Queda una transacción abierta.");
            for (const auto& e : usuario->errores) fallos.push_back("Ventana de error: " + e);
            usuario->errores.clear();
            fallos.insert(fallos.end(), caminosRotos.begin(), caminosRotos.end());
            caminosRotos.clear();
            if (!fallos.empty()) {
                std::string r = "Semilla " + std::to_string(semilla) +
                                " (repítala con VEXA_SEMILLA=" + std::to_string(semilla) +
                                "), tras el acto " + std::to_string(paso) + ":\n" + historia.str() +
                                "Los libros no cuadran:\n";
                for (const auto& f : fallos) r += "  - " + f + "\n";
                return r;
            }
        }
        if (const char* v = std::getenv("VEXA_HISTORIA"); v && std::string(v) == "1")
            std::cout << "Semilla " << semilla << ":\n" << historia.str();
        return {};
    }

    // ---- the states the ways' table builds, and its checks

    // Raw cotton brought on each day (a package a day, at 8 o'clock), then the clock on `hoy`.
    void AlgodonDe(const std::vector<vb::Fecha>& dias, vb::Fecha hoy) {
        for (const vb::Fecha d : dias) {
            base.Reloj().Fijar(vb::DateAdd("h", 8, d));
            Paquete("21", "CA", {CA(1, Hoy(), "E", 100L + vb::Day(d))});
        }
        base.Reloj().Fijar(vb::DateAdd("h", 8, hoy));
    }
    // An entry an older build left on no sheet.
    void ApunteSuelto(vb::Fecha dia) {
        Insertar("Contabilidad_Algodon", {{"Fecha_Asiento", vb::Variant(dia)},
                                          {"Entrada_Salida", "E"},
                                          {"Cantidad", vb::Variant(50L)},
                                          {"Id_Relacion_Entrada", vb::Variant(0.0)},
                                          {"Id_Libro_Contabilidad", vb::Variant(0.0)}});
    }
    void Semillas(int dia) { Semillas(F(dia, 10)); }
    void Semillas(vb::Fecha dia) {
        Insertar("Productos_Desmotacion", {{"Tipo_Producto", "S"},
                                           {"Numero_Albaran", "A1"},
                                           {"Produccion", "P"},
                                           {"Entrada_Salida", "S"},
                                           {"Fecha_Asiento", vb::Variant(dia)},
                                           {"Cantidad", vb::Variant(300L)},
                                           {"Numero_Balas", vb::Variant(0L)},
                                           {"Id_Libro_Productos", vb::Variant(0.0)}});
    }
    void HojaSemillas(int dia) {
        double id = 0;
        ASSERT_EQ(vexa::CrearHojaLibro(F(dia, 10), "S", "12345678Z", id), 0) << dia;
    }
    // The product's sheet of that day as an older build stored it, which made a by-product's sheet
    // while bales of the stands that post to it were on no bale-book sheet: its row written straight
    // in, carrying on from the product's last sheet, and the day's entries linked to it.
    void HojaProductosDeAntes(const std::string& letra, vb::Fecha dia) {
        const vexa::PrevisionHoja p = vexa::PreverHoja(letra, dia);
        std::vector<vb::Variant> a(4, vb::Variant(0L));
        ado::Recordset rs;
        rs.Open(
            "SELECT Acumulado_Anterior_Entradas + Total_Hoja_Entradas, Acumulado_Anterior_Salidas + "
            "Total_Hoja_Salidas, Acumulado_Balas_Entradas + Total_Balas_Entradas, Acumulado_Balas_Salidas + "
            "Total_Balas_Salidas FROM Libro_Productos_Desmotacion WHERE Tipo_Producto = ? ORDER BY "
            "Val(Numero_Hoja) DESC",
            *vexa::ConexionBD, ado::adOpenStatic, ado::adLockReadOnly, {vb::Variant(letra)});
        if (!rs.Eof())
            for (long k = 0; k < 4; ++k) a[k] = rs.Fields(k).Value();
        const double hoja = Insertar("Libro_Productos_Desmotacion",
                                     {{"Numero_Hoja", vb::Variant(p.numeroHoja)},
                                      {"Fecha", vb::Variant(dia)},
                                      {"Tipo_Producto", vb::Variant(letra)},
                                      {"Acumulado_Anterior_Entradas", a[0]},
                                      {"Acumulado_Anterior_Salidas", a[1]},
                                      {"Acumulado_Balas_Entradas", a[2]},
                                      {"Acumulado_Balas_Salidas", a[3]},
                                      {"Total_Hoja_Entradas", vb::Variant(p.dia.entradas)},
                                      {"Total_Hoja_Salidas", vb::Variant(p.dia.salidas)},
                                      {"Total_Balas_Entradas", vb::Variant(p.dia.balasEntradas)},
                                      {"Total_Balas_Salidas", vb::Variant(p.dia.balasSalidas)},
                                      {"Existencias", vb::Variant(vb::CLng(a[0]) - vb::CLng(a[1]))},
                                      {"Existencias_Balas", vb::Variant(vb::CLng(a[2]) - vb::CLng(a[3]))},
                                      {"Id_Personal_Desmotadora", vb::Variant(firmante)},
                                      {"Numero_Paquete_SSCC", vb::Variant(0L)}});
        vexa::ConexionBD->Execute(
            "UPDATE Productos_Desmotacion SET Id_Libro_Productos = ? WHERE Tipo_Producto = ? AND "
            "Fecha_Asiento >= ? AND Fecha_Asiento < ?",
            {vb::Variant(hoja), vb::Variant(letra), vb::Variant(dia), vb::Variant(vb::DateAdd("d", 1, dia))});
    }
    // The product's sheet of that day, done when the book has it.
    Intento LibroProductos(const std::string& letra, vb::Fecha dia) {
        if (Numero("SELECT Count(*) FROM Libro_Productos_Desmotacion WHERE Tipo_Producto = '" + letra +
                   "' AND Fecha = " + ado::SqlFecha(vb::Variant(dia))) > 0)
            return {true};
        double id = 0;
        std::string aviso;
        const int r = vexa::CrearHojaLibro(dia, letra, "12345678Z", id, &aviso);
        return IntentoLibro(r == 0, dia, letra, r, aviso);
    }
    // Every book sheet of the days up to `dia` made, through its way when refused, then the days
    // closed up to the one seven days after it.
    void CerrarSuSemana(vb::Fecha dia) {
        ado::Recordset rs;
        rs.Open(
            "SELECT DISTINCT '', Fecha_Asiento FROM Contabilidad_Algodon WHERE Id_Libro_Contabilidad = 0 "
            "AND Fecha_Asiento < ? UNION SELECT DISTINCT Tipo_Producto, Fecha_Asiento FROM "
            "Productos_Desmotacion WHERE (Id_Libro_Productos = 0 OR Id_Libro_Productos IS NULL) AND "
            "Fecha_Asiento < ? ORDER BY 2, 1",
            *vexa::ConexionBD, ado::adOpenStatic, ado::adLockReadOnly,
            {vb::Variant(vb::DateAdd("d", 1, dia)), vb::Variant(vb::DateAdd("d", 1, dia))});
        std::vector<std::pair<std::string, vb::Fecha>> hojas;
        for (; !rs.Eof(); rs.MoveNext())
            hojas.emplace_back(vb::Texto(rs.Fields(0).Value()),
                               vb::DateValue(vb::CDate(rs.Fields(1).Value())));
        for (const auto& [letra, d] : hojas) EXPECT_EQ(HojaDeUnCamino(d, letra), "") << letra;
        EXPECT_EQ(CerrarHasta(vb::DateAdd("d", 7, dia)), "");
        EXPECT_EQ(ComprobarLibros(*vexa::ConexionBD), std::vector<std::string>{});
    }
    // The clock at 8 o'clock of that day of October.
    void DiaDeTrabajo(int dia) { DiaDeTrabajo(F(dia, 10)); }
    // The gin kept every working day from `desde` to `hasta` but `festivos`: both centres' loads, its
    // bales, every book's sheets, the close and the daily file each evening.
    void DesmotadoraLlevada(vb::Fecha desde, vb::Fecha hasta, const std::set<vb::Fecha>& festivos) {
        pruebas::DesmotadoraAlDia gin(base.Reloj(),
                                      {firmante, transportista, cultivadores.front(), "01000001"},
                                      [this](int respuesta) { usuario->ResponderMsgBox(respuesta); });
        gin.Preparar((base.Carpeta() / "diarios").string(), true, "2023");
        gin.Llevar(desde, hasta, festivos);
        ASSERT_EQ(ComprobarLibros(*vexa::ConexionBD), std::vector<std::string>{});
        hojasLlevadas = pruebas::DesmotadoraAlDia::HojasDeProduccion();
    }
    // The bale-book sheet of that stand and number deleted as its window deletes it: done, or refused
    // with its words and ways.
    Intento IntentoBorrarHojaBalas(const std::string& tren, const std::string& hoja) {
        const vb::Variant id = Valor("SELECT Id FROM Hojas_Libro_Balas WHERE Tren_Desmotado = " +
                                     ado::SqlTexto(std::string_view(tren)) +
                                     " AND Numero_Hoja = " + ado::SqlTexto(std::string_view(hoja)));
        if (id.esNull() || id.esEmpty()) return {true};
        if (const auto r = vexa::BorrarHojaLibroBalas(vb::CDbl(id), vexa::TrenDelLibroBalas(true, tren)))
            return {false, std::to_string(r->mensaje) + " " + r->texto, r->salidas};
        return {true};
    }
    // Each sheet of the bale and products books of the kept gin but those of `dias` holds what it held.
    void HojasComoSeLlevaron(const std::set<vb::Fecha>& dias) {
        auto ahora = pruebas::DesmotadoraAlDia::HojasDeProduccion(), antes = hojasLlevadas;
        for (auto* h : {&ahora, &antes})
            std::erase_if(*h, [&](const auto& x) { return dias.count(x.first.first) > 0; });
        EXPECT_EQ(ahora, antes);
    }
    void DiaDeTrabajo(vb::Fecha dia) { base.Reloj().Fijar(vb::DateAdd("h", 8, dia)); }
    void Cerrado(int dia) { Insertar("Cierre_del_Dia", {{"Fecha_Cierre", vb::Variant(F(dia, 10))}}); }
    // The raw-cotton sheet of that day through its window, as the clerk asks it until no entry up to
    // that day is on no sheet.
    Intento LibroAlgodon(vb::Fecha dia) {
        if (Numero("SELECT Count(*) FROM Contabilidad_Algodon WHERE Id_Libro_Contabilidad = 0 AND "
                   "Fecha_Asiento < " +
                   ado::SqlFecha(vb::Variant(vb::DateAdd("d", 1, dia)))) == 0)
            return {true};
        const long antes = Numero("SELECT Count(*) FROM Libro_Contabilidad_Algodon");
        vexa::frmLibroContabilidadAlgodon f;
        f.Load();
        ventanas::PonerTexto(f.txtNumeroHoja, vexa::SiguienteNumeroHoja());
        f.GuardarHoja(dia, firmante);
        return IntentoLibro(Numero("SELECT Count(*) FROM Libro_Contabilidad_Algodon") > antes, dia, "");
    }
    Intento LibroSemillas(int dia) {
        if (Numero("SELECT Count(*) FROM Productos_Desmotacion WHERE Id_Libro_Productos = 0 AND "
                   "Fecha_Asiento < " +
                   ado::SqlFecha(vb::Variant(F(dia + 1, 10)))) == 0)
            return {true};
        double id = 0;
        std::string aviso;
        const int r = vexa::CrearHojaLibro(F(dia, 10), "S", "12345678Z", id, &aviso);
        return IntentoLibro(r == 0, F(dia, 10), "S", r, aviso);
    }
    // The close of the next day, done or refused with its way (bales, deliveries or book entries on no
    // sheet).
    Intento Cierre(vb::Fecha dia) {
        if (const auto c = UltimoCierre(); c && *c >= dia) return {true};
        Intento i;
        try {
            vexa::ComprobarDiaACerrar(dia, false);
        } catch (const vb::ErrorVB& e) {
            i.rechazo = e.descripcion;
            std::vector<vexa::HojaPosible> hojas;
            if (e.numero == vexa::RechazoEntregasSinRelacion) i.caminos = {vexa::SalidaEntregasSinHoja(dia)};
            if (e.numero == vexa::RechazoAsientosAlgodonSinLibro ||
                e.numero == vexa::RechazoAsientosProductosSinLibro)
                i.caminos = {vexa::SalidaAsientosSinHoja(dia)};
            if (e.numero == vexa::RechazoBalasSinHoja) {
                const auto balas = vexa::BalasSinHoja(vb::DateAdd("d", -7, dia), &hojas);
                i.caminos = {vexa::SalidaBalasSinHoja(balas, hojas, dia)};
            }
            return i;
        }
        i.hecho = vexa::AccionAñadirCierre();
        return i;
    }
    // The next close, which nothing on no sheet holds back: done, or no day with activity is left.
    void SiguienteCierre() {
        if (vexa::AccionAñadirCierre()) return;
        EXPECT_NE(UltimoTexto().find("No hay ningún día con actividad"), std::string::npos)
            << EnUnaLinea(UltimoTexto());
    }
    // The refused act, its way followed through the windows' functions, and the act again.
    void Probar(const std::string& nombre, const std::string& dice, bool bloqueado,
                const std::function<Intento()>& acto) {
        const Intento i = acto();
        ASSERT_FALSE(i.hecho) << nombre;
        const std::string dicho = EnUnaLinea(i.rechazo);
        EXPECT_NE(dicho.find(dice), std::string::npos) << nombre << ":\n" << dicho;
        ASSERT_EQ(i.caminos.size(), 1u) << dicho;
        if (bloqueado) {
            EXPECT_TRUE(i.caminos[0].actos.empty()) << i.caminos[0].Texto();
            EXPECT_FALSE(i.caminos[0].quien.empty());
            // The words the clerk reads say who alone can, as the way holds it.
            EXPECT_NE(dicho.find(EnUnaLinea(i.caminos[0].quien)), std::string::npos) << dicho;
            return;
        }
        for (std::size_t k = 0; k < i.caminos[0].actos.size(); ++k)
            EXPECT_EQ(HacerActo(i.caminos[0].actos[k]), "")
                << nombre << ", acto " << k + 1 << ": " << i.caminos[0].actos[k].Frase();
        EXPECT_TRUE(acto().hecho) << nombre << ": " << UltimoTexto();
        EXPECT_EQ(ComprobarLibros(*vexa::ConexionBD), std::vector<std::string>{}) << nombre;
    }

    std::map<std::pair<std::string, long>, BalaHecha> balasHechas;
    // The bale and products books' sheets as the kept gin left them.
    std::map<std::pair<vb::Fecha, std::string>, std::string> hojasLlevadas;
    SueltasAceptadas aceptadas;
    // The ways that led nowhere since the last check, and the days of the books' sheets a way deleted,
    // by book, to make them again.
    std::vector<std::string> caminosRotos;
    std::map<std::string, std::vector<vb::Fecha>> hojasBorradas;
    // A way that asks a book's sheet of a day that has one fails (by default such a sheet counts as made).
    bool hojasExactas = false;
    std::shared_ptr<UsuarioAlAzar> usuario;
    ado::Connection otra;
    double firmante = 0, segundoFirmante = 0, transportista = 0;
    std::vector<double> cultivadores;
    std::map<std::string, long> paquetes;
    long hojasAlgodon = 0;
    const std::string cifTransporte = "B" + std::string("1234567") + vexa::CalcularDigitoCif("1234567");
};

std::vector<unsigned> Semillas() {
    // "n" plays that seed; "a-b" the seeds from a to b.
    if (const char* s = std::getenv("VEXA_SEMILLA"); s && *s) {
        char* resto = nullptr;
        const auto desde = static_cast<unsigned>(std::strtoul(s, &resto, 10));
        const auto hasta =
            *resto == '-' ? static_cast<unsigned>(std::strtoul(resto + 1, nullptr, 10)) : desde;
        std::vector<unsigned> r;
        for (unsigned n = desde; n <= hasta; ++n) r.push_back(n);
        return r;
    }
    return std::vector<unsigned>(std::begin(kSemillas), std::end(kSemillas));
}
// The pending acts VEXA_ACTOS_PENDIENTES names ("todos", or names separated by ";") are played too.
std::set<std::string> PendientesJugados() {
    const char* s = std::getenv("VEXA_ACTOS_PENDIENTES");
    if (!s) return {};
    if (std::string(s) == "todos") return kActosPendientesDeArreglo;
    std::set<std::string> r;
    std::stringstream lista(s);
    for (std::string nombre; std::getline(lista, nombre, ';');) r.insert(nombre);
    return r;
}

// A raw-cotton sheet refused for entries of earlier days on no sheet names the sheets of those days,
// the earliest first; made through the window, they let the refused sheet be made.
TEST_F(LibrosCuadran, LaHojaDeAlgodonConApuntesAnterioresSinHojaDiceLasHojasQueHacer) {
    Campana();
    for (int d : {2, 3, 4}) {
        base.Reloj().Fijar(vb::DateAdd("h", 8, F(d, 10)));
        Paquete("21", "CA", {CA(1, Hoy(), "E", 100L * d)});
    }
    base.Reloj().Fijar(vb::DateAdd("h", 8, F(5, 10)));
    EXPECT_NE(HojaAlgodon(F(4, 10), "hace"), "");
    const std::string dicho = EnUnaLinea(usuario->textos.back());
    EXPECT_NE(dicho.find("Existen apuntes en el libro con fecha anterior y que no pertenecen a ninguna "
                         "hoja.  Antes, por este orden, haga la hoja del Libro de Contabilidad de "
                         "Algodón Bruto del 02/10/2023 y haga la hoja del Libro de Contabilidad de "
                         "Algodón Bruto del 03/10/2023."),
              std::string::npos)
        << dicho;
    const vexa::CaminoSalida camino = vexa::oLibroContabilidadAlgodon->SalidaApuntesAnteriores(F(4, 10));
    ASSERT_EQ(camino.actos.size(), 2u);
    for (const auto& a : camino.actos) EXPECT_EQ(HacerActo(a), "");
    EXPECT_EQ(HojaAlgodon(F(4, 10), "hace"), "");
    EXPECT_TRUE(vexa::oLibroContabilidadAlgodon->SalidaApuntesAnteriores(F(5, 10)).Vacio());
    EXPECT_EQ(ComprobarLibros(*vexa::ConexionBD), std::vector<std::string>{});
}

// ---- the ways of the books' refusals that delete later sheets, take bales out of a lot, or close

// One irregular state of a gin: how it is built, the refused act (tried again after the way), the
// words its refusal must say and, when no act of the program mends it, no acts.
struct CasoCamino {
    const char* nombre;
    std::function<void(LibrosCuadran&)> preparar;
    std::function<LibrosCuadran::Intento(LibrosCuadran&)> acto;
    std::string dice;
    bool bloqueado = false;
    bool primerCamino = false;  // of the alternatives, the first (the one that keeps the clerk's data)
    bool cerrar = false;        // then the next close, which nothing on no sheet holds back
    std::function<void(LibrosCuadran&)> comprobar = {};  // what else the way must have left
};

class CaminosDeLosLibros : public LibrosCuadran, public ::testing::WithParamInterface<CasoCamino> {};

TEST_P(CaminosDeLosLibros, LlevanDelRechazoAlActoYAlCierre) {
    Campana();
    const CasoCamino& c = GetParam();
    c.preparar(*this);
    Probar(c.nombre, c.dice, c.bloqueado, [&] {
        Intento i = c.acto(*this);
        if (c.primerCamino && i.caminos.size() > 1) i.caminos.resize(1);
        return i;
    });
    if (c.cerrar) SiguienteCierre();
    if (c.comprobar) c.comprobar(*this);
}

const std::string kAlgodonBruto = "del Libro de Contabilidad de Algodón Bruto";
const std::string kLibroSemillas = "del Libro de Productos de Desmotación de SEMILLAS";

// The refused acts the rows ask.
LibrosCuadran::Intento LibroAlgodonDel(LibrosCuadran& p, int dia) {
    return p.LibroAlgodon(F(dia, 10));
}
LibrosCuadran::Intento HojaBalasDel2(LibrosCuadran& p) {
    return p.IntentoHojaBalas("1", F(2, 10));
}
// Raw cotton of those days booked day by day, then an entry an older build left on a day among them.
void AlgodonConApunteSuelto(LibrosCuadran& p, const std::vector<vb::Fecha>& dias,
                            const std::vector<vb::Fecha>& hojas, vb::Fecha suelto, vb::Fecha hoy) {
    p.AlgodonDe(dias, hoy);
    for (const vb::Fecha d : hojas) ASSERT_EQ(p.HojaAlgodon(d, "hace"), "");
    p.ApunteSuelto(suelto);
}
// The same, on days of October.
void AlgodonConApunteSuelto(LibrosCuadran& p, const std::vector<int>& dias, const std::vector<int>& hojas,
                            int suelto, int hoy) {
    const auto octubre = [](const std::vector<int>& d) {
        std::vector<vb::Fecha> f;
        for (int x : d) f.push_back(F(x, 10));
        return f;
    };
    AlgodonConApunteSuelto(p, octubre(dias), octubre(hojas), F(suelto, 10), F(hoy, 10));
}
// Seeds of those days, each with its sheet, then a later exit of `suelto` on no sheet.
void SemillasConAsientoSuelto(LibrosCuadran& p, const std::vector<int>& hojas, int suelto) {
    p.DiaDeTrabajo(6);
    for (int d : hojas) {
        p.Semillas(d);
        p.HojaSemillas(d);
    }
    p.Semillas(suelto);
}
// Three bales of stand 1 of the 2nd, read the next day.
void TresBalas(LibrosCuadran& p) {
    std::mt19937 azar(1);
    p.BalasPorClase(*vexa::ConexionBD, "1", 3, azar, F(2, 10));
    p.DiaDeTrabajo(3);
}
// Bale 01100002 of those given the 3rd, then the stand's bales put in a lot by a package.
void BalaDeOtroDiaEnLote(LibrosCuadran& p) {
    TresBalas(p);
    vexa::ConexionBD->Execute("UPDATE Balas SET Fecha_Creacion = ? WHERE Numero_Bala = '00002'",
                              {vb::Variant(F(3, 10))});
    ASSERT_EQ(p.PaqueteLote(), "X1400001.E01 cargado");
}
// The lot's bales on a sheet, the moved one put back in the lot.
void LoteEnHoja(LibrosCuadran& p) {
    EXPECT_EQ(p.Numero("SELECT Count(*) FROM Balas WHERE Id_Lote <> 0 AND Id_Hoja_Libro_Balas <> 0"), 2);
}
// Three bales of stand 1 of `dia` (the 2nd) on its sheet 0001 (and, with `antes`, what is done next), then
// bale 4 of that day stored after that sheet, as an older build stored it; the day six days after closed,
// the clock ten days after.
void BalaTardiaConHoja(LibrosCuadran& p, const std::function<void()>& antes, vb::Fecha dia = F(2, 10)) {
    const auto mas = [&](int n) { return vb::DateAdd("d", n, dia); };
    p.DiaDeTrabajo(dia);
    std::mt19937 azar(1);
    p.BalasPorClase(*vexa::ConexionBD, "1", 3, azar, dia);
    p.DiaDeTrabajo(mas(1));
    ASSERT_TRUE(p.IntentoHojaBalas("1", dia).hecho);
    if (antes) antes();
    std::mt19937 otra(2);
    p.BalasPorClase(*vexa::ConexionBD, "1", 1, otra, mas(1));
    vexa::ConexionBD->Execute("UPDATE Balas SET Fecha_Creacion = ? WHERE Numero_Bala = '00004'",
                              {vb::Variant(dia)});
    p.Insertar("Cierre_del_Dia", {{"Fecha_Cierre", vb::Variant(mas(6))}});
    p.DiaDeTrabajo(mas(10));
}
void BalaTardia(LibrosCuadran& p) {
    BalaTardiaConHoja(p, {});
}
// The bale deleted, sheet 0001 holding the other three and the raw-cotton book its one sheet of the 2nd
// (made by the words after the deletion, or left as it was).
void TresBalasEnLaHoja(LibrosCuadran& p) {
    EXPECT_EQ(p.Numero("SELECT Count(*) FROM Balas WHERE Tren_Desmotado = '1'"), 3);
    EXPECT_EQ(p.Numero("SELECT Numero_Balas_Hoja FROM Hojas_Libro_Balas WHERE Numero_Hoja = '0001'"), 3);
    EXPECT_EQ(p.Numero("SELECT Count(*) FROM Libro_Contabilidad_Algodon"), 1);
}
// The close of `dia` refused for bales on no sheet, with the other branch its words offer: deleting the
// bales whose reason offers it, then what the lines after it say.
LibrosCuadran::Intento CierreBorrando(LibrosCuadran& p, vb::Fecha dia) {
    LibrosCuadran::Intento i = p.Cierre(dia);
    if (!i.hecho) {
        std::vector<vexa::HojaPosible> hojas;
        const auto balas = vexa::BalasSinHoja(vb::DateAdd("d", -7, dia), &hojas);
        i.caminos = vexa::SalidasBorrandoBalas(balas, hojas, dia);
    }
    return i;
}
// The close of the 9th refused for the late bale `preparar` stores, the branch that deletes it followed
// word for word to the close.
CasoCamino TardiaBorrada(const char* nombre, std::function<void(LibrosCuadran&)> preparar, std::string dice,
                         vb::Fecha cierre = F(9, 10)) {
    return CasoCamino{nombre,
                      std::move(preparar),
                      [cierre](LibrosCuadran& p) { return CierreBorrando(p, cierre); },
                      std::move(dice),
                      false,
                      false,
                      true,
                      TresBalasEnLaHoja};
}
// The close of `dia` refused for bales on no sheet, with the branches its words offer taken for the reasons
// `borradas` (by their order in the words; the others kept): their bales deleted, then the acts every
// other branch also takes, in the words' order.
LibrosCuadran::Intento CierreBorrandoRazones(LibrosCuadran& p, vb::Fecha dia,
                                             std::vector<std::size_t> borradas) {
    using T = vexadat::ActoSalida::Tipo;
    LibrosCuadran::Intento i = CierreBorrando(p, dia);
    if (i.hecho || i.caminos.empty()) return i;
    vexadat::CaminoSalida uno;
    for (const std::size_t k : borradas)
        for (const auto& a : i.caminos.at(k).actos)
            if (a.tipo == T::BorrarBala) uno.actos.push_back(a);
    for (const auto& a : i.caminos.at(borradas.front()).actos) {
        const auto en = [&](const vexadat::CaminoSalida& c) {
            return std::find(c.actos.begin(), c.actos.end(), a) != c.actos.end();
        };
        bool todas = a.tipo != T::BorrarBala;
        for (std::size_t k = 0; todas && k < i.caminos.size(); ++k)
            todas =
                std::find(borradas.begin(), borradas.end(), k) != borradas.end() ? en(i.caminos[k]) : true;
        if (todas) uno.actos.push_back(a);
    }
    i.caminos = {uno};
    return i;
}
// A late bale of stand 1 and one of stand 2 of the 2nd, each after its stand's sheet 0001, the raw-cotton
// book's sheet of the 2nd made; the 8th closed, the clock on the 12th.
void DosBalasTardiasConLibro(LibrosCuadran& p) {
    p.hojasExactas = true;
    p.DiaDeTrabajo(F(2, 10));
    std::mt19937 azar(1);
    for (const char* tren : {"1", "2"}) p.BalasPorClase(*vexa::ConexionBD, tren, 3, azar, F(2, 10));
    p.DiaDeTrabajo(F(3, 10));
    for (const char* tren : {"1", "2"}) ASSERT_TRUE(p.IntentoHojaBalas(tren, F(2, 10)).hecho);
    ASSERT_TRUE(p.LibroAlgodon(F(2, 10)).hecho);
    std::mt19937 otra(2);
    for (const char* tren : {"1", "2"}) p.BalasPorClase(*vexa::ConexionBD, tren, 1, otra, F(3, 10));
    vexa::ConexionBD->Execute("UPDATE Balas SET Fecha_Creacion = ? WHERE Numero_Bala = '00004'",
                              {vb::Variant(F(2, 10))});
    p.Insertar("Cierre_del_Dia", {{"Fecha_Cierre", vb::Variant(F(8, 10))}});
    p.DiaDeTrabajo(F(12, 10));
}
// A close of that day, as the close stored it.
void CerradoEl(LibrosCuadran& p, vb::Fecha dia) {
    p.Insertar("Cierre_del_Dia", {{"Fecha_Cierre", vb::Variant(dia)}});
}
const std::string kCerrarlo = "Para cerrarlo, por este orden: 1. ";
// Raw cotton of `dia` on no sheet once `cerrado` is closed, the clock on `hoy`: the close of `cierre`
// (the week after it) names the entries and that day's raw-cotton sheet, then itself.
CasoCamino CierreConAlgodonDe(const char* nombre, vb::Fecha dia, vb::Fecha cerrado, vb::Fecha cierre,
                              vb::Fecha hoy) {
    const auto d = [](vb::Fecha f) { return vb::Format(vb::Variant(f), "dd/mm/yyyy"); };
    return CasoCamino{nombre,
                      [=](LibrosCuadran& p) {
                          p.AlgodonDe({dia}, hoy);
                          CerradoEl(p, cerrado);
                      },
                      [=](LibrosCuadran& p) { return p.Cierre(cierre); },
                      "El apunte sin hoja del Libro de Contabilidad de Algodón Bruto: del " + d(dia) + ". " +
                          kCerrarlo + "Haga la hoja " + kAlgodonBruto + " del " + d(dia) +
                          ". 2. Cierre el día " + d(cierre) + " en Cierre del Día.",
                      false,
                      false,
                      true};
}
// The season of the 2023 campaign, from 1 September; raw cotton of the 2nd, with `cerrado` booked on its
// sheet, the 8th closed and the clock on the 12th; then an entry an older build stored on 15 August on
// no sheet: raw cotton, or seeds (`semillas`).
void ApunteDeAntesDeLaCampana(LibrosCuadran& p, bool semillas, bool cerrado) {
    vexa::ConexionBD->Execute("UPDATE Configuracion_VEXA_Desmotadora SET Campaña = '2023'");
    p.Configurar();
    p.AlgodonDe({F(2, 10)}, F(3, 10));
    if (cerrado) {
        ASSERT_EQ(p.HojaAlgodon(F(2, 10), "hace"), "");
        CerradoEl(p, F(8, 10));
        p.DiaDeTrabajo(12);
    }
    if (semillas)
        p.Semillas(F(15, 8));
    else
        p.ApunteSuelto(F(15, 8));
}
const std::string kCorrijaApuntes =
    "orrija en Contabilidad Algodón Sin Desmotar la fecha de los apuntes sin hoja " + kAlgodonBruto +
    " del 15/08/2023 (o bórrelos si sobran)";
// The 2nd closed and the deliveries of the 3rd (and 4th) made by reception.
void EntregasTras(LibrosCuadran& p, const std::vector<int>& dias, int hoy) {
    std::mt19937 azar(1);
    p.Cerrado(2);
    for (int d : dias) {
        p.DiaDeTrabajo(d);
        p.EntregaPorClase(*vexa::ConexionBD, azar);
    }
    p.DiaDeTrabajo(hoy);
}

// Every close by its day of the month, with the daily file that sent it.
std::string CierresYFicheros() {
    std::string cierres;
    for (const auto& [dia, paquete] : pruebas::DesmotadoraAlDia::Cierres())
        cierres += vb::Format(vb::Variant(dia), "dd") + "/" + std::to_string(paquete) + " ";
    return cierres;
}
// The gin kept to Friday and closed on Monday: every earlier close keeps the daily file that sent it.
void CierresConSuFichero(LibrosCuadran&) {
    EXPECT_EQ(CierresYFicheros(), "02/1 03/2 04/3 06/4 09/0 ");
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CaminosDeLosLibros,
    ::testing::Values(
        // An entry on a day no sheet may bear: the way names the entry, never that day's sheet.
        CasoCamino{"apunte de antes de la campaña ante la hoja de algodón",
                   [](LibrosCuadran& p) { ApunteDeAntesDeLaCampana(p, false, false); },
                   [](LibrosCuadran& p) { return LibroAlgodonDel(p, 2); }, "Antes, c" + kCorrijaApuntes + ".",
                   false, false, true},
        CasoCamino{"apunte de antes de la campaña ante el cierre, tras días cerrados",
                   [](LibrosCuadran& p) { ApunteDeAntesDeLaCampana(p, false, true); },
                   [](LibrosCuadran& p) { return p.Cierre(F(9, 10)); },
                   "El apunte sin hoja del Libro de Contabilidad de Algodón Bruto: del 15/08/2023. " +
                       kCerrarlo + "C" + kCorrijaApuntes +
                       ". 2. Cierre el día 09/10/2023 en Cierre del Día."},
        CasoCamino{
            "asiento de semillas de antes de la campaña ante su hoja",
            [](LibrosCuadran& p) { ApunteDeAntesDeLaCampana(p, true, false); },
            [](LibrosCuadran& p) { return p.LibroSemillas(2); },
            "Antes, corrija en Contabilidad Productos de la Desmotación la fecha de los apuntes sin hoja " +
                kLibroSemillas + " del 15/08/2023 (o bórrelos si sobran).",
            false, false, true},
        CasoCamino{"asiento de semillas de antes de la campaña ante el cierre, tras días cerrados",
                   [](LibrosCuadran& p) { ApunteDeAntesDeLaCampana(p, true, true); },
                   [](LibrosCuadran& p) { return p.Cierre(F(9, 10)); },
                   "Corrija en Contabilidad Productos de la Desmotación la fecha de los apuntes sin hoja " +
                       kLibroSemillas +
                       " del 15/08/2023 (o bórrelos si sobran). 2. Cierre el día 09/10/2023"},
        // Raw cotton of 2 to 5 booked up to 4; an older build left an entry of 3 on no sheet.
        CasoCamino{"apunte suelto de un día entre hojas del libro de algodón",
                   [](LibrosCuadran& p) {
                       AlgodonConApunteSuelto(p, {2, 3, 4, 5}, {2, 3, 4}, 3, 6);
                   },
                   [](LibrosCuadran& p) { return LibroAlgodonDel(p, 5); },
                   "Antes, por este orden, borre las hojas con fecha 03/10/2023 o posterior " +
                       kAlgodonBruto + ", haga la hoja " + kAlgodonBruto + " del 03/10/2023 y haga la hoja " +
                       kAlgodonBruto + " del 04/10/2023."},
        // A day with nothing between the sheets, and the entry left on the book's first day.
        CasoCamino{"apunte suelto del primer día, con un día sin nada entre hojas",
                   [](LibrosCuadran& p) {
                       AlgodonConApunteSuelto(p, {2, 4, 5}, {2, 4}, 2, 6);
                   },
                   [](LibrosCuadran& p) { return LibroAlgodonDel(p, 5); },
                   "borre las hojas con fecha 02/10/2023 o posterior " + kAlgodonBruto + ", haga la hoja " +
                       kAlgodonBruto + " del 02/10/2023 y haga la hoja " + kAlgodonBruto +
                       " del 04/10/2023."},
        // The entry left on the day of the last sheet: that day's sheet, asked again, says the way.
        CasoCamino{
            "apunte suelto del día de la última hoja",
            [](LibrosCuadran& p) {
                AlgodonConApunteSuelto(p, {2, 3}, {2, 3}, 3, 6);
            },
            [](LibrosCuadran& p) { return LibroAlgodonDel(p, 3); },
            "para esa fecha.  Antes, por este orden, borre las hojas con fecha 03/10/2023 o posterior " +
                kAlgodonBruto + " y haga la hoja " + kAlgodonBruto + " del 03/10/2023."},
        // The sheet to delete is of a day the close has made final.
        CasoCamino{"apunte suelto antes de una hoja de un día cerrado",
                   [](LibrosCuadran& p) {
                       AlgodonConApunteSuelto(p, {2, 3, 20}, {2, 3}, 2, 21);
                       p.Cerrado(10);
                   },
                   [](LibrosCuadran& p) { return LibroAlgodonDel(p, 20); },
                   "La hoja 0002 " + kAlgodonBruto +
                       ", del 03/10/2023, es de un día cerrado y no puede borrarse para hacer antes la del "
                       "02/10/2023: solo la Orvania",
                   true},
        // The season's first day, and its last (29 February of a leap year), each left with an entry.
        CasoCamino{
            "apunte suelto del primer día de la temporada",
            [](LibrosCuadran& p) {
                AlgodonConApunteSuelto(p, {F(1, 9), F(2, 9), F(4, 9)}, {F(1, 9), F(2, 9)}, F(1, 9), F(5, 9));
            },
            [](LibrosCuadran& p) { return p.LibroAlgodon(F(4, 9)); },
            "borre las hojas con fecha 01/09/2023 o posterior " + kAlgodonBruto + ", haga la hoja " +
                kAlgodonBruto + " del 01/09/2023 y haga la hoja " + kAlgodonBruto + " del 02/09/2023."},
        CasoCamino{
            "apunte suelto del último día de la temporada",
            [](LibrosCuadran& p) {
                const std::vector<vb::Fecha> dias{F(27, 2, 2024), F(28, 2, 2024), F(29, 2, 2024)};
                AlgodonConApunteSuelto(p, dias, dias, F(28, 2, 2024), F(1, 3, 2024));
            },
            [](LibrosCuadran& p) { return p.LibroAlgodon(F(29, 2, 2024)); },
            "para esa fecha.  Antes, por este orden, borre las hojas con fecha 28/02/2024 o posterior " +
                kAlgodonBruto + ", haga la hoja " + kAlgodonBruto + " del 28/02/2024 y haga la hoja " +
                kAlgodonBruto + " del 29/02/2024."},
        // Seeds of 2 and 3 booked; an older build left an exit of 2 on no sheet; a day with nothing
        // (4) before the refused one.
        CasoCamino{"asiento suelto de semillas entre hojas",
                   [](LibrosCuadran& p) {
                       SemillasConAsientoSuelto(p, {2, 3}, 2);
                       p.Semillas(5);
                   },
                   [](LibrosCuadran& p) { return p.LibroSemillas(5); },
                   "borre las hojas con fecha 02/10/2023 o posterior " + kLibroSemillas + ", haga la hoja " +
                       kLibroSemillas + " del 02/10/2023 y haga la hoja " + kLibroSemillas +
                       " del 03/10/2023."},
        // A late exit of the day of the last sheet.
        CasoCamino{"asiento de semillas tardío del día de la última hoja",
                   [](LibrosCuadran& p) { SemillasConAsientoSuelto(p, {3}, 3); },
                   [](LibrosCuadran& p) { return p.LibroSemillas(3); },
                   "borre las hojas con fecha 03/10/2023 o posterior " + kLibroSemillas + " y haga la hoja " +
                       kLibroSemillas + " del 03/10/2023."},
        // A late exit of a day between two sheets, on none: that day's sheet would come out of order.
        CasoCamino{"asiento de semillas de un día entre hojas, sin hoja",
                   [](LibrosCuadran& p) {
                       SemillasConAsientoSuelto(p, {2, 4}, 3);
                   },
                   [](LibrosCuadran& p) { return p.LibroSemillas(3); },
                   "La última hoja " + kLibroSemillas +
                       " es de fecha 04/10/2023. No puede añadirse una hoja de fecha anterior. Antes, por "
                       "este orden, borre las hojas con fecha 03/10/2023 o posterior " +
                       kLibroSemillas + ", haga la hoja " + kLibroSemillas +
                       " del 03/10/2023 y haga la hoja " + kLibroSemillas + " del 04/10/2023."},
        // A bale of a later day among the day's run, in a lot: taken out, its date changed, put back.
        CasoCamino{
            "bala de otro día en un lote, entre las del día", BalaDeOtroDiaEnLote, HojaBalasDel2,
            "Antes, por este orden, saque la bala 01100002 del lote 011001, cambie la fecha de la bala "
            "01100002 al 02/10/2023 (Modificar Bala), haga la hoja del Libro de Balas del tren 1 del "
            "02/10/2023 y vuelva a meter la bala 01100002 en el lote 011001.",
            false, true, false, LoteEnHoja},
        // A bale an older build deleted from the middle of its day's run: entered again with its day.
        CasoCamino{
            "bala borrada del medio de su día",
            [](LibrosCuadran& p) {
                TresBalas(p);
                vexa::ConexionBD->Execute("DELETE FROM Balas WHERE Numero_Bala = '00002'");
                p.balasHechas.erase({"1", 2});
            },
            HojaBalasDel2,
            "Antes, por este orden, añada en Balas con fecha 02/10/2023 la bala 01100002 y haga la hoja "
            "del Libro de Balas del tren 1 del 02/10/2023.",
            false, true},
        // Bales of the week's first day on no sheet: their sheet and those of the books it posts to,
        // then the close.
        CasoCamino{
            "balas sin hoja al cerrar su semana",
            [](LibrosCuadran& p) {
                std::mt19937 azar(1);
                p.BalasPorClase(*vexa::ConexionBD, "1", 2, azar, F(2, 10));
                p.Cerrado(8);
                p.DiaDeTrabajo(12);
            },
            [](LibrosCuadran& p) { return p.Cierre(F(9, 10)); },
            "Cree en el Libro de Balas la hoja del tren 1 del 02/10/2023. Después, por este orden, haga la "
            "hoja " +
                kAlgodonBruto +
                " del 02/10/2023, haga la hoja del Libro de Productos de Desmotación de FIBRA del "
                "02/10/2023, haga la hoja " +
                kLibroSemillas + " del 02/10/2023 y cierre el día 09/10/2023 en Cierre del Día.",
            false, false, true},
        // The same bale in a lot when its week is closed: its own acts, then its sheet and the books',
        // then the close.
        CasoCamino{
            "bala de otro día en un lote, entre las del día, al cerrar su semana",
            [](LibrosCuadran& p) {
                BalaDeOtroDiaEnLote(p);
                p.Cerrado(8);
                p.DiaDeTrabajo(12);
            },
            [](LibrosCuadran& p) { return p.Cierre(F(9, 10)); },
            "Saque la bala 01100002 del lote 011001 y cambie la fecha de la bala 01100002 al 02/10/2023 "
            "(Modificar Bala). Hecho lo anterior, cree en el Libro de Balas la hoja del tren 1 del "
            "02/10/2023. Después, por este orden, "
            "vuelva a meter la bala 01100002 en el lote 011001, haga la hoja " +
                kAlgodonBruto +
                " del 02/10/2023, haga la hoja del Libro de Productos de Desmotación de FIBRA del "
                "02/10/2023, haga la hoja " +
                kLibroSemillas + " del 02/10/2023 y cierre el día 09/10/2023 en Cierre del Día.",
            false, false, true, LoteEnHoja},
        // A late bale of a booked day: its day's sheet deleted and made again, then the close.
        CasoCamino{"bala tardía de un día con hoja, al cerrar su semana", BalaTardia,
                   [](LibrosCuadran& p) { return p.Cierre(F(9, 10)); },
                   "Borre en el Libro de Balas la hoja 0001 del tren 1 y vuelva a crearla, o borre la bala "
                   "01100004. Después, por este orden, haga la hoja " +
                       kAlgodonBruto + " del 02/10/2023",
                   false, false, true},
        // A gin kept every working day (a holiday among them), closed and sent to Friday; on Monday a
        // bale of Tuesday turns up, stored as an older build stored it. Its sheet's way, followed, reaches
        // Monday's close with the books agreeing and every earlier close keeping its daily file.
        CasoCamino{
            "bala tardía en una desmotadora llevada al día, a su hoja y al cierre del lunes",
            [](LibrosCuadran& p) {
                p.DesmotadoraLlevada(F(2, 10), F(6, 10), {F(5, 10)});
                p.DiaDeTrabajo(9);
                std::mt19937 azar(5);
                p.BalasPorClase(*vexa::ConexionBD, "1", 1, azar, F(9, 10));
                const long ultima = p.SiguienteBala("1") - 1;
                vexa::ConexionBD->Execute(
                    "UPDATE Balas SET Fecha_Creacion = ? WHERE Tren_Desmotado = '1' AND Numero_Bala = ?",
                    {vb::Variant(F(3, 10)), vb::Variant(LibrosCuadran::Cifras(ultima, "00000"))});
            },
            [](LibrosCuadran& p) { return p.IntentoHojaBalas("1", F(3, 10)); },
            "La bala 01100013: la hoja 0002 del Libro de Balas ya recoge las balas del tren 1 del "
            "03/10/2023, y una hoja no cambia; su número sigue a la última bala de la hoja 0004, la última "
            "del tren 1",
            false, false, true, CierresConSuFichero},
        // The same gin on Monday: a load and bales typed and none of the day's sheets made, the close
        // refused for the load alone (the bales' sheets have their week); its way, followed, closes
        // Monday with the books agreeing and every earlier close keeping its daily file.
        CasoCamino{
            "cierre del lunes sin hojas en una desmotadora llevada al día",
            [](LibrosCuadran& p) {
                p.DesmotadoraLlevada(F(2, 10), F(6, 10), {F(5, 10)});
                p.DiaDeTrabajo(9);
                std::mt19937 azar(7);
                p.EntregaPorClase(*vexa::ConexionBD, azar);
                p.BalasPorClase(*vexa::ConexionBD, "1", 2, azar, F(9, 10));
                p.DiaDeTrabajo(10);
            },
            [](LibrosCuadran& p) { return p.Cierre(F(9, 10)); },
            "La entrega sin hoja del Libro de Registro de Entradas: 01000009 del 09/10/2023. Para cerrarlo, "
            "por este orden: 1. Haga la hoja del Libro de Registro de Entradas del 09/10/2023. 2. Cierre el "
            "día "
            "09/10/2023 en Cierre del Día.",
            false, false, false, CierresConSuFichero},
        // The same gin kept a second week, Wednesday a holiday: that empty day, a week after a worked one,
        // was closed and sent on Thursday evening before Thursday. On the Monday after, the same load
        // with no sheet: its way closes Monday, and every day up to Friday keeps its close and its file.
        CasoCamino{
            "cierre del lunes sin hojas tras una semana con un festivo el miércoles",
            [](LibrosCuadran& p) {
                p.DesmotadoraLlevada(F(2, 10), F(13, 10), {F(5, 10), F(11, 10)});
                EXPECT_EQ(CierresYFicheros(), "02/1 03/2 04/3 06/4 09/5 10/6 11/7 12/8 13/9 ");
                p.DiaDeTrabajo(16);
                std::mt19937 azar(7);
                p.EntregaPorClase(*vexa::ConexionBD, azar);
                p.DiaDeTrabajo(17);
            },
            [](LibrosCuadran& p) { return p.Cierre(F(16, 10)); },
            "La entrega sin hoja del Libro de Registro de Entradas: 01000017 del 16/10/2023. Para cerrarlo, "
            "por este orden: 1. Haga la hoja del Libro de Registro de Entradas del 16/10/2023. 2. Cierre el "
            "día 16/10/2023 en Cierre del Día.",
            false, false, false,
            [](LibrosCuadran& p) {
                EXPECT_EQ(CierresYFicheros(), "02/1 03/2 04/3 06/4 09/5 10/6 11/7 12/8 13/9 16/0 ");
                p.HojasComoSeLlevaron({});
            }},
        // The same gin on Monday: a bale an older build stored with a day before the season, numbered
        // after Friday's last. The close names it with its way, the date corrected in Modificar Bala (or
        // the bale deleted); followed, Monday closes and no sheet of the kept days changes.
        CasoCamino{
            "bala de antes de la temporada en una desmotadora llevada al día, al cierre del lunes",
            [](LibrosCuadran& p) {
                p.DesmotadoraLlevada(F(2, 10), F(6, 10), {F(5, 10)});
                p.DiaDeTrabajo(9);
                std::mt19937 azar(5);
                p.BalasPorClase(*vexa::ConexionBD, "1", 1, azar, F(9, 10));
                vexa::ConexionBD->Execute(
                    "UPDATE Balas SET Fecha_Creacion = ? WHERE Tren_Desmotado = '1' AND Numero_Bala = "
                    "'00013'",
                    {vb::Variant(F(15, 8))});
            },
            [](LibrosCuadran& p) { return p.Cierre(F(9, 10)); },
            "Ningún Libro de Balas puede recoger 01100013: su fecha del 15/08/2023 es anterior a la "
            "campaña 2023, que empieza el 01/09/2023: los libros de la campaña no recogen ese día. Corrija "
            "en Modificar Bala la fecha de la bala 01100013, del 15/08/2023 (o bórrela si sobra).",
            false, false, false,
            [](LibrosCuadran& p) {
                CierresConSuFichero(p);
                p.HojasComoSeLlevaron({});
            }},
        // The same gin on Monday: two bales of Friday stored after Friday's sheet, and one of Monday.
        // Monday's sheet is refused naming both with one way, said once: Friday's sheets deleted and
        // made again with them. Followed, Monday's sheet is made and Monday closes; no sheet of the
        // other days changes.
        CasoCamino{
            "dos balas del viernes tras su hoja en una desmotadora llevada al día, ante la hoja del lunes",
            [](LibrosCuadran& p) {
                p.DesmotadoraLlevada(F(2, 10), F(6, 10), {F(5, 10)});
                p.DiaDeTrabajo(9);
                std::mt19937 azar(5);
                p.BalasPorClase(*vexa::ConexionBD, "1", 3, azar, F(9, 10));
                vexa::ConexionBD->Execute(
                    "UPDATE Balas SET Fecha_Creacion = ? WHERE Tren_Desmotado = '1' AND Numero_Bala IN "
                    "('00013', '00014')",
                    {vb::Variant(F(6, 10))});
            },
            [](LibrosCuadran& p) { return p.IntentoHojaBalas("1", F(9, 10)); },
            "Las balas 01100013 a 01100014 del 06/10/2023 no están en ninguna hoja: ", false, false, true,
            [](LibrosCuadran& p) {
                CierresConSuFichero(p);
                p.HojasComoSeLlevaron({F(6, 10), F(9, 10)});
            }},
        // The same gin on Monday: Wednesday's sheet of stand 1 deleted, which is not the stand's last.
        // The way deletes the other books' sheets that hold its entries and Friday's, and Friday's
        // sheet first; followed, Wednesday's goes, Monday closes, and no sheet of an earlier day changes.
        CasoCamino{"hoja de balas que no es la última en una desmotadora llevada al día",
                   [](LibrosCuadran& p) {
                       p.DesmotadoraLlevada(F(2, 10), F(6, 10), {F(5, 10)});
                       p.DiaDeTrabajo(9);
                   },
                   [](LibrosCuadran& p) { return p.IntentoBorrarHojaBalas("1", "0003"); },
                   "La última hoja del tren 1 es la 0004 del 06/10/2023. Antes, por este orden, ", false,
                   false, true,
                   [](LibrosCuadran& p) {
                       CierresConSuFichero(p);
                       p.HojasComoSeLlevaron({F(4, 10), F(6, 10)});
                   }},
        // The stand's last sheet, whose entries the products and raw-cotton books' sheets of its day hold.
        CasoCamino{
            "última hoja de balas con los otros libros hechos en una desmotadora llevada al día",
            [](LibrosCuadran& p) {
                p.DesmotadoraLlevada(F(2, 10), F(6, 10), {F(5, 10)});
                p.DiaDeTrabajo(9);
            },
            [](LibrosCuadran& p) { return p.IntentoBorrarHojaBalas("1", "0004"); },
            "Antes, borre las hojas con fecha 06/10/2023 o posterior del Libro de Contabilidad de "
            "Algodón Bruto, del Libro de Productos de Desmotación de FIBRA y del Libro de Productos de "
            "Desmotación de SEMILLAS, por este orden.",
            false, false, true,
            [](LibrosCuadran& p) {
                CierresConSuFichero(p);
                p.HojasComoSeLlevaron({F(6, 10)});
            }},
        // The sheet of the 3rd refused (217) for that bale: its way as acts, the 2nd's sheet deleted and
        // made again, carried out, lets it be made. Deleting the bale is no way: the 3rd's bale follows it.
        CasoCamino{"hoja del día siguiente a una bala tardía (217)",
                   [](LibrosCuadran& p) {
                       BalaTardia(p);
                       std::mt19937 azar(3);
                       p.BalasPorClase(*vexa::ConexionBD, "1", 1, azar, F(3, 10));
                   },
                   [](LibrosCuadran& p) { return p.IntentoHojaBalas("1", F(3, 10)); },
                   "la última del tren 1. Borre en el Libro de Balas la hoja 0001 del tren 1 y vuelva a "
                   "crearla.",
                   false, true},
        // The same, the other branch word for word: the bale deleted, then what the words say after it
        // (the books' sheets sheet 0001 posts to, the close), and the close goes through.
        TardiaBorrada("bala tardía de un día con hoja, borrada, al cerrar su semana", BalaTardia,
                      "o borre la bala 01100004. Después, por este orden, haga la hoja " + kAlgodonBruto +
                          " del 02/10/2023, haga la hoja del Libro de Productos de Desmotación de FIBRA del "
                          "02/10/2023, haga la hoja " +
                          kLibroSemillas + " del 02/10/2023 y cierre el día 09/10/2023 en Cierre del Día."),
        // The same on the season's first day, and on its last (29 February of a leap year).
        TardiaBorrada(
            "bala tardía del primer día de la temporada, borrada",
            [](LibrosCuadran& p) { BalaTardiaConHoja(p, {}, F(1, 9)); },
            "o borre la bala 01100004. Después, por este orden, haga la hoja " + kAlgodonBruto +
                " del 01/09/2023",
            F(8, 9)),
        TardiaBorrada(
            "bala tardía del último día de la temporada, borrada",
            [](LibrosCuadran& p) { BalaTardiaConHoja(p, {}, F(29, 2, 2024)); },
            "o borre la bala 01100004. Después, por este orden, haga la hoja " + kAlgodonBruto +
                " del 29/02/2024",
            F(7, 3, 2024)),
        // A late bale of a day whose raw-cotton sheet is made: the way that keeps it deletes that sheet
        // and makes it again, which the branch that deletes the bale leaves; that branch followed word for
        // word reaches the close.
        TardiaBorrada(
            "bala tardía de un día con hoja y libro de algodón, borrada, al cerrar su semana",
            [](LibrosCuadran& p) {
                BalaTardiaConHoja(p, [&] { ASSERT_TRUE(p.LibroAlgodon(F(2, 10)).hecho); });
            },
            "borre en el Libro de Balas la hoja 0001 del tren 1, vuelva a crearla y haga la hoja " +
                kAlgodonBruto +
                " del 02/10/2023, o borre la bala 01100004. Después, por este orden, haga la hoja "
                "del Libro de Productos de Desmotación de FIBRA del 02/10/2023, haga la hoja " +
                kLibroSemillas + " del 02/10/2023 y cierre el día 09/10/2023 en Cierre del Día."),
        // Two late bales of two stands whose ways each delete the raw-cotton sheet of their day and make
        // it again: the branches that delete both bales, and one bale deleted with the other kept, followed
        // word for word reach the close.
        CasoCamino{
            "dos balas tardías de dos trenes con libro de algodón, borradas las dos", DosBalasTardiasConLibro,
            [](LibrosCuadran& p) {
                return CierreBorrandoRazones(p, F(9, 10), {0, 1});
            },
            "o borre la bala 01200004. Después, por este orden, vuelva a hacer la hoja " + kAlgodonBruto +
                " del 02/10/2023 si la ha borrado, haga la hoja del Libro de Productos de Desmotación de "
                "FIBRA del 02/10/2023",
            false, false, true},
        CasoCamino{"dos balas tardías de dos trenes con libro de algodón, borrada la segunda",
                   DosBalasTardiasConLibro,
                   [](LibrosCuadran& p) { return CierreBorrandoRazones(p, F(9, 10), {1}); },
                   "o borre la bala 01100004", false, false, true},
        // A late bale of a booked day (the 2nd) whose way deletes the seeds sheets from that day on, the
        // 10th's among them, and makes them again; a bale of the 10th waits on no sheet for that sheet.
        // As the bales will stand, the 10th's bale-book sheet comes before its seeds sheet is made again.
        CasoCamino{"bala tardía cuyo camino rehace la hoja de semillas de un día con balas sin hoja",
                   [](LibrosCuadran& p) {
                       std::mt19937 azar(1);
                       p.DiaDeTrabajo(3);
                       p.BalasPorClase(*vexa::ConexionBD, "1", 1, azar, F(2, 10));
                       ASSERT_TRUE(p.IntentoHojaBalas("1", F(2, 10)).hecho);
                       p.HojaSemillas(2);
                       p.BalasPorClase(*vexa::ConexionBD, "1", 1, azar, F(2, 10));
                       p.DiaDeTrabajo(11);
                       p.Semillas(10);
                       // Made by an older build over the late bale of the 2nd, on no sheet.
                       p.HojaProductosDeAntes("S", F(10, 10));
                       p.BalasPorClase(*vexa::ConexionBD, "1", 1, azar, F(10, 10));
                       p.Cerrado(8);
                       p.DiaDeTrabajo(12);
                   },
                   [](LibrosCuadran& p) { return p.Cierre(F(9, 10)); },
                   "Hecho lo anterior, cree en el Libro de Balas, por este orden, la hoja del tren 1 del "
                   "02/10/2023 y la del tren 1 del 10/10/2023.",
                   false, false, false,
                   [](LibrosCuadran& p) {
                       EXPECT_EQ(p.Numero("SELECT Count(*) FROM Balas WHERE Id_Hoja_Libro_Balas = 0 OR "
                                          "Id_Hoja_Libro_Balas IS NULL"),
                                 0);
                   }},
        // Bales of the 2nd on no sheet once the seeds book has that day's sheet (made over them by an
        // older build), which the bale-book sheet would post to: that sheet deleted, the bale-book sheet
        // made, and the seeds sheet again.
        CasoCamino{"balas de un día que el libro de semillas ya tiene",
                   [](LibrosCuadran& p) {
                       TresBalas(p);
                       p.Semillas(2);
                       p.HojaProductosDeAntes("S", F(2, 10));
                   },
                   HojaBalasDel2,
                   "Antes, por este orden, borre las hojas con fecha 02/10/2023 o posterior " +
                       kLibroSemillas +
                       ", haga la hoja del Libro de Balas del tren 1 del 02/10/2023 y vuelva a crear las de "
                       "ese libro.",
                   false, true},
        // A bale an older build left on no sheet, of a day the close has made final (the 2nd, closed on
        // the 9th and the 10th), neither close sent: the clerk undoes them himself, deletes it, and closes
        // those days and the next.
        CasoCamino{
            "bala sin hoja de un día ya cerrado, sin enviar",
            [](LibrosCuadran& p) {
                std::mt19937 azar(1);
                p.BalasPorClase(*vexa::ConexionBD, "1", 1, azar, F(2, 10));
                // Loads of the 9th to the 11th, each on its register sheet: the days to close again.
                for (int d : {9, 10, 11}) {
                    p.DiaDeTrabajo(d);
                    p.EntregaPorClase(*vexa::ConexionBD, azar);
                    ASSERT_EQ(
                        p.HacerActo({vexadat::ActoSalida::Tipo::CrearHojaRegistro, {}, {}, {}, F(d, 10)}),
                        "");
                }
                p.Cerrado(9);
                p.Cerrado(10);
                p.DiaDeTrabajo(12);
            },
            [](LibrosCuadran& p) { return p.Cierre(F(11, 10)); },
            "Ningún Libro de Balas puede recoger 01100001: el Cierre del Día del 10/10/2023 ya alcanza a su "
            "fecha en los libros (siete días después). Deshaga en Cierre del Día los cierres del 10/10/2023 "
            "al 09/10/2023, del último al primero y borre la bala 01100001. Después, cierre en Cierre del "
            "Día, "
            "uno tras otro, los días del 09/10/2023 al 11/10/2023.",
            false, false, false,
            [](LibrosCuadran& p) {
                EXPECT_EQ(p.Numero("SELECT Count(*) FROM Balas"), 0);
                EXPECT_EQ(p.Numero("SELECT Count(*) FROM Cierre_del_Dia"), 3);
            }},
        // The same once the close of the 10th went in a daily file: only the authority's re-opening code
        // lets the clerk undo it.
        CasoCamino{
            "bala sin hoja de un día ya cerrado y enviado",
            [](LibrosCuadran& p) {
                std::mt19937 azar(1);
                p.BalasPorClase(*vexa::ConexionBD, "1", 1, azar, F(2, 10));
                p.Cerrado(9);
                p.Cerrado(10);
                vexa::ConexionBD->Execute(
                    "UPDATE Cierre_del_Dia SET Numero_Paquete_SSCC = 1 WHERE Fecha_Cierre >= ?",
                    {vb::Variant(F(10, 10))});
                p.DiaDeTrabajo(12);
            },
            [](LibrosCuadran& p) { return p.Cierre(F(11, 10)); },
            "Ningún Libro de Balas puede recoger 01100001: el Cierre del Día del 10/10/2023 ya alcanza a su "
            "fecha en los libros (siete días después). Solo la Orvania, con el código de apertura que da, "
            "puede reabrir los días del 09/10/2023 al 10/10/2023; reabiertos, borre la bala 01100001, haga "
            "las hojas que pida el Cierre del Día y vuelva a cerrar esos días.",
            true},
        // Two deliveries of the day to close on no register sheet.
        CasoCamino{"entregas sin hoja al cerrar su día",
                   [](LibrosCuadran& p) {
                       EntregasTras(p, {3, 3}, 6);
                   },
                   [](LibrosCuadran& p) { return p.Cierre(F(3, 10)); },
                   "Para cerrarlo, por este orden: 1. Haga la hoja del Libro de Registro de Entradas del "
                   "03/10/2023. 2. Cierre el día 03/10/2023 en Cierre del Día.",
                   false, false, true},
        // A late ticket of a centre, stored after the register's sheets of its day and the next.
        CasoCamino{
            "entrega tardía tras las hojas de su día y del siguiente",
            [](LibrosCuadran& p) {
                EntregasTras(p, {3, 4}, 5);
                vexa::TotalesRelacion t;
                for (int d : {3, 4})
                    ASSERT_EQ(
                        vexa::ValidarEntregas({vexa::SiguienteNumeroRelacion(), F(d, 10), p.firmante}, t),
                        vexa::ResultadoRelacion::Guardada);
                std::mt19937 azar(1);
                ASSERT_NE(p.PaqueteEntrega("03", 1, F(3, 10), azar).find(": guardada"), std::string::npos);
            },
            [](LibrosCuadran& p) { return p.Cierre(F(3, 10)); },
            "Para cerrarlo, por este orden: 1. Borre del Libro de Registro de Entradas "
            "las hojas de la 0002 a la 0001, de la última a la primera. 2. Haga la hoja del Libro de "
            "Registro de Entradas del 03/10/2023. 3. Haga la hoja del Libro de Registro de Entradas del "
            "04/10/2023. 4. Cierre el día 03/10/2023 en Cierre del Día.",
            false, false, true},
        // Raw cotton of the week's first day on no sheet: its sheet, then the close.
        CierreConAlgodonDe("apunte de algodón sin hoja al cerrar su semana", F(2, 10), F(8, 10), F(9, 10),
                           F(12, 10)),
        // An entry an older build left on the book's first day, before sheets of later days: those
        // sheets deleted, the days' sheets made again in order, then the close.
        CasoCamino{"apunte suelto de algodón antes de otras hojas, al cerrar su semana",
                   [](LibrosCuadran& p) {
                       AlgodonConApunteSuelto(p, {2, 3, 4}, {2, 3, 4}, 2, 12);
                       p.Cerrado(8);
                   },
                   [](LibrosCuadran& p) { return p.Cierre(F(9, 10)); },
                   kCerrarlo + "Borre las hojas con fecha 02/10/2023 o posterior " + kAlgodonBruto +
                       ". 2. Haga la hoja " + kAlgodonBruto + " del 02/10/2023. 3. Haga la hoja " +
                       kAlgodonBruto + " del 03/10/2023. 4. Haga la hoja " + kAlgodonBruto +
                       " del 04/10/2023. 5. Cierre el día 09/10/2023 en Cierre del Día.",
                   false, false, true},
        // The same entry, and a bale of stand 1 of the 3rd an older build stored on no bale-book sheet
        // after that day's raw-cotton sheet: the way makes the bale's sheet before it makes the raw-cotton
        // sheet of the 3rd again, which would be refused for the bale.
        CasoCamino{
            "apunte suelto de algodón y bala sin hoja de un día cuya hoja se rehace, al cerrar su semana",
            [](LibrosCuadran& p) {
                AlgodonConApunteSuelto(p, {2, 3, 4}, {2, 3, 4}, 2, 12);
                p.BalaEnHoja("00001", F(3, 10), 0);
                p.Cerrado(8);
            },
            [](LibrosCuadran& p) { return p.Cierre(F(9, 10)); },
            kCerrarlo + "Borre las hojas con fecha 02/10/2023 o posterior " + kAlgodonBruto +
                ". 2. Haga la hoja del Libro de Balas del tren 1 del 03/10/2023. 3. Haga la hoja " +
                kAlgodonBruto + " del 02/10/2023. 4. Haga la hoja " + kAlgodonBruto + " del 03/10/2023.",
            false, false, true,
            [](LibrosCuadran& p) {
                EXPECT_EQ(p.Numero("SELECT Count(*) FROM Balas WHERE Id_Hoja_Libro_Balas <> 0"), 1);
            }},
        // Raw cotton of the 2nd and seeds of the 3rd on no sheet: the raw-cotton book's sheet, then the
        // seeds book's, and the close of the 9th, which the 2nd's sheet makes due, before the 10th.
        CasoCamino{"apuntes de algodón y de semillas sin hoja",
                   [](LibrosCuadran& p) {
                       p.AlgodonDe({F(2, 10)}, F(12, 10));
                       p.Semillas(3);
                       p.Cerrado(8);
                   },
                   [](LibrosCuadran& p) { return p.Cierre(F(10, 10)); },
                   kCerrarlo + "Haga la hoja " + kAlgodonBruto + " del 02/10/2023. 2. Haga la hoja " +
                       kLibroSemillas +
                       " del 03/10/2023. 3. Cierre en Cierre del Día, uno tras otro, los días del 09/10/2023 "
                       "al 10/10/2023.",
                   false, false, true},
        // Seeds alone: the products book's refusal has the same way.
        CasoCamino{"asiento de semillas sin hoja al cerrar su semana",
                   [](LibrosCuadran& p) {
                       p.DiaDeTrabajo(12);
                       p.Semillas(2);
                       p.Cerrado(8);
                   },
                   [](LibrosCuadran& p) { return p.Cierre(F(9, 10)); },
                   "El asiento sin hoja del Libro de Productos de Desmotación: SEMILLAS del 02/10/2023. "
                   "Para cerrarlo, por este orden: 1. Haga la hoja " +
                       kLibroSemillas + " del 02/10/2023. 2. Cierre el día 09/10/2023 en Cierre del Día.",
                   false, false, true},
        // Raw cotton of the 2nd and the 4th, nothing on the 3rd.
        CasoCamino{"apuntes de algodón sin hoja con un día sin nada en medio",
                   [](LibrosCuadran& p) {
                       p.AlgodonDe({F(2, 10), F(4, 10)}, F(12, 10));
                       p.Cerrado(8);
                   },
                   [](LibrosCuadran& p) { return p.Cierre(F(11, 10)); },
                   kCerrarlo + "Haga la hoja " + kAlgodonBruto + " del 02/10/2023. 2. Haga la hoja " +
                       kAlgodonBruto +
                       " del 04/10/2023. 3. Cierre en Cierre del Día, uno tras otro, los días del 09/10/2023 "
                       "al 11/10/2023.",
                   false, false, true},
        // A late seeds exit of the day of the seeds book's last sheet, the day before it closed.
        CasoCamino{"asiento de semillas tardío del día de la última hoja, al cerrar su semana",
                   [](LibrosCuadran& p) {
                       SemillasConAsientoSuelto(p, {2, 3}, 3);
                       p.Cerrado(9);
                       p.DiaDeTrabajo(12);
                   },
                   [](LibrosCuadran& p) { return p.Cierre(F(10, 10)); },
                   kCerrarlo + "Borre las hojas con fecha 03/10/2023 o posterior " + kLibroSemillas +
                       ". 2. Haga la hoja " + kLibroSemillas +
                       " del 03/10/2023. 3. Cierre el día 10/10/2023 en Cierre del Día.",
                   false, false, true},
        // An entry an older build left on a day the close has made final, the next day's on no sheet
        // either: the close that reaches it, never sent, is undone by the clerk, the sheets made and the
        // days closed again.
        CasoCamino{"apunte de algodón sin hoja de un día ya cerrado",
                   [](LibrosCuadran& p) {
                       p.DiaDeTrabajo(12);
                       p.ApunteSuelto(F(2, 10));
                       p.ApunteSuelto(F(3, 10));
                       p.Cerrado(8);
                       p.Cerrado(9);
                   },
                   [](LibrosCuadran& p) { return p.Cierre(F(10, 10)); },
                   kCerrarlo + "Deshaga en Cierre del Día el cierre del día 09/10/2023. 2. Haga la hoja " +
                       kAlgodonBruto + " del 02/10/2023. 3. Haga la hoja " + kAlgodonBruto +
                       " del 03/10/2023. 4. Cierre en Cierre del Día, uno tras otro, los días del 09/10/2023 "
                       "al 10/10/2023.",
                   false, false, true},
        // The same once that close went in a daily file: only re-opening it lets a sheet take it.
        CasoCamino{
            "apunte de algodón sin hoja de un día ya cerrado y enviado",
            [](LibrosCuadran& p) {
                p.DiaDeTrabajo(12);
                p.ApunteSuelto(F(2, 10));
                p.Cerrado(9);
                vexa::ConexionBD->Execute("UPDATE Cierre_del_Dia SET Numero_Paquete_SSCC = 1");
            },
            [](LibrosCuadran& p) { return p.Cierre(F(10, 10)); },
            "Solo la Orvania, con el código de apertura que da, puede reabrir el día 09/10/2023; "
            "reabierto, haga la hoja " +
                kAlgodonBruto +
                " del 02/10/2023, haga las hojas que pida el Cierre del Día y vuelva a cerrar ese día.",
            true},
        // The season's first day, and its last (29 February of a leap year).
        CierreConAlgodonDe("apunte de algodón sin hoja del primer día de la temporada", F(1, 9), F(7, 9),
                           F(8, 9), F(12, 9)),
        CierreConAlgodonDe("apunte de algodón sin hoja del último día de la temporada", F(29, 2, 2024),
                           F(6, 3, 2024), F(7, 3, 2024), F(10, 3, 2024))),
    [](const ::testing::TestParamInfo<CasoCamino>& i) { return "caso" + std::to_string(i.index); });

// ---- every products book waits for the bales of the stands whose bale-book sheets post to it

// Every by-product of the gin's own stands switched on, the fibrilla among them (into the book of
// high-impurity fibre, with the bales of stands 6, 7 and 9).
void ConSubproductos(LibrosCuadran& p) {
    vexa::ConexionBD->Execute(
        "UPDATE Configuracion_VEXA_Desmotadora SET Aceites_Automatico = -1, Porcentaje_Aceites = 10, "
        "Borras_Automatico = -1, Porcentaje_Borras = 4, Linters_Automatico = -1, Porcentaje_Linters = 2, "
        "Fibrilla_Automatico = -1, Porcentaje_Fibrilla = 1");
    p.Configurar();
}
// Bales of a stand and day on no bale-book sheet, every by-product on; the clock on `hoy`.
void BalasSueltas(LibrosCuadran& p, const std::string& tren, int cuantas, vb::Fecha dia, vb::Fecha hoy) {
    ConSubproductos(p);
    p.DiaDeTrabajo(hoy);
    std::mt19937 azar(1);
    p.BalasPorClase(*vexa::ConexionBD, tren, cuantas, azar, dia);
}
std::string HojaDeBalas(const std::string& tren, const std::string& dia) {
    return "haga la hoja del Libro de Balas del tren " + tren + " del " + dia;
}
std::string HojaDeProductos(const std::string& producto, const std::string& dia) {
    return "haga la hoja del Libro de Productos de Desmotación de " +
           vexa::DescripcionTipoProducto(producto) + " del " + dia;
}
// A book's sheet of a day with a stand's bales of that day on no sheet: the bale-book sheet, then it,
// then the week's close.
CasoCamino LibroConBalasDelDia(const char* nombre, const std::string& producto, const std::string& tren) {
    return CasoCamino{nombre,
                      [tren](LibrosCuadran& p) { BalasSueltas(p, tren, 2, F(3, 10), F(12, 10)); },
                      [producto](LibrosCuadran& p) { return p.LibroProductos(producto, F(3, 10)); },
                      "Antes, por este orden, " + HojaDeBalas(tren, "03/10/2023") + " y " +
                          HojaDeProductos(producto, "03/10/2023") + ".",
                      false,
                      false,
                      false,
                      [](LibrosCuadran& p) { p.CerrarSuSemana(F(3, 10)); }};
}

// The raw-cotton sheet of a day with bales of an own fibre stand of that day on no sheet, raw cotton
// brought that day: the bale-book sheet, then it, then the week's close.
CasoCamino AlgodonConBalasDelDia(const char* nombre, const std::string& tren, vb::Fecha dia, vb::Fecha hoy) {
    const std::string d = vb::Format(vb::Variant(dia), "dd/mm/yyyy");
    return CasoCamino{nombre,
                      [=](LibrosCuadran& p) {
                          BalasSueltas(p, tren, 2, dia, hoy);
                          p.AlgodonDe({dia}, hoy);
                      },
                      [=](LibrosCuadran& p) { return p.LibroAlgodon(dia); },
                      "Antes, por este orden, " + HojaDeBalas(tren, d) + " y haga la hoja " + kAlgodonBruto +
                          " del " + d + ".",
                      false,
                      false,
                      false,
                      [=](LibrosCuadran& p) { p.CerrarSuSemana(dia); }};
}

INSTANTIATE_TEST_SUITE_P(
    Productos, CaminosDeLosLibros,
    ::testing::Values(
        LibroConBalasDelDia("fibra, tren comunitario", "F", "4"),
        LibroConBalasDelDia("fibra con alto contenido en impurezas, tren extracomunitario", "G", "7"),
        LibroConBalasDelDia("fibrilla de un tren propio de fibra", "G", "1"),
        LibroConBalasDelDia("semillas", "S", "2"), LibroConBalasDelDia("aceites", "A", "3"),
        LibroConBalasDelDia("borras", "B", "1"), LibroConBalasDelDia("linters", "L", "2"),
        // Bales of the 3rd on no sheet, nothing on the 4th, seeds out on the 5th: the bale-book sheet,
        // the seeds sheet of the 3rd it posts to, then the 5th's.
        CasoCamino{"semillas de un día sin balas tras balas sin hoja",
                   [](LibrosCuadran& p) {
                       BalasSueltas(p, "1", 2, F(3, 10), F(13, 10));
                       p.Semillas(5);
                   },
                   [](LibrosCuadran& p) { return p.LibroProductos("S", F(5, 10)); },
                   "Antes, por este orden, " + HojaDeBalas("1", "03/10/2023") + ", " +
                       HojaDeProductos("S", "03/10/2023") + " y " + HojaDeProductos("S", "05/10/2023") + ".",
                   false, false, false, [](LibrosCuadran& p) { p.CerrarSuSemana(F(5, 10)); }},
        // A late bale of the 2nd, whose bale-book and seeds sheets are made: those sheets deleted and
        // made again with it, then the 3rd's.
        CasoCamino{
            "semillas tras una bala tardía de un día con hoja",
            [](LibrosCuadran& p) {
                BalasSueltas(p, "1", 2, F(2, 10), F(3, 10));
                ASSERT_TRUE(p.IntentoHojaBalas("1", F(2, 10)).hecho);
                p.HojaSemillas(2);
                std::mt19937 azar(2);
                p.BalasPorClase(*vexa::ConexionBD, "1", 1, azar, F(2, 10));
                p.Semillas(3);
                p.DiaDeTrabajo(12);
            },
            [](LibrosCuadran& p) { return p.LibroProductos("S", F(3, 10)); },
            "Antes, por este orden, borre las hojas con fecha 02/10/2023 o posterior del Libro de "
            "Productos de Desmotación de SEMILLAS, borre en el Libro de Balas la hoja 0001 del tren 1, "
            "vuelva a crearla, vuelva a crear las de ese libro y " +
                HojaDeProductos("S", "03/10/2023") + ".",
            false, false, false, [](LibrosCuadran& p) { p.CerrarSuSemana(F(3, 10)); }},
        // A bale an older build deleted from the middle of its day: entered again, then the sheets.
        CasoCamino{"linters con una bala borrada del medio de su día",
                   [](LibrosCuadran& p) {
                       BalasSueltas(p, "2", 3, F(3, 10), F(12, 10));
                       vexa::ConexionBD->Execute(
                           "DELETE FROM Balas WHERE Tren_Desmotado = '2' AND Numero_Bala = '00002'");
                       p.balasHechas.erase({"2", 2});
                   },
                   [](LibrosCuadran& p) { return p.LibroProductos("L", F(3, 10)); },
                   "Antes, por este orden, añada en Balas con fecha 03/10/2023 la bala 01200002, " +
                       HojaDeBalas("2", "03/10/2023") + " y " + HojaDeProductos("L", "03/10/2023") + ".",
                   false, false, false, [](LibrosCuadran& p) { p.CerrarSuSemana(F(3, 10)); }},
        // The season's first day, and its last (29 February of a leap year).
        CasoCamino{"borras del primer día de la temporada",
                   [](LibrosCuadran& p) { BalasSueltas(p, "3", 1, F(1, 9), F(12, 10)); },
                   [](LibrosCuadran& p) { return p.LibroProductos("B", F(1, 9)); },
                   "Antes, por este orden, " + HojaDeBalas("3", "01/09/2023") + " y " +
                       HojaDeProductos("B", "01/09/2023") + ".",
                   false, false, false, [](LibrosCuadran& p) { p.CerrarSuSemana(F(1, 9)); }},
        CasoCamino{"fibrilla del último día de la temporada",
                   [](LibrosCuadran& p) { BalasSueltas(p, "1", 1, F(29, 2, 2024), F(7, 3, 2024)); },
                   [](LibrosCuadran& p) { return p.LibroProductos("G", F(29, 2, 2024)); },
                   "Antes, por este orden, " + HojaDeBalas("1", "29/02/2024") + " y " +
                       HojaDeProductos("G", "29/02/2024") + ".",
                   false, false, false, [](LibrosCuadran& p) { p.CerrarSuSemana(F(29, 2, 2024)); }},
        // The raw-cotton book waits for the bales of the gin's own fibre stands, the only ones whose
        // sheets post to it; its way ends in its own sheet.
        AlgodonConBalasDelDia("algodón, tren propio", "1", F(3, 10), F(12, 10)),
        AlgodonConBalasDelDia("algodón del primer día de la temporada", "2", F(1, 9), F(12, 10)),
        AlgodonConBalasDelDia("algodón del último día de la temporada", "3", F(29, 2, 2024), F(7, 3, 2024)),
        // Bales of an own stand and of a high-impurity stand on no sheet: only the own stand's are
        // named; the other's sheet is made after the raw-cotton sheet of its day.
        CasoCamino{"algodón con balas sin hoja de un tren propio y de uno que no le asienta",
                   [](LibrosCuadran& p) {
                       BalasSueltas(p, "1", 2, F(3, 10), F(12, 10));
                       std::mt19937 azar(3);
                       p.BalasPorClase(*vexa::ConexionBD, "6", 2, azar, F(3, 10));
                       p.AlgodonDe({F(3, 10)}, F(12, 10));
                   },
                   [](LibrosCuadran& p) { return p.LibroAlgodon(F(3, 10)); },
                   "Antes, por este orden, " + HojaDeBalas("1", "03/10/2023") + " y haga la hoja " +
                       kAlgodonBruto + " del 03/10/2023.",
                   false, false, false,
                   [](LibrosCuadran& p) {
                       EXPECT_TRUE(p.IntentoHojaBalas("6", F(3, 10)).hecho) << p.UltimoTexto();
                       p.CerrarSuSemana(F(3, 10));
                   }},
        // Bales of the 3rd on no sheet, nothing on the 4th, raw cotton brought on the 5th.
        CasoCamino{"algodón de un día sin balas tras balas sin hoja",
                   [](LibrosCuadran& p) {
                       BalasSueltas(p, "2", 2, F(3, 10), F(13, 10));
                       p.AlgodonDe({F(5, 10)}, F(13, 10));
                   },
                   [](LibrosCuadran& p) { return p.LibroAlgodon(F(5, 10)); },
                   "Antes, por este orden, " + HojaDeBalas("2", "03/10/2023") + ", haga la hoja " +
                       kAlgodonBruto + " del 03/10/2023 y haga la hoja " + kAlgodonBruto + " del 05/10/2023.",
                   false, false, false, [](LibrosCuadran& p) { p.CerrarSuSemana(F(5, 10)); }},
        // A late bale of the 2nd, whose bale-book and raw-cotton sheets are made: those sheets deleted
        // and made again with it, then the 3rd's.
        CasoCamino{
            "algodón tras una bala tardía de un día con hoja",
            [](LibrosCuadran& p) {
                BalasSueltas(p, "1", 2, F(2, 10), F(3, 10));
                ASSERT_TRUE(p.IntentoHojaBalas("1", F(2, 10)).hecho);
                ASSERT_TRUE(p.LibroAlgodon(F(2, 10)).hecho);
                std::mt19937 azar(2);
                p.BalasPorClase(*vexa::ConexionBD, "1", 1, azar, F(2, 10));
                p.AlgodonDe({F(3, 10)}, F(12, 10));
            },
            [](LibrosCuadran& p) { return p.LibroAlgodon(F(3, 10)); },
            "Antes, por este orden, borre las hojas con fecha 02/10/2023 o posterior " + kAlgodonBruto +
                ", borre en el Libro de Balas la hoja 0001 del tren 1, vuelva a crearla, vuelva a crear "
                "las de ese libro y haga la hoja " +
                kAlgodonBruto + " del 03/10/2023.",
            false, false, false, [](LibrosCuadran& p) { p.CerrarSuSemana(F(3, 10)); }},
        // A bale an older build deleted from the middle of its day: entered again, then the sheets.
        CasoCamino{"algodón con una bala borrada del medio de su día",
                   [](LibrosCuadran& p) {
                       BalasSueltas(p, "3", 3, F(3, 10), F(12, 10));
                       vexa::ConexionBD->Execute(
                           "DELETE FROM Balas WHERE Tren_Desmotado = '3' AND Numero_Bala = '00002'");
                       p.balasHechas.erase({"3", 2});
                       p.AlgodonDe({F(3, 10)}, F(12, 10));
                   },
                   [](LibrosCuadran& p) { return p.LibroAlgodon(F(3, 10)); },
                   "Antes, por este orden, añada en Balas con fecha 03/10/2023 la bala 01300002, " +
                       HojaDeBalas("3", "03/10/2023") + " y haga la hoja " + kAlgodonBruto +
                       " del 03/10/2023.",
                   false, false, false, [](LibrosCuadran& p) { p.CerrarSuSemana(F(3, 10)); }}),
    [](const ::testing::TestParamInfo<CasoCamino>& i) { return "caso" + std::to_string(i.index); });

// The raw-cotton book does not wait for the bales of the stands whose sheets post nothing to it (of
// other origins, or of high impurity), and its sheet of their day keeps out neither their bales (from
// the editor or a package), nor their bale-book sheet, nor that sheet's deletion; then the books close
// their week.
TEST_F(LibrosCuadran, ElLibroDeAlgodonNoEsperaLasBalasDeTrenesQueNoLeAsientan) {
    Campana();
    int dia = 2;
    for (const char* tren : {"4", "5", "6", "7", "9"}) {
        SCOPED_TRACE(tren);
        BalasSueltas(*this, tren, 2, F(dia, 10), F(20, 10));
        AlgodonDe({F(dia, 10)}, F(20, 10));
        EXPECT_TRUE(LibroAlgodon(F(dia, 10)).hecho) << UltimoTexto();
        // A bale of that day typed in the editor (a fibre bale, the type it proposes), and one a bales
        // package brings, are stored without a question: the raw-cotton sheet keeps neither from a
        // bale-book sheet.
        const std::size_t preguntas = usuario->preguntas.size();
        long siguiente = SiguienteBala(tren);
        const bool fibra = vexa::TrenDelLibroBalas(true, tren);
        if (fibra) {
            vexa::ActoSalida anadir{vexa::ActoSalida::Tipo::AnadirBalas, tren};
            anadir.dia = F(dia, 10);
            anadir.balas = {siguiente++};
            EXPECT_EQ(HacerActo(anadir), "");
        }
        const std::string tipo = fibra ? "0" : "1";
        std::vector<std::string> lineas;
        std::vector<BalaHecha> enviadas;
        for (long n = siguiente; n < siguiente + (fibra ? 1 : 2); ++n) {
            lineas.push_back(BC(static_cast<long>(lineas.size()) + 1, tren, n, tipo, 230, F(dia, 10)));
            enviadas.push_back({tren, n, tipo, 230});
        }
        const std::string paquete = PaqueteBalas(lineas, enviadas);
        EXPECT_NE(paquete.find(" cargado"), std::string::npos) << paquete;
        EXPECT_EQ(usuario->preguntas.size(), preguntas) << UltimoTexto();
        EXPECT_EQ(Numero("SELECT Count(*) FROM Balas WHERE Tren_Desmotado = '" + std::string(tren) + "'"), 4);
        ASSERT_TRUE(IntentoHojaBalas(tren, F(dia, 10)).hecho) << UltimoTexto();
        const vb::Variant hoja = Valor("SELECT Id FROM Hojas_Libro_Balas WHERE Tren_Desmotado = '" +
                                       std::string(tren) + "' ORDER BY Id DESC");
        const auto r = vexa::BorrarHojaLibroBalas(vb::CDbl(hoja), vexa::TrenDelLibroBalas(true, tren));
        EXPECT_FALSE(r.has_value()) << (r ? r->texto : "");
        EXPECT_TRUE(IntentoHojaBalas(tren, F(dia, 10)).hecho) << UltimoTexto();
        ++dia;
    }
    CerrarSuSemana(F(dia - 1, 10));
}

// The check itself: a new gin agrees, and each kind of disagreement is named.
TEST_F(LibrosCuadran, LaComprobacionNombraCadaDesacuerdo) {
    Campana();
    EXPECT_EQ(ComprobarLibros(*vexa::ConexionBD), std::vector<std::string>{});
    struct Caso {
        const char* nombre;
        std::function<void(LibrosCuadran&)> romper;
        std::string dice;
    };
    const std::vector<Caso> casos{
        {"entrega de un día cerrado sin hoja",
         [](LibrosCuadran& p) {
             p.Insertar("Cierre_del_Dia", {{"Fecha_Cierre", vb::Variant(F(3, 10))}});
             p.Insertar("Entregas", {{"Codigo_Centro_Recepcion", "00"},
                                     {"Numero_Entrega", "000001"},
                                     {"Fecha_Recepcion", vb::Variant(F(3, 10))},
                                     {"Id_Relacion_Entrada", vb::Variant(0.0)}});
         },
         "La entrega 00/000001 del 03/10/2023 es de un día cerrado"},
        {"hoja del registro que no suma sus entregas",
         [](LibrosCuadran& p) {
             p.Insertar("Relacion_De_Entradas", {{"Numero_Relacion", "0001"},
                                                 {"Fecha_Relacion", vb::Variant(F(3, 10))},
                                                 {"Numero_Entregas", vb::Variant(0L)},
                                                 {"Peso_Total", vb::Variant(500L)}});
         },
         "dice 500 kg y sus entregas suman 0"},
        {"hoja del libro de balas sin sus balas",
         [](LibrosCuadran& p) {
             p.Insertar("Hojas_Libro_Balas", {{"Tren_Desmotado", "1"},
                                              {"Numero_Hoja", "0001"},
                                              {"Fecha_Creacion", vb::Variant(F(3, 10))},
                                              {"Numero_Balas_Hoja", vb::Variant(2L)},
                                              {"Peso_Hoja", vb::Variant(400L)},
                                              {"Numero_Balas_Acumuladas", vb::Variant(2L)},
                                              {"Peso_Acumulado", vb::Variant(400L)}});
         },
         "dice 2 balas y tiene 0"},
        {"bala de un día que el cierre alcanzó",
         [](LibrosCuadran& p) {
             p.Insertar("Cierre_del_Dia", {{"Fecha_Cierre", vb::Variant(F(12, 10))}});
             p.Insertar("Balas", {{"Tren_Desmotado", "1"},
                                  {"Numero_Bala", "00001"},
                                  {"Fecha_Creacion", vb::Variant(F(4, 10))},
                                  {"Id_Hoja_Libro_Balas", vb::Variant(0.0)}});
         },
         "La bala 1/00001 del 04/10/2023"},
        {"fila que nombra un tercero borrado",
         [](LibrosCuadran& p) {
             p.Insertar("Productos_Desmotacion", {{"Id_Tercero", vb::Variant(123.0)}});
         },
         "Productos_Desmotacion nombran en Id_Tercero un tercero que no existe"},
        {"paquete hecho que no está ni se avisó",
         [](LibrosCuadran& p) {
             vexa::ConexionBD->Execute(
                 "INSERT INTO Ficheros_Paquetes (Tipo_Paquete, Numero_Paquete, Carpeta) VALUES ('02', 1, ?)",
                 {vb::Variant(p.carpetaPaquetes.string())});
         },
         "El paquete X0200001.E01 consta como hecho"},
        {"entrega que ninguna hoja puede ya recoger",
         [](LibrosCuadran& p) {
             const double hoja =
                 p.Insertar("Relacion_De_Entradas", {{"Numero_Relacion", "0001"},
                                                     {"Fecha_Relacion", vb::Variant(F(4, 10))},
                                                     {"Numero_Entregas", vb::Variant(2L)},
                                                     {"Peso_Total", vb::Variant(0L)}});
             for (const char* n : {"000001", "000002"})
                 p.Insertar("Entregas", {{"Codigo_Centro_Recepcion", "03"},
                                         {"Numero_Entrega", n},
                                         {"Peso_Neto", vb::Variant(0L)},
                                         {"Boleta_Anulada", vb::Variant(false)},
                                         {"Fecha_Recepcion", vb::Variant(F(4, 10))},
                                         {"Id_Relacion_Entrada", vb::Variant(hoja)}});
             p.Insertar("Entregas", {{"Codigo_Centro_Recepcion", "03"},
                                     {"Numero_Entrega", "000003"},
                                     {"Fecha_Recepcion", vb::Variant(F(3, 10))},
                                     {"Id_Relacion_Entrada", vb::Variant(0.0)}});
             vexa::ConexionBD->Execute(
                 "UPDATE Entregas SET Numero_Entrega = '000000' WHERE Numero_Entrega = "
                 "'000003'");
         },
         "ninguna hoja del Libro de Registro puede recogerla"},
        {"entrega tras un hueco de su centro",
         [](LibrosCuadran& p) {
             for (const char* n : {"000001", "000003"}) p.EntregaSuelta("03", n, F(1, 10));
         },
         "La entrega 03/000003 del 01/10/2023 no está en ninguna hoja del Libro de Registro y a su centro le "
         "falta la 03/000002"},
        {"entrega de número anterior y día posterior a otra de su centro",
         [](LibrosCuadran& p) {
             p.EntregaSuelta("03", "000001", F(2, 10));
             p.EntregaSuelta("03", "000002", F(1, 10));
         },
         "La entrega 03/000001 del 02/10/2023 no está en ninguna hoja del Libro de Registro y la 03/000002, "
         "de "
         "número posterior, es de un día anterior"},
        {"entrega de un día por llegar", [](LibrosCuadran& p) { p.EntregaSuelta("03", "000001", F(3, 10)); },
         "La entrega 03/000001 es del 03/10/2023, un día que aún no ha llegado."},
        {"entrega de fuera de la campaña",
         [](LibrosCuadran& p) { p.EntregaSuelta("03", "000001", F(31, 8)); },
         "La entrega 03/000001 es del 31/08/2023, fuera de la recepción de la campaña 2023."},
        {"entrega de un día que el libro de algodón ya pasó",
         [](LibrosCuadran& p) {
             p.Insertar("Libro_Contabilidad_Algodon",
                        {{"Numero_Hoja", "0001"}, {"Fecha", vb::Variant(F(1, 10))}});
             p.EntregaSuelta("00", "000001", F(1, 10));
         },
         "La entrega 00/000001 del 01/10/2023 no está en ninguna hoja del Libro de Registro y el libro de "
         "algodón tiene ya una hoja del 01/10/2023"},
        {"bala de un día que su tren ya tiene en hoja",
         [](LibrosCuadran& p) {
             p.BalaEnHoja("00001", F(1, 10), p.HojaBalas(F(1, 10)));
             p.BalaEnHoja("00002", F(1, 10), 0);
         },
         "La bala 1/00002 del 01/10/2023 no está en ninguna hoja del Libro de Balas y la última hoja de su "
         "tren "
         "es del 01/10/2023: la próxima hoja no puede recogerla."},
        {"bala de número anterior al de su tren en hojas",
         [](LibrosCuadran& p) {
             p.BalaEnHoja("00001", F(30, 9), 0);
             p.BalaEnHoja("00002", F(1, 10), p.HojaBalas(F(1, 10)));
         },
         "La bala 1/00001 del 30/09/2023 no está en ninguna hoja del Libro de Balas y su tren tiene ya en "
         "hojas "
         "la bala 2"},
        {"balas sueltas cuyos números no siguen a sus días",
         [](LibrosCuadran& p) {
             p.BalaEnHoja("00001", F(2, 10), 0);
             p.BalaEnHoja("00002", F(1, 10), 0);
         },
         "La bala 1/00002 del 01/10/2023 no está en ninguna hoja del Libro de Balas y la 1/00001, de número "
         "anterior, es de un día posterior"},
        {"bala de un día que el libro de algodón ya pasó",
         [](LibrosCuadran& p) {
             p.Insertar("Libro_Contabilidad_Algodon",
                        {{"Numero_Hoja", "0001"}, {"Fecha", vb::Variant(F(1, 10))}});
             p.BalaEnHoja("00001", F(1, 10), 0);
         },
         "La bala 1/00001 del 01/10/2023 no está en ninguna hoja del Libro de Balas y el libro de algodón "
         "tiene "
         "ya una hoja del 01/10/2023"},
        {"bala en hoja sin fila de existencias",
         [](LibrosCuadran& p) { p.BalaEnHoja("00001", F(1, 10), p.HojaBalas(F(1, 10))); },
         "La bala 1/00001 (tipo 0, 200 kg) está en una hoja del Libro de Balas y no tiene fila de "
         "existencias."},
        {"fila de existencias de otro tipo y peso",
         [](LibrosCuadran& p) {
             p.BalaEnHoja("00001", F(1, 10), p.HojaBalas(F(1, 10)));
             p.Insertar("Stock_Balas",
                        {{"Numero_Bala", "01100001"}, {"Tipo", "G"}, {"Peso_Entrada", vb::Variant(210L)}});
         },
         "La bala 1/00001 (tipo 0, 200 kg) está en una hoja del Libro de Balas y su fila de existencias dice "
         "G "
         "210 kg."},
        {"cultivador sin solicitud guardado con un cero",
         [](LibrosCuadran& p) {
             const double e = p.EntregaSuelta("03", "000001", F(1, 10));
             p.Insertar("Cultivadores_Entrega", {{"Id_Entrega", vb::Variant(e)},
                                                 {"Id_Tercero_Cultivador", vb::Variant(p.cultivadores[0])},
                                                 {"Numero_Solicitud_Pago_Unico", "0"}});
         },
         "El cultivador 44444444A de la entrega 03/000001 consta con la solicitud '0'"},
    };
    for (const auto& c : casos) {
        for (const char* t : {"Cierre_del_Dia", "Entregas", "Relacion_De_Entradas", "Hojas_Libro_Balas",
                              "Balas", "Productos_Desmotacion", "Ficheros_Paquetes", "Stock_Balas",
                              "Cultivadores_Entrega", "Libro_Contabilidad_Algodon"})
            vexa::ConexionBD->Execute(std::string("DELETE FROM ") + t);
        c.romper(*this);
        const auto fallos = ComprobarLibros(*vexa::ConexionBD);
        std::string todos;
        for (const auto& f : fallos) todos += f + "\n";
        EXPECT_NE(todos.find(c.dice), std::string::npos) << c.nombre << ":\n" << todos;
    }
    // A bale stored after a question answered is the clerk's to follow up: neither it nor the later
    // bales of its stand it holds back are named; another bale is.
    for (const char* t : {"Balas", "Hojas_Libro_Balas", "Stock_Balas", "Libro_Contabilidad_Algodon"})
        vexa::ConexionBD->Execute(std::string("DELETE FROM ") + t);
    vexa::ConexionBD->Execute("DELETE FROM Cierre_del_Dia");
    BalaEnHoja("00001", F(1, 10), HojaBalas(F(1, 10)));
    Insertar("Stock_Balas",
             {{"Numero_Bala", "01100001"}, {"Tipo", "F"}, {"Peso_Entrada", vb::Variant(200L)}});
    BalaEnHoja("00002", F(1, 10), 0);
    const auto sueltas = [&](const SueltasAceptadas& a) {
        std::string r;
        for (const auto& f : ComprobarLibros(*vexa::ConexionBD, a))
            if (f.find("no está en ninguna hoja") != std::string::npos) r += f + "\n";
        return r;
    };
    EXPECT_NE(sueltas({}).find("La bala 1/00002"), std::string::npos);
    EXPECT_EQ(sueltas({.balas = {{"1", 2}}}), "");
    EXPECT_NE(sueltas({.balas = {{"1", 3}}}).find("La bala 1/00002"), std::string::npos);
}

// Faults of the bales, the stock and the quality documents, each in a small file of its own as an
// older build could have left it, rows written straight into the tables: a stand's booked bales with
// their stock rows and deliveries with their quality documents, which agree, and one fault added to
// them, which the check names alone.
TEST_F(LibrosCuadran, LaComprobacionNombraCadaFaltaDeBalasExistenciasYDocumentos) {
    Campana();
    const auto base = [&] {
        for (const char* t : {"Balas", "Hojas_Libro_Balas", "Stock_Balas", "Entregas",
                              "Productos_Desmotacion", "Contabilidad_Balas"})
            vexa::ConexionBD->Execute(std::string("DELETE FROM ") + t);
        const double hoja =
            Insertar("Hojas_Libro_Balas", {{"Tren_Desmotado", "1"},
                                           {"Numero_Hoja", "0001"},
                                           {"Fecha_Creacion", vb::Variant(F(1, 10))},
                                           {"Id_Tercero_Personal_Desmotadora", vb::Variant(firmante)},
                                           {"Numero_Balas_Hoja", vb::Variant(2L)},
                                           {"Peso_Hoja", vb::Variant(400L)},
                                           {"Numero_Balas_Acumuladas", vb::Variant(2L)},
                                           {"Peso_Acumulado", vb::Variant(400L)}});
        // The sheet's fibre entry, a line for each of its bales.
        const double entrada = Insertar("Productos_Desmotacion", {{"Fecha_Asiento", vb::Variant(F(1, 10))},
                                                                  {"Entrada_Salida", "E"},
                                                                  {"Tipo_Producto", "F"},
                                                                  {"Cantidad", vb::Variant(400L)},
                                                                  {"Numero_Balas", vb::Variant(2L)},
                                                                  {"Id_Libro_Balas", vb::Variant(hoja)},
                                                                  {"Id_Libro_Productos", vb::Variant(0.0)}});
        for (const char* n : {"00001", "00002"}) {
            BalaEnHoja(n, F(1, 10), hoja);
            Insertar("Stock_Balas", {{"Numero_Bala", vb::Variant("011" + std::string(n))},
                                     {"Tipo", "F"},
                                     {"Peso_Entrada", vb::Variant(200L)}});
            Insertar("Contabilidad_Balas", {{"Numero_Bala", vb::Variant("011" + std::string(n))},
                                            {"Tipo", "F"},
                                            {"Peso", vb::Variant(200L)},
                                            {"Id_Productos", vb::Variant(entrada)}});
        }
        // Quality documents: one each, and two deliveries without one (0).
        const std::vector<std::tuple<const char*, const char*, long>> entregas{
            {"00", "000001", 1}, {"03", "000001", 30001}, {"00", "000002", 0}, {"03", "000002", 0}};
        for (const auto& [centro, numero, documento] : entregas)
            vexa::ConexionBD->Execute(
                "UPDATE Entregas SET Numero_Documento_Calidad = ? WHERE Id = ?",
                {vb::Variant(documento), vb::Variant(EntregaSuelta(centro, numero, F(1, 10)))});
    };
    const auto bala = [](LibrosCuadran& p, const char* tren, const char* numero, vb::Fecha dia) {
        p.Insertar("Balas", {{"Tren_Desmotado", vb::Variant(std::string(tren))},
                             {"Numero_Bala", vb::Variant(std::string(numero))},
                             {"Tipo_Bala", "0"},
                             {"Peso_Neto", vb::Variant(200L)},
                             {"Fecha_Creacion", vb::Variant(dia)},
                             {"Id_Hoja_Libro_Balas", vb::Variant(0.0)}});
    };
    base();
    EXPECT_EQ(ComprobarLibros(*vexa::ConexionBD), std::vector<std::string>{});
    struct Caso {
        const char* nombre;
        std::function<void(LibrosCuadran&)> romper;
        std::string dice;
    };
    const std::vector<Caso> casos{
        {"bala numerada lejos de la serie de su tren",
         [&](LibrosCuadran& p) { bala(p, "1", "00900", F(2, 10)); },
         "La bala 1/00900 del 02/10/2023 deja un hueco en la numeración de su tren: falta la 1/00899."},
        {"primera bala de un tren que no empieza en la 1",
         [&](LibrosCuadran& p) { bala(p, "2", "00005", F(2, 10)); },
         "La bala 2/00005 del 02/10/2023 deja un hueco en la numeración de su tren: falta la 2/00004."},
        {"bala del tren 0", [&](LibrosCuadran& p) { bala(p, "0", "00001", F(2, 10)); },
         "La bala 0/00001 (tipo 0) del 02/10/2023 es de un tren que ningún Libro de Balas recoge: el cierre "
         "del "
         "día no puede pasar de ella."},
        {"bala fibra en el tren de los restos de muestras",
         [&](LibrosCuadran& p) { bala(p, "8", "00001", F(2, 10)); },
         "La bala 8/00001 (tipo 0) del 02/10/2023 es de un tren que ningún Libro de Balas recoge: el cierre "
         "del "
         "día no puede pasar de ella."},
        {"bala de un año después", [&](LibrosCuadran& p) { bala(p, "1", "00003", F(2, 10, 2024)); },
         "La bala 1/00003 es del 02/10/2024, un día que aún no ha llegado."},
        {"bala de antes de la campaña", [&](LibrosCuadran& p) { bala(p, "2", "00001", F(31, 8)); },
         "La bala 2/00001 es del 31/08/2023, fuera de la campaña 2023."},
        {"fila de existencias sin bala",
         [](LibrosCuadran& p) {
             p.Insertar("Stock_Balas",
                        {{"Numero_Bala", "01100007"}, {"Tipo", "F"}, {"Peso_Entrada", vb::Variant(210L)}});
         },
         "La fila de existencias de la bala 01100007 (F, 210 kg) no tiene bala: ninguna bala del tren 1 "
         "lleva el "
         "número 00007."},
        {"documento de calidad repetido",
         [](LibrosCuadran&) {
             vexa::ConexionBD->Execute(
                 "UPDATE Entregas SET Numero_Documento_Calidad = 1 WHERE Codigo_Centro_Recepcion = '03' AND "
                 "Numero_Entrega = '000001'");
         },
         "El documento de calidad (ANEXO 2) 1 consta en 2 entregas: 00/000001, 03/000001."},
    };
    for (const auto& c : casos) {
        base();
        c.romper(*this);
        EXPECT_EQ(ComprobarLibros(*vexa::ConexionBD), std::vector<std::string>{c.dice}) << c.nombre;
    }
    // A bale past a gap stored after a question answered is the clerk's to follow up.
    base();
    bala(*this, "1", "00900", F(2, 10));
    EXPECT_EQ(ComprobarLibros(*vexa::ConexionBD, {.balas = {{"1", 900}}}), std::vector<std::string>{});
}

// A small gin's first days as its office makes them: deliveries of its centre and of another (with
// their quality documents), bales of a fibre stand over two days and of a high-impurity stand, a lot
// brought by a package, every book's sheets of those days, and a bale that left and came back with
// other kilos (MENOS SALIDA) through the products editor's routines. The books agree.
class LibrosDeUnaDesmotadora : public LibrosCuadran {
protected:
    void SetUp() override {
        LibrosCuadran::SetUp();
        Campana();
        std::mt19937 azar(11);
        const auto hecho = [&](const std::string& r) { historia += r + "\n"; };
        for (int d = 0; d < 2; ++d) {
            hecho(EntregaPorClase(*vexa::ConexionBD, azar));
            hecho(EntregaPorClase(*vexa::ConexionBD, azar));
            hecho(PaqueteEntrega("03", d + 1, Hoy(), azar));
            hecho(BalasPorClase(*vexa::ConexionBD, "1", 3 - d, azar));
            if (d == 0) hecho(BalasPorClase(*vexa::ConexionBD, "9", 2, azar));
            if (d == 1) hecho(PaqueteLote());
            base.Reloj().Fijar(vb::DateAdd("d", 1, vb::Now()));
        }
        for (int i = 0; i < 2; ++i) hecho(HojaRegistro(azar));
        for (int i = 0; i < 3; ++i) hecho(HojaLibroBalas(azar));
        for (int i = 0; i < 2; ++i) hecho(HojaLibroAlgodon());
        for (std::string r; r != "nada que asentar";) hecho(r = HojaLibroProductos());
        // Bale 1/00003 goes out with 250 kg and comes back with 240.
        for (const auto& [movimiento, kilos] : {std::pair{"S", 250L}, std::pair{"N", -240L}}) {
            const double asiento =
                Insertar("Productos_Desmotacion", {{"Numero_Albaran", "ALB-1"},
                                                   {"Fecha_Asiento", vb::Variant(Hoy())},
                                                   {"Entrada_Salida", movimiento},
                                                   {"Tipo_Producto", "F"},
                                                   {"Concepto", "FIBRA"},
                                                   {"Produccion", "P"},
                                                   {"Cantidad", vb::Variant(kilos)},
                                                   {"Cantidad_Origen", vb::Variant(kilos)},
                                                   {"Origen_Produccion", "01"},
                                                   {"Numero_Balas", vb::Variant(0L)},
                                                   {"Id_Libro_Balas", vb::Variant(0.0)},
                                                   {"Id_Libro_Productos", vb::Variant(0.0)},
                                                   {"Id_Tercero", vb::Variant(0.0)}});
            vexa::AnadirLineaBala(asiento, "01100003", "P");
        }
    }

public:
    std::vector<std::string> Fallos() { return ComprobarLibros(*vexa::ConexionBD, aceptadas); }
    double Id(const std::string& sql) { return vb::CDbl(Valor(sql)); }
    void Ejecutar(const std::string& sql) { vexa::ConexionBD->Execute(sql); }
    std::string historia;
};

TEST_F(LibrosDeUnaDesmotadora, CuadranConUnaBalaDevueltaConOtrosKilos) {
    ASSERT_EQ(Fallos(), std::vector<std::string>{}) << historia;
    EXPECT_EQ(Numero("SELECT Count(*) FROM Libro_Productos_Desmotacion"), 5) << historia;
    EXPECT_EQ(Numero("SELECT Peso_Entrada FROM Stock_Balas WHERE Numero_Bala = '01100003'"), 240);
    EXPECT_NE(Numero("SELECT Peso_Neto FROM Balas WHERE Tren_Desmotado = '1' AND Numero_Bala = '00003'"),
              240);
}

// One wrong write each, as an older build or a faulty path could leave it, with the sheets' totals made to
// agree: the check names it.
TEST_F(LibrosDeUnaDesmotadora, LaComprobacionNombraLoQueUnaEscrituraMalaDeja) {
    ASSERT_EQ(Fallos(), std::vector<std::string>{}) << historia;
    using P = LibrosDeUnaDesmotadora;
    struct Caso {
        const char* nombre;
        std::function<void(P&)> romper;
        std::string dice;
    };
    // The fibre entry and the stock row of bale 1/0000n, and a sheet by book and number.
    const std::string entradaHoja2 =
        "SELECT Id FROM Productos_Desmotacion WHERE Tipo_Producto = 'F' AND Id_Libro_Balas = (SELECT Id FROM "
        "Hojas_Libro_Balas WHERE Tren_Desmotado = '1' AND Numero_Hoja = '0002')";
    const std::vector<Caso> casos{
        {"bala en dos hojas",
         [](P& p) {
             p.Ejecutar(
                 "UPDATE Balas SET Numero_Bala = '00001' WHERE Tren_Desmotado = '1' AND Numero_Bala = "
                 "'00005'");
         },
         "La bala 1/00001 consta 2 veces: en la hoja 0001 y en la hoja 0002 del Libro de Balas de su tren."},
        {"bala dos veces en una hoja",
         [](P& p) {
             p.Ejecutar(
                 "UPDATE Balas SET Numero_Bala = '00004' WHERE Tren_Desmotado = '1' AND Numero_Bala = "
                 "'00005'");
         },
         "La bala 1/00004 consta 2 veces: en la hoja 0002 y en la hoja 0002 del Libro de Balas de su tren."},
        {"asiento de fibra de una hoja contado dos veces",
         [&](P& p) {
             const double id = p.Id(entradaHoja2);
             const long kilos = p.Numero("SELECT Cantidad FROM Productos_Desmotacion WHERE Id = " +
                                         vb::Format(vb::Variant(id), "0"));
             p.Ejecutar(
                 "INSERT INTO Productos_Desmotacion (Id, Numero_Albaran, Fecha_Asiento, Entrada_Salida, "
                 "Tipo_Producto, Cantidad, Numero_Balas, Id_Libro_Balas, Id_Libro_Productos) SELECT Id + "
                 "0.5, "
                 "Numero_Albaran, Fecha_Asiento, Entrada_Salida, Tipo_Producto, Cantidad, Numero_Balas, "
                 "Id_Libro_Balas, Id_Libro_Productos FROM Productos_Desmotacion WHERE Id = " +
                 vb::Format(vb::Variant(id), "0"));
             p.Ejecutar(
                 "UPDATE Libro_Productos_Desmotacion SET Total_Hoja_Entradas = Total_Hoja_Entradas + " +
                 std::to_string(kilos) + " WHERE Tipo_Producto = 'F' AND Numero_Hoja = '0002'");
         },
         "La hoja 0002 del tren 1 del 03/10/2023 del Libro de Balas tiene 2 asientos de entrada del producto "
         "F"},
        {"asiento de fibra de una hoja que no es sus balas",
         [&](P& p) {
             p.Ejecutar("UPDATE Productos_Desmotacion SET Cantidad = Cantidad + 10 WHERE Id = " +
                        vb::Format(vb::Variant(p.Id(entradaHoja2)), "0"));
             p.Ejecutar(
                 "UPDATE Libro_Productos_Desmotacion SET Total_Hoja_Entradas = Total_Hoja_Entradas + 10 "
                 "WHERE Tipo_Producto = 'F' AND Numero_Hoja = '0002'");
         },
         "La hoja 0002 del tren 1 del 03/10/2023 del Libro de Balas tiene 2 balas de "},
        {"líneas de un asiento de fibra que reparten mal los kilos de sus balas",
         [](P& p) {
             p.Ejecutar("UPDATE Contabilidad_Balas SET Peso = Peso + 10 WHERE Numero_Bala = '01100004'");
             p.Ejecutar("UPDATE Contabilidad_Balas SET Peso = Peso - 10 WHERE Numero_Bala = '01100005'");
         },
         "La bala 1/00004 ("},
        {"entrada de algodón de una hoja del registro partida en dos",
         [](P& p) {
             const double id = p.Id("SELECT Min(Id) FROM Contabilidad_Algodon WHERE Entrada_Salida = 'E'");
             const std::string esta = vb::Format(vb::Variant(id), "0");
             p.Ejecutar(
                 "INSERT INTO Contabilidad_Algodon (Id, Fecha_Asiento, Entrada_Salida, Cantidad, "
                 "Id_Libro_Contabilidad, Id_Relacion_Entrada) SELECT Id + 0.5, Fecha_Asiento, "
                 "Entrada_Salida, "
                 "100, Id_Libro_Contabilidad, Id_Relacion_Entrada FROM Contabilidad_Algodon WHERE Id = " +
                 esta);
             p.Ejecutar("UPDATE Contabilidad_Algodon SET Cantidad = Cantidad - 100 WHERE Id = " + esta);
         },
         "El asiento de algodón E del 02/10/2023 de la hoja 0001 del Libro de Registro consta 2 veces"},
        {"salida de algodón de una hoja de balas contada dos veces",
         [](P& p) {
             const double hoja =
                 p.Id("SELECT Id FROM Hojas_Libro_Balas WHERE Tren_Desmotado = '1' AND Numero_Hoja = '0002'");
             const long kilos =
                 p.Numero("SELECT Cantidad FROM Contabilidad_Algodon WHERE Id_Relacion_Entrada = " +
                          vb::Format(vb::Variant(hoja), "0") + " AND Entrada_Salida = 'S'");
             p.Ejecutar(
                 "INSERT INTO Contabilidad_Algodon (Id, Fecha_Asiento, Entrada_Salida, Cantidad, "
                 "Id_Libro_Contabilidad, Id_Relacion_Entrada) SELECT Id + 0.5, Fecha_Asiento, "
                 "Entrada_Salida, "
                 "Cantidad, Id_Libro_Contabilidad, Id_Relacion_Entrada FROM Contabilidad_Algodon WHERE "
                 "Entrada_Salida = 'S' AND Id_Relacion_Entrada = " +
                 vb::Format(vb::Variant(hoja), "0"));
             p.Ejecutar("UPDATE Libro_Contabilidad_Algodon SET Total_Hoja_Salidas = Total_Hoja_Salidas + " +
                        std::to_string(kilos) + " WHERE Numero_Hoja = '0002'");
         },
         "El asiento de algodón S del 03/10/2023 de la hoja 0002 del tren 1 del Libro de Balas consta 2 "
         "veces"},
        {"hueco en las hojas del Libro de Registro",
         [](P& p) {
             p.Ejecutar(
                 "UPDATE Relacion_De_Entradas SET Numero_Relacion = '0003' WHERE Numero_Relacion = '0002'");
         },
         "Al Libro de Registro le falta la hoja 0002: las hojas de un libro se numeran desde la 0001 sin "
         "huecos."},
        {"hoja repetida del libro de algodón",
         [](P& p) {
             p.Ejecutar(
                 "UPDATE Libro_Contabilidad_Algodon SET Numero_Hoja = '0001' WHERE Numero_Hoja = '0002'");
         },
         "La hoja 0001 del libro de algodón consta 2 veces."},
        {"hueco en las hojas del Libro de Balas de un tren",
         [](P& p) {
             p.Ejecutar(
                 "UPDATE Hojas_Libro_Balas SET Numero_Hoja = '0003' WHERE Tren_Desmotado = '1' AND "
                 "Numero_Hoja = '0002'");
         },
         "Al Libro de Balas del tren 1 le falta la hoja 0002"},
        {"libro de productos que no empieza en la 0001",
         [](P& p) {
             p.Ejecutar(
                 "UPDATE Libro_Productos_Desmotacion SET Numero_Hoja = Format(Val(Numero_Hoja) + 2, '0000') "
                 "WHERE Tipo_Producto = 'G'");
         },
         "Al libro del producto G le faltan las hojas 0001 a 0002"},
        {"lote que no cuenta sus balas",
         [](P& p) { p.Ejecutar("UPDATE Lotes SET Numero_Balas = Numero_Balas + 1"); },
         "dice 3 balas y tiene 2."},
        {"lote que no pesa sus balas", [](P& p) { p.Ejecutar("UPDATE Lotes SET Peso = Peso + 5"); },
         "kg y sus balas pesan "},
        {"lote de otro tipo que sus balas", [](P& p) { p.Ejecutar("UPDATE Lotes SET Tipo_Bala = '1'"); },
         "tiene 2 balas de otro tipo."},
        {"lote de otro tren que sus balas", [](P& p) { p.Ejecutar("UPDATE Lotes SET Tren_Desmotado = '2'"); },
         ", tren 2) tiene balas del tren 1."},
        {"apunte de algodón de un día por llegar",
         [](P& p) {
             p.Insertar("Contabilidad_Algodon", {{"Fecha_Asiento", vb::Variant(vb::DateAdd("d", 1, p.Hoy()))},
                                                 {"Entrada_Salida", "E"},
                                                 {"Cantidad", vb::Variant(700L)},
                                                 {"Id_Relacion_Entrada", vb::Variant(0.0)},
                                                 {"Id_Libro_Contabilidad", vb::Variant(0.0)}});
         },
         "El asiento de algodón E de 700 kg es del 05/10/2023, un día que aún no ha llegado."},
        {"asiento de productos de un día por llegar",
         [](P& p) {
             p.Insertar("Productos_Desmotacion",
                        {{"Fecha_Asiento", vb::Variant(vb::DateAdd("d", 1, p.Hoy()))},
                         {"Tipo_Producto", "S"},
                         {"Entrada_Salida", "E"},
                         {"Cantidad", vb::Variant(300L)},
                         {"Numero_Balas", vb::Variant(0L)},
                         {"Id_Libro_Balas", vb::Variant(0.0)},
                         {"Id_Libro_Productos", vb::Variant(0.0)},
                         {"Id_Tercero", vb::Variant(0.0)}});
         },
         "El asiento de productos S E de 300 kg es del 05/10/2023, un día que aún no ha llegado."},
        {"lote de un día por llegar",
         [](P& p) {
             p.Ejecutar("UPDATE Lotes SET Fecha_Creacion = " +
                        ado::SqlFecha(vb::Variant(vb::DateAdd("d", 1, p.Hoy()))));
         },
         "El lote 1/"},
        {"fila de existencias de una bala devuelta con los kilos de antes",
         [](P& p) {
             p.Ejecutar(
                 "UPDATE Stock_Balas SET Peso_Entrada = (SELECT Peso_Neto FROM Balas WHERE Tren_Desmotado = "
                 "'1' "
                 "AND Numero_Bala = '00003') WHERE Numero_Bala = '01100003'");
         },
         "La bala 1/00003 (tipo 0, "},
        {"documento de calidad repetido",
         [](P& p) {
             p.Ejecutar(
                 "UPDATE Entregas SET Numero_Documento_Calidad = (SELECT Max(Numero_Documento_Calidad) FROM "
                 "Entregas) WHERE Numero_Documento_Calidad = (SELECT Min(Numero_Documento_Calidad) FROM "
                 "Entregas WHERE Numero_Documento_Calidad <> 0)");
         },
         "El documento de calidad (ANEXO 2) "},
    };
    for (const auto& c : casos) {
        ado::Transaccion t(*vexa::ConexionBD);
        c.romper(*this);
        std::string todos;
        for (const auto& f : Fallos()) todos += f + "\n";
        EXPECT_NE(todos.find(c.dice), std::string::npos) << c.nombre << ":\n" << todos;
    }
    EXPECT_EQ(Fallos(), std::vector<std::string>{});
}

class LibrosCuadranSemilla : public LibrosCuadran, public ::testing::WithParamInterface<unsigned> {};

TEST_P(LibrosCuadranSemilla, TrasCadaActo) {
    Campana();
    const std::string fallo = Jugar(GetParam(), PendientesJugados());
    EXPECT_TRUE(fallo.empty()) << fallo;
}

INSTANTIATE_TEST_SUITE_P(Semillas, LibrosCuadranSemilla, ::testing::ValuesIn(Semillas()));

// The same runs with every by-product of the gin's own stands posted, each into a book that waits for
// their bales (the fibrilla into the high-impurity fibre book, with stands 6, 7 and 9).
class LibrosCuadranConSubproductos : public LibrosCuadranSemilla {};

TEST_P(LibrosCuadranConSubproductos, TrasCadaActo) {
    Campana();
    ConSubproductos(*this);
    const std::string fallo = Jugar(GetParam(), PendientesJugados());
    EXPECT_TRUE(fallo.empty()) << fallo;
}

INSTANTIATE_TEST_SUITE_P(Semillas, LibrosCuadranConSubproductos, ::testing::ValuesIn(Semillas()));

}  // namespace
}  // namespace pruebas
