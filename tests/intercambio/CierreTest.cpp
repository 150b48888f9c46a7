// The day close: the next day to close over a table of fixtures, each refusal, the close itself, and
// taking a close back, with the authority's re-opening code when its daily file was sent.
#include <algorithm>
#include <functional>
#include <optional>

#include "PruebaIntercambio.h"
#include "ado/Carpetas.h"
#include "comun/BaseDatosPrueba.h"
#include "intercambio/basCierreDelDia.h"
#include "intercambio/basExportacion.h"
#include "intercambio/basFicheroDiario.h"
#include "productos/basContabilidadProductos.h"
#include "registro/basRegistro.h"
#include "seguridad/basAlgoritmosSeguridad.h"
#include "vb/ErrorVB.h"
#include "vb/Formato.h"
#include "ventanas/ServicioUI.h"

namespace pruebas {
namespace {

class Cierre : public PruebaIntercambio {
public:
    void Cerrado(vb::Fecha dia, long paquete = 0) {
        Insertar("Cierre_del_Dia",
                 {{"Fecha_Cierre", vb::Variant(dia)},
                  {"Numero_Paquete_SSCC", vb::Variant(static_cast<std::int32_t>(paquete))}});
    }
    double Relacion(vb::Fecha dia) {
        return Insertar("Relacion_De_Entradas",
                        {{"Numero_Relacion", "0001"}, {"Fecha_Relacion", vb::Variant(dia)}});
    }
    void Entrega(vb::Fecha dia, double relacion = 0) {
        Insertar("Entregas", {{"Numero_Entrega", "000001"},
                              {"Fecha_Recepcion", vb::Variant(dia)},
                              {"Hora_Recepcion", vb::Variant(vb::TimeSerial(8, 0, 0))},
                              {"Id_Relacion_Entrada", vb::Variant(relacion)}});
    }
    void HojaBalas(vb::Fecha dia) { Insertar("Hojas_Libro_Balas", {{"Fecha_Creacion", vb::Variant(dia)}}); }
    void HojaProductos(vb::Fecha dia) {
        Insertar("Libro_Productos_Desmotacion", {{"Fecha", vb::Variant(dia)}});
    }
    // The refusal code a call raises, 0 when none.
    static long Rechazo(const std::function<void()>& f) {
        try {
            f();
        } catch (const vb::ErrorVB& e) {
            return e.numero;
        }
        return 0;
    }
    static std::string Dia(vb::Fecha f) { return vb::Format(vb::Variant(f), "dd/mm/yyyy"); }
};

TEST_F(Cierre, SiguienteDiaACerrar) {
    struct Caso {
        const char* nombre;
        std::function<void(Cierre&)> preparar;
        std::optional<vb::Fecha> dia;  // nothing: refused with 1006
    };
    const std::vector<Caso> casos{
        {"sin cierre ni actividad", [](Cierre&) {}, std::nullopt},
        {"sin cierre: hoja de balas el 3/1 y primera entrega el 12/1",
         [](Cierre& c) {
             c.HojaBalas(F(3, 1));
             c.Entrega(F(12, 1));
         },
         F(10, 1)},
        {"sin cierre: actividad anterior a la campaña no cuenta",
         [](Cierre& c) { c.Entrega(F(30, 12, 2022)); }, std::nullopt},
        {"último cierre L, entrega en L+5, hoja de productos en L-3",
         [](Cierre& c) {
             c.Cerrado(F(1, 10));
             c.Entrega(F(6, 10));
             c.HojaProductos(F(28, 9));
         },
         F(5, 10)},
        {"relación antes que la entrega",
         [](Cierre& c) {
             c.Cerrado(F(1, 10));
             c.Relacion(F(3, 10));
             c.Entrega(F(4, 10));
         },
         F(3, 10)},
        {"último cierre hoy sin nada después",
         [](Cierre& c) {
             c.Cerrado(F(15, 10));
             c.Entrega(F(15, 10));
         },
         std::nullopt},
        {"sólo una entrega posterior a hoy",
         [](Cierre& c) {
             c.Cerrado(F(10, 10));
             c.Entrega(F(17, 10));
         },
         F(17, 10)},
        {"sólo una hoja del libro de balas: siete días después de ella",
         [](Cierre& c) {
             c.Cerrado(F(10, 10));
             c.HojaBalas(F(5, 10));
         },
         F(12, 10)},
        {"una hoja del libro de balas anterior a L-7 no es actividad",
         [](Cierre& c) {
             c.Cerrado(F(10, 10));
             c.HojaBalas(F(2, 10));
         },
         std::nullopt},
    };
    for (const auto& c : casos) {
        vexa::ConexionBD->Execute("DELETE FROM Cierre_del_Dia");
        for (const char* t :
             {"Entregas", "Relacion_De_Entradas", "Hojas_Libro_Balas", "Libro_Productos_Desmotacion"})
            vexa::ConexionBD->Execute(std::string("DELETE FROM ") + t);
        c.preparar(*this);
        std::optional<vb::Fecha> dia;
        const long rechazo = Rechazo([&] { dia = vexa::SiguienteDiaACerrar(); });
        if (c.dia) {
            EXPECT_EQ(rechazo, 0) << c.nombre;
            EXPECT_EQ(dia ? Dia(*dia) : "", Dia(*c.dia)) << c.nombre;
        } else {
            EXPECT_EQ(rechazo, vexa::RechazoSinActividad) << c.nombre;
        }
    }
}

TEST_F(Cierre, ComprobacionesDelDia) {
    Cerrado(F(1, 10));
    struct Caso {
        const char* nombre;
        std::function<void(Cierre&)> preparar;
        vb::Fecha dia;
        long rechazo;
    };
    const std::vector<Caso> casos{
        {"un día ya cerrado", [](Cierre&) {}, F(1, 10), vexa::RechazoNoHayDiaParaCerrar},
        {"un día posterior a hoy", [](Cierre&) {}, F(16, 10), vexa::RechazoDiaFuturo},
        {"todo en orden", [](Cierre& c) { c.Entrega(F(10, 10), c.Relacion(F(10, 10))); }, F(10, 10), 0},
        {"entrega sin relación", [](Cierre& c) { c.Entrega(F(10, 10)); }, F(10, 10),
         vexa::RechazoEntregasSinRelacion},
        {"bala de siete días sin hoja",
         [](Cierre& c) {
             c.Insertar("Balas", {{"Fecha_Creacion", vb::Variant(F(3, 10))}});
         },
         F(10, 10), vexa::RechazoBalasSinHoja},
        {"bala de restos de muestras de siete días sin hoja",
         [](Cierre& c) {
             c.Insertar("Balas", {{"Tren_Desmotado", "8"},
                                  {"Tipo_Bala", "2"},
                                  {"Fecha_Creacion", vb::Variant(F(3, 10))},
                                  {"Id_Hoja_Libro_Balas", vb::Variant(0.0)}});
         },
         F(10, 10), 0},
        {"bala de seis días sin hoja",
         [](Cierre& c) {
             c.Insertar("Balas", {{"Fecha_Creacion", vb::Variant(F(4, 10))}});
         },
         F(10, 10), 0},
        {"asiento de algodón sin libro",
         [](Cierre& c) {
             c.Insertar("Contabilidad_Algodon", {{"Fecha_Asiento", vb::Variant(F(3, 10))}});
         },
         F(10, 10), vexa::RechazoAsientosAlgodonSinLibro},
        {"asiento de productos sin libro",
         [](Cierre& c) {
             c.Insertar("Productos_Desmotacion", {{"Fecha_Asiento", vb::Variant(F(3, 10))}});
         },
         F(10, 10), vexa::RechazoAsientosProductosSinLibro},
    };
    for (const auto& c : casos) {
        for (const char* t :
             {"Entregas", "Relacion_De_Entradas", "Balas", "Contabilidad_Algodon", "Productos_Desmotacion"})
            vexa::ConexionBD->Execute(std::string("DELETE FROM ") + t);
        c.preparar(*this);
        EXPECT_EQ(Rechazo([&] { vexa::ComprobarDiaACerrar(c.dia); }), c.rechazo) << c.nombre;
    }
    // Today asks first.
    for (const char* t :
         {"Entregas", "Relacion_De_Entradas", "Balas", "Contabilidad_Algodon", "Productos_Desmotacion"})
        vexa::ConexionBD->Execute(std::string("DELETE FROM ") + t);
    ui->ResponderMsgBox(ventanas::vbNo);
    EXPECT_EQ(Rechazo([&] { vexa::ComprobarDiaACerrar(F(15, 10)); }), vexa::RechazoSuspendido);
    ui->ResponderMsgBox(ventanas::vbYes);
    EXPECT_EQ(Rechazo([&] { vexa::ComprobarDiaACerrar(F(15, 10)); }), 0);
    EXPECT_EQ(ui->Mensajes().back().texto, "¿ Está seguro que desea cerrar el día de hoy ?.\n\r");
}

// The refusal for bales on no bale-book sheet names them (ten at most, "y N más") and says the way
// out: their sheets, or, for bales no bale book can take as the books stand, why and the way out that
// works for them (only deleting them when their number can start no sheet, taking them out of their
// lot first).
TEST_F(Cierre, BalasSinHojaSeNombranConSuSalida) {
    Cerrado(F(1, 10));
    const auto bala = [this](const std::string& tren, int numero, vb::Fecha dia, double lote = 0) {
        Insertar("Balas",
                 {{"Tren_Desmotado", tren},
                  {"Numero_Bala", vb::Format(vb::Variant(static_cast<std::int32_t>(numero)), "00000")},
                  {"Tipo_Bala", tren == "9" ? "1" : "0"},
                  {"Fecha_Creacion", vb::Variant(dia)},
                  {"Id_Lote", vb::Variant(lote)},
                  {"Id_Hoja_Libro_Balas", vb::Variant(0.0)}});
    };
    const auto lote = [this] { return Insertar("Lotes", {{"Tren_Desmotado", "1"}, {"Numero_Lote", "001"}}); };
    // Codes of stand 8 from bale 1 to bale n, each "del 03/10/2023" when `conDia`.
    const auto codigos = [](int n, bool conDia) {
        std::string t;
        for (int i = 1; i <= n; ++i)
            t += (i > 1 ? ", " : "") +
                 ("010" + vb::Format(vb::Variant(static_cast<std::int32_t>(i)), "00000")) +
                 (conDia ? " del 03/10/2023" : "");
        return t;
    };
    const std::string rechazo =
        "Existen balas creadas siete dias antes del día que intentamos cerrar 10/10/2023 y que no están en "
        "ningún listado de balas.\n";
    const std::string crear = "\nCree en el Libro de Balas la hoja del tren 1 del 03/10/2023.";
    // What the close waits for once the bale-book sheets are made: the sheets of the books they post
    // to, by book and day of October, then the close itself.
    const std::string kAlgodon = "Libro de Contabilidad de Algodón Bruto",
                      kFibra = "Libro de Productos de Desmotación de FIBRA",
                      kImpurezas =
                          "Libro de Productos de Desmotación de FIBRA CON ALTO CONTENIDO EN IMPUREZAS";
    const auto despues = [](const std::vector<std::pair<std::string, int>>& hojas) {
        std::string t = "\nDespués, por este orden, ";
        for (const auto& [libro, dia] : hojas)
            t += "haga la hoja del " + libro + " del " + vb::Format(vb::Variant(F(dia, 10)), "dd/mm/yyyy") +
                 ", ";
        // A sheet of the 2nd makes the 9th due for a close first.
        const bool del2 =
            std::any_of(hojas.begin(), hojas.end(), [](const auto& h) { return h.second == 2; });
        return t.substr(0, t.size() - 2) +
               (del2 ? " y cierre en Cierre del Día, uno tras otro, los días del 09/10/2023 al 10/10/2023."
                     : " y cierre el día 10/10/2023 en Cierre del Día.");
    };
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        std::string detalle;
    };
    const std::vector<Caso> casos{
        {"doce balas que una hoja puede recoger",
         [&] {
             for (int n = 1; n <= 12; ++n) bala("1", n, F(3, 10));
         },
         "Las balas: 01100001 del 03/10/2023, 01100002 del 03/10/2023, 01100003 del 03/10/2023, 01100004 "
         "del 03/10/2023, 01100005 del 03/10/2023, 01100006 del 03/10/2023, 01100007 del 03/10/2023, "
         "01100008 del 03/10/2023, 01100009 del 03/10/2023, 01100010 del 03/10/2023 y 2 más." +
             crear + despues({{kAlgodon, 3}, {kFibra, 3}})},
        {"libro de algodón bruto con hoja posterior",
         [&] {
             bala("1", 1, F(2, 10));
             bala("2", 7, F(3, 10));
             Insertar("Libro_Contabilidad_Algodon", {{"Fecha", vb::Variant(F(3, 10))}});
         },
         // 01200007 cannot start stand 2's first sheet either: both reasons are named, and what keeps the
         // bales comes first.
         "Las balas: 01100001 del 02/10/2023, 01200007 del 03/10/2023.\nNingún Libro de Balas puede recoger "
         "01100001: el Libro de Contabilidad de Algodón Bruto tiene ya una hoja del 03/10/2023, de su fecha "
         "(02/10/2023) o posterior. Borre las hojas con fecha 02/10/2023 o posterior del Libro de "
         "Contabilidad de Algodón Bruto, haga la hoja del Libro de Balas del tren 1 del 02/10/2023, haga la "
         "hoja del " +
             kAlgodon + " del 02/10/2023 y haga la hoja del " + kFibra +
             " del 02/10/2023, o borre la bala 01100001.\nNingún Libro de Balas puede recoger 01200007: el "
             "Libro de Contabilidad de Algodón Bruto tiene ya una hoja del 03/10/2023, de su fecha "
             "(03/10/2023) "
             "o posterior, y en el tren 2 del 03/10/2023 faltan las balas 01200001 a 01200006. Borre las "
             "hojas "
             "con fecha 03/10/2023 o posterior del Libro de Contabilidad de Algodón Bruto, añada en Balas "
             "con "
             "fecha 03/10/2023 las balas 01200001 a 01200006, haga la hoja del Libro de Balas del tren 2 del "
             "03/10/2023 y haga la hoja del " +
             kFibra +
             " del 03/10/2023, o borre la bala 01200007.\nDespués, por este orden, vuelva a hacer la hoja "
             "del " +
             kAlgodon +
             " del 03/10/2023 si la ha borrado y cierre en Cierre del Día, uno tras otro, los días del "
             "09/10/2023 al 10/10/2023."},
        {"en un lote: sacarla del lote antes de borrarla o de cambiar su fecha",
         [&] {
             const double l = lote();
             bala("1", 1, F(2, 10), l);
             bala("1", 400, F(3, 10), l);
             Insertar("Libro_Contabilidad_Algodon", {{"Fecha", vb::Variant(F(2, 10))}});
         },
         // Bale 400 is a mistyped number, not the end of 398 missing bales: bale 1 keeps its day.
         "Las balas: 01100001 del 02/10/2023, 01100400 del 03/10/2023.\nNingún Libro de Balas puede recoger "
         "01100001: el Libro de Contabilidad de Algodón Bruto tiene ya una hoja del 02/10/2023, de su fecha "
         "(02/10/2023) o posterior. Borre las hojas con fecha 02/10/2023 o posterior del Libro de "
         "Contabilidad de Algodón Bruto, haga la hoja del Libro de Balas del tren 1 del 02/10/2023, haga la "
         "hoja del Libro de Contabilidad de Algodón Bruto del 02/10/2023 y haga la hoja del Libro de "
         "Productos de Desmotación de FIBRA del 02/10/2023, o saque la bala 01100001 del lote 011001 y borre "
         "la bala 01100001.\nNingún Libro de Balas puede recoger 01100400: su número está lejos del de la "
         "bala anterior del tren 1, 01100001: entre ellas faltan las balas 01100002 a 01100399; si su número "
         "estaba mal tecleado, una vez borrada vuelva a añadir la bala con el bueno. Saque la bala 01100400 "
         "del lote 011001 y borre la bala 01100400.\nDespués, cierre en Cierre del Día, uno tras otro, los "
         "días del 09/10/2023 al 10/10/2023."},
        {"sigue a la última hoja del tren, o no",
         [&] {
             const double hoja = Insertar("Hojas_Libro_Balas", {{"Numero_Hoja", "0001"},
                                                                {"Tren_Desmotado", "1"},
                                                                {"Fecha_Creacion", vb::Variant(F(1, 10))}});
             Insertar("Balas", {{"Tren_Desmotado", "1"},
                                {"Numero_Bala", "00005"},
                                {"Fecha_Creacion", vb::Variant(F(1, 10))},
                                {"Id_Hoja_Libro_Balas", vb::Variant(hoja)}});
             bala("1", 6, F(2, 10));
             bala("1", 8, F(3, 10));
             bala("3", 1, F(2, 10));
             bala("3", 4, F(3, 10));
         },
         "Las balas: 01100006 del 02/10/2023, 01300001 del 02/10/2023, 01100008 del 03/10/2023, 01300004 del "
         "03/10/2023.\nNingún Libro de Balas puede recoger 01100008: en el tren 1 del 03/10/2023 falta la "
         "bala "
         "01100007. Añada en Balas con fecha 03/10/2023 la bala 01100007, o borre la bala 01100008.\nNingún "
         "Libro de Balas puede recoger 01300004: en el tren 3 del 03/10/2023 faltan las balas 01300002 a "
         "01300003. Añada en Balas con fecha 03/10/2023 las balas 01300002 a 01300003, o borre la bala "
         "01300004.\nCree en el Libro de Balas, "
         "por "
         "este orden, la hoja del tren 1 del 02/10/2023 y la del tren 3 del 02/10/2023.\nHecho lo anterior, "
         "cree en el Libro de Balas, por este orden, la hoja del tren 1 del 03/10/2023 y la del tren 3 del "
         "03/10/2023." +
             despues({{kAlgodon, 2}, {kAlgodon, 3}, {kFibra, 2}, {kFibra, 3}})},
        {"doce balas que ningún libro puede recoger: ninguna hoja que crear",
         [&] {
             for (int n = 1; n <= 12; ++n) bala("0", n, F(3, 10));
         },
         "Las balas: " + codigos(10, true) + " y 2 más.\nNingún Libro de Balas puede recoger " +
             codigos(10, false) + " y 2 más: su tren 0 no es de ningún Libro de Balas. Borre las balas " +
             codigos(10, false) + " y otras 2.\nDespués, cierre el día 10/10/2023 en Cierre del Día."},
        {"libro de productos de la fibra: solo el libro de su producto",
         [&] {
             bala("1", 1, F(3, 10));
             bala("1", 2, F(3, 10));
             bala("9", 1, F(3, 10));
             Insertar("Libro_Productos_Desmotacion",
                      {{"Tipo_Producto", "F"}, {"Fecha", vb::Variant(F(3, 10))}});
         },
         "Las balas: 01100001 del 03/10/2023, 01100002 del 03/10/2023, 01900001 del 03/10/2023.\nNingún "
         "Libro de Balas puede recoger 01100001, 01100002: el Libro de Productos de Desmotación de FIBRA "
         "tiene "
         "ya una hoja del 03/10/2023, de su fecha (03/10/2023) o posterior. Borre las hojas con "
         "fecha 03/10/2023 o posterior del Libro de Productos de Desmotación de FIBRA, haga la hoja del "
         "Libro de Balas del tren 1 del 03/10/2023, haga la hoja del Libro de Contabilidad de Algodón Bruto "
         "del 03/10/2023 y haga la hoja del Libro de Productos de Desmotación de FIBRA del 03/10/2023, o "
         "borre las balas 01100001 y 01100002.\nCree en el Libro de Balas la hoja del tren 9 del "
         "03/10/2023.\nDespués, por este orden, haga la hoja del " +
             kImpurezas + " del 03/10/2023 y cierre el día 10/10/2023 en Cierre del Día."},
        {"una bala tardía de un día que ya tiene su hoja: solo borrarla",
         [&] {
             const double hoja = Insertar("Hojas_Libro_Balas", {{"Numero_Hoja", "0001"},
                                                                {"Tren_Desmotado", "2"},
                                                                {"Fecha_Creacion", vb::Variant(F(2, 10))}});
             for (int n = 1; n <= 3; ++n)
                 Insertar("Balas",
                          {{"Tren_Desmotado", "2"},
                           {"Numero_Bala", vb::Format(vb::Variant(static_cast<std::int32_t>(n)), "00000")},
                           {"Fecha_Creacion", vb::Variant(F(2, 10))},
                           {"Id_Hoja_Libro_Balas", vb::Variant(hoja)}});
             bala("2", 4, F(2, 10));
             Insertar("Libro_Contabilidad_Algodon", {{"Fecha", vb::Variant(F(2, 10))}});
         },
         "La bala: 01200004 del 02/10/2023.\nNingún Libro de Balas puede recoger 01200004: la hoja 0001 del "
         "Libro de Balas ya recoge las balas del tren 2 del 02/10/2023, y una hoja no cambia; su número "
         "sigue "
         "a la última bala de la hoja 0001, la última del tren 2, y el Libro de Contabilidad de Algodón "
         "Bruto "
         "tiene ya una hoja del 02/10/2023, de su fecha (02/10/2023) o posterior. Borre las hojas con "
         "fecha 02/10/2023 o posterior del Libro de Contabilidad de Algodón Bruto, borre en el Libro de "
         "Balas la hoja 0001 del tren 2, vuelva a crearla, haga la hoja del Libro de Contabilidad de Algodón "
         "Bruto del 02/10/2023 y haga la hoja del Libro de Productos de Desmotación de FIBRA del 02/10/2023, "
         "o borre la bala 01200004.\nDespués, cierre en Cierre del Día, uno tras otro, los días del "
         "09/10/2023 al 10/10/2023."},
        {"un hueco y una fecha distinta dentro de los tramos: ninguna hoja antes de arreglarlos",
         [&] {
             for (int n = 1; n <= 25; ++n)
                 if (n != 21) bala("2", n, F(2, 10));
             for (int n = 1; n <= 12; ++n) bala("3", n, n == 11 ? F(3, 10) : F(2, 10));
         },
         "Las balas: " +
             [] {
                 std::string t;
                 for (int n = 1; n <= 10; ++n)
                     t += (n > 1 ? ", " : "") +
                          ("012" + vb::Format(vb::Variant(static_cast<std::int32_t>(n)), "00000")) +
                          " del 02/10/2023";
                 return t;
             }() +
             " y 26 más.\nNingún Libro de Balas puede recoger 01200001, 01200002, 01200003, 01200004, "
             "01200005, 01200006, 01200007, 01200008, 01200009, 01200010 y 14 más: en el tren 2 del "
             "02/10/2023 falta la bala 01200021. Añada en Balas con fecha 02/10/2023 la bala "
             "01200021.\nNingún "
             "Libro de Balas puede recoger 01300011: su número cae en la hoja del tren 3 del 02/10/2023, de "
             "la "
             "bala 01300001 a la 01300012. Cambie la fecha de la bala 01300011 al 02/10/2023 (Modificar "
             "Bala).\nHecho lo "
             "anterior, cree en el Libro de Balas, por este orden, la hoja del tren 2 del 02/10/2023 y la "
             "del "
             "tren 3 del 02/10/2023." +
             despues({{kAlgodon, 2}, {kFibra, 2}})},
        // The close that made their days final never went in a daily file: undoing it is said once for
        // every such bale, before deleting them, and the days are closed again.
        {"dos balas de días ya cerrados para los libros",
         [&] {
             bala("1", 1, F(20, 9));
             bala("1", 2, F(22, 9));
         },
         "Las balas: 01100001 del 20/09/2023, 01100002 del 22/09/2023.\nNingún Libro de Balas puede "
         "recoger 01100001, 01100002: el Cierre del Día del 01/10/2023 ya alcanza a su fecha en los libros "
         "(siete días después). Deshaga en Cierre del Día el cierre del día 01/10/2023 y borre las balas "
         "01100001 y 01100002.\nDespués, cierre en Cierre del Día, uno tras otro, los días del "
         "01/10/2023 al 10/10/2023."},
        // A day before the season is no day the close made final: the bale's date is to correct.
        {"bala de antes de la temporada", [&] { bala("1", 1, F(15, 8)); },
         "La bala: 01100001 del 15/08/2023.\nNingún Libro de Balas puede recoger 01100001: su fecha del "
         "15/08/2023 es anterior a la campaña 2023, que empieza el 01/09/2023: los libros de la campaña no "
         "recogen ese día. Corrija en Modificar Bala la fecha de la bala 01100001, del 15/08/2023 (o bórrela "
         "si sobra).\nDespués, cierre el día 10/10/2023 en Cierre del Día."},
        {"día ya cerrado para los libros y tren de ningún libro",
         [&] {
             bala("1", 1, F(20, 9));
             bala("0", 2, F(3, 10));
         },
         "Las balas: 01100001 del 20/09/2023, 01000002 del 03/10/2023.\nNingún Libro de Balas puede recoger "
         "01100001: el Cierre del Día del 01/10/2023 ya alcanza a su fecha en los libros (siete días "
         "después). Deshaga en Cierre del Día el cierre del día 01/10/2023 y borre la bala 01100001.\nNingún "
         "Libro de Balas puede recoger 01000002: su tren 0 no es de ningún Libro de Balas. Borre la bala "
         "01000002.\nDespués, cierre en Cierre del Día, uno tras otro, los días del 01/10/2023 al "
         "10/10/2023."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const char* t : {"Balas", "Lotes", "Hojas_Libro_Balas", "Libro_Contabilidad_Algodon",
                              "Libro_Productos_Desmotacion"})
            vexa::ConexionBD->Execute(std::string("DELETE FROM ") + t);
        c.preparar();
        try {
            vexa::ComprobarDiaACerrar(F(10, 10));
            ADD_FAILURE() << "not refused";
        } catch (const vb::ErrorVB& e) {
            EXPECT_EQ(e.numero, vexa::RechazoBalasSinHoja);
            EXPECT_EQ(e.descripcion, rechazo + c.detalle);
        }
    }
    // The window's close shows it in message 108 and closes nothing.
    ui->AceptarAvisosSinRespuesta(true);
    Entrega(F(10, 10), Relacion(F(10, 10)));
    EXPECT_FALSE(vexa::AccionAñadirCierre());
    EXPECT_NE(ui->Mensajes().back().texto.find(rechazo + casos.back().detalle), std::string::npos)
        << ui->Mensajes().back().texto;
    EXPECT_EQ(Numero("SELECT Count(*) FROM Cierre_del_Dia"), 1);
}

TEST_F(Cierre, CerrarElDiaYSusRechazos) {
    Cerrado(F(1, 10));
    Entrega(F(12, 10));  // in no register sheet yet
    ui->AceptarAvisosSinRespuesta(true);
    EXPECT_FALSE(vexa::AccionAñadirCierre());
    EXPECT_NE(ui->Mensajes().back().texto.find("No pudo crearse un nuevo Cierre del Día.\n\rExisten "
                                               "Documentos de Control de Algodón Sin Demotar "
                                               "recibidos en fecha igual o anterior al día que intentamos "
                                               "cerrar 12/10/2023 y que no están en una "
                                               "Relación Diaria."),
              std::string::npos)
        << ui->Mensajes().back().texto;
    EXPECT_EQ(Numero("SELECT Count(*) FROM Cierre_del_Dia"), 1);

    vexa::ConexionBD->Execute("UPDATE Entregas SET Id_Relacion_Entrada=?",
                              {vb::Variant(Relacion(F(12, 10)))});
    EXPECT_TRUE(vexa::AccionAñadirCierre());
    EXPECT_EQ(ui->Mensajes().back().texto, vexa::TextoDiaCerrado(F(12, 10)));
    EXPECT_EQ(vexa::ListaCierres(),
              (std::vector<std::pair<std::string, std::string>>{{"01/10/2023", "0"}, {"12/10/2023", "0"}}));
    EXPECT_EQ(vexa::ListaCierres(vexa::OrdenCierres::DiaDescendente).front().first, "12/10/2023");
    EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
}

// Deliveries on no register sheet are named with their days, with what the first of them needs; the way
// out, followed, ends in the close. Deliveries 000001 and 000002 of the gin's centre on 12/10, the day's
// sheet holding only the first (the second stored after it).
TEST_F(Cierre, LasEntregasSinHojaSeNombranConSuDiaYLaSalidaLlegaAlCierre) {
    Cerrado(F(1, 10));
    const double firmante = Tercero("12345678Z", "PÉREZ", "GIL", "EVA");
    vexa::ConexionBD->Execute("UPDATE Terceros SET Es_Personal_Desmotadora = -1");
    const double transportista = Tercero("87654321X", "TRANSPORTES");
    const auto entrega = [&](const char* numero) {
        Insertar("Entregas", {{"Codigo_Centro_Recepcion", "00"},
                              {"Numero_Entrega", numero},
                              {"Fecha_Recepcion", vb::Variant(F(12, 10))},
                              {"Id_Tercero_Transportista", vb::Variant(transportista)},
                              {"Tipo_Entrega", "A"},
                              {"Tipo_Embalaje", "G"},
                              {"Matricula_Vehiculo_Traccion", "1234ABC"},
                              {"Peso_Bruto", vb::Variant(7000L)},
                              {"Peso_Neto", vb::Variant(5000L)},
                              {"Boleta_Anulada", vb::Variant(false)},
                              {"Id_Relacion_Entrada", vb::Variant(0.0)}});
    };
    entrega("000001");
    vexa::TotalesRelacion t;
    ASSERT_EQ(vexa::ValidarEntregas({"0001", F(12, 10), firmante}, t), vexa::ResultadoRelacion::Guardada);
    entrega("000002");
    const std::string rechazo = vexa::TextoRechazoCierre(vexa::RechazoEntregasSinRelacion, F(12, 10));
    try {
        vexa::ComprobarDiaACerrar(F(12, 10));
        ADD_FAILURE() << "not refused";
    } catch (const vb::ErrorVB& e) {
        EXPECT_EQ(e.numero, vexa::RechazoEntregasSinRelacion);
        EXPECT_EQ(e.descripcion,
                  rechazo +
                      "\nLa entrega sin hoja del Libro de Registro de Entradas: 01000002 del "
                      "12/10/2023.\nPara cerrarlo, por este orden:\n1. Borre del Libro de Registro de "
                      "Entradas la hoja 0001.\n2. Haga la hoja del Libro de Registro de "
                      "Entradas del 12/10/2023.\n3. Cierre el día 12/10/2023 en Cierre del Día.");
    }
    // The way out.
    ASSERT_EQ(vexa::BorrarRelacionEntradas(vb::CDbl(Valor("SELECT Id FROM Relacion_De_Entradas")), F(12, 10)),
              vexa::ResultadoBorrado::Borrada);
    EXPECT_EQ(
        vexa::TextoEntregasSinHoja(F(12, 10)),
        "Las entregas sin hoja del Libro de Registro de Entradas: 01000001 del 12/10/2023, 01000002 del "
        "12/10/2023.\nPara cerrarlo, por este orden:\n1. Haga la hoja del Libro de Registro de Entradas "
        "del 12/10/2023.\n2. Cierre el día 12/10/2023 en Cierre del Día.");
    ASSERT_EQ(vexa::ValidarEntregas({"0001", F(12, 10), firmante}, t), vexa::ResultadoRelacion::Guardada);
    ui->AceptarAvisosSinRespuesta(true);
    EXPECT_TRUE(vexa::AccionAñadirCierre());
    EXPECT_EQ(ui->Mensajes().back().texto, vexa::TextoDiaCerrado(F(12, 10)));
    EXPECT_EQ(Numero("SELECT Peso_Total FROM Relacion_De_Entradas"), 10000);
}

// Products entries on no products book sheet are named by product and day, with the close's way as acts
// (their sheets in order, then the close); the way out, followed, lets the day close. FIBRA of 02/10 has two
// entries, the second stored after the day's sheet was made; SEMILLAS of 03/10 has one and no sheet.
TEST_F(Cierre, LosAsientosDeProductosSinHojaSeNombranConSuDiaYLaSalidaLlegaAlCierre) {
    Cerrado(F(1, 10));
    Tercero("12345678Z", "PÉREZ", "GIL", "EVA");
    vexa::ConexionBD->Execute("UPDATE Terceros SET Es_Personal_Desmotadora = -1");
    const auto asiento = [&](const char* tipo, vb::Fecha dia) {
        Insertar("Productos_Desmotacion", {{"Tipo_Producto", tipo},
                                           {"Numero_Albaran", "A1"},
                                           {"Produccion", "P"},
                                           {"Entrada_Salida", "E"},
                                           {"Fecha_Asiento", vb::Variant(dia)},
                                           {"Cantidad", vb::Variant(1000L)},
                                           {"Numero_Balas", vb::Variant(0L)},
                                           {"Id_Libro_Productos", vb::Variant(0.0)}});
    };
    double hoja = 0;
    asiento("F", F(2, 10));
    ASSERT_EQ(vexa::CrearHojaLibro(F(2, 10), "F", "12345678Z", hoja), 0);
    asiento("F", F(2, 10));
    asiento("S", F(3, 10));
    const std::string rechazo = vexa::TextoRechazoCierre(vexa::RechazoAsientosProductosSinLibro, F(10, 10));
    try {
        vexa::ComprobarDiaACerrar(F(10, 10));
        ADD_FAILURE() << "not refused";
    } catch (const vb::ErrorVB& e) {
        EXPECT_EQ(e.numero, vexa::RechazoAsientosProductosSinLibro);
        EXPECT_EQ(
            e.descripcion,
            rechazo +
                "\nLos asientos sin hoja del Libro de Productos de Desmotación: FIBRA del 02/10/2023, "
                "SEMILLAS del 03/10/2023.\nPara cerrarlo, por este orden:\n1. Borre las hojas con fecha "
                "02/10/2023 o posterior del Libro de Productos de Desmotación de FIBRA.\n2. Haga la hoja "
                "del Libro de Productos de Desmotación de FIBRA del 02/10/2023.\n3. Haga la hoja del "
                "Libro de Productos de Desmotación de SEMILLAS del 03/10/2023.\n4. Cierre en Cierre del "
                "Día, uno tras otro, los días del 09/10/2023 al 10/10/2023.");
    }
    // The way out, step by step.
    ASSERT_EQ(vexa::BorrarHojaLibro(hoja), 0);
    ASSERT_EQ(vexa::CrearHojaLibro(F(2, 10), "F", "12345678Z", hoja), 0);
    EXPECT_EQ(Numero("SELECT Count(*) FROM Productos_Desmotacion WHERE Id_Libro_Productos = " +
                     vb::Texto(vb::Variant(hoja))),
              2);
    EXPECT_EQ(vexa::TextoProductosSinHoja(F(3, 10)),
              "El asiento sin hoja del Libro de Productos de Desmotación: SEMILLAS del 03/10/2023.\n");
    ASSERT_EQ(vexa::CrearHojaLibro(F(3, 10), "S", "12345678Z", hoja), 0);
    EXPECT_EQ(vexa::TextoProductosSinHoja(F(3, 10)), "");
    EXPECT_EQ(Rechazo([&] { vexa::ComprobarDiaACerrar(F(10, 10)); }), 0);
}

// More than ten products and days: the first ten are named, the rest counted.
TEST_F(Cierre, LosAsientosDeProductosSinHojaSeNombranHastaDiez) {
    for (int d = 1; d <= 6; ++d)
        for (const char* tipo : {"F", "S"})
            Insertar("Productos_Desmotacion", {{"Tipo_Producto", tipo},
                                               {"Entrada_Salida", "E"},
                                               {"Fecha_Asiento", vb::Variant(F(d, 9))},
                                               {"Cantidad", vb::Variant(10L)},
                                               {"Id_Libro_Productos", vb::Variant(0.0)}});
    EXPECT_EQ(vexa::TextoProductosSinHoja(F(30, 9)),
              "Los asientos sin hoja del Libro de Productos de Desmotación: FIBRA del 01/09/2023, SEMILLAS "
              "del 01/09/2023, FIBRA del 02/09/2023, SEMILLAS del 02/09/2023, FIBRA del 03/09/2023, SEMILLAS "
              "del 03/09/2023, FIBRA del 04/09/2023, SEMILLAS del 04/09/2023, FIBRA del 05/09/2023, SEMILLAS "
              "del 05/09/2023 y 2 más.\n");
}

// The gin's folder gone or read-only when the day is closed: a plain box says what to do (no error
// window), nothing is closed, and once the folder is back the same close is made.
TEST_F(Cierre, UnaCarpetaQueSeVaOSeQuedaSinPermisoSeDiceEnUnAvisoSimple) {
    Cerrado(F(1, 10));
    Entrega(F(12, 10), Relacion(F(12, 10)));
    ui->AceptarAvisosSinRespuesta(true);
    const std::filesystem::path carpeta = std::filesystem::path(vexa::ConexionBD->Fichero()).parent_path();
    for (const ado::EstadoCarpeta estado :
         {ado::EstadoCarpeta::NoEncontrada, ado::EstadoCarpeta::SinPermiso}) {
        SCOPED_TRACE(static_cast<int>(estado));
        ui->OlvidarInteracciones();
        {
            comun::CarpetaInutilizada inutilizada(carpeta, estado);
            if (!inutilizada.Activa()) GTEST_SKIP() << "this machine cannot make a folder read-only";
            EXPECT_FALSE(vexa::AccionAñadirCierre());
        }
        const auto vistas = ui->Interacciones();
        ASSERT_EQ(vistas.size(), 1u) << vistas.back().texto;
        EXPECT_EQ(vistas[0].tipo, ventanas::TipoInteraccion::MsgBox);
        EXPECT_EQ(vistas[0].texto, ado::ExplicacionCarpeta(estado));
        EXPECT_TRUE(ui->Fallos().empty()) << ui->Fallos().front();
        EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
        EXPECT_EQ(Numero("SELECT Count(*) FROM Cierre_del_Dia"), 1);
    }
    EXPECT_TRUE(vexa::AccionAñadirCierre());
    EXPECT_EQ(Numero("SELECT Count(*) FROM Cierre_del_Dia"), 2);
}

TEST_F(Cierre, DeshacerUnCierreSinEnvio) {
    Cerrado(F(1, 10));
    Cerrado(F(5, 10));
    EXPECT_EQ(vexa::BorrarUltimoCierre("01/10/2023", 0).Resultado, vexa::BorradoCierre::NoEsElUltimo);
    EXPECT_EQ(vexa::BorrarUltimoCierre("05/10/2023", 0).Resultado, vexa::BorradoCierre::Borrado);
    EXPECT_EQ(vexa::ListaCierres(), (std::vector<std::pair<std::string, std::string>>{{"01/10/2023", "0"}}));
}

class Reapertura : public Cierre {
protected:
    void SetUp() override {
        Cierre::SetUp();
        Cerrado(F(14, 10));
        Entrega(F(14, 10), Relacion(F(14, 10)));
        vexa::ConexionBD->Execute("UPDATE Relacion_De_Entradas SET Id_Tercero_Desmotadora=?",
                                  {vb::Variant(Tercero("12345678Z", "PÉREZ", "GIL", "EVA"))});
        ui->AceptarAvisosSinRespuesta(true);
        // The delivery has no transport company: the daily file writes it with a blank party.
        ASSERT_TRUE(vexa::ExportarFicheroDiario());
        ASSERT_EQ(Numero("SELECT Numero_Paquete_SSCC FROM Cierre_del_Dia"), 1);
    }
};

TEST_F(Reapertura, ConElCodigoCorrectoSeDeshaceElEnvioYSeBorraElCierre) {
    const std::string peticion = vexa::NuevoCodigoPeticion();
    EXPECT_FALSE(peticion.empty());
    EXPECT_EQ(peticion.find_first_not_of("0123456789"), std::string::npos);
    const std::string codigo = vexa::CalcularCodigoApertura("01", "14/10/2023", "00001", peticion);
    ASSERT_EQ(codigo.size(), 4u);
    EXPECT_TRUE(vexa::CodigoAperturaValido("01", "14/10/2023", "00001", peticion, codigo));
    for (const std::string& malo : {" " + codigo, codigo + " ", codigo.substr(1), std::string("")})
        EXPECT_FALSE(vexa::CodigoAperturaValido("01", "14/10/2023", "00001", peticion, malo))
            << "[" << malo << "]";
    EXPECT_FALSE(vexa::CodigoAperturaValido("01", "14/10/2023", "00001", peticion + "1", codigo));

    const auto r = vexa::BorrarUltimoCierre("14/10/2023", 1);
    EXPECT_EQ(r.Resultado, vexa::BorradoCierre::Borrado) << r.Motivo;
    EXPECT_EQ(Numero("SELECT Count(*) FROM Cierre_del_Dia"), 0);
    EXPECT_EQ(Numero("SELECT Count(*) FROM Entregas WHERE Numero_Paquete_SSCC<>0"), 0);
    EXPECT_EQ(Numero("SELECT Count(*) FROM Relacion_De_Entradas WHERE Numero_Paquete_SSCC<>0"), 0);
    for (const char* tipo : {"05", "08", "09", "11", "12", "10"}) EXPECT_EQ(Contador(tipo), 0) << tipo;
}

TEST_F(Reapertura, UnEnvioQueNoEsElUltimoDiceElMotivoYNoCambiaNada) {
    vexa::ConexionBD->Execute("UPDATE Paquetes SET Numero_Paquete=2 WHERE Tipo_Paquete='10'");
    const auto r = vexa::BorrarUltimoCierre("14/10/2023", 1);
    EXPECT_EQ(r.Resultado, vexa::BorradoCierre::EnvioNoEsElUltimo);
    EXPECT_EQ(
        r.Motivo,
        "El envío 00001 no es el último fichero diario (00002): sólo puede deshacerse el último envío.");
    EXPECT_EQ(Numero("SELECT Count(*) FROM Cierre_del_Dia"), 1);
    EXPECT_EQ(Numero("SELECT Count(*) FROM Entregas WHERE Numero_Paquete_SSCC=1"), 1);
    EXPECT_EQ(Contador("05"), 1);
    EXPECT_FALSE(vexa::AccionBorrarPaqueteUnico(1));
    EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
}

// A sent day taken back with the authority's code, corrected and closed again: the file first sent, which
// may have reached the authority, is never written over. Kept under its name while the clerk declines to
// set it aside (nothing is sent), it is set aside whole once she agrees, and the new file takes the name.
TEST_F(Reapertura, UnDiaReenviadoApartaSuPrimerFicheroSinTocarlo) {
    const std::filesystem::path diario = vexa::CarpetaFicheroDiario() / "X1000001.E01";
    const std::filesystem::path apartado = vexa::CarpetaFicheroDiario() / "Deshecho.X1000001.E01.txt";
    const std::string enviado = Bytes(diario);
    ASSERT_FALSE(enviado.empty());
    ASSERT_EQ(vexa::BorrarUltimoCierre("14/10/2023", 1).Resultado, vexa::BorradoCierre::Borrado);
    Insertar("Entregas", {{"Numero_Entrega", "000002"},
                          {"Fecha_Recepcion", vb::Variant(F(14, 10))},
                          {"Hora_Recepcion", vb::Variant(vb::TimeSerial(18, 0, 0))},
                          {"Id_Relacion_Entrada", Valor("SELECT Id FROM Relacion_De_Entradas")}});
    Cerrado(F(14, 10));

    ui->ResponderMsgBox(ventanas::vbNo);
    EXPECT_FALSE(vexa::ExportarFicheroDiario());
    EXPECT_NE(ui->Mensajes().back().texto.find(
                  vexa::TextoDeshechoConSuNombre(vexa::CarpetaFicheroDiario(), "X1000001.E01", true)),
              std::string::npos)
        << ui->Mensajes().back().texto;
    EXPECT_EQ(Bytes(diario), enviado);
    EXPECT_FALSE(std::filesystem::exists(apartado));
    EXPECT_EQ(Numero("SELECT Numero_Paquete_SSCC FROM Cierre_del_Dia"), 0);
    EXPECT_EQ(Numero("SELECT Count(*) FROM Entregas WHERE Numero_Paquete_SSCC<>0"), 0);
    EXPECT_EQ(Contador("10"), 0);

    // The way the refusal names: send again and agree to set it aside.
    ui->ResponderMsgBox(ventanas::vbYes);
    EXPECT_TRUE(vexa::ExportarFicheroDiario());
    EXPECT_EQ(Bytes(apartado), enviado);
    const auto entregas = [](const std::vector<std::string>& lineas) {
        return std::count_if(lineas.begin(), lineas.end(),
                             [](const auto& l) { return l.rfind("8C", 0) == 0; });
    };
    EXPECT_EQ(entregas(Lineas(apartado)), 1);
    EXPECT_EQ(entregas(Lineas(diario)), 2);
    EXPECT_EQ(Numero("SELECT Count(*) FROM Entregas WHERE Numero_Paquete_SSCC=1"), 2);
    EXPECT_EQ(Numero("SELECT Numero_Paquete_SSCC FROM Cierre_del_Dia"), 1);
    EXPECT_EQ(ui->RespuestasPendientes(), 0u);
}

TEST_F(Reapertura, DeshacerElPaqueteSolo) {
    EXPECT_TRUE(vexa::AccionBorrarPaqueteUnico(1));
    for (const char* tipo : {"05", "08", "09", "11", "12", "10"}) EXPECT_EQ(Contador(tipo), 0) << tipo;
    EXPECT_EQ(Numero("SELECT Count(*) FROM Entregas WHERE Numero_Paquete_SSCC<>0"), 0);
    EXPECT_EQ(Numero("SELECT Count(*) FROM Cierre_del_Dia"), 1);
}

}  // namespace
}  // namespace pruebas
