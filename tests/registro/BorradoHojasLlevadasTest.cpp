// A gin kept every working day for two weeks, each evening's sheets, close and daily file made: on the
// Monday after, the first week's book sheets are final (a close seven days after their day made them so
// and its daily file sent them). Deleting a sheet that cannot go as it stands (not its book's last, its
// day closed or final and sent, other books' sheets holding it) is refused naming its way, acts in order
// with the sheets and closes they name; carried out through the functions the windows call, the sheet
// goes; made again and the days closed and sent again, every sheet, close and daily file is as it was,
// and the gin closes its next day.
#include <gtest/gtest.h>

#include <QComboBox>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "PruebaRegistro.h"
#include "comun/CierreEnVentana.h"
#include "comun/DesmotadoraAlDia.h"
#include "comun/Libros.h"
#include "intercambio/basCierreDelDia.h"
#include "intercambio/basPaquetes.h"
#include "produccion/basLibroBalas.h"
#include "productos/basBorrarHojaLibro.h"
#include "productos/basContabilidadProductos.h"
#include "productos/frmLibroProductosDesmotacion.h"
#include "registro/basBorradoHojas.h"
#include "registro/basLibroContabilidadAlgodon.h"
#include "registro/frmContabilidadAlgodon.h"
#include "registro/frmLibroContabilidadAlgodon.h"
#include "registro/frmRelacionDeEntradas.h"
#include "shell/Globales.h"
#include "shell/basTraductores.h"
#include "vb/Conversion.h"
#include "vb/Formato.h"
#include "ventanas/LeerCaja.h"
#include "ventanas/Rejilla.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace {

using namespace vexa;
using Acto = vexadat::ActoSalida::Tipo;

vb::Fecha F(int dia) {
    return vb::DateSerial(2023, 10, dia);
}
std::string TextoDia(vb::Fecha f) {
    return vb::Format(vb::Variant(f), "dd/mm/yyyy");
}
std::string EnUnaLinea(std::string t) {
    for (char& c : t)
        if (c == '\r' || c == '\n') c = ' ';
    return t;
}

// A refused deletion as it stands: done, or refused with the words the clerk reads and its way.
struct Intento {
    bool hecho = false;
    std::string dicho;
    vexadat::CaminoSalida camino;
};

class HojasLlevadas : public pruebas::PruebaRegistro {
public:
    using PruebaRegistro::Contar;
    using PruebaRegistro::Mensajes;
    using PruebaRegistro::Valor;

    void SetUp() override {
        PruebaRegistro::SetUp();
        vb::InstalarReloj(reloj);
        const double cultivador = Tercero({.cifNif = "11111111H",
                                           .primer = "GARCIA",
                                           .segundo = "LOPEZ",
                                           .nombre = "JUAN",
                                           .cultivador = true});
        Sql("INSERT INTO ContratosTerceros (Id, CifNif, Contrato, Fecha_Contrato, KilosContratados) VALUES "
            "(40000000001, '11111111H', '01000001', '2023-01-01', 10000000)");
        carpeta = base.Carpeta() / "diarios";
        std::filesystem::create_directories(carpeta);
        gin = std::make_unique<pruebas::DesmotadoraAlDia>(
            *reloj, pruebas::PartesDeEntrega{firmante, transportista, cultivador, "01000001"},
            [this](int respuesta) { ui->ResponderMsgBox(respuesta); });
        gin->Preparar(carpeta.string(), true, "2023");
        gin->Llevar(F(2), F(13), {F(5)});
        ASSERT_EQ(pruebas::ComprobarLibros(*ConexionBD), std::vector<std::string>{});
        llevado = Estado();
        ficheros = Ficheros();
        Hoy(16);
        Mensajes();
    }

    void Hoy(int d) { reloj->Fijar(vb::DateAdd("h", 8, F(d))); }

    // Every sheet of every book and every close, one line each, with the daily file that sent it.
    std::map<std::string, std::string> Estado() {
        std::map<std::string, std::string> r;
        for (const auto& [clave, hoja] : pruebas::DesmotadoraAlDia::HojasDeProduccion())
            r[vb::FechaISO(clave.first) + " " + clave.second] = hoja;
        for (const char* sql :
             {"SELECT Fecha_Relacion, 'registro ' & Codigo_Centro_Recepcion, Numero_Relacion & ' ' & "
              "Numero_Entregas & ' ' & Peso_Total & ' ' & Numero_Paquete_SSCC FROM Relacion_De_Entradas",
              "SELECT Fecha, 'algodón', Numero_Hoja & ' ' & Total_Hoja_Entradas & ' ' & Total_Hoja_Salidas & "
              "' ' & Existencias & ' ' & Numero_Paquete_SSCC FROM Libro_Contabilidad_Algodon",
              "SELECT Fecha_Cierre, 'cierre', Numero_Paquete_SSCC FROM Cierre_del_Dia"}) {
            ado::Recordset rs;
            rs.Open(sql, *ConexionBD);
            for (; !rs.Eof(); rs.MoveNext())
                r[vb::FechaISO(vb::DateValue(vb::CDate(rs.Fields(0).Value()))) + " " +
                  vb::Texto(rs.Fields(1).Value())] += vb::Texto(rs.Fields(2).Value());
        }
        return r;
    }
    // Each daily file made, by name, with what it holds.
    std::map<std::string, std::string> Ficheros() {
        std::map<std::string, std::string> r;
        for (const auto& f : std::filesystem::directory_iterator(CarpetaFicheroDiario())) {
            std::ifstream in(f.path(), std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            r[f.path().filename().string()] = s.str();
        }
        return r;
    }

    // ---- the acts of a way, each through the window or routine that does it

    // The close of `dia` deleted in its window, a sent one with the re-opening code the authority gives.
    bool DeshacerCierre(vb::Fecha dia, bool& enviado) {
        const pruebas::CierreDeshecho r = pruebas::DeshacerCierreEnSuVentana(*ui, dia);
        enviado = r.enviado;
        return r.listado && r.borrado;
    }
    // The raw-cotton book's sheet deleted in its window: what it said.
    std::vector<std::string> BorrarHojaAlgodon(const std::string& numero) {
        frmLibroContabilidadAlgodon libro;
        libro.Load();
        auto& g = *libro.grdLibroContabilidadAlgodon;
        for (int i = 0; i < g.Filas(); ++i)
            if (vb::Texto(g.Valor(i, "NumeroHoja")) == numero) g.FilaActual(i);
        Mensajes();
        ui->ResponderMsgBox(ventanas::vbYes);
        libro.AccionBorrar();
        return Mensajes();
    }
    // A products book's sheet deleted in its window: what it said.
    std::vector<std::string> BorrarHojaProductos(double id) {
        frmLibroProductosDesmotacion libro;
        libro.Load();
        auto& g = *libro.grdLibroProductosDesmotacion;
        for (int i = 0; i < g.Filas(); ++i)
            if (vb::CDbl(g.Valor(i, "Id")) == id) g.FilaActual(i);
        Mensajes();
        ui->ResponderMsgBox(ventanas::vbYes);
        libro.AccionBorrar();
        return Mensajes();
    }
    double Id(const std::string& sql) {
        const std::string v = Valor(sql);
        return v == "<ninguna>" ? 0 : vb::Val(v);
    }
    vb::Fecha Fecha(const std::string& sql) {
        ado::Recordset rs;
        rs.Open(sql, *ConexionBD);
        return rs.Eof() ? vb::Fecha{} : vb::DateValue(vb::CDate(rs.Fields(0).Value()));
    }
    double IdProductos(const std::string& letra, vb::Fecha dia) {
        return Id("SELECT Id FROM Libro_Productos_Desmotacion WHERE Tipo_Producto = '" + letra +
                  "' AND Fecha = '" + vb::FechaISO(dia) + "'");
    }
    std::string Letra(const std::string& libro) {
        for (const char* l : {"F", "G", "S", "B", "L", "A", "R"})
            if (libro == "Libro de Productos de Desmotación de " + DescripcionTipoProducto(l)) return l;
        return {};
    }
    // One act, through the function its window calls. What went wrong, or empty.
    std::string Hacer(const vexadat::ActoSalida& a) {
        switch (a.tipo) {
            case Acto::DeshacerCierres: {
                bool alguno = false;
                for (vb::Fecha c = a.hasta; c >= a.dia; c = vb::DateAdd("d", -1, c)) {
                    if (Contar("SELECT Id FROM Cierre_del_Dia WHERE Fecha_Cierre = '" + vb::FechaISO(c) +
                               "'") == 0)
                        continue;
                    bool enviado = false;
                    if (!DeshacerCierre(c, enviado)) return "el cierre del " + TextoDia(c) + " no se deshace";
                    alguno = alguno || enviado;
                    reabiertos.insert(reabiertos.begin(), c);
                }
                if (alguno != a.enviado) return "el acto no dice bien si algún cierre se envió";
                if (Contar("SELECT Id FROM Cierre_del_Dia WHERE Fecha_Cierre >= '" + vb::FechaISO(a.dia) +
                           "'"))
                    return "queda algún cierre del " + TextoDia(a.dia) + " o posterior";
                return {};
            }
            case Acto::BorrarHojasLibros:
                for (const auto& libro : a.libros)
                    for (;;) {
                        const bool algodon = libro == "Libro de Contabilidad de Algodón Bruto";
                        const std::string letra = algodon ? "" : Letra(libro);
                        if (!algodon && letra.empty()) return "no se sabe qué libro es el " + libro;
                        const std::string desde = " WHERE Fecha >= '" + vb::FechaISO(a.dia) + "'" +
                                                  (algodon ? "" : " AND Tipo_Producto = '" + letra + "'") +
                                                  " ORDER BY Val(Numero_Hoja) DESC";
                        if (algodon) {
                            const std::string n =
                                Valor("SELECT Numero_Hoja FROM Libro_Contabilidad_Algodon" + desde);
                            if (n == "<ninguna>") break;
                            if (auto e = BorrarHojasAlgodon(n, n); !e.empty()) return e;
                        } else {
                            const double id = Id("SELECT Id FROM Libro_Productos_Desmotacion" + desde);
                            if (id == 0) break;
                            if (const int r = BorrarHojaLibro(id); r != 0)
                                return "la hoja del " + libro + " no se borra (" + std::to_string(r) + ")";
                        }
                    }
                return {};
            case Acto::BorrarHojasAlgodon:
                return BorrarHojasAlgodon(a.hojaHasta.empty() ? a.hoja : a.hojaHasta, a.hoja);
            case Acto::BorrarHojasRegistro:
                for (long n = static_cast<long>(vb::Val(a.hojaHasta.empty() ? a.hoja : a.hojaHasta));
                     n >= static_cast<long>(vb::Val(a.hoja)); --n) {
                    const std::string numero = vb::Format(vb::Variant(static_cast<std::int32_t>(n)), "0000");
                    const std::string donde = " FROM Relacion_De_Entradas WHERE Codigo_Centro_Recepcion = '" +
                                              a.centro + "' AND Numero_Relacion = '" + numero + "'";
                    const double id = Id("SELECT Id" + donde);
                    if (id == 0) return "no hay hoja " + numero + " del registro";
                    if (BorrarRelacionEntradas(id, Fecha("SELECT Fecha_Relacion" + donde)) !=
                        ResultadoBorrado::Borrada)
                        return "la hoja " + numero + " del registro no se borra: " + EnUnaLinea(Ultimo());
                }
                return {};
            case Acto::BorrarHoja: {
                const double id = Id("SELECT Id FROM Hojas_Libro_Balas WHERE Tren_Desmotado = '" + a.tren +
                                     "' AND Numero_Hoja = '" + a.hoja + "'");
                if (id == 0) return "no hay tal hoja";
                if (const auto r = BorrarHojaLibroBalas(id, TrenDelLibroBalas(true, a.tren)))
                    return "rechazada: " + EnUnaLinea(r->texto);
                return {};
            }
            default:
                return "acto que esta prueba no sabe hacer: " + a.Frase();
        }
    }
    // The raw-cotton sheets from `ultima` down to `primera`, through the book's window.
    std::string BorrarHojasAlgodon(const std::string& ultima, const std::string& primera) {
        for (long n = static_cast<long>(vb::Val(ultima)); n >= static_cast<long>(vb::Val(primera)); --n) {
            const std::string numero = vb::Format(vb::Variant(static_cast<std::int32_t>(n)), "0000");
            const auto dicho = BorrarHojaAlgodon(numero);
            if (Contar("SELECT Id FROM Libro_Contabilidad_Algodon WHERE Numero_Hoja = '" + numero + "'"))
                return "la hoja " + numero + " del libro de algodón no se borra: " +
                       (dicho.empty() ? "" : EnUnaLinea(dicho.back()));
        }
        return {};
    }
    std::string Ultimo() {
        const auto m = ui->Mensajes();
        return m.empty() ? "" : m.back().texto;
    }

    // Every day's sheets that are missing made again, day after day as the office makes them, then the
    // re-opened days closed again, each with its daily file.
    void Rehacer() {
        const std::string firmanteCif = "12345678Z";
        for (vb::Fecha d = F(2); d <= F(13); d = vb::DateAdd("d", 1, d)) {
            const std::string dia = vb::FechaISO(d), manana = vb::FechaISO(vb::DateAdd("d", 1, d));
            const auto delDiaEn = [&](const std::string& columna) {
                return " " + columna + " >= '" + dia + "' AND " + columna + " < '" + manana + "'";
            };
            reloj->Fijar(vb::DateAdd("h", 19, d));
            if (Contar("SELECT Id FROM Entregas WHERE Id_Relacion_Entrada = 0 AND" +
                       delDiaEn("Fecha_Recepcion"))) {
                TotalesRelacion t;
                ASSERT_EQ(ValidarEntregas({SiguienteNumeroRelacion(), d, firmante}, t),
                          ResultadoRelacion::Guardada)
                    << dia << " " << Ultimo();
            }
            for (const char* tren : {"1", "9"})
                if (Contar("SELECT Id FROM Balas WHERE Tren_Desmotado = '" + std::string(tren) +
                           "' AND (Id_Hoja_Libro_Balas = 0 OR Id_Hoja_Libro_Balas IS NULL) AND" +
                           delDiaEn("Fecha_Creacion"))) {
                    const auto r =
                        CrearHojaLibroBalas({TrenDelLibroBalas(true, tren), TextoDia(d), tren, firmanteCif});
                    ASSERT_FALSE(r) << dia << " tren " << tren << ": " << r->texto;
                }
            if (Contar("SELECT Id FROM Contabilidad_Algodon WHERE Id_Libro_Contabilidad = 0 AND" +
                       delDiaEn("Fecha_Asiento"))) {
                frmLibroContabilidadAlgodon libro;
                libro.Load();
                ventanas::PonerTexto(libro.txtNumeroHoja, vexa::SiguienteNumeroHoja());
                ASSERT_TRUE(libro.GuardarHoja(d, firmante)) << dia << " " << Ultimo();
            }
            for (const auto& letra : Columna(
                     "SELECT DISTINCT Tipo_Producto FROM Productos_Desmotacion WHERE (Id_Libro_Productos = "
                     "0 OR Id_Libro_Productos IS NULL) AND" +
                     delDiaEn("Fecha_Asiento") + " ORDER BY Tipo_Producto")) {
                double id = 0;
                std::string aviso;
                ASSERT_EQ(CrearHojaLibro(d, letra, firmanteCif, id, &aviso), 0)
                    << dia << " " << letra << aviso;
            }
        }
        Hoy(16);
        for (const vb::Fecha c : std::exchange(reabiertos, {})) {
            ASSERT_TRUE(AccionAñadirCierre()) << TextoDia(c) << " " << Ultimo();
            ASSERT_EQ(pruebas::DesmotadoraAlDia::Cierres().back().first, c);
            std::string dicho;
            ASSERT_TRUE(gin->Enviar(&dicho)) << TextoDia(c) << " " << dicho;
        }
        Hoy(16);
    }

    std::shared_ptr<vb::RelojFijo> reloj = std::make_shared<vb::RelojFijo>(F(1));
    std::filesystem::path carpeta;
    std::unique_ptr<pruebas::DesmotadoraAlDia> gin;
    std::map<std::string, std::string> llevado, ficheros;
    std::vector<vb::Fecha> reabiertos;  // the closes a way undid, the first first
};

// One sheet that cannot be deleted as it stands: the deletion through the window's function, the words
// the refusal must say and the acts of its way, in order.
struct CasoBorrado {
    const char* nombre;
    std::function<Intento(HojasLlevadas&)> borrar;
    std::vector<std::string> dice;
    std::vector<Acto> actos;
};

class BorradoDeHojas : public HojasLlevadas, public ::testing::WithParamInterface<CasoBorrado> {};

TEST_P(BorradoDeHojas, NombraSuCaminoYLlevaAlBorradoYAlCierreSiguiente) {
    const CasoBorrado& c = GetParam();
    const Intento i = c.borrar(*this);
    ASSERT_FALSE(i.hecho) << c.nombre;
    const std::string dicho = EnUnaLinea(i.dicho);
    for (const auto& d : c.dice) EXPECT_NE(dicho.find(d), std::string::npos) << dicho << "\n  no dice: " << d;
    // The words end with the way, as its acts hold it; nothing was written.
    EXPECT_NE(dicho.find(EnUnaLinea(vexadat::TextoSalida(i.camino))), std::string::npos) << dicho;
    EXPECT_EQ(Estado(), llevado);
    std::vector<Acto> tipos;
    for (const auto& a : i.camino.actos) tipos.push_back(a.tipo);
    EXPECT_EQ(tipos, c.actos) << vexadat::TextoSalida(i.camino);
    for (std::size_t k = 0; k < i.camino.actos.size(); ++k)
        ASSERT_EQ(Hacer(i.camino.actos[k]), "") << "acto " << k + 1 << ": " << i.camino.actos[k].Frase();
    ASSERT_TRUE(c.borrar(*this).hecho) << Ultimo();
    EXPECT_EQ(pruebas::ComprobarLibros(*ConexionBD), std::vector<std::string>{});
    // Made again and closed again, every sheet, close and daily file is as the kept gin left it.
    Rehacer();
    EXPECT_EQ(Estado(), llevado);
    const auto ahora = Ficheros();
    for (const auto& [nombre, contenido] : ficheros) {
        const auto f = ahora.find(nombre);
        ASSERT_NE(f, ahora.end()) << nombre;
        // A file re-made by a re-closed day was made again at another hour: only the others stay whole.
        if (nombre.rfind(".", 0) != 0 && f->second != contenido) {
            bool rehecho = false;
            for (const auto& [dia, paquete] : pruebas::DesmotadoraAlDia::Cierres())
                if (nombre.rfind(FormarNombrePaquete("10", paquete), 0) == 0 && dia >= F(2) &&
                    std::any_of(i.camino.actos.begin(), i.camino.actos.end(), [&](const auto& a) {
                        return a.tipo == Acto::DeshacerCierres && dia >= a.dia;
                    }))
                    rehecho = true;
            EXPECT_TRUE(rehecho) << nombre << " cambió";
        }
    }
    EXPECT_EQ(pruebas::ComprobarLibros(*ConexionBD), std::vector<std::string>{});
    // The gin goes on: Monday's loads, bales, sheets, close and daily file.
    gin->Llevar(F(16), F(16));
    EXPECT_EQ(pruebas::DesmotadoraAlDia::Cierres().back().first, F(16));
}

// A raw-cotton movement typed for a day the book has a sheet of is refused naming its way: the closes
// that keep the book's sheets from that day undone, those sheets deleted, the last first, the movement
// saved, then the sheets and the closes made again. Each row: the day, and the acts of its way. Followed
// through the functions the windows call, the save refused stores the movement as it was typed, the
// sheets are made again (the movement on its day's), the days are closed again and sent, and the gin
// closes its next day.
class MovimientoConHoja : public HojasLlevadas, public ::testing::WithParamInterface<int> {};

TEST_P(MovimientoConHoja, SigueSuCaminoYSeGuardaHastaElCierreSiguiente) {
    struct Caso {
        const char* nombre;
        int dia;
        std::string razon;  // the refusal's words before its way
        std::vector<Acto> actos;
    };
    const std::vector<Caso> casos{
        {"el jueves de la semana abierta",
         12,
         "Ya existe una Hoja del Libro de Contabilidad de Existencias de Algodón Sin Desmotar para esa "
         "fecha.\n",
         {Acto::BorrarHojasLibros, Acto::GuardarApunte, Acto::CrearHojasLibros}},
        // The week a close made final says so first, with the same way.
        {"el miércoles de la semana enviada",
         4,
         "Siete días posteriores a la fecha de este asiento está cerrado.\rNo se procesará la acción "
         "solicitada.",
         {Acto::DeshacerCierres, Acto::BorrarHojasLibros, Acto::GuardarApunte, Acto::CrearHojasLibros,
          Acto::CerrarElDia}},
    };
    const Caso& c = casos.at(static_cast<std::size_t>(GetParam()));
    SCOPED_TRACE(c.nombre);
    auto m = std::make_unique<frmContabilidadAlgodon>();
    m->Load();
    m->AccionAñadir();
    ventanas::PonerTexto(m->txtFechaAsiento, TextoDia(F(c.dia)));
    m->cboEntradaSalida->setCurrentIndex(m->cboEntradaSalida->findText("SALIDA"));
    ventanas::PonerTexto(m->txtConcepto, "MERMA");
    ventanas::PonerTexto(m->txtCantidad, "50");
    Mensajes();
    m->cmdAceptar_Click();
    const std::vector<std::string> dicho = Mensajes();
    ASSERT_EQ(dicho.size(), 1u);
    const vexadat::CaminoSalida camino = SalidaApunteAlgodonConHoja(F(c.dia));
    EXPECT_EQ(EnUnaLinea(dicho[0]), EnUnaLinea(c.razon + "\r" + vexadat::TextoGuardar(camino)));
    EXPECT_EQ(Estado(), llevado);
    std::vector<Acto> tipos;
    for (const auto& a : camino.actos) tipos.push_back(a.tipo);
    ASSERT_EQ(tipos, c.actos) << vexadat::TextoGuardar(camino);
    // Carried out in order: the save refused, as typed, stores it at its place in the way; the sheets and
    // closes made again are the office's day after day, done once for both acts.
    for (std::size_t k = 0; k < camino.actos.size(); ++k) {
        const vexadat::ActoSalida& a = camino.actos[k];
        if (a.tipo == Acto::GuardarApunte) {
            Mensajes();
            m->cmdAceptar_Click();
            EXPECT_EQ(Mensajes(), std::vector<std::string>{});
        } else if (a.tipo == Acto::CrearHojasLibros) {
            EXPECT_EQ(a.dia, F(c.dia));
            m.reset();
            Rehacer();
        } else if (a.tipo != Acto::CerrarElDia) {
            ASSERT_EQ(Hacer(a), "") << "acto " << k + 1 << ": " << a.Frase();
        }
    }
    EXPECT_EQ(Contar("SELECT Id FROM Contabilidad_Algodon WHERE Concepto = 'MERMA' AND Cantidad = 50 AND "
                     "Entrada_Salida = 'S' AND Fecha_Asiento = '" +
                     vb::FechaISO(F(c.dia)) + "'"),
              1);
    EXPECT_EQ(
        Valor("SELECT L.Fecha FROM Contabilidad_Algodon A INNER JOIN Libro_Contabilidad_Algodon L ON L.Id = "
              "A.Id_Libro_Contabilidad WHERE A.Concepto = 'MERMA'")
            .substr(0, 10),
        TextoDia(F(c.dia)).substr(0, 10));
    EXPECT_EQ(pruebas::ComprobarLibros(*ConexionBD), std::vector<std::string>{});
    // Every close the way undid is made and sent again.
    for (const auto& [dia, paquete] : pruebas::DesmotadoraAlDia::Cierres())
        EXPECT_NE(paquete, 0) << TextoDia(dia);
    gin->Llevar(F(16), F(16));
    EXPECT_EQ(pruebas::DesmotadoraAlDia::Cierres().back().first, F(16));
    EXPECT_EQ(pruebas::ComprobarLibros(*ConexionBD), std::vector<std::string>{});
    EXPECT_EQ(ConexionBD->NivelTransaccion(), 0);
}

INSTANTIATE_TEST_SUITE_P(DesmotadoraLlevada, MovimientoConHoja, ::testing::Range(0, 2));

// A products book's sheet of that day, deleted as its window deletes it; its words from the window.
Intento HojaProductos(HojasLlevadas& p, const std::string& letra, int dia) {
    const double id = p.IdProductos(letra, F(dia));
    EXPECT_NE(id, 0);
    Intento i;
    i.hecho = BorrarHojaLibro(id, &i.camino) == 0;
    if (i.hecho) return i;
    const auto dicho = p.BorrarHojaProductos(id);
    if (!dicho.empty()) i.dicho = dicho.back();
    return i;
}
// The raw-cotton book's sheet of that day, deleted in its window; its way read as the window reads it.
Intento HojaAlgodon(HojasLlevadas& p, int dia) {
    const std::string numero = p.Valor("SELECT Numero_Hoja FROM Libro_Contabilidad_Algodon WHERE Fecha = '" +
                                       vb::FechaISO(F(dia)) + "'");
    const double id = p.Id("SELECT Id FROM Libro_Contabilidad_Algodon WHERE Numero_Hoja = '" + numero + "'");
    Intento i;
    i.camino = SalidaBorradoHojaLibro(id);
    const auto dicho = p.BorrarHojaAlgodon(numero);
    i.hecho = p.Contar("SELECT Id FROM Libro_Contabilidad_Algodon WHERE Id = " + ado::IdSql(id)) == 0;
    if (!dicho.empty()) i.dicho = dicho.back();
    return i;
}
// The register sheet of that day, deleted as its list deletes it.
Intento HojaRegistro(HojasLlevadas& p, int dia) {
    const std::string donde =
        " FROM Relacion_De_Entradas WHERE Fecha_Relacion = '" + vb::FechaISO(F(dia)) + "'";
    const double id = p.Id("SELECT Id" + donde);
    Intento i;
    i.camino = SalidaBorradoRelacion(id, F(dia));
    p.Mensajes();
    i.hecho = BorrarRelacionEntradas(id, F(dia)) == ResultadoBorrado::Borrada;
    const auto dicho = p.Mensajes();
    if (!dicho.empty()) i.dicho = dicho.back();
    return i;
}
// The bale-book sheet of that stand and day, deleted as its window deletes it.
Intento HojaBalas(HojasLlevadas& p, const std::string& tren, int dia) {
    const double id = p.Id("SELECT Id FROM Hojas_Libro_Balas WHERE Tren_Desmotado = '" + tren +
                           "' AND Fecha_Creacion >= '" + vb::FechaISO(F(dia)) + "' AND Fecha_Creacion < '" +
                           vb::FechaISO(F(dia + 1)) + "'");
    Intento i;
    const auto r = BorrarHojaLibroBalas(id, TrenDelLibroBalas(true, tren));
    i.hecho = !r;
    if (r) {
        i.dicho = r->texto;
        if (!r->salidas.empty()) i.camino = r->salidas.front();
    }
    return i;
}

const std::string kSeEnvio =
    "(un cierre ya enviado en el fichero diario pide el código de apertura que da la Orvania)";
const std::string kDeshacerDel11 =
    "deshaga en Cierre del Día los cierres del 13/10/2023 al 11/10/2023, del último al primero " + kSeEnvio;

CasoBorrado Productos(const char* nombre, const std::string& letra, const std::string& libro) {
    return {
        nombre,
        [letra](HojasLlevadas& p) { return HojaProductos(p, letra, 4); },
        {"Sólo se puede borrar la última hoja del libro.",
         "Antes, por este orden, " + kDeshacerDel11 +
             " y borre las hojas con fecha 06/10/2023 o posterior del Libro de Productos de Desmotación de " +
             libro + "."},
        {Acto::DeshacerCierres, Acto::BorrarHojasLibros}};
}

INSTANTIATE_TEST_SUITE_P(
    DesmotadoraLlevada, BorradoDeHojas,
    ::testing::Values(
        // Wednesday's sheet of each products book: final, sent, and not the book's last.
        Productos("fibra del miércoles de la semana enviada", "F", "FIBRA"),
        Productos("fibra con impurezas del miércoles de la semana enviada", "G",
                  "FIBRA CON ALTO CONTENIDO EN IMPUREZAS"),
        Productos("semillas del miércoles de la semana enviada", "S", "SEMILLAS"),
        // A sheet of a day still open that is not its book's last: its later sheets alone.
        CasoBorrado{"fibra del martes de la semana abierta",
                    [](HojasLlevadas& p) { return HojaProductos(p, "F", 10); },
                    {"Sólo se puede borrar la última hoja del libro.",
                     "Antes, borre las hojas con fecha 11/10/2023 o posterior del Libro de Productos de "
                     "Desmotación de FIBRA."},
                    {Acto::BorrarHojasLibros}},
        // The raw-cotton book's sheet of Wednesday (0003): the closes, then sheets 0009 to 0004.
        CasoBorrado{
            "algodón bruto del miércoles de la semana enviada",
            [](HojasLlevadas& p) { return HojaAlgodon(p, 4); },
            {"Sólo se puede borrar la última hoja del libro.",
             "Antes, por este orden, " + kDeshacerDel11 +
                 " y borre del Libro de Contabilidad de Existencias de Algodón Sin Desmotar las hojas de "
                 "la 0009 a la 0004, de la última a la primera."},
            {Acto::DeshacerCierres, Acto::BorrarHojasAlgodon}},
        // Its last sheet but one, of a day still open: the last alone.
        CasoBorrado{"algodón bruto del jueves de la semana abierta",
                    [](HojasLlevadas& p) { return HojaAlgodon(p, 12); },
                    {"Antes, borre del Libro de Contabilidad de Existencias de Algodón Sin Desmotar la hoja "
                     "0009."},
                    {Acto::BorrarHojasAlgodon}},
        // The register's sheet of Wednesday: its day and every later one closed and sent, the raw-cotton
        // book's sheets from its day on, then the register's later sheets.
        CasoBorrado{
            "registro de entradas del miércoles de la semana enviada",
            [](HojasLlevadas& p) { return HojaRegistro(p, 4); },
            {"La última hoja del Libro de Registro es la 0009 de 13/10/2023.",
             "Antes, por este orden, deshaga en Cierre del Día los cierres del 13/10/2023 al "
             "04/10/2023, del último al primero " +
                 kSeEnvio +
                 ", borre del Libro de Contabilidad de Existencias de Algodón Sin Desmotar las hojas de "
                 "la 0009 a la 0003, de la última a la primera y borre del Libro de Registro de Entradas "
                 "las hojas de la 0009 a la 0004, de la última a la primera."},
            {Acto::DeshacerCierres, Acto::BorrarHojasAlgodon, Acto::BorrarHojasRegistro}},
        // Its last sheet, of a day closed and sent that the raw-cotton book holds.
        CasoBorrado{
            "registro de entradas del último día cerrado",
            [](HojasLlevadas& p) { return HojaRegistro(p, 13); },
            {"No puede editar o borrar una Relación de Entrada cuando exista",
             "Antes, por este orden, deshaga en Cierre del Día el cierre del día 13/10/2023 " + kSeEnvio +
                 " y borre del Libro de Contabilidad de Existencias de Algodón Sin Desmotar la hoja 0009."},
            {Acto::DeshacerCierres, Acto::BorrarHojasAlgodon}},
        // Wednesday's bale-book sheet of stand 1, of a day the close made final: the closes, the other
        // books' sheets that hold its entries, then the stand's later sheets, the last first.
        CasoBorrado{
            "libro de balas del tren 1 del miércoles de la semana enviada",
            [](HojasLlevadas& p) { return HojaBalas(p, "1", 4); },
            {"La última hoja del tren 1 es la 0009 del 13/10/2023. Antes, por este orden, " + kDeshacerDel11 +
             ", borre las hojas con fecha 04/10/2023 o posterior del Libro de Contabilidad de Algodón Bruto, "
             "del "
             "Libro de Productos de Desmotación de FIBRA y del Libro de Productos de Desmotación de "
             "SEMILLAS, "
             "por este orden, borre en el Libro de Balas la hoja 0009 del tren 1"},
            {Acto::DeshacerCierres, Acto::BorrarHojasLibros, Acto::BorrarHoja, Acto::BorrarHoja,
             Acto::BorrarHoja, Acto::BorrarHoja, Acto::BorrarHoja, Acto::BorrarHoja}},
        CasoBorrado{"libro de balas del tren 9 del viernes de la semana enviada",
                    [](HojasLlevadas& p) { return HojaBalas(p, "9", 6); },
                    {"La última hoja del tren 9 es la 0009 del 13/10/2023. Antes, por este orden, deshaga en "
                     "Cierre del Día el cierre del día 13/10/2023 " +
                     kSeEnvio},
                    {Acto::DeshacerCierres, Acto::BorrarHojasLibros, Acto::BorrarHoja, Acto::BorrarHoja,
                     Acto::BorrarHoja, Acto::BorrarHoja, Acto::BorrarHoja}}),
    [](const ::testing::TestParamInfo<CasoBorrado>& i) { return "caso" + std::to_string(i.index); });

}  // namespace
