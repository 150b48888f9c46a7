// A bale the books can take, and the stand a bale's type goes in, asked the same by every path that
// stores a bale (the bale editor adding one or moving one to another day, a bales package): the same
// outcome (store, ask, refuse) in the same words. Each way out the question names is followed to a
// made sheet and a day close.
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "PruebaIntercambio.h"
#include "ado/Literales.h"
#include "datos/Balas.h"
#include "intercambio/basCargadores.h"
#include "intercambio/basCierreDelDia.h"
#include "intercambio/basImportacion.h"
#include "intercambio/basRegistrosPaquete.h"
#include "produccion/basBalasTardias.h"
#include "produccion/basLibroBalas.h"
#include "produccion/frmGestionBalas.h"
#include "shell/Globales.h"
#include "shell/VentanaLista.h"
#include "shell/basMensajes.h"
#include "shell/basTraductores.h"
#include "vb/Formato.h"
#include "ventanas/ServicioUI.h"

namespace pruebas {
namespace {

class BalasTardias : public PruebaBalas {
protected:
    void SetUp() override {
        PruebaBalas::SetUp();
        Insertar("Grado_Lotes", {{"Grado", "SM"}});
        const double firmante = Tercero("12345678Z", "PÉREZ", "GIL", "EVA");
        vexa::ConexionBD->Execute("UPDATE Terceros SET Es_Personal_Desmotadora=1 WHERE Id=?",
                                  {vb::Variant(firmante)});
    }

    const std::vector<std::string>& Correctas() { return vexa::EstadoProcesoActual().Correctas; }
    const std::vector<std::string>& Incorrectas() { return vexa::EstadoProcesoActual().Incorrectas; }

    static std::string BC(int n, const std::string& tren, const std::string& bala, vb::Fecha dia,
                          const std::string& tipo = "0", long peso = 210, const std::string& turno = "A") {
        return vexa::FormarLinea(vexa::Diseno("BC"), {{"codigo", "BC"},
                                                      {"numero", vb::Variant(static_cast<long>(n))},
                                                      {"tren", tren},
                                                      {"bala", bala},
                                                      {"tipoBala", tipo},
                                                      {"pesoNeto", vb::Variant(peso)},
                                                      {"humedad", vb::Variant(75L)},
                                                      {"turno", turno},
                                                      {"fecha", vb::Variant(dia)}});
    }
    // Imports a bales package of these records (the gin's own code in its header), answering the
    // book question, when one is asked, with `respuesta`.
    void Importar(const std::vector<std::string>& registros, int respuesta = 0) {
        const std::string nombre = EscribirPaquete(registros).filename().string();
        if (respuesta) ui->ResponderMsgBox(respuesta);
        vexa::ReiniciarEstadoProceso();
        vexa::AbrirPaquete(carpetaPaquetes.string(), nombre);
        EXPECT_TRUE(vexa::EstadoProcesoActual().Finalizado);
        EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
    }
    // The next bales package of these records, written in the packages' folder.
    std::filesystem::path EscribirPaquete(const std::vector<std::string>& registros) {
        const std::string numero = vb::Format(vb::Variant(static_cast<std::int32_t>(++paquetes)), "00000");
        std::vector<std::string> lineas{vexa::FormarLinea(
            vexa::Diseno("IP"), {{"codigo", "IP"},
                                 {"tipo", "03"},
                                 {"paquete", numero},
                                 {"campana", "23"},
                                 {"factoria", vb::Texto(vexa::ColConfiguracion.Obtener("Codigo_Factoria"))},
                                 {"fecha", vb::Variant(F(14, 10))},
                                 {"documentos", vb::Variant(static_cast<long>(registros.size()))}})};
        lineas.insert(lineas.end(), registros.begin(), registros.end());
        const std::string nombre =
            "X03" + numero + ".E" + vb::Texto(vexa::ColConfiguracion.Obtener("Codigo_Factoria"));
        {
            std::ofstream out(carpetaPaquetes / nombre, std::ios::binary);
            for (const auto& l : lineas) out << vb::ACp1252(l) << "\r\n";
        }
        return carpetaPaquetes / nombre;
    }
    // The bale-book sheet of the stand and day, made as the bale book makes it.
    void Hoja(const std::string& tren, vb::Fecha dia) {
        const vexa::HojaNueva nueva{vexa::TrenDelLibroBalas(true, tren),
                                    vb::Format(vb::Variant(dia), "dd/mm/yyyy"), tren, "12345678Z"};
        vexa::PlanHoja plan;
        const auto rechazo = vexa::ComprobarHojaLibroBalas(nueva, plan);
        ASSERT_FALSE(rechazo) << rechazo->mensaje << " " << rechazo->texto;
        vexa::GrabarHojaLibroBalas(nueva);
    }
    // The refusal of the sheet of stand 2 and that day, as its window shows it.
    static std::string RechazoHoja(vb::Fecha dia) {
        const vexa::HojaNueva nueva{true, vb::Format(vb::Variant(dia), "dd/mm/yyyy"), "2", "12345678Z"};
        vexa::PlanHoja plan;
        const auto r = vexa::ComprobarHojaLibroBalas(nueva, plan);
        if (!r) return {};
        return (r->mensaje ? vexa::TextoMensaje(r->mensaje) + "\n\r" : std::string()) + r->texto;
    }
    // Every sheet the close names, made in its order.
    void CrearHojas() {
        std::vector<vexa::HojaPosible> hojas;
        vexa::BalasSinHoja(F(15, 10), &hojas);
        ASSERT_FALSE(hojas.empty());
        for (const auto& h : hojas) Hoja(h.tren, h.dia);
    }
    // The close's refusal of the week after 03/10.
    static std::string RechazoDelCierre(vb::Fecha dia = F(10, 10)) {
        try {
            vexa::ComprobarDiaACerrar(dia, false);
        } catch (const vb::ErrorVB& e) {
            return e.descripcion;
        }
        return {};
    }
    // The close of the week after 03/10 (or of `dia`), once the other books have taken the sheets'
    // entries.
    void Cerrar(std::optional<vb::Fecha> dia = F(10, 10)) {
        vexa::ConexionBD->Execute("UPDATE Productos_Desmotacion SET Id_Libro_Productos=1");
        vexa::ConexionBD->Execute("UPDATE Contabilidad_Algodon SET Id_Libro_Contabilidad=1");
        vb::Fecha cerrado;
        EXPECT_NO_THROW(cerrado = vexa::CerrarSiguienteDia());
        if (dia) EXPECT_EQ(cerrado, *dia);
        EXPECT_EQ(
            Numero("SELECT Count(*) FROM Balas WHERE Id_Hoja_Libro_Balas=0 OR Id_Hoja_Libro_Balas IS NULL"),
            0);
    }
    // The raw-cotton book's sheet and the products books' sheets of fibre and seeds of that day, as the
    // clerk makes them every day, each products sheet holding its product's entries of the day.
    void OtrosLibros(vb::Fecha dia, const std::string& numero) {
        Insertar("Libro_Contabilidad_Algodon", {{"Numero_Hoja", numero}, {"Fecha", vb::Variant(dia)}});
        for (const char* producto : {"F", "S"}) {
            const double hoja =
                Insertar("Libro_Productos_Desmotacion",
                         {{"Numero_Hoja", numero}, {"Tipo_Producto", producto}, {"Fecha", vb::Variant(dia)}});
            vexa::ConexionBD->Execute(
                "UPDATE Productos_Desmotacion SET Id_Libro_Productos=? WHERE Tipo_Producto=? AND "
                "Fecha_Asiento=?",
                {vb::Variant(hoja), vb::Variant(std::string(producto)), vb::Variant(dia)});
        }
    }
    // The bale editor in "Añadir": stand, number, day and weight typed, then saved.
    // `respuesta`: the answer to the books question, when one is expected.
    void Anadir(const std::string& tren, const std::string& numero, const std::string& dia,
                int respuesta = 0) {
        vexa::ModoGestionBalas = vexa::ModoAnadir;
        vexa::frmGestionBalas w;
        w.Load();
        w.txtTren->setText(QString::fromStdString(tren));
        w.txtTren_LostFocus();
        w.txtNumeroBala->setText(QString::fromStdString(numero));
        w.txtFechaCreacion->setText(QString::fromStdString(dia));
        w.txtPesoNeto->setText("210");
        if (respuesta) ui->ResponderMsgBox(respuesta);
        w.cmdGuardar_Click();
        w.Unload();
    }
    // The bale editor in "Modificar" over the stored bale of that Id: its day changed, then saved.
    void Modificar(double id, const std::string& dia, int respuesta) {
        ASSERT_TRUE(vexa::oBalas->LeerPorId(id));
        vexa::ModoGestionBalas = vexa::ModoModificar;
        vexa::frmGestionBalas w;
        w.Load();
        w.txtFechaCreacion->setText(QString::fromStdString(dia));
        if (respuesta) ui->ResponderMsgBox(respuesta);
        w.cmdGuardar_Click();
        if (w.Cargada()) w.Unload();
    }
    // Every act of a way, through the functions its window calls.
    void Seguir(const vexa::CaminoSalida& camino) {
        using T = vexa::ActoSalida::Tipo;
        for (const auto& a : camino.actos) {
            const std::string dia = vb::Format(vb::Variant(a.dia), "dd/mm/yyyy");
            const auto idBala = [&] {
                return vb::CDbl(Valor(
                    "SELECT Id FROM Balas WHERE Tren_Desmotado=" + ado::SqlTexto(std::string_view(a.tren)) +
                    " AND Numero_Bala=" + ado::SqlTexto(std::string_view(a.bala))));
            };
            switch (a.tipo) {
                case T::BorrarHoja:
                    EXPECT_FALSE(vexa::BorrarHojaLibroBalas(
                        vb::CDbl(Valor("SELECT Id FROM Hojas_Libro_Balas WHERE Tren_Desmotado=" +
                                       ado::SqlTexto(std::string_view(a.tren)) +
                                       " AND Numero_Hoja=" + ado::SqlTexto(std::string_view(a.hoja)))),
                        vexa::TrenDelLibroBalas(true, a.tren)));
                    break;
                case T::CrearHoja:
                    Hoja(a.tren, a.dia);
                    break;
                case T::CambiarFecha:
                    Modificar(idBala(), dia, 0);
                    break;
                case T::AnadirBalas:
                    for (long n : a.balas)
                        Anadir(a.tren, vb::Format(vb::Variant(static_cast<std::int32_t>(n)), "00000"), dia);
                    break;
                case T::BorrarBala:
                    ASSERT_TRUE(vexa::oBalas->LeerPorId(idBala()));
                    vexa::oBalas->Borrar(true);
                    break;
                case T::DeshacerCierres:
                    // Closes never sent, each the last, as the close's window undoes them.
                    ASSERT_FALSE(a.enviado);
                    for (vb::Fecha c = a.hasta; c >= a.dia; c = vb::DateAdd("d", -1, c))
                        if (vexa::ListaCierres(vexa::OrdenCierres::DiaDescendente).front().first ==
                            vb::Format(vb::Variant(c), "dd/mm/yyyy"))
                            ASSERT_EQ(vexa::BorrarUltimoCierre(vb::Format(vb::Variant(c), "dd/mm/yyyy"), 0)
                                          .Resultado,
                                      vexa::BorradoCierre::Borrado);
                    break;
                case T::BorrarHojasLibros:
                    // As OtrosLibros made them: their entries go back on no sheet.
                    for (const char* sql :
                         {"DELETE FROM Libro_Contabilidad_Algodon WHERE Fecha >= ?",
                          "DELETE FROM Libro_Productos_Desmotacion WHERE Fecha >= ?",
                          "UPDATE Productos_Desmotacion SET Id_Libro_Productos=0 WHERE Fecha_Asiento >= ?",
                          "UPDATE Contabilidad_Algodon SET Id_Libro_Contabilidad=0 WHERE Fecha_Asiento >= ?"})
                        vexa::ConexionBD->Execute(sql, {vb::Variant(a.dia)});
                    break;
                case T::CrearHojasLibros:
                    break;  // the close below books every entry
                default:
                    ADD_FAILURE() << "acto sin camino en esta prueba";
            }
        }
    }
    // Every row of a query, each as its columns' texts joined by "|".
    std::vector<std::string> Filas(const std::string& sentencia) {
        ado::Recordset rs;
        rs.Open(sentencia, *vexa::ConexionBD);
        std::vector<std::string> r;
        for (; !rs.Eof(); rs.MoveNext()) {
            std::string fila;
            for (long i = 0; i < rs.FieldCount(); ++i)
                fila += (i ? "|" : "") + vb::Texto(rs.Fields(i).Value());
            r.push_back(fila);
        }
        return r;
    }
    std::vector<std::string> Textos() {
        std::vector<std::string> r;
        for (const auto& m : ui->Mensajes()) r.push_back(m.texto);
        return r;
    }
    void Vaciar() {
        for (const char* tabla :
             {"Balas", "Hojas_Libro_Balas", "Productos_Desmotacion", "Contabilidad_Balas", "Stock_Balas",
              "Contabilidad_Algodon", "Libro_Contabilidad_Algodon", "Libro_Productos_Desmotacion"})
            vexa::ConexionBD->Execute(std::string("DELETE FROM ") + tabla);
    }

    int paquetes = 0;
};

constexpr const char* kHojaHechaSin =
    "la hoja 0001 del Libro de Balas ya recoge las balas del tren 2 del 03/10/2023, y una hoja no cambia; su "
    "número sigue a la última bala de la hoja 0001, la última del tren 2";
const std::string kHojaHecha = std::string(kHojaHechaSin) + ". ";
// The raw-cotton and products books with their sheets of 03/10 (and, with `hasta`, later).
std::string OtrosLibrosHechos(const std::string& hasta) {
    return std::string(kHojaHechaSin) +
           ", y el Libro de Contabilidad de Algodón Bruto tiene ya una hoja del " + hasta +
           ", el Libro de Productos de Desmotación de FIBRA tiene ya una hoja del " + hasta +
           " y el Libro de Productos de Desmotación de SEMILLAS tiene ya una hoja del " + hasta +
           ", de su fecha (03/10/2023) o posterior. ";
}

// A bale stored late, out of its place, or of a day the books no longer take, is met the same way by
// every path that stores one (the bale editor adding it or moving it there from another day, a bales
// package) and by the day close once it is stored: the same outcome (stored, asked, refused) and, for
// the same bale, the same words, written from the acts of its way. Asked, default No, and answered No,
// nothing is stored. Stored (by the editor's Yes, or as an older build left one that every path now
// refuses), the close names it; its way, carried out through the functions the windows call, lets the
// close through.
TEST_F(BalasTardias, CadaCaminoDiceLoMismoPorUnaBalaQueLosLibrosNoRecogen) {
    enum class Sale { Guarda, Pregunta, Rechaza };
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;  // the stand's bales and sheets before
        const char* dia;
        int numero;
        const char* desde;  // Modificar: the day the bale had before
        Sale sale;
        std::string dicho;   // Pregunta: the bale's words; Rechaza: the record class's words
        vb::Fecha semana;    // the close that names the bale once stored
        std::string cierre;  // what it says of it; empty: as `dicho` (Pregunta) or nothing
        bool salida = true;  // its way has acts that let the close through
    };
    const auto tresConHoja = [&] {
        for (int n = 1; n <= 3; ++n) Bala(n, F(3, 10));
        Hoja("2", F(3, 10));
    };
    // The way that keeps the bale, its sheet made again among its acts, or deleting it: each branch whole.
    const std::string tardia =
        "Ningún Libro de Balas puede recoger 01200004: " + kHojaHecha +
        "Borre en el Libro de Balas la hoja 0001 del tren 2 y vuelva a crearla, o borre la "
        "bala 01200004.";
    const std::vector<Caso> casos = {
        {"tardía tras la hoja de su día", tresConHoja, "03/10/2023", 4, "07/10/2023", Sale::Pregunta, tardia,
         F(10, 10)},
        {"tardía con los libros del día hechos",
         [&] {
             tresConHoja();
             OtrosLibros(F(3, 10), "0001");
         },
         "03/10/2023", 4, "07/10/2023", Sale::Pregunta,
         "Ningún Libro de Balas puede recoger 01200004: " + OtrosLibrosHechos("03/10/2023") +
             "Borre las hojas con fecha 03/10/2023 o posterior del Libro de Contabilidad de Algodón Bruto, "
             "del Libro de Productos de Desmotación de FIBRA y del Libro de Productos de Desmotación de "
             "SEMILLAS, por este orden, borre en el Libro de Balas la hoja 0001 del tren 2, vuelva a crearla "
             "y "
             "vuelva a crear las de esos libros, o borre la bala 01200004.",
         F(10, 10),
         // The close names the books' sheets its way makes again: the branch that deletes the bale leaves
         // them as they are, and only the close follows.
         "Ningún Libro de Balas puede recoger 01200004: " + OtrosLibrosHechos("03/10/2023") +
             "Borre las hojas con fecha 03/10/2023 o posterior del Libro de Contabilidad de Algodón Bruto, "
             "del Libro de Productos de Desmotación de FIBRA y del Libro de Productos de Desmotación de "
             "SEMILLAS, por este orden, borre en el Libro de Balas la hoja 0001 del tren 2, vuelva a "
             "crearla, "
             "haga la hoja del Libro de Contabilidad de Algodón Bruto del 03/10/2023, haga la hoja del Libro "
             "de Productos de Desmotación de FIBRA del 03/10/2023 y haga la hoja del Libro de Productos de "
             "Desmotación de SEMILLAS del 03/10/2023, o borre la bala 01200004.\nDespués, cierre el día "
             "10/10/2023 en Cierre del Día."},
        {"de otra fecha que la hoja de su número",
         [&] {
             for (int n : {1, 2, 4}) Bala(n, F(3, 10));
         },
         "04/10/2023", 3, "03/10/2023", Sale::Pregunta,
         "Ningún Libro de Balas puede recoger 01200003: su número cae en la hoja del tren 2 del 03/10/2023, "
         "de "
         "la bala 01200001 a la 01200004. Cambie la fecha de la bala 01200003 al 03/10/2023 (Modificar "
         "Bala).\nHecho lo anterior, cree en el Libro de Balas la hoja del tren 2 del 03/10/2023.",
         F(10, 10)},
        {"número lejos del anterior", tresConHoja, "04/10/2023", 400, "07/10/2023", Sale::Pregunta,
         "Ningún Libro de Balas puede recoger 01200400: su número está lejos del de la bala anterior del "
         "tren "
         "2, 01200003: entre ellas faltan las balas 01200004 a 01200399; si su número estaba mal tecleado, "
         "una vez borrada vuelva a añadir la bala con el bueno. Borre la bala 01200400.",
         F(11, 10)},
        {"fuera del orden de los números",
         [&] {
             for (int n = 1; n <= 3; ++n) Bala(n, F(4, 10));
         },
         "03/10/2023", 4, "04/10/2023", Sale::Rechaza,
         "La bala 01200004 del 03/10/2023 es de un día anterior al de la bala 01200003, de número inferior, "
         "del 04/10/2023. Una bala no puede tener fecha de creación anterior a otra de número inferior: "
         "corrija su fecha.",
         F(10, 10),
         // The way that keeps it, where it lies among the run the sheet of its day starts with.
         "Ningún Libro de Balas puede recoger 01200001, 01200002, 01200003: su número cae en la hoja del "
         "tren "
         "2 del 03/10/2023, de la bala 01200001 a la 01200004. Cambie la fecha de las balas 01200001, "
         "01200002 y 01200003 al 03/10/2023 (Modificar Bala).\nHecho lo anterior, cree en el Libro de Balas "
         "la hoja del tren 2 del 03/10/2023."},
        {"de un día que el cierre hizo definitivo y envió",
         [&] {
             tresConHoja();
             Insertar("Cierre_del_Dia",
                      {{"Fecha_Cierre", vb::Variant(F(10, 10))}, {"Numero_Paquete_SSCC", vb::Variant(1L)}});
         },
         "03/10/2023", 4, "07/10/2023", Sale::Rechaza,
         "La bala 01200004 del 03/10/2023 es de un día que el Cierre del Día del 10/10/2023 ya hizo "
         "definitivo en los libros: ninguna hoja del Libro de Balas la recogería. Solo la Orvania, con el "
         "código de apertura que da, puede reabrir el día 10/10/2023; reabierto, guarde de nuevo la bala "
         "01200004, haga las hojas que pida el Cierre del Día y vuelva a cerrar ese día.",
         F(11, 10),
         "Ningún Libro de Balas puede recoger 01200004: el Cierre del Día del 10/10/2023 ya alcanza a su "
         "fecha "
         "en los libros (siete días después). Solo la Orvania, con el código de apertura que da, puede "
         "reabrir "
         "el día 10/10/2023; reabierto, borre la bala 01200004, haga las hojas que pida el Cierre del Día y "
         "vuelva a cerrar ese día.",
         false},
        // The close that made it final never sent: the clerk undoes it himself.
        {"de un día que el cierre hizo definitivo, sin enviar",
         [&] {
             tresConHoja();
             Insertar("Cierre_del_Dia", {{"Fecha_Cierre", vb::Variant(F(10, 10))}});
         },
         "03/10/2023", 4, "07/10/2023", Sale::Rechaza,
         "La bala 01200004 del 03/10/2023 es de un día que el Cierre del Día del 10/10/2023 ya hizo "
         "definitivo en los libros: ninguna hoja del Libro de Balas la recogería. Deshaga en Cierre del Día "
         "el cierre del día 10/10/2023; deshecho, guarde de nuevo la bala 01200004, haga las hojas que pida "
         "el Cierre del Día y vuelva a cerrar ese día.",
         F(11, 10),
         "Ningún Libro de Balas puede recoger 01200004: el Cierre del Día del 10/10/2023 ya alcanza a su "
         "fecha en los libros (siete días después). Deshaga en Cierre del Día el cierre del día 10/10/2023 y "
         "borre la bala 01200004.",
         false},
        {"de un día posterior a hoy", tresConHoja, "16/10/2023", 4, "07/10/2023", Sale::Rechaza,
         "La bala 01200004 del 16/10/2023 es de un día posterior a hoy, 15/10/2023: los libros no recogen un "
         "día que aún no ha llegado. Corrija su fecha.",
         F(10, 10)},
        {"del día siguiente", tresConHoja, "04/10/2023", 4, "07/10/2023", Sale::Guarda, "", F(11, 10)},
    };
    enum class Camino { Anadir, Modificar, Paquete, Cierre };
    for (const Caso& c : casos) {
        for (const Camino camino : {Camino::Anadir, Camino::Modificar, Camino::Paquete, Camino::Cierre}) {
            SCOPED_TRACE(std::string(c.nombre) + (camino == Camino::Anadir      ? " / Añadir"
                                                  : camino == Camino::Modificar ? " / Modificar"
                                                  : camino == Camino::Paquete   ? " / paquete"
                                                                                : " / cierre"));
            Vaciar();
            vexa::ConexionBD->Execute("DELETE FROM Cierre_del_Dia");
            c.preparar();
            const std::string numero = vb::Format(vb::Variant(static_cast<std::int32_t>(c.numero)), "00000");
            const vb::Fecha dia = *vb::LeerFecha(c.dia);
            const std::string guardada = "SELECT Count(*) FROM Balas WHERE Numero_Bala='" + numero +
                                         "' AND Fecha_Creacion=" + ado::SqlFecha(vb::Variant(dia));
            if (camino == Camino::Cierre) {
                if (c.sale == Sale::Guarda) continue;
                // Stored by the editor's Yes; where every path refuses it, as an older build left it.
                ui->OlvidarInteracciones();
                if (c.sale == Sale::Pregunta)
                    Anadir("2", numero, c.dia, ventanas::vbYes);
                else
                    Bala(c.numero, dia);
                ASSERT_EQ(Numero(guardada), 1);
                const std::string cierre = RechazoDelCierre(c.semana);
                const std::string esperado = c.cierre.empty() ? c.dicho : c.cierre;
                if (c.sale == Sale::Pregunta) {
                    const auto textos = Textos();
                    ASSERT_EQ(textos.size(), 1u);
                    EXPECT_NE(
                        textos[0].find("La bala: 012" + numero + " del " + c.dia + ".\n" + c.dicho + "\n"),
                        std::string::npos)
                        << textos[0];
                }
                if (c.sale == Sale::Rechaza && c.cierre.empty()) {
                    // A day after today waits for its day: no close that can be made now names it.
                    EXPECT_EQ(cierre.find("012" + numero), std::string::npos) << cierre;
                } else {
                    EXPECT_NE(cierre.find(esperado), std::string::npos) << cierre;
                }
                if (!c.salida) {
                    // No act of the program mends it: the close stays refused, the bale stays.
                    EXPECT_FALSE(RechazoDelCierre(c.semana).empty());
                    continue;
                }
                // Its way, then the sheets, as the close names them, and the close goes through.
                std::vector<vexa::HojaPosible> hojas;
                const auto balas = vexa::BalasSinHoja(vb::DateAdd("d", -7, c.semana), &hojas);
                Seguir(vexa::SalidaBalasSinHoja(balas, hojas));
                EXPECT_EQ(ui->RespuestasPendientes(), 0u);
                vexa::ConexionBD->Execute("UPDATE Productos_Desmotacion SET Id_Libro_Productos=1");
                vexa::ConexionBD->Execute("UPDATE Contabilidad_Algodon SET Id_Libro_Contabilidad=1");
                EXPECT_EQ(RechazoDelCierre(c.semana), "");
                EXPECT_NO_THROW(vexa::CerrarSiguienteDia());
                continue;
            }
            // Modificar moves the bale from another day, where the books could take it.
            const double id = camino == Camino::Modificar ? Bala(c.numero, *vb::LeerFecha(c.desde)) : 0;
            const auto antes = Numero("SELECT Count(*) FROM Balas");
            ui->OlvidarInteracciones();
            const int no = c.sale == Sale::Pregunta ? ventanas::vbNo : 0;
            if (camino == Camino::Anadir) Anadir("2", numero, c.dia, no);
            if (camino == Camino::Modificar) Modificar(id, c.dia, no);
            if (camino == Camino::Paquete) Importar({BC(1, "2", numero, dia)}, no);
            EXPECT_EQ(ui->RespuestasPendientes(), 0u);
            const auto textos = Textos();
            if (c.sale == Sale::Guarda) {
                EXPECT_TRUE(textos.empty()) << textos.front();
                EXPECT_EQ(Numero(guardada), 1);
                continue;
            }
            EXPECT_EQ(Numero(guardada), 0);
            EXPECT_EQ(Numero("SELECT Count(*) FROM Balas"), antes);
            if (c.sale == Sale::Rechaza) {
                // The record class's words: the editor's box, a line of the package's status window.
                if (camino == Camino::Paquete) {
                    EXPECT_TRUE(textos.empty()) << textos.front();
                    EXPECT_TRUE(std::any_of(Incorrectas().begin(), Incorrectas().end(), [&](const auto& l) {
                        return l.find(c.dicho) != std::string::npos;
                    }));
                } else {
                    ASSERT_EQ(textos.size(), 1u);
                    EXPECT_NE(textos[0].find(c.dicho), std::string::npos) << textos[0];
                }
                continue;
            }
            ASSERT_EQ(textos.size(), 1u);
            EXPECT_NE(textos[0].find("La bala: 012" + numero + " del " + c.dia + ".\n" + c.dicho + "\n"),
                      std::string::npos)
                << textos[0];
            EXPECT_NE(textos[0].find("no podrá hacerse el Cierre del Día de siete días después de su fecha"),
                      std::string::npos);
            EXPECT_EQ(ui->Mensajes().back().estilo & ventanas::vbDefaultButton2, ventanas::vbDefaultButton2);
        }
    }
}

// Bales 1, 2 and 4 of 03/10, stored with no weight (as an older build let them be), and bale 3 of 04/10,
// which weighs: the close's way gives bale 3 the day of its run, and the sheet of 03/10 then posts the
// seeds of its weight. The way names the books' sheets that sheet will post to as the bales will stand
// once its acts are done, seeds among them; followed, act by act, no entry is left on no sheet and the
// week closes.
TEST_F(BalasTardias, LaSalidaDelCierreCuentaLosSubproductosComoQuedaranLasBalas) {
    using T = vexa::ActoSalida::Tipo;
    for (int n : {1, 2, 4}) Bala(n, F(3, 10));
    Bala(3, F(4, 10));
    vexa::ConexionBD->Execute("UPDATE Balas SET Peso_Neto=0 WHERE Numero_Bala<>'00003'");
    std::vector<vexa::HojaPosible> hojas;
    const auto balas = vexa::BalasSinHoja(F(3, 10), &hojas);
    const vexa::CaminoSalida camino = vexa::SalidaBalasSinHoja(balas, hojas, F(10, 10));
    const auto libro = [](const std::string& letra) {
        return letra.empty() ? std::string("Libro de Contabilidad de Algodón Bruto")
                             : "Libro de Productos de Desmotación de " + vexa::DescripcionTipoProducto(letra);
    };
    std::vector<std::string> libros;
    for (const auto& a : camino.actos)
        if (a.tipo == T::CrearHojaLibro)
            libros.push_back(a.libros.front() + " " + vb::Format(vb::Variant(a.dia), "dd/mm/yyyy"));
    EXPECT_EQ(libros, (std::vector<std::string>{libro("") + " 03/10/2023", libro("F") + " 03/10/2023",
                                                libro("S") + " 03/10/2023"}));
    // Each act in turn: a book's sheet takes its entries of its day, the close closes.
    for (const auto& a : camino.actos) {
        if (a.tipo == T::CrearHojaLibro) {
            for (const std::string letra : {"", "F", "G", "S", "A", "B", "L"})
                if (libro(letra) == a.libros.front())
                    vexa::ConexionBD->Execute(
                        letra.empty()
                            ? std::string("UPDATE Contabilidad_Algodon SET Id_Libro_Contabilidad=1 WHERE "
                                          "Fecha_Asiento=?")
                            : "UPDATE Productos_Desmotacion SET Id_Libro_Productos=1 WHERE Fecha_Asiento=? "
                              "AND Tipo_Producto='" +
                                  letra + "'",
                        {vb::Variant(a.dia)});
        } else if (a.tipo == T::CerrarElDia) {
            EXPECT_EQ(RechazoDelCierre(a.dia), "");
            EXPECT_NO_THROW(vexa::CerrarSiguienteDia());
        } else {
            Seguir({{a}, {}});
        }
    }
    EXPECT_EQ(Numero("SELECT Count(*) FROM Cierre_del_Dia"), 1);
}

// Bale 4 of 03/10 is entered in the editor after that day's sheet (answered Yes), and bales 5 and 6 of
// 04/10 after it. The sheet of 04/10 is refused with message 217 naming bale 4 and the way the editor
// named that keeps it; deleting it is no way any more (5 and 6 would wait for it), and neither the sheet's
// refusal nor the close offers it. Followed (sheet 0001 deleted and made again), both days' sheets are
// made and the week closes.
TEST_F(BalasTardias, LaHojaDelDiaSiguienteNombraLaBalaSueltaYSuSalidaLlevaAlCierre) {
    for (int n = 1; n <= 3; ++n) Bala(n, F(3, 10));
    Hoja("2", F(3, 10));
    ui->OlvidarInteracciones();
    Anadir("2", "00004", "03/10/2023", ventanas::vbYes);
    Anadir("2", "00005", "04/10/2023");
    Anadir("2", "00006", "04/10/2023");
    const auto textos = Textos();
    ASSERT_EQ(textos.size(), 1u);
    EXPECT_NE(
        textos[0].find(kHojaHecha +
                       "Borre en el Libro de Balas la hoja 0001 del tren 2 y vuelva a crearla, o borre la "
                       "bala 01200004.\n"),
        std::string::npos)
        << textos[0];
    const std::string salida =
        kHojaHecha +
        "Borre en el Libro de Balas la hoja 0001 del tren 2.\nHecho lo anterior, cree en el "
        "Libro de Balas la hoja del tren 2 del 03/10/2023.";
    EXPECT_EQ(Numero("SELECT Count(*) FROM Balas"), 6);
    // The sheet's refusal and the close say the acts of the way, naming the bale; the close says the
    // sheet itself among those to make.
    EXPECT_EQ(RechazoHoja(F(4, 10)),
              vexa::TextoMensaje(217) + "\n\rLa bala 01200004 del 03/10/2023 no está en ninguna hoja: " +
                  kHojaHecha + "Borre en el Libro de Balas la hoja 0001 del tren 2 y vuelva a crearla.");
    const std::string cierre = RechazoDelCierre();
    EXPECT_NE(cierre.find(salida), std::string::npos) << cierre;
    const double hoja = vb::CDbl(Valor("SELECT Id FROM Hojas_Libro_Balas"));
    EXPECT_FALSE(vexa::BorrarHojaLibroBalas(hoja, true));
    CrearHojas();
    EXPECT_EQ(Filas("SELECT Numero_Hoja, Format(Fecha_Creacion, 'dd/mm/yyyy'), Numero_Balas_Hoja FROM "
                    "Hojas_Libro_Balas ORDER BY Numero_Hoja"),
              (std::vector<std::string>{"0001|03/10/2023|4", "0002|04/10/2023|2"}));
    Cerrar();
}

// As above, but the raw-cotton and products books have their sheets of 03/10 and 04/10, as they are
// made every day. The close keeps the bale: the other books' sheets go first, in their order, then the
// bale-book sheet is made again; deleting the bale is no way (bale 5 follows it). Followed, the week
// closes with it.
TEST_F(BalasTardias, ConLosOtrosLibrosHechosLaSalidaQueConservaLaBalaLlevaAlCierre) {
    for (int n = 1; n <= 3; ++n) Bala(n, F(3, 10));
    Hoja("2", F(3, 10));
    ui->OlvidarInteracciones();
    Anadir("2", "00004", "03/10/2023", ventanas::vbYes);
    Anadir("2", "00005", "04/10/2023");
    EXPECT_EQ(ui->RespuestasPendientes(), 0u);
    OtrosLibros(F(3, 10), "0001");
    OtrosLibros(F(4, 10), "0002");
    const std::string salida =
        "Borre las hojas con fecha 03/10/2023 o posterior del Libro de Contabilidad de Algodón Bruto, del "
        "Libro de Productos de Desmotación de FIBRA y del Libro de Productos de Desmotación de SEMILLAS, por "
        "este orden y borre en el Libro de Balas la hoja 0001 del tren 2.\n";
    const std::string cierre = RechazoDelCierre();
    EXPECT_NE(cierre.find("Ningún Libro de Balas puede recoger 01200004: " + OtrosLibrosHechos("04/10/2023") +
                          salida),
              std::string::npos)
        << cierre;
    const double hoja = vb::CDbl(Valor("SELECT Id FROM Hojas_Libro_Balas"));
    // Each book in the order named (a products sheet deleted lets its entries go): the bale-book sheet
    // goes only once they all have.
    for (const std::string producto : {"", "F", "S"}) {
        EXPECT_TRUE(vexa::ComprobarBorradoHojaLibroBalas(hoja, true).has_value()) << producto;
        if (producto.empty()) {
            vexa::ConexionBD->Execute("DELETE FROM Libro_Contabilidad_Algodon");
            continue;
        }
        vexa::ConexionBD->Execute("DELETE FROM Libro_Productos_Desmotacion WHERE Tipo_Producto=?",
                                  {vb::Variant(producto)});
        vexa::ConexionBD->Execute(
            "UPDATE Productos_Desmotacion SET Id_Libro_Productos=0 WHERE Tipo_Producto=?",
            {vb::Variant(producto)});
    }
    EXPECT_FALSE(vexa::BorrarHojaLibroBalas(hoja, true));
    CrearHojas();
    EXPECT_EQ(Filas("SELECT Numero_Hoja, Numero_Balas_Hoja FROM Hojas_Libro_Balas ORDER BY Numero_Hoja"),
              (std::vector<std::string>{"0001|4", "0002|1"}));
    Cerrar();
}

// A package bringing a late bale of stand 1 and one of stand 2, both after their stands' sheets of a day
// whose other books' sheets are made: each reason offers deleting its bale, and both kept ways delete and
// make again the same books' sheets, so the words after them make those sheets again only if the clerk
// deleted them, as the close says. Both bales deleted as the words say, nothing made again, the close
// goes through.
TEST_F(BalasTardias, DosBalasTardiasDeUnPaqueteBorradasLlevanAlCierreSinRehacerLosLibros) {
    for (const char* tren : {"1", "2"}) {
        for (int n = 1; n <= 3; ++n) Bala(n, F(3, 10), tren);
        Hoja(tren, F(3, 10));
    }
    OtrosLibros(F(3, 10), "0001");
    ui->OlvidarInteracciones();
    Importar({BC(1, "1", "00004", F(3, 10)), BC(2, "2", "00004", F(3, 10))}, ventanas::vbYes);
    EXPECT_EQ(ui->RespuestasPendientes(), 0u);
    const std::vector<std::string> textos = Textos();
    ASSERT_EQ(textos.size(), 1u);
    // The reasons, word for word the close's, then the books' sheets made again only where deleted.
    const std::string& pregunta = textos.front();
    const std::string cierre = RechazoDelCierre();
    const auto razones = [](const std::string& t) {
        const auto desde = t.find("\nLas balas:"), hasta = t.find("\nDespués, ");
        return desde == std::string::npos || hasta == std::string::npos ? std::string()
                                                                        : t.substr(desde, hasta - desde);
    };
    EXPECT_NE(razones(pregunta).find(", o borre la bala 01100004.\nNingún Libro de Balas puede recoger "
                                     "01200004: "),
              std::string::npos)
        << pregunta;
    EXPECT_EQ(razones(pregunta), razones(cierre)) << cierre;
    EXPECT_NE(pregunta.find("o borre la bala 01200004.\nDespués, vuelva a crear las hojas que haya borrado "
                            "de esos libros.\n\r"),
              std::string::npos)
        << pregunta;
    EXPECT_NE(cierre.find("o borre la bala 01200004.\nDespués, por este orden, vuelva a hacer la hoja "
                          "del Libro de Contabilidad de Algodón Bruto del 03/10/2023 si la ha borrado, "),
              std::string::npos)
        << cierre;
    for (const char* tren : {"1", "2"}) {
        ASSERT_TRUE(vexa::oBalas->LeerPorId(vb::CDbl(
            Valor(std::string("SELECT Id FROM Balas WHERE Numero_Bala='00004' AND Tren_Desmotado='") + tren +
                  "'"))));
        vexa::oBalas->Borrar(true);
    }
    Cerrar();
}

// Modificar of a bale another workstation has just booked: the plain refusal, with no question about
// the books before it.
TEST_F(BalasTardias, ModificarUnaBalaQueOtroPuestoAcabaDeAsentarSeRechazaSinPregunta) {
    for (int n = 1; n <= 3; ++n) Bala(n, F(3, 10));
    Hoja("2", F(3, 10));
    const double id = Bala(4, F(3, 10));
    ASSERT_TRUE(vexa::oBalas->LeerPorId(id));
    vexa::ModoGestionBalas = vexa::ModoModificar;
    vexa::frmGestionBalas w;
    w.Load();
    w.txtPesoNeto->setText("230");
    ado::Connection otroPuesto;
    otroPuesto.Open(base.Fichero().string());
    otroPuesto.Execute("UPDATE Balas SET Id_Hoja_Libro_Balas=77 WHERE Numero_Bala='00004'");
    otroPuesto.Close();
    ui->OlvidarInteracciones();
    w.cmdGuardar_Click();
    EXPECT_EQ(Textos(),
              std::vector<std::string>{
                  "La bala 01200004 ha entrado entretanto, en otro puesto, en una hoja del Libro de "
                  "Balas. No puede editarse ni borrarse una bala si ya está en un listado de balas. No "
                  "se ha guardado."});
    EXPECT_EQ(Numero("SELECT Peso_Neto FROM Balas WHERE Id=" + ado::IdSql(id)), 200);
    w.Unload();
}

// A bale's type goes with its stand by one rule of the record class, asked the same by the editor
// (whether the type was picked from the list or typed into its box) and by a bales package: fibre in
// stands 1 to 5, high-impurity fibre in 6, 7 and 9, sample remains in 8.
TEST_F(BalasTardias, ElTipoDeLaBalaVaEnSuTrenPorCadaCamino) {
    // The gin whose list holds all seven types.
    vexa::ConexionBD->Execute("UPDATE Configuracion_VEXA_Desmotadora SET Codigo_Factoria='29'");
    Configurar();
    struct Caso {
        const char* tipo;
        const char* tren;
        bool guarda;
    };
    const Caso casos[] = {
        {"1", "2", false}, {"1", "5", false}, {"0", "9", false}, {"0", "6", false},
        {"2", "1", false}, {"0", "8", false}, {"1", "9", true},  {"1", "6", true},
        {"1", "7", true},  {"0", "4", true},  {"0", "2", true},  {"2", "8", true},
    };
    const std::map<std::string, std::string> textos{
        {"0", "FIBRA - PRODUCCION PROPIA"},
        {"1", "FIBRA CON ALTO CONTENIDO EN IMPUREZAS - PRODUCCION PROPIA"},
        {"2", "RESTOS MUESTRAS"}};
    enum class Camino { Tecleado, Elegido, Paquete };
    for (const Caso& c : casos) {
        const std::string motivo = vexadat::Balas::TrenNoValido(c.tipo, c.tren);
        const std::string rechazo = motivo.empty() ? motivo : "Tren de desmotado no válido: " + motivo + ".";
        EXPECT_EQ(rechazo.empty(), c.guarda);
        for (const Camino camino : {Camino::Tecleado, Camino::Elegido, Camino::Paquete}) {
            SCOPED_TRACE(std::string("tipo ") + c.tipo + " en el tren " + c.tren +
                         (camino == Camino::Tecleado  ? " / tecleado"
                          : camino == Camino::Elegido ? " / elegido"
                                                      : " / paquete"));
            vexa::ConexionBD->Execute("DELETE FROM Balas");
            ui->OlvidarInteracciones();
            std::vector<std::string> dicho;
            if (camino == Camino::Paquete) {
                Importar({BC(1, c.tren, "00001", F(12, 10), c.tipo)});
                for (const auto& l : Incorrectas())
                    if (l.find("no vale") != std::string::npos) dicho.push_back(l);
            } else {
                vexa::ModoGestionBalas = vexa::ModoAnadir;
                vexa::frmGestionBalas w;
                w.Load();
                if (camino == Camino::Elegido) {
                    // Picked from the list, then the stand typed: the stand rule sets the list's text.
                    const int i = w.cboTipoBala->findText(QString::fromStdString(textos.at(c.tipo)));
                    ASSERT_GE(i, 0);
                    w.cboTipoBala->setCurrentIndex(i);
                    w.cboTipoBala_Click();
                }
                w.txtTren->setText(c.tren);
                w.txtTren_LostFocus();
                if (camino == Camino::Tecleado)
                    w.cboTipoBala->setEditText(QString::fromStdString(textos.at(c.tipo)));
                w.txtNumeroBala->setText("00001");
                w.txtFechaCreacion->setText("12/10/2023");
                w.txtPesoNeto->setText("210");
                w.cmdGuardar_Click();
                dicho = Textos();
                w.Unload();
            }
            const auto guardadas = Filas("SELECT Tipo_Bala, Tren_Desmotado FROM Balas");
            if (camino == Camino::Elegido) {
                // Picking keeps type and stand together: whatever is stored obeys the rule.
                for (const auto& f : guardadas)
                    EXPECT_TRUE(vexadat::Balas::TrenNoValido(f.substr(0, 1), f.substr(2)).empty()) << f;
                continue;
            }
            if (c.guarda) {
                EXPECT_TRUE(dicho.empty()) << dicho.front();
                EXPECT_EQ(guardadas, std::vector<std::string>{std::string(c.tipo) + "|" + c.tren});
                continue;
            }
            EXPECT_TRUE(guardadas.empty());
            ASSERT_EQ(dicho.size(), 1u);
            // The same words: the editor's box says the record class's text; the package's line names
            // the field with it.
            if (camino == Camino::Paquete)
                EXPECT_NE(dicho[0].find("\"" + std::string(c.tren) + "\" no vale: " + motivo + "."),
                          std::string::npos)
                    << dicho[0];
            else
                EXPECT_EQ(dicho[0], rechazo);
        }
    }
}

// A record over a stored bale of its type and stand, on no sheet, keeps replacing it; the status window
// says which bale it changed and how, and that the authority already had it from a bales package.
TEST_F(BalasTardias, RegistroSobreUnaBalaGuardadaDiceQueCambiaYQueYaSeEnvio) {
    const double id = Bala(1, F(12, 10));
    vexa::ConexionBD->Execute("UPDATE Balas SET Turno_Desmotacion='B', Numero_Paquete=4 WHERE Id=?",
                              {vb::Variant(id)});
    Bala(2, F(12, 10));
    ui->OlvidarInteracciones();
    Importar({BC(1, "2", "00001", F(12, 10), "0", 215), BC(2, "2", "00003", F(12, 10))});
    EXPECT_TRUE(ui->Mensajes().empty());
    EXPECT_NE(
        std::find(Correctas().begin(), Correctas().end(),
                  "      La bala 01200001 ya estaba guardada, en ninguna hoja, y se cambia por la del "
                  "registro: peso neto 200 kg (ahora 215 kg), fecha 12/10/2023 (ahora 12/10/2023), turno "
                  "B (ahora A)."),
        Correctas().end());
    EXPECT_EQ(Incorrectas(),
              std::vector<std::string>{"      La bala 01200001 ya se había enviado en el paquete "
                                       "de balas 00004: con el cambio vuelve a quedar por "
                                       "enviar."});
    EXPECT_EQ(
        Filas("SELECT Peso_Neto, Turno_Desmotacion, Numero_Paquete FROM Balas WHERE Id=" + ado::IdSql(id)),
        std::vector<std::string>{"215|A|0"});
    // A new bale says nothing of the kind.
    EXPECT_EQ(
        std::count_if(Correctas().begin(), Correctas().end(),
                      [](const std::string& l) { return l.find("ya estaba guardada") != std::string::npos; }),
        1);
}

// Each refusal of the books that names a way out gives it as acts, in order. Carried out through the
// functions the windows call, the refused act then succeeds, and the week closes: a bale stored late
// after its day's sheet (the raw-cotton book, the fibre products book, the stand's sheet of that day made
// again), a bale of another day among a day's run (220), a bale deleted from the middle of a day (221),
// a bale of a day the close already reached (only deleting it is an act of the program).
TEST_F(BalasTardias, CadaSalidaDeUnRechazoSeSigueHastaElCierre) {
    using T = vexa::ActoSalida::Tipo;
    enum class Rechazo { Algodon, ProductosF, Hoja };
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        Rechazo rechazo;
        vb::Fecha dia;  // of the refused sheet
        std::vector<T> actos;
        bool cerrado = false;
    };
    const auto tardia = [&] {
        for (int n = 1; n <= 3; ++n) Bala(n, F(3, 10));
        Hoja("2", F(3, 10));
        Anadir("2", "00004", "03/10/2023", ventanas::vbYes);
    };
    const std::vector<Caso> casos = {
        {"tardía: Libro de Algodón", tardia, Rechazo::Algodon, F(3, 10), {T::BorrarHoja, T::CrearHoja}},
        {"tardía: Libro de Productos F",
         tardia,
         Rechazo::ProductosF,
         F(4, 10),
         {T::BorrarHoja, T::CrearHoja}},
        {"tardía: otra hoja del día", tardia, Rechazo::Hoja, F(3, 10), {T::BorrarHoja, T::CrearHoja}},
        {"sin hoja: Libro de Algodón",
         [&] { Bala(1, F(3, 10)); },
         Rechazo::Algodon,
         F(3, 10),
         {T::CrearHoja}},
        {"de otra fecha entre las del día (220)",
         [&] {
             for (int n : {1, 2, 4}) Bala(n, F(3, 10));
             Bala(3, F(4, 10));
         },
         Rechazo::Hoja,
         F(3, 10),
         {T::CambiarFecha, T::CrearHoja}},
        {"borrada en medio del día (221)",
         [&] {
             for (int n : {1, 2, 4}) Bala(n, F(3, 10));
         },
         Rechazo::Hoja,
         F(3, 10),
         {T::AnadirBalas, T::CrearHoja}},
        // A day the close made final: that close never sent, the clerk undoes it and deletes the bale;
        // sent, only the authority's re-opening code lets him.
        {"de un día ya cerrado, sin enviar",
         [&] {
             Insertar("Cierre_del_Dia", {{"Fecha_Cierre", vb::Variant(F(10, 10))}});
             Bala(1, F(3, 10));
         },
         Rechazo::Algodon,
         F(12, 10),
         {T::DeshacerCierres, T::BorrarBala}},
        {"de un día ya cerrado y enviado",
         [&] {
             Insertar("Cierre_del_Dia",
                      {{"Fecha_Cierre", vb::Variant(F(10, 10))}, {"Numero_Paquete_SSCC", vb::Variant(1L)}});
             Bala(1, F(3, 10));
         },
         Rechazo::Algodon,
         F(12, 10),
         {},
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Vaciar();
        vexa::ConexionBD->Execute("DELETE FROM Cierre_del_Dia");
        ui->OlvidarInteracciones();
        c.preparar();
        // The refused act, as its window asks it: the ways it names.
        const auto rechazo = [&](std::vector<vexa::CaminoSalida>& salidas) {
            salidas.clear();
            if (c.rechazo == Rechazo::Hoja) {
                const vexa::HojaNueva nueva{true, vb::Format(vb::Variant(c.dia), "dd/mm/yyyy"), "2",
                                            "12345678Z"};
                vexa::PlanHoja plan;
                const auto r = vexa::ComprobarHojaLibroBalas(nueva, plan);
                if (r) salidas = r->salidas;
                return r.has_value();
            }
            return !vexa::TextoBalasSinHojaLibro(
                        vexa::oBalas->SinHojaLibroBalas(c.dia, c.rechazo == Rechazo::ProductosF
                                                                   ? vexa::TrenesQueAsientanProducto("F")
                                                                   : vexa::TrenesQueAsientanAlgodon()),
                        "No.", &salidas)
                        .empty();
        };
        std::vector<vexa::CaminoSalida> salidas;
        ASSERT_TRUE(rechazo(salidas));
        ASSERT_FALSE(salidas.empty());
        std::vector<T> tipos;
        for (const auto& a : salidas.front().actos) tipos.push_back(a.tipo);
        EXPECT_EQ(tipos, c.actos);
        EXPECT_EQ(!salidas.front().quien.empty(), c.cerrado);
        if (c.cerrado) {
            // No act of the program deletes a bale of a day the close made final: the record says who
            // alone can re-open it, in the way's words, and the bale stays.
            ASSERT_TRUE(vexa::oBalas->LeerPorId(vb::CDbl(Valor("SELECT Id FROM Balas"))));
            try {
                vexa::oBalas->Borrar(true);
                ADD_FAILURE() << "borrada";
            } catch (const vb::ErrorVB& e) {
                EXPECT_EQ(e.numero, vexadat::ErrorValidacion);
                EXPECT_NE(e.descripcion.find(salidas.front().quien), std::string::npos) << e.descripcion;
            }
            EXPECT_EQ(Numero("SELECT Count(*) FROM Balas"), 1);
            EXPECT_THROW(vexa::ComprobarDiaACerrar(F(11, 10), false), vb::ErrorVB);
            continue;
        }
        // Every act of the first way, the one that keeps the clerk's data, through its window's functions.
        Seguir(salidas.front());
        EXPECT_EQ(ui->RespuestasPendientes(), 0u);
        // The refused act now succeeds: a book's sheet is no longer kept out; a bale-book sheet is the
        // way's last act, or is made now.
        if (c.rechazo != Rechazo::Hoja) {
            EXPECT_FALSE(rechazo(salidas));
        } else if (tipos.back() != T::CrearHoja) {
            Hoja("2", c.dia);
        }
        EXPECT_EQ(
            Numero("SELECT Count(*) FROM Balas WHERE Id_Hoja_Libro_Balas=0 OR Id_Hoja_Libro_Balas IS NULL"),
            0);
        // The close undone was the gin's only one, and the bale deleted its only activity.
        if (tipos.front() == T::DeshacerCierres) {
            EXPECT_EQ(Numero("SELECT Count(*) FROM Cierre_del_Dia"), 0);
            EXPECT_EQ(Numero("SELECT Count(*) FROM Balas"), 0);
            continue;
        }
        Cerrar();
    }
}

// A package's late bales are kept as runs of bales alike, one record a run, so that the question of a
// package of thousands of them holds a few records: each run, bale by bale, is what the day close finds
// of each of those bales once stored (code, day, reason, way and deletion), and says the same words as
// one record a bale would.
TEST_F(BalasTardias, LasBalasTardiasDeUnPaqueteVanPorTramosYCadaBalaConservaSuSalida) {
    // Runs of bales of a stand and day, each record numbered in the package's order.
    struct Tramo {
        const char* tren;
        int desde, hasta;
        vb::Fecha dia;
    };
    const auto juntas = [](const std::vector<Tramo>& tramos) {
        std::vector<std::string> r;
        for (const Tramo& t : tramos)
            for (int n = t.desde; n <= t.hasta; ++n)
                r.push_back(BC(static_cast<int>(r.size()) + 1, t.tren,
                               vb::Format(vb::Variant(static_cast<std::int32_t>(n)), "00000"), t.dia));
        return r;
    };
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        std::vector<std::string> registros;
        std::size_t tramos;  // 0: fewer than the bales, however many
    };
    const auto conHoja = [&](std::vector<std::string> trenes) {
        return [&, trenes] {
            for (const auto& tren : trenes) {
                for (int n = 1; n <= 3; ++n) Bala(n, F(3, 10), tren);
                Hoja(tren, F(3, 10));
            }
        };
    };
    const std::vector<Caso> casos = {
        // The sheet that holds bales 1 to 3 deleted and made again: no act names a bale but its deletion.
        {"tras la última hoja", conHoja({"2"}), juntas({{"2", 4, 40, F(3, 10)}}), 1},
        {"tras la última hoja de dos trenes", conHoja({"1", "2"}),
         juntas({{"2", 4, 20, F(3, 10)}, {"1", 4, 15, F(3, 10)}}), 2},
        // A number missing, another day in the middle, and the bales after: each run broken there.
        {"con huecos y otro día", conHoja({"2"}),
         juntas({{"2", 4, 12, F(3, 10)},
                 {"2", 14, 20, F(3, 10)},
                 {"2", 21, 25, F(4, 10)},
                 {"2", 26, 30, F(3, 10)}}),
         0},
        // Their numbers fall in the sheet of another day: each one's date changed, each act naming it.
        {"entre las balas de otro día",
         [&] {
             for (int n = 1; n <= 3; ++n) Bala(n, F(3, 10));
             for (int n = 30; n <= 32; ++n) Bala(n, F(5, 10));
         },
         juntas({{"2", 4, 29, F(6, 10)}}), 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Vaciar();
        c.preparar();
        const std::vector<vexa::BalaSinHoja> tramos =
            vexa::BalasDelPaquete(EscribirPaquete(c.registros)).SinLibro();
        // One record a bale, from the runs.
        std::vector<vexa::BalaSinHoja> unaAUna;
        for (const auto& t : tramos)
            for (long k = 0; k < t.Balas(); ++k)
                unaAUna.push_back({t.CodigoDe(k), t.Fecha, t.Motivo, t.SalidaDe(k), t.Razon, t.BorradoDe(k)});
        if (c.tramos)
            EXPECT_EQ(tramos.size(), c.tramos);
        else
            EXPECT_LT(tramos.size(), unaAUna.size());
        EXPECT_EQ(vexa::TextoBalasSinLibro(tramos), vexa::TextoBalasSinLibro(unaAUna));
        // Stored, the close's verdict on each bale is its run's.
        Importar(c.registros, ventanas::vbYes);
        const std::string factoria = vb::Texto(vexa::ColConfiguracion.Obtener("Codigo_Factoria"));
        std::map<std::string, vexa::BalaSinHoja> delCierre;
        for (auto& b : vexa::BalasSinHoja(F(15, 10)))
            if (!b.Motivo.empty() &&
                std::any_of(c.registros.begin(), c.registros.end(),
                            [&](const std::string& r) { return b.Codigo == factoria + r.substr(7, 6); }))
                delCierre.emplace(b.Codigo, std::move(b));
        EXPECT_EQ(delCierre.size(), unaAUna.size());
        for (const auto& b : unaAUna) {
            SCOPED_TRACE(b.Codigo);
            const auto cierre = delCierre.find(b.Codigo);
            ASSERT_NE(cierre, delCierre.end());
            EXPECT_EQ(b.Fecha, cierre->second.Fecha);
            EXPECT_EQ(b.Motivo, cierre->second.Motivo);
            EXPECT_EQ(b.Razon, cierre->second.Razon);
            EXPECT_EQ(b.Salida, cierre->second.Salida);
            EXPECT_EQ(b.Borrado, cierre->second.Borrado);
        }
    }
}

}  // namespace
}  // namespace pruebas
