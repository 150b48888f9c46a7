// The code translators: every code to its label and back, exact in case, accents and spacing; what no
// row names gives the empty text.
#include <gtest/gtest.h>

#include <functional>

#include "shell/basTraductores.h"

namespace {

using namespace vexa;
using Traductor = std::function<std::string(std::string_view)>;

// One row serves both directions, so a pair belongs here only if its label leads back to that same
// code. A label reached from a code but not translated back has to be tested apart, as "R" of the
// products is.
struct Fila {
    const char* codigo;
    const char* etiqueta;
};

// Each code gives its label and the label gives the code back; unknown codes and labels give "".
void ComprobarAmbosSentidos(const char* nombre, const Traductor& descripcion, const Traductor& codigo,
                            std::initializer_list<Fila> filas,
                            std::initializer_list<const char*> codigosAjenos,
                            std::initializer_list<const char*> etiquetasAjenas) {
    // Eight translators go through this helper in one test; the trace puts the translator's name
    // on a failure, which would otherwise show only a code such as "E" that several tables share.
    SCOPED_TRACE(nombre);
    for (const auto& f : filas) {
        EXPECT_EQ(descripcion(f.codigo), f.etiqueta) << f.codigo;
        // A null `codigo` arrives here as an empty std::function, and calling that throws
        // std::bad_function_call, so translators given without a way back are checked in one
        // direction.
        if (codigo) {
            EXPECT_EQ(codigo(f.etiqueta), f.codigo) << f.etiqueta;
        }
    }
    for (const char* c : codigosAjenos) EXPECT_EQ(descripcion(c), "") << c;
    // Labels listed in `etiquetasAjenas` go unchecked when there is no way back.
    if (!codigo) return;
    for (const char* e : etiquetasAjenas) EXPECT_EQ(codigo(e), "") << e;
}

TEST(Traductores, CadaCodigoEnAmbosSentidos) {
    // The foreign values are near misses: "a" rules out case folding, " A" trimming and "AA" a
    // match on the first letter.
    ComprobarAmbosSentidos("producto", DescripcionTipoProducto, CodigoTipoProducto,
                           {{"A", "ACEITES"},
                            {"B", "BORRAS"},
                            {"F", "FIBRA"},
                            {"G", "FIBRA CON ALTO CONTENIDO EN IMPUREZAS"},
                            {"L", "LINTERS"},
                            {"S", "SEMILLAS"}},
                           {"a", "X", "", "AA", " A"}, {"aceites", "ACEITES ", "RESTOS MUESTRAS", ""});
    // "M" and "N" are foreign here but have rows in the operation translator below, so the two
    // tables cannot be swapped.
    ComprobarAmbosSentidos("entrada o salida", DescripcionEntradaSalida, CodigoEntradaSalida,
                           {{"E", "ENTRADA"}, {"S", "SALIDA"}}, {"e", "M", "N", ""},
                           {"Entrada", "MENOS ENTRADA"});
    ComprobarAmbosSentidos("operacion", DescripcionOperacion, CodigoOperacion,
                           {{"E", "ENTRADA"}, {"M", "MENOS ENTRADA"}, {"N", "MENOS SALIDA"}, {"S", "SALIDA"}},
                           {"m", "X", ""}, {"MENOS  ENTRADA", "menos salida"});
    // The accent is part of the label: "PRODUCCIÓN PROPIA" gives "P", while the same words without
    // it give the empty text, and so does an accent added to "ORIGEN".
    ComprobarAmbosSentidos(
        "origen", DescripcionOrigenProduccion, CodigoOrigenProduccion,
        {{"P", "PRODUCCIÓN PROPIA"}, {"C", "ORIGEN COMUNITARIO"}, {"E", "ORIGEN EXTRACOMUNITARIO"}},
        {"p", "U", ""},
        {"PRODUCCION PROPIA", "ORÍGEN COMUNITARIO", "ORIGEN EXTRACOMUNITARIO ", "producción propia"});
    ComprobarAmbosSentidos("tipo de entrega", DescripcionTipoEntrega, CodigoTipoEntrega,
                           {{"A", "AGRICULTOR ACOGIDO AL PAGO ADICIONAL"},
                            {"B", "TRASLADO ENTRE DESMOTADORAS"},
                            {"C", "AGRICULTOR NO ACOGIDO AL PAGO ADICIONAL"}},
                           {"a", "D", ""}, {"AGRICULTOR ACOGIDO", ""});
    ComprobarAmbosSentidos("embalaje", DescripcionEmbalaje, nullptr, {{"G", "GRANEL"}, {"E", "ENSACADO"}},
                           {"g", "B", ""}, {});
    ComprobarAmbosSentidos("compra o venta", DescripcionCompraVenta, nullptr,
                           {{"C", "Compra"}, {"V", "Venta"}}, {"c", "X", ""}, {});
    // The list of foreign codes is empty because this translator answers SIERRA, not the empty
    // text, to codes outside its two rows.
    ComprobarAmbosSentidos("sistema de desmotado", DescripcionSistemaDesmotado, CodigoSistemaDesmotado,
                           {{"0", "RODILLO"}, {"1", "SIERRA"}}, {}, {"rodillo", "SIERRA ", ""});
}

TEST(Traductores, RestosMuestrasSoloDeCodigoAEtiqueta) {
    EXPECT_EQ(DescripcionTipoProducto("R"), "RESTOS MUESTRAS");
    EXPECT_EQ(CodigoTipoProducto("RESTOS MUESTRAS"), "");
    const std::pair<const char*, const char*> numericos[] = {
        {"A", "01"}, {"B", "02"}, {"F", "03"}, {"G", "04"}, {"L", "05"},
        {"S", "06"}, {"R", "00"}, {"a", "00"}, {"X", "00"}, {"", "00"},
    };
    // "00" is both the number of "R" and the answer to codes with no row, so it does not identify
    // a product. Lower-case "a" gets "00", not the "01" of "A".
    for (const auto& [codigo, numero] : numericos)
        EXPECT_EQ(CodigoNumericoProducto(codigo), numero) << codigo;
}

TEST(Traductores, TipoDeBala) {
    // Stored codes as the lot windows and sheets show them: anything but "0" and "1" is sample remains.
    const std::pair<const char*, const char*> etiquetas[] = {
        {"0", "FIBRA"},           {"1", "FIBRA CON ALTO CONTENIDO EN IMPUREZAS"},
        {"2", "RESTOS MUESTRAS"}, {"7", "RESTOS MUESTRAS"},
        {"", "RESTOS MUESTRAS"},
    };
    for (const auto& [codigo, etiqueta] : etiquetas)
        EXPECT_EQ(DescripcionTipoBala(codigo), etiqueta) << codigo;
    // Back from those labels and from every text of the bale-type lists.
    const std::pair<const char*, const char*> codigos[] = {
        {"FIBRA", "0"},
        {"FIBRA CON ALTO CONTENIDO EN IMPUREZAS", "1"},
        {"RESTOS MUESTRAS", "2"},
        {"FIBRA - PRODUCCION PROPIA", "0"},
        {"FIBRA - PRODUCCION UE", "0"},
        {"FIBRA - PRODUCCION FUERA UE", "0"},
        {"FIBRA CON ALTO CONTENIDO EN IMPUREZAS - PRODUCCION PROPIA", "1"},
        {"FIBRA CON ALTO CONTENIDO EN IMPUREZAS - PRODUCCION UE", "1"},
        {"FIBRA CON ALTO CONTENIDO EN IMPUREZAS - PRODUCCION FUERA UE", "1"},
        {"FIBRA - PRODUCCIÓN PROPIA", ""},
        {"fibra", ""},
        {"", ""},
    };
    // The round trip is not exact for each stored code: "7" shows as RESTOS MUESTRAS, which comes
    // back as "2". The origin after the dash leaves the code unchanged but must be spelled without
    // its accent, the reverse of what CodigoOrigenProduccion asks.
    for (const auto& [etiqueta, codigo] : codigos) EXPECT_EQ(CodigoTipoBala(etiqueta), codigo) << etiqueta;
}

TEST(Traductores, SistemaDeDesmotadoCualquierOtroCodigoEsSierra) {
    for (const char* c : {"2", "", "x"}) EXPECT_EQ(DescripcionSistemaDesmotado(c), "SIERRA") << c;
}

TEST(Traductores, BooleanoASN) {
    EXPECT_EQ(BooleanoASN(true), "S");
    EXPECT_EQ(BooleanoASN(false), "N");
}

}  // namespace
