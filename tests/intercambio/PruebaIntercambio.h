#pragma once
// Fixture of the package tests: a new gin (code "01", campaign 2023, clock at 15/10/2023 10:00) with
// its configuration read, an empty process status, the package folder in a temporary place, and
// helpers to add rows and to read back a package file as the authority receives it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "configuracion/ConfiguracionLocal.h"
#include "intercambio/basCarpetasPaquetes.h"
#include "intercambio/basEstadoProceso.h"
#include "intercambio/basFicheroDiario.h"
#include "intercambio/basRegistrosPaquete.h"
#include "intercambio/frmEstadoProceso.h"
#include "produccion/frmGestionBalas.h"
#include "shell/Globales.h"
#include "shell/PruebaPrograma.h"
#include "shell/basVEXA.h"
#include "vb/Conversion.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "ventanas/Configuracion.h"

namespace pruebas {

inline vb::Fecha F(int d, int m, int a = 2023) {
    return vb::DateSerial(a, m, d);
}

class PruebaIntercambio : public PruebaPrograma {
protected:
    void SetUp() override {
        PruebaPrograma::SetUp();
        carpetaPaquetes = base.Carpeta() / "paquetes";
        std::filesystem::create_directories(carpetaPaquetes);
        vexa::ConexionBD->Execute("UPDATE Configuracion_VEXA_Desmotadora SET Directorio_FicherosIMPEXP=?",
                                  {vb::Variant(carpetaPaquetes.string())});
        Configurar();
        CerrarEstadoProceso();
        vexa::DesactivarRehacer();
        // A folder that does not answer within the short wait is refused at once, unless a test waits
        // for a slow one.
        ventanas::SaveSetting(configuracion::AplicacionConfiguracion, "Paquetes", "SegundosEsperaCarpetas",
                              "0");
        // The short wait itself is long enough for a local folder on a busy machine (a sanitizers' build
        // at full load once took over 300 ms); a test of a silent folder sets its own.
        esperaCorta = vexa::EsperaCarpetasPaquetes();
        vexa::EsperaCarpetasPaquetes() = std::chrono::seconds(2);
    }
    void TearDown() override {
        vexa::EsperaCarpetasPaquetes() = esperaCorta;
        CerrarEstadoProceso();
        vexa::CerrarFicheroSeguro();
        PruebaPrograma::TearDown();
    }
    // Every test starts with no status window and no lines, whatever the one before left open: a window
    // left showing would keep the earlier tests' lines and take this one's.
    static void CerrarEstadoProceso() {
        vexa::InstalarObservadorEstadoProceso({});
        delete vexa::VentanaEstadoProceso();
        vexa::ReiniciarEstadoProceso();
    }

    std::chrono::milliseconds esperaCorta{};

public:
    // Re-reads the configuration row after a change.
    void Configurar() { ASSERT_TRUE(vexa::LeerConfiguracionVEXADesmotadora()); }

    // Inserts one row; returns its Id.
    double Insertar(const std::string& tabla, std::vector<std::pair<std::string, vb::Variant>> columnas) {
        const double id = ++ultimoId;
        columnas.emplace_back("Id", vb::Variant(id));
        std::string cols, marcas;
        std::vector<vb::Variant> valores;
        for (const auto& [c, v] : columnas) {
            cols += (cols.empty() ? "" : ",") + c;
            marcas += marcas.empty() ? "?" : ",?";
            valores.push_back(v);
        }
        vexa::ConexionBD->Execute("INSERT INTO " + tabla + " (" + cols + ") VALUES (" + marcas + ")",
                                  valores);
        return id;
    }

    vb::Variant Valor(const std::string& sql) {
        ado::Recordset rs;
        rs.Open(sql, *vexa::ConexionBD);
        return rs.Eof() ? vb::Variant() : rs.Fields(0).Value();
    }
    long Numero(const std::string& sql) {
        const vb::Variant v = Valor(sql);
        return v.esNull() || v.esEmpty() ? 0 : vb::CLng(v);
    }
    long Contador(const std::string& tipo) {
        return Numero("SELECT Numero_Paquete FROM Paquetes WHERE Tipo_Paquete='" + tipo + "'");
    }

    // A package file's lines as written (Windows-1252 bytes, CR LF), and as text.
    static std::string Bytes(const std::filesystem::path& f) {
        std::ifstream in(f, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::vector<std::string> LineasBytes(const std::filesystem::path& f) {
        const std::string b = Bytes(f);
        std::vector<std::string> lineas;
        std::size_t inicio = 0;
        for (std::size_t p; (p = b.find("\r\n", inicio)) != std::string::npos; inicio = p + 2)
            lineas.push_back(b.substr(inicio, p - inicio));
        EXPECT_EQ(inicio, b.size()) << "every line ends in CR LF";
        return lineas;
    }
    static std::vector<std::string> Lineas(const std::filesystem::path& f) {
        std::vector<std::string> r;
        for (const auto& l : LineasBytes(f)) r.push_back(vb::DesdeCp1252(l));
        return r;
    }

    // A party; returns its Id.
    double Tercero(const std::string& cif, const std::string& apellido1, const std::string& apellido2 = "",
                   const std::string& nombre = "", bool extranjero = false) {
        return Insertar("Terceros", {{"Cif_Nif", vb::Variant(cif)},
                                     {"Primer_Apellido_Razon_Social", vb::Variant(apellido1)},
                                     {"Segundo_Apellido", vb::Variant(apellido2)},
                                     {"Nombre", vb::Variant(nombre)},
                                     {"Extranjero", vb::Variant(extranjero)}});
    }

    // The clerk holds every right, as the administrator does.
    static void ComoAdministrador() {
        vexa::UsuarioSesion = {};
        vexa::UsuarioSesion.Codigo = "ADMIN";
        vexa::UsuarioSesion.Administrador = true;
    }

    // The gin's yields that the books of raw cotton and products work with (33 % fibre, 55 % seed).
    void ConRendimientos() {
        vexa::ConexionBD->Execute(
            "UPDATE Configuracion_VEXA_Desmotadora SET Rendimiento_Teorico_Desmotacion=33, "
            "Porcentaje_Semillas=55");
        Configurar();
    }

    // Package lines as the authority writes them. `t` padded with blanks to `n` characters.
    static std::string A(const std::string& t, int n) {
        return vb::Left(t + std::string(static_cast<std::size_t>(n), ' '), n);
    }
    // Characters from position p (counting from 1) replaced by `t`.
    static std::string Poner(std::string linea, long p, const std::string& t) {
        return vb::Left(linea, p - 1) + t + vb::Mid(linea, p + vb::Len(t));
    }
    // A party block: names and the 10-character NIF field.
    static std::string Bloque(const std::string& ap1, const std::string& ap2, const std::string& nombre,
                              const std::string& nif) {
        return A(ap1, 40) + A(ap2, 40) + A(nombre, 20) + A(nif, 10);
    }
    // A grower's party line (SC) numbered `numero`, with the party block `bloque`.
    static std::string LineaSC(long numero, const std::string& bloque) {
        const std::string l = vexa::FormarLinea(vexa::Diseno("SC"), {{"codigo", "SC"},
                                                                     {"numero", vb::Variant(numero)},
                                                                     {"direccion", "CALLE MAYOR 1"},
                                                                     {"codigoPostal", "41001"},
                                                                     {"provincia", vb::Variant(41L)},
                                                                     {"municipio", vb::Variant(91L)},
                                                                     {"personal", vb::Variant(false)},
                                                                     {"controlador", vb::Variant(false)},
                                                                     {"cultivador", vb::Variant(true)},
                                                                     {"transportista", vb::Variant(false)},
                                                                     {"extranjero", vb::Variant(false)}});
        return Poner(l, 8, bloque);
    }

    // The daily file's folder, beside the gin file.
    std::filesystem::path Exportacion() { return base.Carpeta() / "Exportacion"; }
    // A bale of stand 1 made on 12/10; `paquete`: the bale package that sent it (0: none yet). Its Id.
    double Bala(const std::string& numero, std::int32_t paquete = 0) {
        return Insertar("Balas", {{"Tren_Desmotado", "1"},
                                  {"Numero_Bala", numero},
                                  {"Tipo_Bala", "0"},
                                  {"Peso_Neto", vb::Variant(220L)},
                                  {"Humedad", vb::Variant(7.5)},
                                  {"Turno_Desmotacion", "A"},
                                  {"Fecha_Creacion", vb::Variant(F(12, 10))},
                                  {"Numero_Paquete", vb::Variant(paquete)}});
    }

    // One bale not yet sent, a close of 14/10 not yet sent, every counter at 0, no file recorded, the
    // package folder and the daily files' folder empty.
    void SinEnvios() {
        for (const char* sql : {"UPDATE Paquetes SET Numero_Paquete=0", "DELETE FROM Cierre_del_Dia",
                                "DELETE FROM Ficheros_Paquetes", "DELETE FROM Balas"})
            vexa::ConexionBD->Execute(sql);
        for (const auto& carpeta : {carpetaPaquetes, Exportacion()}) {
            std::filesystem::remove_all(carpeta);
            std::filesystem::create_directories(carpeta);
        }
        Bala("00001");
        Insertar("Cierre_del_Dia",
                 {{"Fecha_Cierre", vb::Variant(F(14, 10))}, {"Numero_Paquete_SSCC", vb::Variant(0L)}});
        vexa::ReiniciarEstadoProceso();
        ui->OlvidarInteracciones();
    }

    // The register sheet 0001 of centre 00 on `dia`, of one delivery, signed by party `firmante`; its Id.
    double RelacionDeEntradas(vb::Fecha dia, double firmante) {
        return Insertar("Relacion_De_Entradas", {{"Codigo_Centro_Recepcion", "00"},
                                                 {"Numero_Relacion", "0001"},
                                                 {"Fecha_Relacion", vb::Variant(dia)},
                                                 {"Id_Tercero_Desmotadora", vb::Variant(firmante)},
                                                 {"Numero_Entregas", vb::Variant(1L)}});
    }
    // A delivery of centre 00 at 8:00 in register sheet `relacion` (0: none), with no transport company
    // nor quality controller; its Id.
    double EntregaDelCentro(const std::string& numero, vb::Fecha fecha, double relacion) {
        return Insertar("Entregas", {{"Codigo_Centro_Recepcion", "00"},
                                     {"Numero_Entrega", numero},
                                     {"Fecha_Recepcion", vb::Variant(fecha)},
                                     {"Hora_Recepcion", vb::Variant(vb::TimeSerial(8, 0, 0))},
                                     {"Id_Relacion_Entrada", vb::Variant(relacion)}});
    }

    std::filesystem::path carpetaPaquetes;
    double ultimoId = 50000000000.0;
};

// The bale tests' gin: the clerk holds every right, the books work with their yields, and a notice no
// test answers is taken as read.
class PruebaBalas : public PruebaIntercambio {
protected:
    void SetUp() override {
        PruebaIntercambio::SetUp();
        ui->AceptarAvisosSinRespuesta(true);
        ComoAdministrador();
        ConRendimientos();
    }
    void TearDown() override {
        vexa::BalasModificadas = false;
        vexa::UsuarioSesion = {};
        PruebaIntercambio::TearDown();
    }

public:
    // A bale of the stand (2 unless told) stored as the editor stores it, on no sheet; returns its Id.
    double Bala(int numero, vb::Fecha dia, const std::string& tren = "2") {
        return Insertar("Balas",
                        {{"Tren_Desmotado", tren},
                         {"Numero_Bala", vb::Format(vb::Variant(static_cast<std::int32_t>(numero)), "00000")},
                         {"Tipo_Bala", "0"},
                         {"Peso_Neto", vb::Variant(200L)},
                         {"Turno_Desmotacion", "A"},
                         {"Fecha_Creacion", vb::Variant(dia)},
                         {"Id_Lote", vb::Variant(0.0)},
                         {"Id_Hoja_Libro_Balas", vb::Variant(0.0)},
                         {"Numero_Paquete", vb::Variant(0L)}});
    }
};

}  // namespace pruebas
