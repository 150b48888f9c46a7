// What a file for the authority carries of a stored text: a row an older build or a damaged package
// left with a control byte or a character the code page lacks is never cut in two nor written as "?".
// The file is refused naming the record, its field and its window, nothing is written or counted;
// once the text is corrected through its record class, the file is made with every line of its
// record's width.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "PruebaIntercambio.h"
#include "ado/Literales.h"
#include "comun/DesmotadoraAlDia.h"
#include "datos/Balas.h"
#include "datos/Entregas.h"
#include "datos/Lotes.h"
#include "datos/Terceros.h"
#include "intercambio/basExportacion.h"

namespace pruebas {
namespace {

class TextosEnFicheros : public PruebaIntercambio {
public:
    // A delivery of centre 00 on 14/10 as its editor stores it, carried by `transportista`, in register
    // sheet `relacion`.
    double EntregaTransportada(double transportista, double relacion) {
        const double id = EntregaDelCentro("000001", F(14, 10), relacion);
        vexa::ConexionBD->Execute(
            "UPDATE Entregas SET Id_Tercero_Transportista = ?, Peso_Bruto = 15000, Tara_Vehiculo = 2500, "
            "Peso_Neto = 12500, Tipo_Entrega = 'I', Tipo_Embalaje = 'R', Matricula_Vehiculo_Traccion = "
            "'1234BCD' WHERE Id = ?",
            {vb::Variant(transportista), vb::Variant(id)});
        return id;
    }
    std::filesystem::path FicheroDiario() { return base.Carpeta() / "Exportacion" / "X1000001.E01"; }

protected:
    const std::vector<std::string>& Incorrectas() { return vexa::EstadoProcesoActual().Incorrectas; }
    // Every line the clerk was shown: the status window's and the boxes'.
    std::string Dicho() {
        std::string t;
        for (const auto& l : vexa::EstadoProcesoActual().Correctas) t += l + "\n";
        for (const auto& l : Incorrectas()) t += l + "\n";
        for (const auto& m : ui->Mensajes()) t += m.texto + "\n";
        return t;
    }
};

// A file, the record that carries the faulty field and how the field is stored and corrected.
struct Fichero {
    const char* nombre;
    const char* tipo;      // the counter the file advances
    const char* registro;  // the record code
    const char* campo;     // the record's field
    const char* columna;
    std::function<double(TextosEnFicheros&)> documento;
    std::function<bool()> hacer;
    std::function<std::filesystem::path(TextosEnFicheros&)> ruta;
    std::function<void(double id, const std::string& texto)> corregir;
    const char* camino;  // the way the refusal names
};

void CorregirEntrega(double id, const std::string& texto,
                     void (vexadat::Entregas::*poner)(const std::string&)) {
    vexadat::Entregas o;
    o.Conexion(*vexa::ConexionBD);
    o.ActualizarPorId(id, true, [&] { (o.*poner)(texto); });
}

TEST_F(TextosEnFicheros, UnTextoQueElFicheroNoEscribeRefusaElFicheroNombrandoSuRegistro) {
    const std::vector<Fichero> ficheros = {
        {"paquete de entregas", "01", "EC", "procedencia", "Procedencia",
         [](TextosEnFicheros& p) {
             return p.EntregaTransportada(p.Tercero("12345678Z", "PÉREZ", "GIL", "EVA"), 0);
         },
         [] { return vexa::ExportarPaquete("01", vexa::ParametrosPaqueteUnico()); },
         [](TextosEnFicheros& p) { return p.carpetaPaquetes / "X0100001.E01"; },
         [](double id, const std::string& t) {
             CorregirEntrega(id, t,
                             static_cast<void (vexadat::Entregas::*)(const std::string&)>(
                                 &vexadat::Entregas::Procedencia));
         },
         "Corríjalo en su ventana y vuelva a hacer el paquete de entregas."},
        {"paquete de terceros", "06", "SC", "direccion", "Direccion",
         [](TextosEnFicheros& p) { return p.Tercero("12345678Z", "PÉREZ", "GIL", "EVA"); },
         [] { return vexa::ExportarPaquete("06", vexa::ParametrosPaqueteUnico()); },
         [](TextosEnFicheros& p) { return p.carpetaPaquetes / "X0600001.E01"; },
         [](double id, const std::string& t) {
             vexadat::Terceros o;
             o.Conexion(*vexa::ConexionBD);
             o.ActualizarPorId(id, true, [&] { o.Direccion(t); });
         },
         "Corrija el dato Dirección del tercero PÉREZ GIL EVA (12345678Z) con \"Modificar\" en Terceros y "
         "vuelva a "
         "hacer el paquete de terceros."},
        {"fichero diario", "10", "8C", "jaula", "Identificador_Jaula",
         [](TextosEnFicheros& p) {
             const double firmante = p.Tercero("12345678Z", "PÉREZ", "GIL", "EVA");
             p.Insertar("Cierre_del_Dia",
                        {{"Fecha_Cierre", vb::Variant(F(14, 10))}, {"Numero_Paquete_SSCC", vb::Variant(0L)}});
             return p.EntregaTransportada(firmante, p.RelacionDeEntradas(F(14, 10), firmante));
         },
         [] { return vexa::ExportarFicheroDiario(); }, [](TextosEnFicheros& p) { return p.FicheroDiario(); },
         [](double id, const std::string& t) {
             CorregirEntrega(id, t,
                             static_cast<void (vexadat::Entregas::*)(const std::string&)>(
                                 &vexadat::Entregas::IdentificadorJaula));
         },
         "Corrija el dato Identificación de jaula de la entrega 01000001 con \"Modificar\" en Recepción de "
         "Algodón y vuelva a hacer el fichero diario."},
    };
    struct Defecto {
        std::string texto;
        std::string dicho;
    };
    const std::vector<Defecto> defectos = {
        {"J-7\r\n", "un salto de línea"},
        {"J\t7", "un tabulador"},
        {std::string("J\0"
                     "7",
                     3),
         "el carácter de control 0x00"},
        {"J\x1A", "el carácter de control 0x1A"},
        {"J-中", "el carácter «中» (fuera del código de página Windows-1252)"},
    };
    ui->AceptarAvisosSinRespuesta(true);
    for (const Fichero& f : ficheros)
        for (const Defecto& d : defectos) {
            SCOPED_TRACE(std::string(f.nombre) + " / " + d.dicho);
            const double id = f.documento(*this);
            const std::string tabla = f.registro == std::string("SC") ? "Terceros" : "Entregas";
            vexa::ConexionBD->Execute("UPDATE " + tabla + " SET " + f.columna + " = ? WHERE Id = ?",
                                      {vb::Variant(d.texto), vb::Variant(id)});
            vexa::ReiniciarEstadoProceso();
            ui->OlvidarInteracciones();

            // Refused, the file is no success.
            EXPECT_FALSE(f.hacer());
            EXPECT_FALSE(std::filesystem::exists(f.ruta(*this)));
            EXPECT_EQ(Contador(f.tipo), 0);
            EXPECT_EQ(
                Numero("SELECT Count(*) FROM Entregas WHERE Numero_Paquete<>0 OR Numero_Paquete_SSCC<>0"), 0);
            const std::string dicho = Dicho();
            EXPECT_NE(dicho.find("el registro " + std::string(f.registro) + " lleva en su campo " + f.campo +
                                 " " + d.dicho + ", que el fichero no puede escribir. " + f.camino),
                      std::string::npos)
                << dicho;
            EXPECT_EQ(dicho.find("éxito"), std::string::npos) << dicho;
            EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);

            // Corrected in its window, the same file is made whole.
            f.corregir(id, "J-7");
            vexa::ReiniciarEstadoProceso();
            ASSERT_TRUE(f.hacer()) << Dicho();
            const auto lineas = Lineas(f.ruta(*this));
            bool conRegistro = false;
            for (const auto& linea : lineas) {
                const std::string codigo = linea.substr(0, 2);
                const int ancho = codigo == "IP"   ? (f.tipo == std::string("10") ? 40 : 26)
                                  : codigo == "IB" ? 26
                                                   : vexa::Diseno(codigo).Ancho;
                EXPECT_EQ(vb::Len(linea), ancho) << linea;
                conRegistro = conRegistro || codigo == f.registro;
            }
            EXPECT_TRUE(conRegistro);
            EXPECT_EQ(Contador(f.tipo), 1);

            // The next case starts from an empty gin again.
            for (const char* t : {"Entregas", "Terceros", "Cierre_del_Dia", "Relacion_De_Entradas"})
                vexa::ConexionBD->Execute(std::string("DELETE FROM ") + t);
            vexa::ConexionBD->Execute("UPDATE Paquetes SET Numero_Paquete = 0");
            vexa::ConexionBD->Execute("DELETE FROM Ficheros_Paquetes");
            std::filesystem::remove(f.ruta(*this));
        }
}

// A gin kept as gins keep it (both centres, every book's sheets, each day closed and sent) whose last
// day, Thursday 12/10, is closed and not yet sent: its file takes its loads and register sheet, and the
// books' sheets of a week before (Thursday 5/10); a lot of that day's bales waits for its package. The
// parties and texts the tests spoil are stored by hand, as a gin upgraded mid-season keeps them.
class FicherosDeUnaDesmotadora : public TextosEnFicheros {
protected:
    void SetUp() override {
        TextosEnFicheros::SetUp();
        ui->AceptarAvisosSinRespuesta(true);
        ComoAdministrador();
        base.Reloj().Fijar(vb::DateAdd("h", 8, F(2, 10)));
        firmante = Tercero("12345678Z", "PÉREZ", "GIL", "EVA");
        transportista = Tercero("B11111111", "TRANSPORTES SUR SL");
        cultivador = Tercero("44444444A", "LOPEZ", "DIAZ", "JUAN");
        malo = Tercero("11111111H", "MORA", "SOL", "LUIS");
        vexa::ConexionBD->Execute(
            "UPDATE Terceros SET Es_Personal_Desmotadora = -1, Es_Controlador = -1 WHERE Id IN (?, ?)",
            {vb::Variant(firmante), vb::Variant(malo)});
        vexa::ConexionBD->Execute("UPDATE Terceros SET Es_Transportista = -1 WHERE Id = ?",
                                  {vb::Variant(transportista)});
        vexa::ConexionBD->Execute("UPDATE Terceros SET Es_Cultivador = -1 WHERE Id IN (?, ?)",
                                  {vb::Variant(cultivador), vb::Variant(malo)});
        Insertar("ContratosTerceros", {{"CifNif", "44444444A"},
                                       {"Contrato", "01000001"},
                                       {"Fecha_Contrato", vb::Variant(F(1, 3))},
                                       {"KilosContratados", vb::Variant(50000000.0)},
                                       {"Adenda", vb::Variant(false)}});
        Insertar("Grado_Lotes", {{"Grado", "SM"}});
        DesmotadoraAlDia gin(base.Reloj(), {firmante, transportista, cultivador, "01000001"},
                             [this](int respuesta) { ui->ResponderMsgBox(respuesta); });
        gin.Preparar(carpetaPaquetes.string(), true, "2023");
        gin.Llevar(F(2, 10), F(11, 10));
        const vb::Fecha jueves = F(12, 10);
        gin.Entrega("00", 17, jueves, 17);
        gin.Entrega("01", 9, jueves, 10009);
        gin.Balas("1", 3, jueves);
        gin.Balas("9", 1, jueves);
        // The haulier's name, spoilt by hand, keeps the day's file from going: the day is closed, not sent.
        Estropear(transportista, "Primer_Apellido_Razon_Social", "TRANSPORTES\r\nSUR SL");
        std::string dicho;
        ASSERT_FALSE(gin.Cerrar(jueves, &dicho));
        ASSERT_NE(dicho.find("el registro 8C lleva en su campo transportista"), std::string::npos) << dicho;
        Estropear(transportista, "Primer_Apellido_Razon_Social", "TRANSPORTES SUR SL");
        ASSERT_EQ(Numero("SELECT Count(*) FROM Cierre_del_Dia WHERE Fecha_Cierre = " +
                         ado::SqlFecha(vb::Variant(jueves)) + " AND Numero_Paquete_SSCC = 0"),
                  1);
        lote = Insertar("Lotes", {{"Tren_Desmotado", "1"},
                                  {"Numero_Lote", "001"},
                                  {"Tipo_Bala", "0"},
                                  {"Fecha_Creacion", vb::Variant(F(5, 10))},
                                  {"Peso", vb::Variant(600L)},
                                  {"Grado", "SM"},
                                  {"Sistema_Desmotado", "0"},
                                  {"Numero_Balas", vb::Variant(3L)},
                                  {"Id_Tercero_Personal_Desmotadora", vb::Variant(firmante)},
                                  {"Numero_Paquete", vb::Variant(0L)}});
        vexa::ConexionBD->Execute(
            "UPDATE Balas SET Id_Lote = ? WHERE Tren_Desmotado = '1' AND " + BalasDelDia(),
            {vb::Variant(lote)});
    }

public:
    // One text of a row stored by hand, as an older build or another tool left it: the row written anew
    // whole, since only a new row keeps a text longer than its column.
    static void AMano(const std::string& tabla, double id, const std::string& columna,
                      const std::string& texto) {
        ado::Recordset rs;
        rs.Open("SELECT * FROM " + tabla + " WHERE Id = ?", *vexa::ConexionBD, ado::adOpenStatic,
                ado::adLockReadOnly, {vb::Variant(id)});
        ASSERT_FALSE(rs.Eof()) << tabla << " " << id;
        std::string columnas, marcas;
        std::vector<vb::Variant> valores;
        for (long i = 0; i < rs.FieldCount(); ++i) {
            const std::string nombre = rs.Fields(i).Name();
            columnas += (i ? "," : "") + nombre;
            marcas += i ? ",?" : "?";
            valores.push_back(vb::UCase(nombre) == vb::UCase(columna) ? vb::Variant(texto)
                                                                      : rs.Fields(i).Value());
        }
        rs.Close();
        vexa::ConexionBD->Execute("DELETE FROM " + tabla + " WHERE Id = ?", {vb::Variant(id)});
        vexa::ConexionBD->Execute("INSERT INTO " + tabla + " (" + columnas + ") VALUES (" + marcas + ")",
                                  valores);
    }
    static void Estropear(double id, const std::string& columna, const std::string& texto) {
        AMano("Terceros", id, columna, texto);
    }
    // What a refused file must leave as it was: every counter, every document's and close's mark, the
    // files recorded, and both folders.
    std::string Estado() {
        std::string e;
        ado::Recordset rs;
        rs.Open("SELECT Tipo_Paquete, Numero_Paquete FROM Paquetes ORDER BY Tipo_Paquete", *vexa::ConexionBD);
        for (; !rs.Eof(); rs.MoveNext())
            e += vb::Texto(rs.Fields(0).Value()) + "=" + vb::Texto(rs.Fields(1).Value()) + " ";
        for (const char* t : {"Entregas", "Balas", "Lotes", "ContratosTerceros"})
            e += std::string(t) + ":" +
                 std::to_string(Numero(std::string("SELECT Sum(Numero_Paquete) FROM ") + t)) + " ";
        for (const char* t : {"Entregas", "Balas", "Relacion_De_Entradas", "Hojas_Libro_Balas",
                              "Libro_Contabilidad_Algodon", "Libro_Productos_Desmotacion", "Cierre_del_Dia"})
            e += std::string(t) + ":" +
                 std::to_string(Numero(std::string("SELECT Sum(Numero_Paquete_SSCC) FROM ") + t)) + " ";
        e += "ficheros:" + std::to_string(Numero("SELECT Count(*) FROM Ficheros_Paquetes"));
        for (const auto& carpeta : {carpetaPaquetes, vexa::CarpetaFicheroDiario()})
            for (const auto& f : std::filesystem::recursive_directory_iterator(carpeta))
                e += " " + f.path().filename().string();
        return e;
    }
    static bool Hacer(const std::string& paquete) {
        return paquete == "10" ? vexa::ExportarFicheroDiario()
                               : vexa::ExportarPaquete(paquete, vexa::ParametrosPaqueteUnico());
    }
    // A file made, read back: every line of its record's width.
    void ConSusAnchos(const std::string& paquete) {
        const std::filesystem::path carpeta =
            paquete == "10" ? vexa::CarpetaFicheroDiario() : std::filesystem::path(carpetaPaquetes);
        for (const auto& f : std::filesystem::directory_iterator(carpeta)) {
            const std::string nombre = f.path().filename().string();
            if (nombre.substr(1, 2) != paquete || f.path().extension() == ".Deshecho") continue;
            for (const auto& linea : Lineas(f.path())) {
                const std::string codigo = linea.substr(0, 2);
                const int ancho = codigo == "IP"   ? (paquete == "10" ? 40 : 26)
                                  : codigo == "IB" ? 26
                                                   : vexa::Diseno(codigo).Ancho;
                EXPECT_EQ(vb::Len(linea), ancho) << nombre << ": " << linea;
            }
        }
    }
    // The act refused naming `registro` and `dice`, every line shown on one line, nothing written,
    // counted or marked.
    void Rehusado(const std::string& paquete, const std::string& registro,
                  const std::vector<std::string>& dice) {
        const std::string antes = Estado();
        vexa::ReiniciarEstadoProceso();
        ui->OlvidarInteracciones();
        EXPECT_FALSE(Hacer(paquete));
        const std::string dicho = Dicho();
        EXPECT_NE(dicho.find("el registro " + registro + " lleva en su campo "), std::string::npos) << dicho;
        for (const auto& d : dice) EXPECT_NE(dicho.find(d), std::string::npos) << d << "\n" << dicho;
        EXPECT_EQ(dicho.find("éxito"), std::string::npos) << dicho;
        std::vector<std::string> lineas = vexa::EstadoProcesoActual().Correctas;
        lineas.insert(lineas.end(), Incorrectas().begin(), Incorrectas().end());
        for (const auto& l : lineas)
            EXPECT_EQ(l.find_first_of(std::string("\r\n\t\x1B\x1A\0", 6)), std::string::npos) << l;
        EXPECT_EQ(Estado(), antes);
        EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
    }

    // The documents of the day not yet sent, by their tables.
    static constexpr const char* EntregasDelDia = "(Numero_Paquete_SSCC = 0 OR Numero_Paquete_SSCC IS NULL)";
    // The books' sheets the day's file takes: those of a week before, and any earlier still unsent.
    static std::string HojasDelDia(const std::string& fecha) {
        return std::string(EntregasDelDia) + " AND " + fecha + " < " + ado::SqlFecha(vb::Variant(F(6, 10)));
    }
    static std::string BalasDelDia() {
        return "Id_Hoja_Libro_Balas IN (SELECT Id FROM Hojas_Libro_Balas WHERE " +
               HojasDelDia("Fecha_Creacion") + ")";
    }
    double firmante = 0, transportista = 0, cultivador = 0, malo = 0, lote = 0;
};

// Where a record takes a party: its file, record and field, and the rows that name the party (none: the
// party's own record).
struct RegistroConTercero {
    const char* paquete;
    const char* registro;
    const char* campo;
    const char* tabla;
    const char* columna;
    std::string filas;
};

// Where a record takes a text of its own: its file, record and field, the column and rows that store
// it, the text as its window stores it, one longer than the column, and the column's width.
struct RegistroConTexto {
    const char* paquete;
    const char* registro;
    const char* campo;
    const char* tabla;
    const char* columna;
    std::string filas;
    std::string bueno;
    std::string largo;
    long admite;
    std::function<void(double id, const std::string&)> corregir;
};

// A defect stored by hand and what the refusal says of it.
struct Defecto {
    std::string texto;
    std::string dicho;
};
const std::vector<Defecto>& DefectosDeCaracter() {
    static const std::vector<Defecto> d = {
        {"X\r\nY", "un salto de línea"},
        {"X\tY", "un tabulador"},
        {"X\x1BY", "el carácter de control 0x1B"},
        {"X\x1AY", "el carácter de control 0x1A"},
        {std::string("X\0Y", 3), "el carácter de control 0x00"},
        {"X中Y", "el carácter «中» (fuera del código de página Windows-1252)"},
    };
    return d;
}

std::string CultivadoresDelDia() {
    return "Id_Entrega IN (SELECT Id FROM Entregas WHERE " +
           std::string(FicherosDeUnaDesmotadora::EntregasDelDia) + ")";
}

TEST_F(FicherosDeUnaDesmotadora, UnTerceroQueElFicheroNoEscribeRefusaCadaRegistroQueLoNombra) {
    const std::vector<RegistroConTercero> registros = {
        {"06", "SC", "tercero", nullptr, nullptr, ""},
        {"01", "EC", "transportista", "Entregas", "Id_Tercero_Transportista", EntregasDelDia},
        {"01", "EC", "representante", "Entregas", "Id_Tercero_Personal_Desmotadora", EntregasDelDia},
        {"01", "EC", "controlador", "Entregas", "Id_Tercero_Controlador", EntregasDelDia},
        {"01", "EC", "controladorCalidad", "Entregas", "Id_Tercero_Cont_Calidad", EntregasDelDia},
        {"01", "EP", "cultivador", "Cultivadores_Entrega", "Id_Tercero_Cultivador", CultivadoresDelDia()},
        {"01", "EP", "autorizado", "Cultivadores_Entrega", "Id_Tercero_Autorizado", CultivadoresDelDia()},
        {"10", "8C", "transportista", "Entregas", "Id_Tercero_Transportista", EntregasDelDia},
        {"10", "8C", "representante", "Entregas", "Id_Tercero_Personal_Desmotadora", EntregasDelDia},
        {"10", "8C", "controlador", "Entregas", "Id_Tercero_Controlador", EntregasDelDia},
        {"10", "8C", "controladorCalidad", "Entregas", "Id_Tercero_Cont_Calidad", EntregasDelDia},
        {"10", "8Q", "cultivador", "Cultivadores_Entrega", "Id_Tercero_Cultivador", CultivadoresDelDia()},
        {"10", "8Q", "autorizado", "Cultivadores_Entrega", "Id_Tercero_Autorizado", CultivadoresDelDia()},
        {"10", "5C", "controlador", "Relacion_De_Entradas", "Id_Tercero_Controlador", EntregasDelDia},
        {"10", "5C", "firmante", "Relacion_De_Entradas", "Id_Tercero_Desmotadora", EntregasDelDia},
        {"10", "9C", "firmante", "Hojas_Libro_Balas", "Id_Tercero_Personal_Desmotadora",
         HojasDelDia("Fecha_Creacion")},
        {"10", "JC", "firmante", "Libro_Contabilidad_Algodon", "Id_Personal_Desmotadora",
         HojasDelDia("Fecha")},
        {"10", "KC", "firmante", "Libro_Productos_Desmotacion", "Id_Personal_Desmotadora",
         HojasDelDia("Fecha")},
        {"10", "KF", "tercero", "Productos_Desmotacion", "Id_Tercero",
         "Id_Libro_Productos IN (SELECT Id FROM Libro_Productos_Desmotacion WHERE " + HojasDelDia("Fecha") +
             ")"},
    };
    // Each of the party's four texts holds one defect; the names' columns hold 100 characters, the
    // CIF/NIF's 20.
    struct DefectoDelTercero {
        const char* columna;
        const char* dato;
        Defecto defecto;
    };
    std::vector<DefectoDelTercero> defectos;
    const char* columnas[][2] = {{"Primer_Apellido_Razon_Social", "Primer Apellido"},
                                 {"Segundo_Apellido", "Segundo Apellido"},
                                 {"Nombre", "Nombre"}};
    for (std::size_t i = 0; i < DefectosDeCaracter().size(); ++i) {
        const auto& d = DefectosDeCaracter()[i];
        defectos.push_back({columnas[i % 3][0],
                            columnas[i % 3][1],
                            {d.texto, "lleva " + d.dicho + ", que el fichero no puede escribir"}});
    }
    defectos.push_back(
        {"Nombre", "Nombre", {std::string(101, 'L'), "tiene 101 caracteres y admite 100 como mucho"}});
    defectos.push_back({"Cif_Nif",
                        "C.I.F. / N.I.F.",
                        {"X" + std::string(20, '1'), "tiene 21 caracteres y admite 20 como mucho"}});
    defectos.push_back({"Cif_Nif",
                        "C.I.F. / N.I.F.",
                        {"1111\t1111H", "lleva un tabulador, que el fichero no puede escribir"}});
    const auto bueno = [this] {
        vexa::ConexionBD->Execute(
            "UPDATE Terceros SET Cif_Nif = '11111111H', Primer_Apellido_Razon_Social = 'MORA', "
            "Segundo_Apellido "
            "= 'SOL', Nombre = 'LUIS' WHERE Id = ?",
            {vb::Variant(malo)});
    };
    for (const auto& r : registros) {
        // The rows that named another party name the spoilt one, as long as the case lasts.
        std::vector<std::pair<vb::Variant, vb::Variant>> antes;
        if (r.tabla) {
            ado::Recordset rs;
            rs.Open("SELECT Id, " + std::string(r.columna) + " FROM " + r.tabla + " WHERE " + r.filas,
                    *vexa::ConexionBD);
            for (; !rs.Eof(); rs.MoveNext()) antes.emplace_back(rs.Fields(0).Value(), rs.Fields(1).Value());
            ASSERT_FALSE(antes.empty()) << r.registro << " " << r.campo;
            vexa::ConexionBD->Execute(
                "UPDATE " + std::string(r.tabla) + " SET " + r.columna + " = ? WHERE " + r.filas,
                {vb::Variant(malo)});
        }
        for (const auto& d : defectos) {
            SCOPED_TRACE(std::string(r.paquete) + " " + r.registro + " " + r.campo + " / " + d.dato + " " +
                         d.defecto.dicho);
            Estropear(malo, d.columna, d.defecto.texto);
            Rehusado(
                r.paquete, r.registro,
                {std::string("el registro ") + r.registro + " lleva en su campo " + r.campo + " el tercero ",
                 "cuyo dato \"" + std::string(d.dato) + "\" " + d.defecto.dicho + ". Corrija el dato " +
                     d.dato + " del tercero ",
                 " con \"Modificar\" en Terceros y vuelva a hacer "});
            bueno();
        }
        for (const auto& [id, valor] : antes)
            vexa::ConexionBD->Execute(
                "UPDATE " + std::string(r.tabla) + " SET " + r.columna + " = ? WHERE Id = ?", {valor, id});
    }

    // The haulier of the day's loads spoilt by hand, then corrected in the party window: every file
    // that names him goes, with his block as his window stores it.
    vexa::ConexionBD->Execute(
        "UPDATE Entregas SET Id_Tercero_Transportista = ? WHERE " + std::string(EntregasDelDia),
        {vb::Variant(malo)});
    Estropear(malo, "Primer_Apellido_Razon_Social", "MORA\r\n");
    for (const auto& [paquete, registro] : {std::pair{"06", "SC"}, {"01", "EC"}, {"10", "8C"}})
        Rehusado(paquete, registro,
                 {"Corrija el dato Primer Apellido del tercero MORA",
                  "con \"Modificar\" en Terceros y vuelva a hacer "});
    vexadat::Terceros t;
    t.Conexion(*vexa::ConexionBD);
    t.ActualizarPorId(malo, true, [&] { t.PrimerApellidoRazonSocial("MORA"); });
    for (const char* paquete : {"06", "01", "10"}) {
        SCOPED_TRACE(paquete);
        vexa::ReiniciarEstadoProceso();
        ASSERT_TRUE(Hacer(paquete)) << Dicho();
        ConSusAnchos(paquete);
    }
    const auto diario =
        Lineas(vexa::CarpetaFicheroDiario() / vexa::FormarNombrePaquete("10", Contador("10")));
    std::set<std::string> transportistas;
    for (const auto& l : diario)
        if (l.substr(0, 2) == "8C") transportistas.insert(vb::Mid(l, 8, 110));
    EXPECT_EQ(transportistas, std::set<std::string>{Bloque("MORA", "SOL", "LUIS", " 11111111H")});
    EXPECT_EQ(Numero("SELECT Count(*) FROM Cierre_del_Dia WHERE Numero_Paquete_SSCC = 0"), 0);
}

TEST_F(FicherosDeUnaDesmotadora, UnTextoPropioQueElFicheroNoEscribeRefusaSuRegistro) {
    const auto entregas = [](double id, const std::string& t) {
        vexadat::Entregas o;
        o.Conexion(*vexa::ConexionBD);
        o.ActualizarPorId(id, true, [&] { o.IdentificadorJaula(t); });
    };
    const auto balas = [](double id, const std::string& t) {
        vexadat::Balas o;
        o.Conexion(*vexa::ConexionBD);
        o.ActualizarPorId(id, true, [&] { o.TurnoDesmotacion(t); });
    };
    const std::vector<RegistroConTexto> registros = {
        {"04", "LC", "grado", "Lotes", "Grado", "Id = " + ado::IdSql(lote), "SM", "ABCDEFGHIJ", 7,
         [](double id, const std::string& t) {
             vexadat::Lotes o;
             o.Conexion(*vexa::ConexionBD);
             o.ActualizarPorId(id, true, [&] { o.Grado(t); });
         }},
        {"02", "BC", "turno", "Balas", "Turno_Desmotacion", BalasDelDia(), "A", "AB", 1, balas},
        {"10", "9B", "turno", "Balas", "Turno_Desmotacion", BalasDelDia(), "B", "AB", 1, balas},
        {"01", "EC", "jaula", "Entregas", "Identificador_Jaula", EntregasDelDia, std::string(30, 'J'),
         std::string(42, 'J'), 30, entregas},
        {"10", "8C", "jaula", "Entregas", "Identificador_Jaula", EntregasDelDia, std::string(30, 'J'),
         std::string(31, 'J'), 30, entregas},
    };
    for (const auto& r : registros) {
        std::vector<Defecto> defectos;
        for (const auto& d : DefectosDeCaracter())
            defectos.push_back({d.texto, d.dicho + ", que el fichero no puede escribir"});
        defectos.push_back({r.largo, "un texto de " + std::to_string(vb::Len(r.largo)) +
                                         " caracteres y admite " + std::to_string(r.admite) + " como mucho"});
        const std::string donde = " FROM " + std::string(r.tabla) + " WHERE " + r.filas;
        std::vector<double> ids;
        {
            ado::Recordset rs;
            rs.Open("SELECT Id" + donde, *vexa::ConexionBD);
            for (; !rs.Eof(); rs.MoveNext()) ids.push_back(vb::CDbl(rs.Fields(0).Value()));
        }
        ASSERT_FALSE(ids.empty()) << r.registro;
        for (const auto& d : defectos) {
            SCOPED_TRACE(std::string(r.paquete) + " " + r.registro + " " + r.campo + " / " + d.dicho);
            AMano(r.tabla, ids.front(), r.columna, d.texto);
            Rehusado(r.paquete, r.registro,
                     {std::string("el registro ") + r.registro + " lleva en su campo " + r.campo + " " +
                          d.dicho + ". Corr",
                      " y vuelva a hacer "});
        }
        // Corrected in its window, to what the field holds whole.
        for (double id : ids) r.corregir(id, r.bueno);
    }
    for (const char* paquete : {"04", "02", "01", "10"}) {
        SCOPED_TRACE(paquete);
        vexa::ReiniciarEstadoProceso();
        ASSERT_TRUE(Hacer(paquete)) << Dicho();
        ConSusAnchos(paquete);
    }
    // A text of exactly its field's width goes whole.
    const auto paquete01 = Lineas(carpetaPaquetes / "X0100001.E01");
    bool jaula = false;
    for (const auto& l : paquete01)
        jaula = jaula || (l.substr(0, 2) == "EC" && vb::Mid(l, 589, 30) == std::string(30, 'J'));
    EXPECT_TRUE(jaula);
}

// A lot numbered past the three figures the lots package's field holds (an older build stored "1000")
// is refused, never sent as lot 100: its number is the program's own, which no window changes once
// stored, and the refusal names that stored value, where it is kept and who alone can say how to send it.
TEST_F(FicherosDeUnaDesmotadora, UnNumeroDeLoteQueNoCabeNoSeCortaYNombraQuienPuede) {
    AMano("Lotes", lote, "Numero_Lote", "1000");
    Rehusado(
        "04", "LC",
        {"el registro LC lleva en su campo lote un texto de 4 caracteres y admite 3 como mucho. Ese dato "
         "lo forma el programa con el Nº Lote «1000» que guarda el lote en Lotes, y ninguna ventana lo "
         "cambia una vez guardado: solo la Orvania puede decir cómo hacer el paquete de lotes."});
    // Numbered within the field, it goes zero-filled as ever.
    AMano("Lotes", lote, "Numero_Lote", "12");
    vexa::ReiniciarEstadoProceso();
    ASSERT_TRUE(Hacer("04")) << Dicho();
    ConSusAnchos("04");
}

}  // namespace
}  // namespace pruebas

namespace pruebas {
namespace {

// A datum the program forms itself from what it numbered once (a sheet's number, the reference a
// raw-cotton entry takes from its sheet, a bale line of a products entry), stored by hand unfit for
// the day's file: the file is refused, naming the stored value, where it is kept and who alone can say
// how to send it; nothing is written, counted or marked. Stored again as the program formed it, the
// day's file goes.
TEST_F(FicherosDeUnaDesmotadora, UnDatoQueFormaElProgramaNombraDondeSeGuardaYQuienPuede) {
    struct Caso {
        const char* registro;
        const char* campo;
        const char* tabla;
        const char* columna;
        std::string filas;
        std::string malo;
        std::string defecto;
        std::string dato;  // what the datum is, before its value
        std::string tras;  // where it is kept, after its value
    };
    const std::string librosDelDia =
        "Id_Libro_Contabilidad IN (SELECT Id FROM Libro_Contabilidad_Algodon WHERE " + HojasDelDia("Fecha") +
        ")";
    const std::vector<Caso> casos = {
        {"5C", "relacion", "Relacion_De_Entradas", "Numero_Relacion", EntregasDelDia, "1\x1A",
         "el carácter de control 0x1A, que el fichero no puede escribir", "el número de hoja",
         " de la hoja del Libro de Registro de Entradas del 12/10/2023"},
        {"9C", "hoja", "Hojas_Libro_Balas", "Numero_Hoja", HojasDelDia("Fecha_Creacion"), "12345",
         "un texto de 5 caracteres y admite 4 como mucho", "el número de hoja",
         " que guarda esa hoja del libro"},
        {"JC", "hoja", "Libro_Contabilidad_Algodon", "Numero_Hoja", HojasDelDia("Fecha"), "0\t1",
         "un tabulador, que el fichero no puede escribir", "el número de hoja",
         " que guarda esa hoja del libro"},
        {"KC", "hoja", "Libro_Productos_Desmotacion", "Numero_Hoja", HojasDelDia("Fecha"), "中1",
         "el carácter «中» (fuera del código de página Windows-1252), que el fichero no puede escribir",
         "el número de hoja", " que guarda esa hoja del libro"},
        {"JF", "referencia", "Relacion_De_Entradas", "Numero_Relacion",
         "Id IN (SELECT Id_Relacion_Entrada FROM Contabilidad_Algodon WHERE Entrada_Salida <> 'S' AND " +
             librosDelDia + ")",
         "\x1B"
         "1",
         "el carácter de control 0x1B, que el fichero no puede escribir", "la referencia",
         ", que forman el Código Factoría de Mantenimiento Configuración y el número de la hoja que el "
         "apunte del 05/10/2023 lleva"},
        {"KB", "bala", "Contabilidad_Balas", "Numero_Bala",
         "Id_Productos IN (SELECT Id FROM Productos_Desmotacion WHERE Id_Libro_Productos IN (SELECT Id FROM "
         "Libro_Productos_Desmotacion WHERE " +
             HojasDelDia("Fecha") + "))",
         "0110\x7F"
         "0001",
         "el carácter de control 0x7F, que el fichero no puede escribir", "el dato",
         " que guarda la línea de balas del apunte del 05/10/2023 de la hoja "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.registro) + " " + c.campo);
        std::vector<std::pair<double, vb::Variant>> guardados;
        {
            ado::Recordset rs;
            rs.Open("SELECT Id, " + std::string(c.columna) + " FROM " + c.tabla + " WHERE " + c.filas,
                    *vexa::ConexionBD);
            for (; !rs.Eof(); rs.MoveNext())
                guardados.emplace_back(vb::CDbl(rs.Fields(0).Value()), rs.Fields(1).Value());
        }
        ASSERT_FALSE(guardados.empty());
        for (const auto& [id, valor] : guardados) AMano(c.tabla, id, c.columna, c.malo);
        const std::string visto = vexa::TextoVisible(c.malo);
        Rehusado("10", c.registro,
                 {std::string("el registro ") + c.registro + " lleva en su campo " + c.campo + " " +
                      c.defecto + ". Ese dato lo forma el programa con " + c.dato + " «",
                  visto + "»" + c.tras,
                  ", y ninguna ventana lo cambia una vez guardado: solo la Orvania puede decir cómo hacer el "
                  "fichero diario."});
        for (const auto& [id, valor] : guardados)
            vexa::ConexionBD->Execute(
                "UPDATE " + std::string(c.tabla) + " SET " + c.columna + " = ? WHERE Id = ?",
                {valor, vb::Variant(id)});
    }
    // As the program formed them, the day's file goes, and the day is sent.
    vexa::ReiniciarEstadoProceso();
    ASSERT_TRUE(Hacer("10")) << Dicho();
    ConSusAnchos("10");
    EXPECT_EQ(Numero("SELECT Count(*) FROM Cierre_del_Dia WHERE Numero_Paquete_SSCC = 0"), 0);
}

}  // namespace
}  // namespace pruebas
