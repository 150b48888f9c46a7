// A package stores each column of what it brings, and of what it does not bring, in the form the
// editor of that record stores it: a row imported and a row the real editor saved with the same data
// are compared column by column, every column of the table, so that a column added later is compared
// too. "None" has one stored form, whichever path wrote the row.
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "comun/BaseDatosPrueba.h"
#include "recepcion/PruebaRecepcion.h"
#include "terceros/frmTerceros.h"

namespace {

using pruebas::PruebaRecepcion;

class VacioComoEnSuEditor : public PruebaRecepcion {
protected:
    using Fila = std::map<std::string, std::string>;

    // Every column of the row of `tabla` that `donde` finds, quoted as SQL writes it (a NULL as NULL),
    // but those in `fuera`, which name the row rather than hold its data.
    Fila LeerFila(const std::string& tabla, const std::string& donde, const std::set<std::string>& fuera) {
        Fila fila;
        for (const auto& c : Columna("SELECT name FROM pragma_table_info('" + tabla + "')"))
            if (!fuera.contains(c))
                fila[c] = Valor("SELECT quote(" + c + ") FROM " + tabla + " WHERE " + donde);
        return fila;
    }
    // The columns where the two rows differ, each with both forms; empty when none.
    static std::string Diferencias(const Fila& editor, const Fila& paquete) {
        std::string d;
        for (const auto& [columna, valor] : editor)
            if (const auto p = paquete.find(columna); p == paquete.end() || p->second != valor)
                d += columna + ": editor " + valor + ", paquete " +
                     (p == paquete.end() ? std::string("(sin columna)") : p->second) + "\n";
        return d;
    }

    // The file `nombre` of the package folder with `texto` written from position `p` (from 1) of its
    // first line beginning with `codigo`.
    void CambiarLinea(const std::string& nombre, const std::string& codigo, long p,
                      const std::string& texto) {
        const auto ruta = carpeta.Ruta() / nombre;
        std::stringstream leido;
        leido << std::ifstream(ruta, std::ios::binary).rdbuf();
        std::string bytes = leido.str();
        const std::size_t linea = bytes.find("\r\n" + codigo) + 2;
        bytes.replace(linea + static_cast<std::size_t>(p) - 1, texto.size(), texto);
        std::ofstream(ruta, std::ios::binary) << bytes;
    }
    // A party block of a delivery or parties line: names and the 10-character NIF field.
    static std::string Bloque(const std::string& ap1, const std::string& ap2, const std::string& nombre,
                              const std::string& nif) {
        const auto a = [](const std::string& t, std::size_t n) {
            return (t + std::string(n, ' ')).substr(0, n);
        };
        return a(ap1, 40) + a(ap2, 40) + a(nombre, 20) + a(nif, 10);
    }

    comun::CarpetaTemporal carpeta{"paquetes"};
};

// The reception editor's delivery and the deliveries package's, of the same data: their rows, and
// their growers' rows, hold the same in every column. The file brings no origin: stored as the
// editor stores its empty box.
TEST_F(VacioComoEnSuEditor, LaEntregaDelPaqueteGuardaCadaColumnaComoLaDelEditor) {
    auto& w = Abrir(vexa::ModoRecepcionAnadir);
    Teclear();
    w.chkPlasticos->setChecked(false);
    T(w.txtNumeroEntrega, "000001");
    T(w.txtFecha, "15/10/2026");
    Mensajes();
    Guardar({ventanas::vbNo});
    ASSERT_FALSE(w.isVisible()) << (Mensajes().empty() ? "" : Mensajes().front());
    const std::string nombre = PaqueteEntrega(carpeta.Ruta(), "000002", "15/10/2026", "00000000002");
    ASSERT_EQ(ImportarPaquete(carpeta.Ruta(), nombre), std::vector<std::string>{});

    // Where each came from is the one column meant to differ.
    const std::set<std::string> entrega{"Id", "Numero_Entrega", "Numero_Documento_Calidad",
                                        "Importada_Orvania"};
    EXPECT_EQ(Valor("SELECT Importada_Orvania FROM Entregas WHERE Numero_Entrega = '000001'"), "0");
    EXPECT_EQ(Valor("SELECT Importada_Orvania FROM Entregas WHERE Numero_Entrega = '000002'"), "-1");
    EXPECT_EQ(Diferencias(LeerFila("Entregas", "Numero_Entrega = '000001'", entrega),
                          LeerFila("Entregas", "Numero_Entrega = '000002'", entrega)),
              "");
    EXPECT_EQ(Valor("SELECT quote(Procedencia) FROM Entregas WHERE Numero_Entrega = '000002'"), "''");
    const auto cultivador = [](const std::string& numero) {
        return "Id_Entrega = (SELECT Id FROM Entregas WHERE Numero_Entrega = '" + numero + "')";
    };
    const std::set<std::string> fila{"Id", "Id_Entrega"};
    EXPECT_EQ(Diferencias(LeerFila("Cultivadores_Entrega", cultivador("000001"), fila),
                          LeerFila("Cultivadores_Entrega", cultivador("000002"), fila)),
              "");
}

// The letter of a grower without application that a package records is signed by his authorised
// person when the file names one, and by the grower otherwise, as the reception editor signs it: in the
// deliveries package and in the file that replaces a delivery's growers alike.
TEST_F(VacioComoEnSuEditor, LaCartaDeUnCultivadorSinSolicitudLaFirmaSuAutorizadoComoEnElEditor) {
    const double autorizado =
        Tercero({.cifNif = "44444444A", .primer = "MORA", .segundo = "GIL", .nombre = "RAFAEL"});
    const std::string bloque = Bloque("MORA", "GIL", "RAFAEL", " 44444444A");
    const auto firmante = [this] {
        return vb::CDbl(vb::Variant(Valor("SELECT Id_Firmante FROM Cultivadores_Sin_Solicitud")));
    };
    struct Caso {
        const char* camino;
        bool conAutorizado;
        double firma;
    };
    for (const Caso& c : {Caso{"paquete de entregas con autorizado", true, autorizado},
                          Caso{"paquete de entregas sin autorizado", false, cultivador}}) {
        SCOPED_TRACE(c.camino);
        Sql("DELETE FROM Solicitudes_Terceros");
        const std::string nombre = PaqueteEntrega(carpeta.Ruta(), "000001", "15/10/2026");
        if (c.conAutorizado) CambiarLinea(nombre, "FP", 134, bloque);
        ASSERT_EQ(ImportarPaquete(carpeta.Ruta(), nombre), std::vector<std::string>{});
        EXPECT_DOUBLE_EQ(firmante(), c.firma);
        for (const char* tabla : {"Cultivadores_Sin_Solicitud", "Cultivadores_Entrega", "Entregas"})
            Sql(std::string("DELETE FROM ") + tabla);
        Sql("INSERT INTO Solicitudes_Terceros (Id, Cif_Nif, Numero_Solicitud_Pago_Unico) VALUES (1, "
            "'11111111H', '01410000123')");
    }
    // The growers file of a delivery whose grower has lost his application since, with his authorised
    // person.
    ASSERT_EQ(ImportarPaquete(carpeta.Ruta(), PaqueteEntrega(carpeta.Ruta(), "000001", "15/10/2026")),
              std::vector<std::string>{});
    ASSERT_EQ(Valor("SELECT count(*) FROM Cultivadores_Sin_Solicitud"), "0");
    Sql("DELETE FROM Solicitudes_Terceros");
    {
        std::ofstream out(carpeta.Ruta() / "X25000001.E01", std::ios::binary);
        out << vexa::FormarLinea(vexa::Diseno("25"), {{"campana", vb::Variant(2026L)},
                                                      {"entrega", vb::Variant(1L)},
                                                      {"cultivador", " 11111111H"},
                                                      {"autorizado", " 44444444A"},
                                                      {"pesoNeto", vb::Variant(10000L)},
                                                      {"contrato1", "01000001"},
                                                      {"kilos1", vb::Variant(10000L)},
                                                      {"contrato2", "00000000"},
                                                      {"kilos2", vb::Variant(0L)}})
            << "\r\n";
    }
    ASSERT_EQ(ImportarPaquete(carpeta.Ruta(), "X25000001.E01"), std::vector<std::string>{});
    EXPECT_DOUBLE_EQ(firmante(), autorizado);
}

// A party a package creates, because it names one the gin does not hold, is stored as the parties
// window stores the same party typed with the boxes the file does not fill left empty: its address,
// telephone, fax, e-mail, province, municipality, internal code and application number as empty
// texts, a community only for a grower. One row per path that creates a party.
TEST_F(VacioComoEnSuEditor, ElTerceroQueCreaUnPaqueteGuardaCadaColumnaComoLaVentanaDeTerceros) {
    const std::string empresa = Cif("A", "7654321");
    struct Caso {
        const char* camino;
        std::string cifNif, primer, segundo, nombre, direccion, postal;
        bool cultivador, personal, transportista;
        // Writes the package that names the party, gives its file name.
        std::function<std::string()> paquete;
    };
    // The delivery package with `texto` written from position `p` of its line `codigo`, and with the
    // grower's contract `contrato` when one is given.
    const auto entrega = [&](const char* codigo, long p, const std::string& texto,
                             const std::string& contrato = "") {
        return [this, codigo, p, texto, contrato] {
            const std::string nombre = PaqueteEntrega(carpeta.Ruta(), "000001", "15/10/2026");
            CambiarLinea(nombre, codigo, p, texto);
            if (!contrato.empty()) CambiarLinea(nombre, "FP", 250, contrato);
            return nombre;
        };
    };
    const auto terceros = [&](const std::string& bloque, bool cultivador, bool transportista) {
        return [this, bloque, cultivador, transportista] {
            std::string sc =
                vexa::FormarLinea(vexa::Diseno("SC"), {{"codigo", "SC"},
                                                       {"numero", vb::Variant(1L)},
                                                       {"direccion", "CALLE MAYOR 1"},
                                                       {"codigoPostal", "41001"},
                                                       {"personal", vb::Variant(false)},
                                                       {"controlador", vb::Variant(false)},
                                                       {"cultivador", vb::Variant(cultivador)},
                                                       {"transportista", vb::Variant(transportista)},
                                                       {"extranjero", vb::Variant(false)}});
            sc.replace(7, bloque.size(), bloque);
            // The parties of the campaign before.
            return EscribirPaquete(carpeta.Ruta(), "06", "25", {sc});
        };
    };
    const std::vector<Caso> casos{
        {"transportista de una entrega", empresa, "TRANSPORTES NORTE", "", "", "", "", false, false, true,
         entrega("FC", 8, Bloque("TRANSPORTES NORTE", "", "", empresa))},
        {"personal de una entrega", "33333333P", "SOLA", "PAZ", "LUZ", "", "", false, true, false,
         entrega("FC", 118, Bloque("SOLA", "PAZ", "LUZ", " 33333333P"))},
        {"autorizado de un cultivador", "44444444A", "MORA", "GIL", "RAFAEL", "", "", false, false, false,
         entrega("FP", 134, Bloque("MORA", "GIL", "RAFAEL", " 44444444A"))},
        {"cultivador de una entrega", "66666666Q", "VEGA", "ROS", "ANA", "", "", true, false, false,
         entrega("FP", 11, Bloque("VEGA", "ROS", "ANA", " 66666666Q"), "01000009")},
        {"cultivador de un paquete de terceros", "55555555K", "LUNA", "SANZ", "EVA", "CALLE MAYOR 1", "41001",
         true, false, false, terceros(Bloque("LUNA", "SANZ", "EVA", " 55555555K"), true, false)},
        {"sociedad de un paquete de terceros", empresa, "TRANSPORTES NORTE", "", "", "CALLE MAYOR 1", "41001",
         false, false, true, terceros(Bloque("TRANSPORTES NORTE", "", "", empresa), false, true)},
    };
    Contrato("66666666Q", "01000009", 50000);
    const std::set<std::string> fuera{"Id"};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.camino);
        // The parties window, with the role of the list it was opened from.
        vexa::FiltroEsCultivador = c.cultivador;
        vexa::FiltroEsPersonalDesmotadora = c.personal;
        vexa::FiltroEsTransportista = c.transportista;
        vexa::FiltroEsControlador = false;
        {
            vexa::frmTerceros t;
            t.Load();
            t.AccionAñadir();
            T(t.txtCifNif, c.cifNif);
            t.txtCifNif_LostFocus();
            T(t.txtPrimerApellidoRazonSocial, c.primer);
            if (!c.segundo.empty()) T(t.txtSegundoApellido, c.segundo);
            if (!c.nombre.empty()) T(t.txtNombre, c.nombre);
            T(t.txtDireccion, c.direccion);
            T(t.txtCodigoPostal, c.postal);
            Mensajes();
            t.cmdAñadir_Click();
            ASSERT_EQ(Mensajes(), std::vector<std::string>{});
        }
        vexa::FiltroEsCultivador = vexa::FiltroEsPersonalDesmotadora = vexa::FiltroEsTransportista = false;
        const std::string donde = "Cif_Nif = '" + c.cifNif + "'";
        const Fila editor = LeerFila("Terceros", donde, fuera);
        ASSERT_EQ(editor.at("Primer_Apellido_Razon_Social"), "'" + c.primer + "'");
        Sql("DELETE FROM Terceros WHERE " + donde);

        ASSERT_EQ(ImportarPaquete(carpeta.Ruta(), c.paquete()), std::vector<std::string>{});
        EXPECT_EQ(Diferencias(editor, LeerFila("Terceros", donde, fuera)), "");
        for (const char* tabla : {"Cultivadores_Sin_Solicitud", "Cultivadores_Entrega", "Entregas"})
            Sql(std::string("DELETE FROM ") + tabla);
        Sql("DELETE FROM Terceros WHERE " + donde);
    }
}

}  // namespace
