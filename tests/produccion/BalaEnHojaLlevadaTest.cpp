// A gin kept every working day for two weeks, ginning on both bale books, each evening's sheets, close and
// daily file made. On the Monday after, the clerk asks to correct a bale a bale-book sheet already holds:
// the list refuses it naming its way, acts in order, and writes nothing. Carried out through the
// functions the windows call, the correction goes through the bale editor; the rest of the way makes the
// sheets, the lot, the products entry and the closes again, the books agree and the gin closes its next
// day.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "PruebaProduccion.h"
#include "ado/Literales.h"
#include "comun/CierreEnVentana.h"
#include "comun/DesmotadoraAlDia.h"
#include "comun/Libros.h"
#include "comun/Recorridos.h"
#include "datos/Lotes.h"
#include "intercambio/basCierreDelDia.h"
#include "produccion/basBalaEnHoja.h"
#include "produccion/basLibroBalas.h"
#include "produccion/basLotes.h"
#include "produccion/basStockBalas.h"
#include "produccion/frmBalas.h"
#include "produccion/frmGestionBalas.h"
#include "productos/basContabilidadProductos.h"
#include "productos/frmContabilidadProductos.h"
#include "registro/basRegistro.h"
#include "registro/frmLibroContabilidadAlgodon.h"
#include "shell/Globales.h"
#include "shell/basMensajes.h"
#include "shell/basTraductores.h"
#include "vb/Conversion.h"
#include "vb/Formato.h"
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

class BalaEnHojaLlevada : public pruebas::PruebaProduccion {
public:
    using PruebaProduccion::Contar;
    using PruebaProduccion::Filas;
    using PruebaProduccion::idFirmante;
    using PruebaProduccion::Mensajes;
    using PruebaProduccion::Sql;
    using PruebaProduccion::Valor;

    void SetUp() override {
        PruebaProduccion::SetUp();
        vb::InstalarReloj(reloj);
        const double transportista =
            Tercero({.cifNif = "87654321X", .primer = "TRANSPORTES", .transportista = true});
        const double cultivador = Tercero({.cifNif = "11111111H",
                                           .primer = "GARCIA",
                                           .segundo = "LOPEZ",
                                           .nombre = "JUAN",
                                           .cultivador = true});
        Sql("INSERT INTO ContratosTerceros (Id, CifNif, Contrato, Fecha_Contrato, KilosContratados) VALUES "
            "(40000000001, '11111111H', '01000001', '2023-01-01', 10000000)");
        const std::filesystem::path carpeta = base.Carpeta() / "diarios";
        std::filesystem::create_directories(carpeta);
        gin = std::make_unique<pruebas::DesmotadoraAlDia>(
            *reloj, pruebas::PartesDeEntrega{idFirmante, transportista, cultivador, "01000001"},
            [this](int respuesta) { ui->ResponderMsgBox(respuesta); });
        gin->Preparar(carpeta.string(), true, "2023");
        gin->Llevar(F(2), F(13), {F(5)});
        ASSERT_EQ(pruebas::ComprobarLibros(*ConexionBD), std::vector<std::string>{});
        Hoy(16);
        Mensajes();
    }
    void TearDown() override {
        BalasModificadas = false;
        PruebaProduccion::TearDown();
        vb::InstalarReloj(nullptr);
    }

    void Hoy(int d) { reloj->Fijar(vb::DateAdd("h", 8, F(d))); }

    double Id(const std::string& sql) {
        const std::string v = Valor(sql);
        return v == "<ninguna>" || v == "<Null>" ? 0 : vb::Val(v);
    }
    // The stand's bales of that day, by number.
    std::vector<double> BalasDelDia(const std::string& tren, int dia) {
        std::vector<double> r;
        for (const auto& v :
             Columna("SELECT Id FROM Balas WHERE Tren_Desmotado = '" + tren + "' AND Fecha_Creacion >= '" +
                     vb::FechaISO(F(dia)) + "' AND Fecha_Creacion < '" + vb::FechaISO(F(dia + 1)) +
                     "' ORDER BY Numero_Bala"))
            r.push_back(vb::Val(v));
        return r;
    }
    std::string Codigo(double idBala) {
        return Valor("SELECT '01' & Tren_Desmotado & Numero_Bala FROM Balas WHERE Id = " +
                     ado::IdSql(idBala));
    }
    // Every sheet of the production books and every bale, one line each: what a refusal must leave.
    std::vector<std::string> Estado() {
        std::vector<std::string> r;
        for (const auto& [clave, hoja] : pruebas::DesmotadoraAlDia::HojasDeProduccion())
            r.push_back(vb::FechaISO(clave.first) + " " + clave.second + " " + hoja);
        for (const auto& f :
             Filas("SELECT Id, Peso_Neto, Id_Hoja_Libro_Balas, Id_Lote FROM Balas ORDER BY Id"))
            r.push_back(f);
        for (const auto& [dia, paquete] : pruebas::DesmotadoraAlDia::Cierres())
            r.push_back(vb::FechaISO(dia) + " cierre " + std::to_string(paquete));
        return r;
    }

    // The bale's row the only one chosen in the bales list.
    static void Seleccionar(frmBalas& w, double idBala) {
        int fila = -1;
        for (int f = 0; f < w.grdBalas->Filas(); ++f)
            if (vb::CDbl(w.grdBalas->Valor(f, "Id")) == idBala) fila = f;
        EXPECT_GE(fila, 0);
        w.grdBalas->FilaActual(fila);
        w.grdBalas->LimpiarSeleccionFilas();
        w.grdBalas->SeleccionarFila(fila);
    }

    // The list's "Modificar" over the bale, with `abre` the editor storing `peso`: what it said.
    std::vector<std::string> Modificar(double idBala, std::int32_t peso, bool abre) {
        frmBalas w;
        w.Load();
        Seleccionar(w, idBala);
        Mensajes();
        if (abre)
            ui->AlMostrar("frmGestionBalas", [peso](QDialog& d) {
                auto& g = dynamic_cast<frmGestionBalas&>(d);
                ventanas::PonerTexto(g.txtPesoNeto, std::to_string(peso));
                g.cmdGuardar_Click();
            });
        w.AccionModificar();
        EXPECT_EQ(ui->RespuestasPendientes(), 0u);
        return Mensajes();
    }

    // The list's "Borrar" over the bale, the clerk answering yes: what it said after the question.
    std::vector<std::string> Borrar(double idBala) {
        frmBalas w;
        w.Load();
        Seleccionar(w, idBala);
        Mensajes();
        ui->ResponderMsgBox(ventanas::vbYes);
        w.AccionBorrar();
        EXPECT_EQ(ui->RespuestasPendientes(), 0u);
        auto dicho = Mensajes();
        if (!dicho.empty()) dicho.erase(dicho.begin());  // the question
        return dicho;
    }
    // A lot of those bales, made on Monday.
    double Lote(const std::vector<double>& balas) {
        auto& l = *oLotes;
        l.LimpiarCampos();
        l.TrenDesmotado("1");
        l.NumeroLote(SiguienteNumeroLote("0"));
        l.TipoBala("0");
        l.FechaCreacion(F(16));
        l.Peso(0);
        l.NumeroBalas(0);
        l.Grado("11");
        l.SistemaDesmotado("S");
        l.IdTerceroDesmotadora(idFirmante);
        l.NumeroPaquete(0);
        l.NumeroPaqueteSSCC(0);
        l.Añadir(true);
        EXPECT_EQ(AnadirBalasALote(l.Id(), balas, true).anadidas, static_cast<int>(balas.size()));
        return l.Id();
    }

    // ---- the acts of the way, each through the routine its window calls

    std::string Hacer(const vexadat::ActoSalida& a) {
        const std::string bala =
            " FROM Balas WHERE Tren_Desmotado = '" + a.tren + "' AND Numero_Bala = '" + a.bala + "'";
        switch (a.tipo) {
            case Acto::DeshacerCierres: {
                bool alguno = false;
                for (vb::Fecha c = a.hasta; c >= a.dia; c = vb::DateAdd("d", -1, c)) {
                    if (Contar("SELECT Id FROM Cierre_del_Dia WHERE Fecha_Cierre = '" + vb::FechaISO(c) +
                               "'") == 0)
                        continue;
                    const pruebas::CierreDeshecho r = pruebas::DeshacerCierreEnSuVentana(*ui, c);
                    if (!r.listado || !r.borrado) return "el cierre del " + TextoDia(c) + " no se deshace";
                    alguno = alguno || r.enviado;
                }
                if (alguno != a.enviado) return "el acto no dice bien si algún cierre se envió";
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
                            frmLibroContabilidadAlgodon libroAlgodon;
                            libroAlgodon.Load();
                            auto& g = *libroAlgodon.grdLibroContabilidadAlgodon;
                            for (int i = 0; i < g.Filas(); ++i)
                                if (vb::Texto(g.Valor(i, "NumeroHoja")) == n) g.FilaActual(i);
                            Mensajes();
                            ui->ResponderMsgBox(ventanas::vbYes);
                            libroAlgodon.AccionBorrar();
                            const auto dicho = Mensajes();
                            if (Contar("SELECT Id FROM Libro_Contabilidad_Algodon WHERE Numero_Hoja = '" + n +
                                       "'"))
                                return "la hoja " + n + " del libro de algodón no se borra: " +
                                       (dicho.empty() ? "" : EnUnaLinea(dicho.back()));
                        } else {
                            const double id = Id("SELECT Id FROM Libro_Productos_Desmotacion" + desde);
                            if (id == 0) break;
                            if (const int r = BorrarHojaLibro(id); r != 0)
                                return "la hoja del " + libro + " no se borra (" + std::to_string(r) + ")";
                        }
                    }
                return {};
            case Acto::QuitarDeAsiento: {
                const double linea =
                    Id("SELECT Contabilidad_Balas.Id FROM Contabilidad_Balas, Productos_Desmotacion WHERE "
                       "Productos_Desmotacion.Id = Contabilidad_Balas.Id_Productos AND "
                       "Contabilidad_Balas.Numero_Bala = '" +
                       a.factoria + a.tren + a.bala + "' AND Productos_Desmotacion.Fecha_Asiento = '" +
                       vb::FechaISO(a.dia) + "' ORDER BY Contabilidad_Balas.Id DESC");
                if (linea == 0) return "no hay tal línea";
                asientos[a.tren + a.bala] =
                    Id("SELECT Id_Productos FROM Contabilidad_Balas WHERE Id = " + ado::IdSql(linea));
                try {
                    BorrarLineaBala(linea);
                } catch (const vb::ErrorVB& e) {
                    return "rechazada: " + EnUnaLinea(e.descripcion);
                }
                return {};
            }
            case Acto::VolverAAsiento: {
                const auto s = asientos.find(a.tren + a.bala);
                if (s == asientos.end()) return "no se quitó de ningún asiento";
                const std::string codigo = a.factoria + a.tren + a.bala;
                const auto enAsiento = [&] {
                    return Contar("SELECT Id FROM Contabilidad_Balas WHERE Id_Productos = " +
                                  ado::IdSql(s->second) + " AND Numero_Bala = '" + codigo + "'") > 0;
                };
                const std::string letra = ProductoLibroBalas(TrenDelLibroBalas(true, a.tren));
                try {
                    if (Valor("SELECT Tipo_Producto FROM Productos_Desmotacion WHERE Id = " +
                              ado::IdSql(s->second)) == letra) {
                        if (const auto r = ValidarBalaStock(codigo, OrigenTren(a.tren), letra, "S"))
                            return "rechazada: " + r->texto;
                        AnadirLineaBala(s->second, codigo, OrigenTren(a.tren));
                    } else if (!enAsiento()) {
                        // An entry of another product took the bale with its lot, and takes it again
                        // so (the lot's other bales with it, once they are back in it).
                        const double lote = Id("SELECT Id_Lote" + bala);
                        if (lote == 0) return "la bala no está en ningún lote que añadir";
                        AnadirLotesSalida(s->second, {lote}, OrigenTren(a.tren));
                    }
                } catch (const vb::ErrorVB& e) {
                    return "rechazada: " + EnUnaLinea(e.descripcion);
                }
                return enAsiento() ? std::string() : "la bala no vuelve al asiento";
            }
            case Acto::SacarDeLote:
            case Acto::VolverALote: {
                const double id = Id("SELECT Id" + bala);
                if (id == 0) return "no hay tal bala";
                double idLote = 0;
                ado::Recordset rs;
                rs.Open("SELECT Id, Tren_Desmotado, Numero_Lote FROM Lotes", *ConexionBD);
                for (; !rs.Eof(); rs.MoveNext())
                    if (CodigoLote(rs.Fields(1L).Value(), rs.Fields(2L).Value()) == a.lote)
                        idLote = vb::CDbl(rs.Fields(0L).Value());
                if (idLote == 0) return "no hay tal lote";
                if (a.tipo == Acto::SacarDeLote)
                    QuitarBalasDeLote(idLote, {id});
                else
                    AnadirBalasALote(idLote, {id}, true);
                const bool dentro = Contar("SELECT Id" + bala + " AND Id_Lote = " + ado::IdSql(idLote)) > 0;
                return dentro == (a.tipo == Acto::VolverALote) ? std::string() : "el lote no cambia";
            }
            case Acto::BorrarHoja: {
                const double id = Id("SELECT Id FROM Hojas_Libro_Balas WHERE Tren_Desmotado = '" + a.tren +
                                     "' AND Numero_Hoja = '" + a.hoja + "'");
                if (id == 0) return "no hay tal hoja";
                if (const auto r = BorrarHojaLibroBalas(id, TrenDelLibroBalas(true, a.tren)))
                    return "rechazada: " + EnUnaLinea(r->texto);
                return {};
            }
            case Acto::CrearHoja:
                if (const auto r = CrearHojaLibroBalas(
                        {TrenDelLibroBalas(true, a.tren), TextoDia(a.dia), a.tren, "12345678Z"}))
                    return "rechazada: " + EnUnaLinea(r->texto);
                return {};
            case Acto::CrearHojasLibros:
                // Day after day, each book's sheet of a day with entries on no sheet.
                for (vb::Fecha d = a.dia; d <= F(13); d = vb::DateAdd("d", 1, d)) {
                    const std::string dia = vb::FechaISO(d), manana = vb::FechaISO(vb::DateAdd("d", 1, d));
                    const std::string delDia =
                        " Fecha_Asiento >= '" + dia + "' AND Fecha_Asiento < '" + manana + "'";
                    for (const auto& libro : a.libros) {
                        if (libro == "Libro de Contabilidad de Algodón Bruto") {
                            if (!Contar("SELECT Id FROM Contabilidad_Algodon WHERE Id_Libro_Contabilidad = 0 "
                                        "AND" +
                                        delDia))
                                continue;
                            frmLibroContabilidadAlgodon libroAlgodon;
                            libroAlgodon.Load();
                            ventanas::PonerTexto(libroAlgodon.txtNumeroHoja, vexa::SiguienteNumeroHoja());
                            Mensajes();
                            if (!libroAlgodon.GuardarHoja(d, idFirmante))
                                return "la hoja de algodón del " + TextoDia(d) +
                                       " no se hace: " + EnUnaLinea(Ultimo());
                            continue;
                        }
                        const std::string letra = Letra(libro);
                        if (!Contar("SELECT Id FROM Productos_Desmotacion WHERE (Id_Libro_Productos = 0 OR "
                                    "Id_Libro_Productos IS NULL) AND Tipo_Producto = '" +
                                    letra + "' AND" + delDia))
                            continue;
                        double id = 0;
                        std::string aviso;
                        if (const int r = CrearHojaLibro(d, letra, "12345678Z", id, &aviso); r != 0)
                            return "la hoja del " + libro + " del " + TextoDia(d) + " no se hace (" +
                                   std::to_string(r) + "): " + EnUnaLinea(aviso);
                    }
                }
                return {};
            case Acto::CerrarElDia:
                // One close after another, as the window proposes them, each with its daily file.
                while (pruebas::DesmotadoraAlDia::Cierres().back().first < a.hasta) {
                    Mensajes();
                    if (!AccionAñadirCierre()) return "el cierre: " + EnUnaLinea(Ultimo());
                    const vb::Fecha c = pruebas::DesmotadoraAlDia::Cierres().back().first;
                    if (c < a.dia) return "se cerró el " + TextoDia(c) + ", antes de los días del acto";
                    std::string dicho;
                    if (a.enviado && !gin->Enviar(&dicho))
                        return "el fichero del " + TextoDia(c) + ": " + dicho;
                }
                return {};
            case Acto::BorrarBala: {
                const double id = Id("SELECT Id" + bala);
                if (id == 0) return "no hay tal bala";
                const auto dicho = Borrar(id);
                if (Contar("SELECT Id" + bala))
                    return "la bala no se borra: " + (dicho.empty() ? "" : EnUnaLinea(dicho.back()));
                return {};
            }
            default:
                return "acto que esta prueba no sabe hacer: " + a.Frase();
        }
    }
    std::string Letra(const std::string& libro) {
        for (const char* l : {"F", "G", "S", "B", "L", "A", "R"})
            if (libro == "Libro de Productos de Desmotación de " + DescripcionTipoProducto(l)) return l;
        return {};
    }
    std::string Ultimo() {
        const auto m = ui->Mensajes();
        return m.empty() ? "" : m.back().texto;
    }

    std::shared_ptr<vb::RelojFijo> reloj = std::make_shared<vb::RelojFijo>(F(1));
    std::unique_ptr<pruebas::DesmotadoraAlDia> gin;
    std::map<std::string, double> asientos;  // the entry each bale was taken out of, by stand and number
};

// One bale on a sheet to correct: what is done to the kept gin first (returns the bale), the words the
// refusal must say and the acts of its way, in order.
struct CasoBala {
    const char* nombre;
    std::function<double(BalaEnHojaLlevada&)> preparar;
    std::vector<std::string> dice;
    std::vector<Acto> actos;
};

// The refusal said in `dicho` (message 215) names first, after `para`, the way `salida` reads through
// indexes, with the case's words and acts. The way.
std::optional<vexadat::CaminoSalida> CaminoDeLaNegativa(
    const std::vector<std::string>& dicho,
    const std::function<std::optional<vexadat::CaminoSalida>()>& salida, const std::string& para,
    const CasoBala& c) {
    if (dicho.size() != 1u) {
        ADD_FAILURE() << dicho.size() << " mensajes";
        return std::nullopt;
    }
    const std::string texto = EnUnaLinea(dicho[0]);
    EXPECT_EQ(texto.rfind(TextoMensaje(215), 0), 0u) << texto;
    std::optional<vexadat::CaminoSalida> camino;
    {
        ado::RegistroSentencias registro(*ConexionBD);
        camino = salida();
        EXPECT_EQ(comun::Recorridos(*ConexionBD, registro.Sentencias()), "");
    }
    if (!camino) return camino;
    const std::string frases = camino->Frases();
    EXPECT_LT(texto.find(para + ", por este orden, " + frases + "."), texto.find(" está en la hoja "))
        << texto;
    for (const auto& d : c.dice) EXPECT_NE(texto.find(d), std::string::npos) << texto << "\n  no dice: " << d;
    std::vector<Acto> tipos;
    for (const auto& a : camino->actos) tipos.push_back(a.tipo);
    EXPECT_EQ(tipos, c.actos) << frases;
    return camino;
}

// The closes stand as in `cierres`, the books agree, and the gin goes on: Monday's loads, bales, sheets,
// close and daily file.
void SigueHastaElLunes(BalaEnHojaLlevada& p, const std::vector<vb::Fecha>& cierres) {
    std::vector<vb::Fecha> cerrados;
    for (const auto& [dia, paquete] : pruebas::DesmotadoraAlDia::Cierres()) cerrados.push_back(dia);
    EXPECT_EQ(cerrados, cierres);
    EXPECT_EQ(pruebas::ComprobarLibros(*ConexionBD), std::vector<std::string>{});
    p.Hoy(16);
    p.gin->Llevar(F(16), F(16));
    EXPECT_EQ(pruebas::DesmotadoraAlDia::Cierres().back().first, F(16));
    EXPECT_EQ(pruebas::ComprobarLibros(*ConexionBD), std::vector<std::string>{});
}

class CorregirBalaEnHoja : public BalaEnHojaLlevada, public ::testing::WithParamInterface<CasoBala> {};

TEST_P(CorregirBalaEnHoja, NombraSuCaminoYLlevaALaCorreccionYAlCierreSiguiente) {
    const CasoBala& c = GetParam();
    const double id = c.preparar(*this);
    ASSERT_NE(id, 0);
    const std::string codigo = Codigo(id);
    const std::int32_t peso =
        static_cast<std::int32_t>(vb::Val(Valor("SELECT Peso_Neto FROM Balas WHERE Id = " + ado::IdSql(id))));
    const std::string hoja = Valor("SELECT Id_Hoja_Libro_Balas FROM Balas WHERE Id = " + ado::IdSql(id));
    const std::string pesoHoja = Valor("SELECT Peso_Hoja FROM Hojas_Libro_Balas WHERE Id = " + hoja);
    const auto lotes = Filas("SELECT Id, Id_Lote FROM Balas WHERE Id_Lote <> 0 ORDER BY Id");
    const auto lineas = Filas(
        "SELECT Numero_Bala, Id_Productos FROM Contabilidad_Balas WHERE Id_Productos IN "
        "(SELECT Id FROM Productos_Desmotacion WHERE Entrada_Salida = 'S') ORDER BY Id");
    const auto antes = Estado();
    std::vector<vb::Fecha> cierres;
    for (const auto& [dia, paquete] : pruebas::DesmotadoraAlDia::Cierres()) cierres.push_back(dia);

    // Refused in the list, naming the way first; nothing written, the editor never opened.
    const auto dicho = Modificar(id, peso + 5, false);
    EXPECT_FALSE(BalasModificadas);
    EXPECT_EQ(Estado(), antes);
    // The way is read through indexes, whatever the season has stored.
    const auto camino = CaminoDeLaNegativa(
        dicho, [id] { return SalidaCorregirBalaEnHoja(id); }, "Para corregirla", c);
    ASSERT_TRUE(camino);

    // Carried out: the correction goes through the editor at its place in the way.
    for (std::size_t k = 0; k < camino->actos.size(); ++k) {
        const auto& a = camino->actos[k];
        if (a.tipo != Acto::ModificarBala) {
            ASSERT_EQ(Hacer(a), "") << "acto " << k + 1 << ": " << a.Frase();
            continue;
        }
        ASSERT_EQ(a.factoria + a.tren + a.bala, codigo);
        const auto ahora = Modificar(id, peso + 5, true);
        EXPECT_EQ(ahora, std::vector<std::string>{}) << EnUnaLinea(ahora.empty() ? "" : ahora.back());
        EXPECT_TRUE(BalasModificadas);
        ASSERT_EQ(Valor("SELECT Peso_Neto FROM Balas WHERE Id = " + ado::IdSql(id)),
                  std::to_string(peso + 5));
    }
    // The bale is on a sheet of its day again, which adds its new weight; its lot and the entry that
    // took it out hold it again; the books agree.
    const std::string nueva = Valor("SELECT Id_Hoja_Libro_Balas FROM Balas WHERE Id = " + ado::IdSql(id));
    EXPECT_EQ(Valor("SELECT Peso_Hoja FROM Hojas_Libro_Balas WHERE Id = " + nueva),
              std::to_string(static_cast<long>(vb::Val(pesoHoja)) + 5));
    EXPECT_EQ(Filas("SELECT Id, Id_Lote FROM Balas WHERE Id_Lote <> 0 ORDER BY Id"), lotes);
    EXPECT_EQ(Filas("SELECT Numero_Bala, Id_Productos FROM Contabilidad_Balas WHERE Id_Productos IN "
                    "(SELECT Id FROM Productos_Desmotacion WHERE Entrada_Salida = 'S') ORDER BY Id"),
              lineas);
    SigueHastaElLunes(*this, cierres);
}

const std::string kEnviado =
    "(un cierre ya enviado en el fichero diario pide el código de apertura que da la Orvania)";

// A lot of the gin's first two fibre bales of Thursday, made on Monday.
double EnUnLote(BalaEnHojaLlevada& p) {
    const auto balas = p.BalasDelDia("1", 12);
    p.Lote({balas[0], balas[1]});
    return balas[1];
}

// A sale of two fibre bales booked on Monday, under delivery note `albaran`.
void VentaDelLunes(BalaEnHojaLlevada& p, const std::string& albaran, std::initializer_list<double> balas) {
    auto& e = *oProductosDesmotacion;
    e.LimpiarCampos();
    e.NumeroAlbaran(albaran);
    e.FechaAsiento(F(16));
    e.EntradaSalida("S");
    e.TipoProducto("F");
    e.Concepto("VENTA");
    e.Produccion("P");
    e.Cantidad(400);
    e.CantidadOrigen(400);
    e.OrigenProduccion("01");
    e.NumeroBalas(0);
    e.IdLibroBalas(0);
    e.IdLibroProductos(0);
    e.IdTercero(0);
    e.Añadir(true);
    const double asiento = e.Id();
    for (double b : balas) AnadirLineaBala(asiento, p.Codigo(b), "P");
}

// A sale of Wednesday's first two fibre bales, booked on Monday.
double Vendida(BalaEnHojaLlevada& p) {
    const auto balas = p.BalasDelDia("1", 11);
    VentaDelLunes(p, "A-17", {balas[0], balas[1]});
    return balas[0];
}

// A sale of high-impurity fibre on Monday that took a lot of Wednesday's first two fibre bales (as the
// routine that adds lots to a sale, or a products package, stores it), booked at once in its own book:
// the way deletes that sheet too, and Monday's evening makes it again.
double VendidaEnOtroProducto(BalaEnHojaLlevada& p) {
    const auto balas = p.BalasDelDia("1", 11);
    const double lote = p.Lote({balas[0], balas[1]});
    auto& e = *oProductosDesmotacion;
    e.LimpiarCampos();
    e.NumeroAlbaran("A-19");
    e.FechaAsiento(F(16));
    e.EntradaSalida("S");
    e.TipoProducto("G");
    e.Concepto("VENTA");
    e.Produccion("P");
    e.Cantidad(400);
    e.CantidadOrigen(400);
    e.OrigenProduccion("01");
    e.NumeroBalas(0);
    e.IdLibroBalas(0);
    e.IdLibroProductos(0);
    e.IdTercero(0);
    e.Añadir(true);
    EXPECT_TRUE(AnadirLotesSalida(e.Id(), {lote}, "P").empty());
    double hoja = 0;
    std::string aviso;
    EXPECT_EQ(CrearHojaLibro(F(16), "G", "12345678Z", hoja, &aviso), 0) << aviso;
    return balas[0];
}

INSTANTIATE_TEST_SUITE_P(
    DesmotadoraLlevada, CorregirBalaEnHoja,
    ::testing::Values(
        // Friday's fibre bale: its stand's last sheet, of a day no close has made final yet.
        CasoBala{
            "en la última hoja",
            [](BalaEnHojaLlevada& p) { return p.BalasDelDia("1", 13).front(); },
            {"borre en el Libro de Balas la hoja 0009 del tren 1, corrija la bala 01100025 con "
             "\"Modificar\" en Balas, haga la hoja del Libro de Balas del tren 1 del 13/10/2023 y vuelva a "
             "crear las de esos libros.",
             "La bala 01100025 está en la hoja 0009 del Libro de Balas del tren 1, del 13/10/2023"},
            {Acto::BorrarHojasLibros, Acto::BorrarHoja, Acto::ModificarBala, Acto::CrearHoja,
             Acto::CrearHojasLibros}},
        // Tuesday's: the stand's later sheets go first, the last first, and are made again in order.
        CasoBala{
            "en una hoja anterior",
            [](BalaEnHojaLlevada& p) { return p.BalasDelDia("1", 10).back(); },
            {"borre las hojas con fecha 10/10/2023 o posterior del Libro de Contabilidad de Algodón Bruto, "
             "del "
             "Libro de Productos de Desmotación de FIBRA y del Libro de Productos de Desmotación de "
             "SEMILLAS, "
             "por este orden",
             "borre en el Libro de Balas la hoja 0009 del tren 1, borre en el Libro de Balas la hoja 0008"},
            {Acto::BorrarHojasLibros, Acto::BorrarHoja, Acto::BorrarHoja, Acto::BorrarHoja, Acto::BorrarHoja,
             Acto::ModificarBala, Acto::CrearHoja, Acto::CrearHoja, Acto::CrearHoja, Acto::CrearHoja,
             Acto::CrearHojasLibros}},
        // Thursday's, in a lot with the bale before it: both out of the lot, and back once made again.
        CasoBala{"en un lote",
                 EnUnLote,
                 {"saque las balas 01100022 y 01100023 del lote 011001",
                  "vuelva a meter las balas 01100022 y 01100023 en el lote 011001"},
                 {Acto::BorrarHojasLibros, Acto::SacarDeLote, Acto::SacarDeLote, Acto::BorrarHoja,
                  Acto::BorrarHoja, Acto::ModificarBala, Acto::CrearHoja, Acto::CrearHoja, Acto::VolverALote,
                  Acto::VolverALote, Acto::CrearHojasLibros}},
        // The high-impurity bale of the first Wednesday: a day the close of the 11th made final and sent.
        CasoBala{
            "de un día enviado",
            [](BalaEnHojaLlevada& p) { return p.BalasDelDia("9", 4).front(); },
            {"deshaga en Cierre del Día los cierres del 13/10/2023 al 11/10/2023, del último al primero " +
                 kEnviado,
             "cierre en Cierre del Día, uno tras otro, los días del 11/10/2023 al 13/10/2023, haciendo tras "
             "cada cierre su fichero diario"},
            {Acto::DeshacerCierres, Acto::BorrarHojasLibros, Acto::BorrarHoja, Acto::BorrarHoja,
             Acto::BorrarHoja, Acto::BorrarHoja, Acto::BorrarHoja, Acto::BorrarHoja, Acto::BorrarHoja,
             Acto::ModificarBala, Acto::CrearHoja, Acto::CrearHoja, Acto::CrearHoja, Acto::CrearHoja,
             Acto::CrearHoja, Acto::CrearHoja, Acto::CrearHoja, Acto::CrearHojasLibros, Acto::CerrarElDia}},
        // Wednesday's first fibre bale, sold on Monday with the next: both taken out of the sale (the
        // last line first) while their sheets go, and added again in their order.
        CasoBala{"movida por una salida",
                 Vendida,
                 {"quite las balas 01100020 y 01100019 de la SALIDA del 16/10/2023 (albarán A-17) en "
                  "Contabilidad Productos de la Desmotación",
                  "vuelva a añadir las balas 01100019 y 01100020 a la SALIDA del 16/10/2023 (albarán A-17)"},
                 {Acto::BorrarHojasLibros, Acto::QuitarDeAsiento, Acto::QuitarDeAsiento, Acto::BorrarHoja,
                  Acto::BorrarHoja, Acto::BorrarHoja, Acto::ModificarBala, Acto::CrearHoja, Acto::CrearHoja,
                  Acto::CrearHoja, Acto::VolverAAsiento, Acto::VolverAAsiento, Acto::CrearHojasLibros}},
        // The same two sold in a lot by an entry of another product, which that product's book holds:
        // its sheets let go of them too, after the books the stand's sheets posted to.
        CasoBala{
            "movida por una salida de otro producto",
            VendidaEnOtroProducto,
            {"del Libro de Productos de Desmotación de SEMILLAS y del Libro de Productos de Desmotación de "
             "FIBRA CON ALTO CONTENIDO EN IMPUREZAS, por este orden",
             "quite las balas 01100020 y 01100019 de la SALIDA del 16/10/2023 (albarán A-19)",
             "vuelva a añadir las balas 01100019 y 01100020 a la SALIDA del 16/10/2023 (albarán A-19)"},
            {Acto::BorrarHojasLibros, Acto::QuitarDeAsiento, Acto::QuitarDeAsiento, Acto::SacarDeLote,
             Acto::SacarDeLote, Acto::BorrarHoja, Acto::BorrarHoja, Acto::BorrarHoja, Acto::ModificarBala,
             Acto::CrearHoja, Acto::CrearHoja, Acto::CrearHoja, Acto::VolverALote, Acto::VolverALote,
             Acto::VolverAAsiento, Acto::VolverAAsiento, Acto::CrearHojasLibros}}),
    [](const ::testing::TestParamInfo<CasoBala>& i) { return "caso" + std::to_string(i.index); });

// One bale on a sheet to delete: what is done to the kept gin first (returns the bale), the words the
// refusal must say and the acts of its way, in order.
class BorrarBalaEnHoja : public BalaEnHojaLlevada, public ::testing::WithParamInterface<CasoBala> {};

TEST_P(BorrarBalaEnHoja, NombraSuCaminoYLlevaAlBorradoYAlCierreSiguiente) {
    const CasoBala& c = GetParam();
    const double id = c.preparar(*this);
    ASSERT_NE(id, 0);
    const std::string codigo = Codigo(id);
    const std::string sinElla = " WHERE Id <> " + ado::IdSql(id) + " AND Id_Lote <> 0 ORDER BY Id";
    const auto lotes = Filas("SELECT Id, Id_Lote FROM Balas" + sinElla);
    const std::string salidas =
        "SELECT Numero_Bala, Id_Productos FROM Contabilidad_Balas WHERE Id_Productos IN (SELECT Id FROM "
        "Productos_Desmotacion WHERE Entrada_Salida = 'S') AND Numero_Bala <> '" +
        codigo + "' ORDER BY Id";
    const auto lineas = Filas(salidas);
    const auto antes = Estado();
    std::vector<vb::Fecha> cierres;
    for (const auto& [dia, paquete] : pruebas::DesmotadoraAlDia::Cierres()) cierres.push_back(dia);

    // Refused in the list, naming the way first; nothing written.
    const auto dicho = Borrar(id);
    EXPECT_EQ(Estado(), antes);
    const auto camino = CaminoDeLaNegativa(
        dicho, [id] { return SalidaBorrarBalaEnHoja(id); }, "Para borrarla", c);
    ASSERT_TRUE(camino);

    // Carried out: the deletion goes through the list at its place in the way.
    for (std::size_t k = 0; k < camino->actos.size(); ++k)
        ASSERT_EQ(Hacer(camino->actos[k]), "") << "acto " << k + 1 << ": " << camino->actos[k].Frase();
    EXPECT_EQ(Contar("SELECT Id FROM Balas WHERE Id = " + ado::IdSql(id)), 0);
    EXPECT_EQ(Contar("SELECT Id FROM Stock_Balas WHERE Numero_Bala = '" + codigo + "'"), 0);
    // The other bales are back in their lots and entries; the books agree.
    EXPECT_EQ(Filas("SELECT Id, Id_Lote FROM Balas" + sinElla), lotes);
    EXPECT_EQ(Filas(salidas), lineas);
    SigueHastaElLunes(*this, cierres);
}

// A sale of Friday's last two fibre bales, booked on Monday.
double UltimasVendidas(BalaEnHojaLlevada& p) {
    const auto balas = p.BalasDelDia("1", 13);
    VentaDelLunes(p, "A-18", {balas[balas.size() - 2], balas.back()});
    return balas.back();
}

INSTANTIATE_TEST_SUITE_P(
    DesmotadoraLlevada, BorrarBalaEnHoja,
    ::testing::Values(
        // Friday's last fibre bale, the stand's last: its sheet goes and comes back without it.
        CasoBala{"la última del tren",
                 [](BalaEnHojaLlevada& p) { return p.BalasDelDia("1", 13).back(); },
                 {"borre en el Libro de Balas la hoja 0009 del tren 1, borre la bala 01100027, haga la hoja "
                  "del Libro de Balas del tren 1 del 13/10/2023 y vuelva a crear las de esos libros.",
                  "La bala 01100027 está en la hoja 0009 del Libro de Balas del tren 1, del 13/10/2023"},
                 {Acto::BorrarHojasLibros, Acto::BorrarHoja, Acto::BorrarBala, Acto::CrearHoja,
                  Acto::CrearHojasLibros}},
        // In a lot with the bale before it: both out, only that one back.
        CasoBala{"la última, en un lote",
                 [](BalaEnHojaLlevada& p) {
                     const auto balas = p.BalasDelDia("1", 13);
                     p.Lote({balas[balas.size() - 2], balas.back()});
                     return balas.back();
                 },
                 {"saque las balas 01100026 y 01100027 del lote 011001",
                  "vuelva a meter la bala 01100026 en el lote 011001"},
                 {Acto::BorrarHojasLibros, Acto::SacarDeLote, Acto::SacarDeLote, Acto::BorrarHoja,
                  Acto::BorrarBala, Acto::CrearHoja, Acto::VolverALote, Acto::CrearHojasLibros}},
        // Sold on Monday with the bale before it: both taken out of the sale, only that one back.
        CasoBala{"la última, vendida",
                 UltimasVendidas,
                 {"quite las balas 01100027 y 01100026 de la SALIDA del 16/10/2023 (albarán A-18)",
                  "vuelva a añadir la bala 01100026 a la SALIDA del 16/10/2023 (albarán A-18)"},
                 {Acto::BorrarHojasLibros, Acto::QuitarDeAsiento, Acto::QuitarDeAsiento, Acto::BorrarHoja,
                  Acto::BorrarBala, Acto::CrearHoja, Acto::VolverAAsiento, Acto::CrearHojasLibros}},
        // Monday's only bale of stand 1, alone on its sheet: the sheet is not made again.
        CasoBala{"sola en su hoja",
                 [](BalaEnHojaLlevada& p) {
                     p.Hoy(16);
                     p.gin->Balas("1", 1, F(16));
                     EXPECT_FALSE(CrearHojaLibroBalas({true, TextoDia(F(16)), "1", "12345678Z"}));
                     p.Mensajes();
                     return p.BalasDelDia("1", 16).back();
                 },
                 {"Para borrarla, por este orden, borre en el Libro de Balas la hoja 0010 del tren 1 y borre "
                  "la bala 01100028."},
                 {Acto::BorrarHoja, Acto::BorrarBala}}),
    [](const ::testing::TestParamInfo<CasoBala>& i) { return "caso" + std::to_string(i.index); });

// A bale other bales of its stand follow cannot go: the gap would keep every later sheet out. The
// refusal says so and gives the correction's way instead; nothing is written.
TEST_F(BalaEnHojaLlevada, BorrarUnaBalaDelMedioNombraElCaminoDeCorregirla) {
    const double id = BalasDelDia("1", 10).back();
    const auto antes = Estado();
    const auto dicho = Borrar(id);
    ASSERT_EQ(dicho.size(), 1u);
    EXPECT_EQ(Estado(), antes);
    const std::string texto = EnUnaLinea(dicho[0]);
    EXPECT_EQ(texto.rfind(TextoMensaje(215), 0), 0u) << texto;
    const auto camino = SalidaBorrarBalaEnHoja(id);
    ASSERT_TRUE(camino);
    EXPECT_TRUE(camino->actos.empty());
    EXPECT_NE(texto.find("Ninguna acción del programa puede borrarla: no es la última bala del tren 1 (le "
                         "sigue la 01100019)"),
              std::string::npos)
        << texto;
    const auto corregir = SalidaCorregirBalaEnHoja(id);
    ASSERT_TRUE(corregir);
    EXPECT_NE(texto.find("Si un dato suyo está mal, corríjala: por este orden, " + corregir->Frases() + "."),
              std::string::npos)
        << texto;
    const auto r = RechazoBorrarBalaEnHoja(id);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->salidas.size(), 1u);
    EXPECT_EQ(r->salidas[0], *corregir);
}

// A bale in a lot on no sheet: out of the lot first, then deleted, or corrected and put back. The
// refused act then succeeds and the gin closes the day.
class BalaLoteadaSinHoja : public BalaEnHojaLlevada, public ::testing::WithParamInterface<bool> {};

TEST_P(BalaLoteadaSinHoja, NombraSuCaminoYLlegaAlCierre) {
    struct Caso {
        bool corregir;
        std::vector<Acto> actos;
    };
    const Caso c = GetParam() ? Caso{true, {Acto::SacarDeLote, Acto::ModificarBala, Acto::VolverALote}}
                              : Caso{false, {Acto::SacarDeLote, Acto::BorrarBala}};
    {
        Hoy(16);
        gin->Balas("1", 2, F(16));
        Mensajes();
        const auto balas = BalasDelDia("1", 16);
        ASSERT_EQ(balas.size(), 2u);
        const double lote = Lote(balas);
        const double id = balas.back();
        const std::string codigo = Codigo(id);
        const auto peso = static_cast<std::int32_t>(
            vb::Val(Valor("SELECT Peso_Neto FROM Balas WHERE Id = " + ado::IdSql(id))));
        const auto antes = Estado();

        const auto dicho = c.corregir ? Modificar(id, peso + 5, false) : Borrar(id);
        ASSERT_EQ(dicho.size(), 1u);
        EXPECT_EQ(Estado(), antes);
        const std::string texto = EnUnaLinea(dicho[0]);
        EXPECT_EQ(texto.rfind(TextoMensaje(214), 0), 0u) << texto;
        const auto camino = SalidaBalaEnLote(id, c.corregir);
        ASSERT_TRUE(camino);
        EXPECT_NE(texto.find("Bala Número: " + codigo), std::string::npos) << texto;
        EXPECT_NE(texto.find(camino->Oracion() + "."), std::string::npos) << texto;
        EXPECT_NE(texto.find("aque la bala " + codigo + " del lote 011001"), std::string::npos) << texto;
        std::vector<Acto> tipos;
        for (const auto& a : camino->actos) tipos.push_back(a.tipo);
        EXPECT_EQ(tipos, c.actos);

        for (const auto& a : camino->actos) {
            if (a.tipo != Acto::ModificarBala) {
                ASSERT_EQ(Hacer(a), "") << a.Frase();
                continue;
            }
            const auto ahora = Modificar(id, peso + 5, true);
            EXPECT_EQ(ahora, std::vector<std::string>{}) << EnUnaLinea(ahora.empty() ? "" : ahora.back());
        }
        if (c.corregir) {
            EXPECT_EQ(Valor("SELECT Peso_Neto FROM Balas WHERE Id = " + ado::IdSql(id)),
                      std::to_string(peso + 5));
            EXPECT_EQ(Contar("SELECT Id FROM Balas WHERE Id_Lote = " + ado::IdSql(lote)), 2);
        } else {
            EXPECT_EQ(Contar("SELECT Id FROM Balas WHERE Id = " + ado::IdSql(id)), 0);
            EXPECT_EQ(Contar("SELECT Id FROM Balas WHERE Id_Lote = " + ado::IdSql(lote)), 1);
        }
        // The lot's totals are its bales'.
        EXPECT_EQ(Valor("SELECT Peso FROM Lotes WHERE Id = " + ado::IdSql(lote)),
                  Valor("SELECT Sum(Peso_Neto) FROM Balas WHERE Id_Lote = " + ado::IdSql(lote)));
        gin->Llevar(F(16), F(16));
        EXPECT_EQ(pruebas::DesmotadoraAlDia::Cierres().back().first, F(16));
        EXPECT_EQ(pruebas::ComprobarLibros(*ConexionBD), std::vector<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(DesmotadoraLlevada, BalaLoteadaSinHoja, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? std::string("corregir") : std::string("borrar");
                         });

// A hundred of Friday's fibre bales typed on Monday, after Friday's sheet, its close and its daily file:
// the sheet of that day asked again names them once, by their run, with its way; followed, Friday's
// sheet takes every bale of the day and the gin closes Monday.
TEST_F(BalaEnHojaLlevada, LasBalasTardiasSeNombranUnaVezYSuCaminoLlegaAlCierreSiguiente) {
    const std::size_t aTiempo = BalasDelDia("1", 13).size();
    gin->Balas("1", 100, F(13));
    Hoy(16);
    Mensajes();
    const auto antes = Estado();
    std::vector<vb::Fecha> cierres;
    for (const auto& [dia, paquete] : pruebas::DesmotadoraAlDia::Cierres()) cierres.push_back(dia);

    const auto r = CrearHojaLibroBalas({true, TextoDia(F(13)), "1", "12345678Z"});
    ASSERT_TRUE(r);
    EXPECT_EQ(Estado(), antes);
    const std::string& t = r->texto;
    const std::string balas = "Las balas 01100028 a 01100127: ";
    ASSERT_NE(t.find(balas), std::string::npos) << t;
    EXPECT_EQ(t.find(balas, t.find(balas) + 1), std::string::npos) << t;
    EXPECT_EQ(t.find("La bala 011"), std::string::npos) << t;
    EXPECT_LE(std::count(t.begin(), t.end(), '\n'), 5) << t;
    ASSERT_FALSE(r->salidas.empty());
    const std::string camino = vexadat::TextoSalida(r->salidas[0]);
    ASSERT_FALSE(camino.empty());
    EXPECT_NE(t.find(camino), std::string::npos) << t;
    std::vector<Acto> tipos;
    for (const auto& a : r->salidas[0].actos) tipos.push_back(a.tipo);
    EXPECT_EQ(tipos, (std::vector<Acto>{Acto::BorrarHojasLibros, Acto::BorrarHoja, Acto::CrearHoja,
                                        Acto::CrearHojasLibros}))
        << camino;

    for (const auto& a : r->salidas[0].actos) ASSERT_EQ(Hacer(a), "") << a.Frase();
    // Friday's sheet holds every bale of the day; no bale of the stand is left on no sheet.
    const std::string hoja =
        Valor("SELECT Id_Hoja_Libro_Balas FROM Balas WHERE Id = " + ado::IdSql(BalasDelDia("1", 13).back()));
    EXPECT_EQ(Valor("SELECT Numero_Balas_Hoja FROM Hojas_Libro_Balas WHERE Id = " + hoja),
              std::to_string(aTiempo + 100));
    EXPECT_EQ(Contar("SELECT Id FROM Balas WHERE Tren_Desmotado = '1' AND (Id_Hoja_Libro_Balas = 0 OR "
                     "Id_Hoja_Libro_Balas IS NULL)"),
              0);
    std::vector<vb::Fecha> cerrados;
    for (const auto& [dia, paquete] : pruebas::DesmotadoraAlDia::Cierres()) cerrados.push_back(dia);
    EXPECT_EQ(cerrados, cierres);
    EXPECT_EQ(pruebas::ComprobarLibros(*ConexionBD), std::vector<std::string>{});
    Hoy(16);
    gin->Llevar(F(16), F(16));
    EXPECT_EQ(pruebas::DesmotadoraAlDia::Cierres().back().first, F(16));
    EXPECT_EQ(pruebas::ComprobarLibros(*ConexionBD), std::vector<std::string>{});
}

// On Monday the clerk types a seeds sale of Thursday, a day the seeds book has its sheets of: the editor
// refuses it naming its way; followed, the sale is saved on its day, the book's sheets are made again
// with it and the gin closes Monday.
TEST_F(BalaEnHojaLlevada, UnApunteDeUnDiaConHojaSigueSuCaminoHastaElCierreSiguiente) {
    std::vector<vb::Fecha> cierres;
    for (const auto& [dia, paquete] : pruebas::DesmotadoraAlDia::Cierres()) cierres.push_back(dia);
    const auto hojas = Filas(
        "SELECT Fecha, Numero_Hoja FROM Libro_Productos_Desmotacion WHERE Tipo_Producto = "
        "'S' ORDER BY Fecha");
    const auto elegir = [](QComboBox* c, const std::string& texto) {
        const int i = c->findText(QString::fromStdString(texto));
        ASSERT_GE(i, 0) << texto;
        c->setCurrentIndex(i);
        emit c->activated(i);
    };
    ModoGestionContabilidadProductos = "Añadir";
    frmGestionContabilidadProductos e;
    e.Load();
    const auto guardar = [&] {
        T(e.txtNumeroAlbaran, "V-7");
        T(e.txtFecha, TextoDia(F(12)));
        elegir(e.cboTipoProducto, "SEMILLAS");
        elegir(e.cboOperacion, "SALIDA");
        elegir(e.cboOrigen, "ORIGEN COMUNITARIO");
        e.cboConcepto->setCurrentText("VENTA");
        T(e.txtCantidad, "300");
        Mensajes();
        e.cmdAceptar->click();
        return Mensajes();
    };
    const auto antes = Estado();
    const auto dicho = guardar();
    ASSERT_EQ(dicho.size(), 1u);
    EXPECT_EQ(Contar("SELECT Id FROM Productos_Desmotacion WHERE Numero_Albaran = 'V-7'"), 0);
    EXPECT_EQ(Estado(), antes);
    const std::string texto = EnUnaLinea(dicho[0]);
    EXPECT_EQ(texto.rfind(TextoMensaje(707), 0), 0u) << texto;
    const vexadat::CaminoSalida camino = SalidaAsientoConHoja(F(12), "S");
    ASSERT_FALSE(camino.actos.empty());
    EXPECT_NE(texto.find("Para guardarlo, por este orden, " + camino.Frases() + "."), std::string::npos)
        << texto;
    std::vector<Acto> tipos;
    for (const auto& a : camino.actos) tipos.push_back(a.tipo);
    EXPECT_EQ(tipos,
              (std::vector<Acto>{Acto::BorrarHojasLibros, Acto::GuardarApunte, Acto::CrearHojasLibros}))
        << camino.Frases();

    // Carried out: the sale saved again in its editor at its place in the way.
    for (const auto& a : camino.actos) {
        if (a.tipo != Acto::GuardarApunte) {
            ASSERT_EQ(Hacer(a), "") << a.Frase();
            continue;
        }
        const auto ahora = guardar();
        EXPECT_EQ(ahora, std::vector<std::string>{}) << EnUnaLinea(ahora.empty() ? "" : ahora.back());
        ASSERT_EQ(Contar("SELECT Id FROM Productos_Desmotacion WHERE Numero_Albaran = 'V-7'"), 1);
    }
    // The book's sheets are the same days and numbers, Thursday's now with the sale.
    EXPECT_EQ(Filas("SELECT Fecha, Numero_Hoja FROM Libro_Productos_Desmotacion WHERE Tipo_Producto = 'S' "
                    "ORDER BY Fecha"),
              hojas);
    EXPECT_EQ(Valor("SELECT Count(*) FROM Productos_Desmotacion WHERE Numero_Albaran = 'V-7' AND "
                    "Id_Libro_Productos <> 0"),
              "1");
    std::vector<vb::Fecha> cerrados;
    for (const auto& [dia, paquete] : pruebas::DesmotadoraAlDia::Cierres()) cerrados.push_back(dia);
    EXPECT_EQ(cerrados, cierres);
    EXPECT_EQ(pruebas::ComprobarLibros(*ConexionBD), std::vector<std::string>{});
    Hoy(16);
    gin->Llevar(F(16), F(16));
    EXPECT_EQ(pruebas::DesmotadoraAlDia::Cierres().back().first, F(16));
    EXPECT_EQ(pruebas::ComprobarLibros(*ConexionBD), std::vector<std::string>{});
}

}  // namespace
