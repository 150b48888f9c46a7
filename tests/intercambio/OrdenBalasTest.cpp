// The number order of a stand's bales (none dated before the bale numbered just below it) and the
// day the close made final, asked the same by every path that stores a bale: the bale editor adding
// one or changing its date, and a bales package, whose check sees its own bales as well as the stored
// ones, so that a package out of order is refused before any question, naming the pair.
#include <QLineEdit>
#include <algorithm>
#include <functional>

#include "PruebaIntercambio.h"
#include "ado/Literales.h"
#include "ado/RegistroSentencias.h"
#include "comun/Recorridos.h"
#include "datos/Balas.h"
#include "intercambio/basImportacion.h"
#include "intercambio/basRegistrosPaquete.h"
#include "produccion/basLibroBalas.h"
#include "produccion/frmGestionBalas.h"
#include "shell/Globales.h"
#include "shell/VentanaLista.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "ventanas/ServicioUI.h"

namespace pruebas {
namespace {

class OrdenBalas : public PruebaBalas {
protected:
    static std::string Numero5(int n) {
        return vb::Format(vb::Variant(static_cast<std::int32_t>(n)), "00000");
    }
    // A bales package of stand 2's bales (number, day) in this order, imported. No question is
    // scripted: one asked fails the test.
    void Importar(const std::vector<std::pair<int, vb::Fecha>>& balas) {
        const std::string numero = Numero5(++paquetes);
        const std::string factoria = vb::Texto(vexa::ColConfiguracion.Obtener("Codigo_Factoria"));
        const std::string nombre = "X03" + numero + ".E" + factoria;
        std::ofstream out(carpetaPaquetes / nombre, std::ios::binary);
        out << vexa::FormarLinea(vexa::Diseno("IP"),
                                 {{"codigo", "IP"},
                                  {"tipo", "03"},
                                  {"paquete", numero},
                                  {"campana", "23"},
                                  {"factoria", factoria},
                                  {"fecha", vb::Variant(vb::DateValue(vb::Now()))},
                                  {"documentos", vb::Variant(static_cast<long>(balas.size()))}})
            << "\r\n";
        long registro = 0;
        for (const auto& [n, dia] : balas)
            out << vexa::FormarLinea(vexa::Diseno("BC"), {{"codigo", "BC"},
                                                          {"numero", vb::Variant(++registro)},
                                                          {"tren", "2"},
                                                          {"bala", Numero5(n)},
                                                          {"tipoBala", "0"},
                                                          {"pesoNeto", vb::Variant(210L)},
                                                          {"humedad", vb::Variant(75L)},
                                                          {"turno", "A"},
                                                          {"fecha", vb::Variant(dia)}})
                << "\r\n";
        out.close();
        vexa::ReiniciarEstadoProceso();
        vexa::AbrirPaquete(carpetaPaquetes.string(), nombre);
        EXPECT_TRUE(vexa::EstadoProcesoActual().Finalizado);
        EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
    }
    // The bale editor in "Añadir": stand 2, number and day typed, then saved.
    void Anadir(int numero, vb::Fecha dia) {
        vexa::ModoGestionBalas = vexa::ModoAnadir;
        vexa::frmGestionBalas w;
        w.Load();
        w.txtTren->setText("2");
        w.txtTren_LostFocus();
        w.txtNumeroBala->setText(QString::fromStdString(Numero5(numero)));
        w.txtFechaCreacion->setText(QString::fromStdString(vb::Format(vb::Variant(dia), "dd/mm/yyyy")));
        w.txtPesoNeto->setText("210");
        w.cmdGuardar_Click();
        w.Unload();
    }
    // The bale editor in "Modificar" over the stored bale of that Id: `cambiar` types in it, then saved.
    void Modificar(double id, const std::function<void(vexa::frmGestionBalas&)>& cambiar) {
        ASSERT_TRUE(vexa::oBalas->LeerPorId(id));
        vexa::ModoGestionBalas = vexa::ModoModificar;
        vexa::frmGestionBalas w;
        w.Load();
        cambiar(w);
        w.cmdGuardar_Click();
        if (w.Cargada()) w.Unload();
    }
    void Modificar(double id, vb::Fecha dia) {
        Modificar(id, [&](vexa::frmGestionBalas& w) {
            w.txtFechaCreacion->setText(QString::fromStdString(vb::Format(vb::Variant(dia), "dd/mm/yyyy")));
        });
    }
    // Whether the bale of that number is stored with that day.
    bool Guardada(int numero, vb::Fecha dia) {
        return Numero("SELECT Count(*) FROM Balas WHERE Tren_Desmotado='2' AND Numero_Bala='" +
                      Numero5(numero) + "' AND Fecha_Creacion=" + ado::SqlFecha(vb::Variant(dia))) == 1;
    }
    // What the boxes and the package's log said.
    std::vector<std::string> Dicho() {
        std::vector<std::string> r;
        for (const auto& m : ui->Mensajes()) r.push_back(m.texto);
        for (const auto& l : vexa::EstadoProcesoActual().Incorrectas) r.push_back(l);
        return r;
    }
    static bool Dice(const std::vector<std::string>& dicho, const std::string& texto) {
        return std::any_of(dicho.begin(), dicho.end(),
                           [&](const std::string& d) { return d.find(texto) != std::string::npos; });
    }

    int paquetes = 0;
};

std::string FueraDeOrden(int numero, const char* dia, int inferior, const char* diaInferior) {
    return "La bala 012" + vb::Format(vb::Variant(static_cast<std::int32_t>(numero)), "00000") + " del " +
           dia + " es de un día anterior al de la bala 012" +
           vb::Format(vb::Variant(static_cast<std::int32_t>(inferior)), "00000") +
           ", de número inferior, del " + diaInferior +
           ". Una bala no puede tener fecha de creación anterior a otra de número inferior: corrija su "
           "fecha.";
}

// Each case, by each path: the stand's bales 1 to 3 stored before, then bale `numero` of `dia` after
// `antes` (none, or a bale of the same stand stored by that path first: the editor's earlier bale, or
// the package's own). Stored without a word, or refused in the record class's words with nothing
// asked, and nothing of it stored.
TEST_F(OrdenBalas, CadaCaminoPideElOrdenDeLosNumerosYElDiaDefinitivo) {
    struct Caso {
        const char* nombre;
        vb::Fecha dias;                                  // bales 1 to 3
        std::optional<std::pair<int, vb::Fecha>> antes;  // bale 4, stored first by the same path
        int numero;
        vb::Fecha dia;
        bool cierre;        // the close of 10/10 made 03/10 final
        std::string dicho;  // empty: stored
    };
    const std::vector<Caso> casos = {
        {"en orden", F(3, 10), std::nullopt, 4, F(4, 10), false, ""},
        {"en orden tras otra del paquete", F(3, 10), std::pair{4, F(4, 10)}, 5, F(4, 10), false, ""},
        {"fuera de orden ante una guardada", F(4, 10), std::nullopt, 4, F(3, 10), false,
         FueraDeOrden(4, "03/10/2023", 3, "04/10/2023")},
        {"fuera de orden dentro del paquete", F(3, 10), std::pair{4, F(4, 10)}, 5, F(3, 10), false,
         FueraDeOrden(5, "03/10/2023", 4, "04/10/2023")},
        {"de un día que el cierre hizo definitivo", F(3, 10), std::nullopt, 4, F(3, 10), true,
         "La bala 01200004 del 03/10/2023 es de un día que el Cierre del Día del 10/10/2023 ya hizo "
         "definitivo en los libros: ninguna hoja del Libro de Balas la recogería."},
    };
    enum class Camino { Anadir, Modificar, Paquete, PaqueteAlReves };
    for (const Caso& c : casos) {
        for (const Camino camino :
             {Camino::Anadir, Camino::Modificar, Camino::Paquete, Camino::PaqueteAlReves}) {
            SCOPED_TRACE(std::string(c.nombre) + (camino == Camino::Anadir      ? " / Añadir"
                                                  : camino == Camino::Modificar ? " / Modificar"
                                                  : camino == Camino::Paquete   ? " / paquete"
                                                                                : " / paquete al revés"));
            vexa::ConexionBD->Execute("DELETE FROM Balas");
            vexa::ConexionBD->Execute("DELETE FROM Cierre_del_Dia");
            for (int n = 1; n <= 3; ++n) Bala(n, c.dias);
            if (c.cierre) Insertar("Cierre_del_Dia", {{"Fecha_Cierre", vb::Variant(F(10, 10))}});
            ui->OlvidarInteracciones();
            vexa::ReiniciarEstadoProceso();
            switch (camino) {
                case Camino::Anadir:
                    if (c.antes) Anadir(c.antes->first, c.antes->second);
                    Anadir(c.numero, c.dia);
                    break;
                case Camino::Modificar: {
                    if (c.antes) Bala(c.antes->first, c.antes->second);
                    // From a later day the rule takes, then to the case's day.
                    Modificar(Bala(c.numero, F(5, 10)), c.dia);
                    break;
                }
                case Camino::Paquete:
                case Camino::PaqueteAlReves: {
                    std::vector<std::pair<int, vb::Fecha>> balas;
                    if (c.antes) balas.push_back(*c.antes);
                    balas.emplace_back(c.numero, c.dia);
                    if (camino == Camino::PaqueteAlReves) std::reverse(balas.begin(), balas.end());
                    Importar(balas);
                    break;
                }
            }
            const auto dicho = Dicho();
            if (c.antes) EXPECT_TRUE(Guardada(c.antes->first, c.antes->second));
            if (c.dicho.empty()) {
                EXPECT_TRUE(Guardada(c.numero, c.dia));
                EXPECT_TRUE(dicho.empty()) << dicho.front();
                continue;
            }
            EXPECT_FALSE(Guardada(c.numero, c.dia));
            // Nothing asked: the package says it in its log, the editor in its one box.
            ASSERT_EQ(ui->Mensajes().size(),
                      camino == Camino::Anadir || camino == Camino::Modificar ? 1u : 0u)
                << ::testing::PrintToString(dicho);
            EXPECT_TRUE(Dice(dicho, c.dicho)) << ::testing::PrintToString(dicho);
            // As the record class says it, the bale stored before by that path among those below.
            EXPECT_EQ(vexadat::Balas::FechaNoAdmitida(*vexa::ConexionBD, "2", Numero5(c.numero), c.dia)
                          .substr(0, c.dicho.size()),
                      c.dicho);
        }
    }
}

// Where the stored bale below is the one out of order (an older build stored it so: of a day the books
// never take, or later than the stored bale above too), the refusal names it and its way, by the editor
// and by a package; the way carried out in Modificar Bala, the refused bale is stored. Where the brought
// bale is the odd one, its own date is to correct.
TEST_F(OrdenBalas, LaNegativaPorElOrdenNombraLaBalaGuardadaQueEstaFueraDeOrden) {
    struct Caso {
        const char* nombre;
        std::vector<std::pair<int, vb::Fecha>> guardadas;
        vb::Fecha dia;      // of bale 3, brought
        std::string dicho;  // after the rule's words
        bool cambiarLa2;    // the way changes bale 2 to `dia`
    };
    const std::string regla =
        "Una bala no puede tener fecha de creación anterior a otra de número inferior: ";
    const std::vector<Caso> casos = {
        {"la guardada, posterior también a la de encima",
         {{1, F(3, 10)}, {2, F(6, 10)}, {4, F(4, 10)}},
         F(4, 10),
         regla + "la que está fuera de orden es la bala 01200002, cuya fecha es posterior también a la de "
                 "la bala 01200004, de número superior, del 04/10/2023. Antes, cambie la fecha de la bala "
                 "01200002 al 04/10/2023 (Modificar Bala).",
         true},
        {"la guardada, de un día que aún no ha llegado",
         {{1, F(3, 10)}, {2, F(20, 10)}},
         F(4, 10),
         regla + "la que está fuera de orden es la bala 01200002, cuya fecha es de un día que los libros no "
                 "recogen. Antes, cambie la fecha de la bala 01200002 al 04/10/2023 (Modificar Bala).",
         true},
        {"la traída, anterior también a la de debajo de la guardada",
         {{1, F(5, 10)}, {2, F(6, 10)}, {4, F(4, 10)}},
         F(4, 10),
         regla + "corrija su fecha.",
         false},
        {"la traída, sin nada encima que desmienta a la guardada",
         {{1, F(3, 10)}, {2, F(6, 10)}},
         F(4, 10),
         regla + "corrija su fecha.",
         false},
    };
    for (const bool paquete : {false, true})
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.nombre) + (paquete ? " / paquete" : " / Añadir"));
            vexa::ConexionBD->Execute("DELETE FROM Balas");
            base.Reloj().Fijar(vb::Fecha(F(15, 10).serial + 10.0 / 24));
            double dos = 0;
            for (const auto& [n, dia] : c.guardadas)
                if (const double id = Bala(n, dia); n == 2) dos = id;
            ui->OlvidarInteracciones();
            vexa::ReiniciarEstadoProceso();
            const auto traer = [&] {
                if (paquete)
                    Importar({{3, c.dia}});
                else
                    Anadir(3, c.dia);
            };
            traer();
            EXPECT_FALSE(Guardada(3, c.dia));
            const auto dicho = Dicho();
            EXPECT_TRUE(Dice(dicho,
                             "La bala 01200003 del 04/10/2023 es de un día anterior al de la bala "
                             "01200002, de número inferior, del " +
                                 vb::Format(vb::Variant(c.guardadas[1].second), "dd/mm/yyyy") + ". " +
                                 c.dicho))
                << ::testing::PrintToString(dicho);
            if (!c.cambiarLa2) continue;
            // The way, in Modificar Bala; then the refused bale again.
            ui->OlvidarInteracciones();
            Modificar(dos, c.dia);
            EXPECT_TRUE(ui->Mensajes().empty()) << ui->Mensajes().front().texto;
            ASSERT_TRUE(Guardada(2, c.dia));
            vexa::ReiniciarEstadoProceso();
            traer();
            EXPECT_TRUE(Guardada(3, c.dia)) << ::testing::PrintToString(Dicho());
        }
}

// A package whose bales keep their order loads whole and asks nothing, on a gin's irregular days;
// one that breaks it on such a day is refused at the bale that breaks it, the rest loaded.
TEST_F(OrdenBalas, ElPaqueteEnOrdenSeCargaEnLosDiasIrregulares) {
    struct Caso {
        const char* nombre;
        std::vector<std::pair<int, vb::Fecha>> guardadas;
        std::vector<std::pair<int, vb::Fecha>> paquete;
        std::string dicho;  // empty: every bale stored
        vb::Fecha hoy = F(15, 10);
    };
    const std::vector<Caso> casos = {
        {"las primeras del tren", {}, {{1, F(3, 10)}, {2, F(3, 10)}, {3, F(4, 10)}}, ""},
        {"numeradas tras las guardadas, tras un día sin nada",
         {{1, F(3, 10)}, {2, F(3, 10)}},
         {{3, F(5, 10)}, {4, F(5, 10)}},
         ""},
        {"con guardadas por debajo y por encima (una bala tardía)",
         {{1, F(3, 10)}, {2, F(3, 10)}, {4, F(4, 10)}},
         {{3, F(3, 10)}},
         ""},
        {"tras una bala borrada en medio (la 3)",
         {{1, F(3, 10)}, {2, F(3, 10)}, {4, F(3, 10)}},
         {{5, F(4, 10)}},
         ""},
        {"tras una bala borrada en medio (la 3), fuera de orden",
         {{1, F(4, 10)}, {2, F(4, 10)}, {4, F(4, 10)}},
         {{5, F(3, 10)}},
         FueraDeOrden(5, "03/10/2023", 4, "04/10/2023")},
        {"tras guardadas que una versión anterior dejó fuera de orden",
         {{1, F(4, 10)}, {2, F(3, 10)}},
         {{3, F(3, 10)}},
         ""},
        {"la misma bala traída de nuevo con su día, sobre otra fuera de orden",
         {{1, F(4, 10)}, {2, F(3, 10)}},
         {{2, F(3, 10)}, {3, F(4, 10)}},
         ""},
        {"guardadas que el paquete cambia de día, en otro orden que el de sus números",
         {{1, F(1, 10)}, {2, F(3, 10)}, {3, F(3, 10)}},
         {{3, F(2, 10)}, {2, F(1, 10)}},
         ""},
        {"el primer día de la campaña", {}, {{1, F(1, 9)}, {2, F(1, 9)}}, ""},
        {"el último día de la campaña",
         {{1, F(28, 2, 2024)}},
         {{2, F(29, 2, 2024)}, {3, F(29, 2, 2024)}},
         "",
         F(29, 2, 2024)},
        {"el paquete entero fuera de orden",
         {},
         {{3, F(3, 10)}, {1, F(4, 10)}, {2, F(4, 10)}},
         FueraDeOrden(3, "03/10/2023", 2, "04/10/2023")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        vexa::ConexionBD->Execute("DELETE FROM Balas");
        base.Reloj().Fijar(vb::Fecha(c.hoy.serial + 10.0 / 24));
        for (const auto& [n, dia] : c.guardadas) Bala(n, dia);
        ui->OlvidarInteracciones();
        Importar(c.paquete);
        const auto dicho = Dicho();
        for (const auto& [n, dia] : c.paquete)
            EXPECT_EQ(Guardada(n, dia),
                      c.dicho.empty() || c.dicho.find("012" + Numero5(n) + " del") == std::string::npos)
                << n;
        if (c.dicho.empty())
            EXPECT_TRUE(dicho.empty()) << dicho.front();
        else
            EXPECT_TRUE(Dice(dicho, c.dicho)) << ::testing::PrintToString(dicho);
    }
}

// A bale's order is asked where what it depends on changes: its date, and its stand and number, which
// no window or package changes (the editor's boxes are closed, a package finds a bale by them). A
// change that keeps all three (the weight of a bale an older build left out of order) is stored; the
// record class refuses a change of number that breaks the order, in its words.
TEST_F(OrdenBalas, UnaModificacionPideElOrdenSoloSiCambiaAlgoDeLoQueDepende) {
    Bala(1, F(4, 10));
    const double id = Bala(2, F(3, 10));  // out of order, as an older build left it
    ui->OlvidarInteracciones();
    Modificar(id, [](vexa::frmGestionBalas& w) {
        EXPECT_FALSE(w.txtNumeroBala->isEnabled());
        EXPECT_FALSE(w.txtTren->isEnabled());
        w.txtPesoNeto->setText("230");
    });
    EXPECT_TRUE(ui->Mensajes().empty()) << ui->Mensajes().front().texto;
    EXPECT_EQ(Numero("SELECT Peso_Neto FROM Balas WHERE Id = " + ado::IdSql(id)), 230);

    const double tres = Bala(3, F(3, 10));
    Bala(5, F(4, 10));
    ASSERT_TRUE(vexa::oBalas->LeerPorId(tres));
    vexa::oBalas->NumeroBala("00006");
    try {
        vexa::oBalas->Actualizar(true);
        ADD_FAILURE() << "guardada";
    } catch (const vb::ErrorVB& e) {
        EXPECT_EQ(e.numero, vexadat::ErrorValidacion);
        EXPECT_EQ(e.descripcion, FueraDeOrden(6, "03/10/2023", 5, "04/10/2023"));
    }
    EXPECT_TRUE(Guardada(3, F(3, 10)));
    // Renumbered where the order holds, it is stored.
    ASSERT_TRUE(vexa::oBalas->LeerPorId(tres));
    vexa::oBalas->NumeroBala("00004");
    EXPECT_NO_THROW(vexa::oBalas->Actualizar(true));
    EXPECT_TRUE(Guardada(4, F(3, 10)));
}

// The package's order check is a few statements per stand over the numbers' index, however many bales
// the package brings: a package ten times larger reads with as many statements, none of them a whole
// table.
TEST_F(OrdenBalas, ElOrdenDelPaqueteSeLeeConPocasSentenciasPorTren) {
    for (int n = 1; n <= 30; ++n) Bala(n, F(3, 10));
    const auto sentencias = [&](int balas) {
        std::vector<vexadat::Balas::BalaTraida> paquete;
        for (int n = 31; n < 31 + balas; ++n)
            for (const char* tren : {"1", "2"}) paquete.push_back({tren, Numero5(n), "0", F(4, 10)});
        ado::RegistroSentencias registro(*vexa::ConexionBD);
        const auto motivos = vexadat::Balas::FechasNoAdmitidas(*vexa::ConexionBD, paquete);
        EXPECT_TRUE(
            std::all_of(motivos.begin(), motivos.end(), [](const std::string& m) { return m.empty(); }));
        EXPECT_EQ(comun::Recorridos(*vexa::ConexionBD, registro.Sentencias()), "");
        return registro.Sentencias().size();
    };
    const std::size_t pocas = sentencias(5);
    EXPECT_LE(pocas, 8u);
    EXPECT_EQ(sentencias(50), pocas);
}

// The package's order is asked again under the load's write lock. A package bringing bale 00004 of the
// 4th over a gap is asked about (00003 missing) with no transaction open; another workstation that
// stores 00003 on the 5th meanwhile gets 00004 refused in the record class's words, nothing of it
// stored; with nothing stored meanwhile, the answer stores it.
TEST_F(OrdenBalas, ElOrdenDelPaqueteSeVuelveAPedirBajoElBloqueoDeLaCarga) {
    struct Caso {
        const char* nombre;
        bool otroPuestoGuardaLa3;  // dated 05/10, while the question is open
        bool cuatroGuardada;
    };
    const Caso casos[] = {{"nadie guarda entretanto", false, true},
                          {"otro puesto guarda la 00003", true, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        vexa::ConexionBD->Execute("DELETE FROM Balas");
        for (int n = 1; n <= 2; ++n) Bala(n, F(3, 10));
        ui->OlvidarInteracciones();
        ui->ResponderMsgBox(ventanas::vbYes, [&] {
            if (!c.otroPuestoGuardaLa3) return;
            ado::Connection otro;
            otro.Open(vexa::ConexionBD->Fichero());
            otro.Execute(
                "INSERT INTO Balas (Id, Tren_Desmotado, Numero_Bala, Tipo_Bala, Peso_Neto, "
                "Turno_Desmotacion, "
                "Fecha_Creacion, Id_Lote, Id_Hoja_Libro_Balas, Numero_Paquete) "
                "VALUES (?, '2', '00003', '0', 200, 'A', ?, 0, 0, 0)",
                {vb::Variant(++ultimoId), vb::Variant(F(5, 10))});
            otro.Close();
        });
        Importar({{4, F(4, 10)}});
        EXPECT_EQ(ui->RespuestasPendientes(), 0u);
        ASSERT_FALSE(ui->Mensajes().empty());
        EXPECT_NE(ui->Mensajes().front().texto.find("falta la bala 01200003"), std::string::npos);
        EXPECT_EQ(Guardada(4, F(4, 10)), c.cuatroGuardada);
        EXPECT_EQ(Dice(Dicho(), FueraDeOrden(4, "04/10/2023", 3, "05/10/2023")), !c.cuatroGuardada);
        // The other workstation's bale or the package's, never both out of order.
        EXPECT_EQ(Numero("SELECT Count(*) FROM Balas"), 3);
    }
}

}  // namespace
}  // namespace pruebas
