/*
 * Puts into Spanish what a user must do, and in which order, before something the program has
 * refused can go ahead. Each ActoSalida is one act, and Frase turns it into an order with no
 * capital or full stop. CaminoSalida keeps the acts in `actos` and, in `quien`, a ready sentence
 * on what only the authority can do. Frases joins the acts, grouping neighbours that differ only
 * in their bale, and Texto, Oracion, ConRazon and the Texto... functions wrap the result, while
 * Lineas numbers the acts one by one. Sumar merges two ways, and SumarQuien rewrites the
 * re-opening sentence inside `quien` from `reabiertos`, `reabrirDia` and `reabrirCierre`.
 */
#include "datos/CaminoSalida.h"

#include <algorithm>

#include "datos/NumeroEntrega.h"
#include "vb/Conversion.h"
#include "vb/Formato.h"
#include "vb/Variant.h"

namespace vexadat {

namespace {

// An act's order as a sentence starts it: its first (plain) letter in capitals.
std::string Mayuscula(std::string frase) {
    // Only a to z is changed, so an empty phrase or one that starts with an accented letter comes
    // back as it was.
    if (!frase.empty() && frase[0] >= 'a' && frase[0] <= 'z')
        frase[0] = static_cast<char>(frase[0] - 'a' + 'A');
    return frase;
}

std::string Dia(vb::Fecha f) {
    return vb::Format(vb::Variant(f), "dd/mm/yyyy");
}

// One sheet, or the run from the last down to the one named.
std::string Hojas(const std::string& ultima, const std::string& hasta) {
    // `ultima` is the newest sheet and `hasta` the oldest to go. With 9 and 7 it says "las hojas
    // de la 9 a la 7, de la última a la primera"; with `ultima` empty or equal to `hasta` it names
    // one sheet.
    return ultima.empty() || ultima == hasta
               ? "la hoja " + hasta
               : "las hojas de la " + ultima + " a la " + hasta + ", de la última a la primera";
}

}  // namespace

// The last part is joined with " y " and those before it with commas: {a, b, c} gives "a, b y c",
// {a, b} gives "a y b", and an empty list gives an empty text.
std::string Enumerar(const std::vector<std::string>& partes) {
    std::string texto;
    for (std::size_t i = 0; i < partes.size(); ++i)
        texto += (i == 0 ? "" : i + 1 == partes.size() ? " y " : ", ") + partes[i];
    return texto;
}

// The number goes through Val and is padded to five digits, so "123" and "00123" name the same
// bale in the same way.
std::string NombreBala(const std::string& factoria, const std::string& tren, const std::string& numero) {
    return factoria + tren + vb::Format(vb::Variant(vb::Val(numero)), "00000");
}

// Writes the numbers as runs of consecutive bales. They must come in ascending order without
// repeats, since a run grows only while the next number is exactly one more: 3, 4, 5, 9 gives bale
// 00003 "a" bale 00005, then 00009 alone.
std::string TramosDeBalas(const std::string& factoria, const std::string& tren,
                          const std::vector<long>& numeros) {
    std::string texto;
    std::size_t tramos = 0;
    for (std::size_t i = 0; i < numeros.size();) {
        std::size_t j = i;
        while (j + 1 < numeros.size() && numeros[j + 1] == numeros[j] + 1) ++j;
        // Five runs are named at most; a sixth ends the text with " y otras", which keeps the
        // message short however scattered the numbers are.
        if (++tramos > 5) {
            texto += " y otras";
            break;
        }
        texto += (i ? ", " : "") + NombreBala(factoria, tren, std::to_string(numeros[i])) +
                 (j > i ? " a " + NombreBala(factoria, tren, std::to_string(numeros[j])) : std::string());
        // `j` is the last number of the run, so the next run starts just after it; every turn
        // moves on by at least one.
        i = j + 1;
    }
    return texto;
}

// The AnadirBalas phrase cuts the leading verb off this text by its length ("falta " is 6
// characters, "faltan " is 7), so a change to these words must be made there too.
std::string BalasQueFaltan(const std::string& factoria, const std::string& tren,
                           const std::vector<long>& numeros) {
    return (numeros.size() == 1 ? "falta la bala " : "faltan las balas ") +
           TramosDeBalas(factoria, tren, numeros);
}

// Loads are parted by semicolons, not by Enumerar's commas, because each name already has commas
// inside it.
std::string NombrarCargasBorradas(const std::vector<CargaBorrada>& cargas) {
    std::string texto;
    for (std::size_t i = 0; i < cargas.size(); ++i)
        texto += (i == 0 ? "" : i + 1 == cargas.size() ? "; y " : "; ") + cargas[i].Nombre();
    return texto;
}

// The net weight and the grower are left out when there are none, but a missing Anexo 2 number is
// said outright. The number is padded to six digits: 2 becomes "000002".
std::string CargaBorrada::Nombre() const {
    return "la " + entrega + " del " + Dia(dia) +
           (neto > 0 ? ", de " + vb::Format(vb::Variant(static_cast<std::int32_t>(neto)), "###,##0") +
                           " kilos netos"
                     : std::string()) +
           (cultivador.empty() ? std::string() : ", del cultivador " + cultivador) +
           (anexo > 0 ? ", con el Nº de Documento Calidad (Anexo 2) " +
                            vb::Format(vb::Variant(static_cast<std::int32_t>(anexo)), "000000")
                      : ", sin Nº de Documento Calidad (Anexo 2)");
}

// The phrase for this act's own bale alone; Frases calls the other overload with the bales of a
// whole run.
std::string ActoSalida::Frase(const ActoSalida* anterior) const {
    return Frase(anterior, {bala});
}

// These are the types whose phrase names `estaBala`. Frases and Sumar group by bale only for them,
// so a new type that names a bale that way has to be added here or its bales will be told one
// phrase at a time.
bool ActoSalida::DeUnaBala() const {
    using T = Tipo;
    return tipo == T::CambiarFecha || tipo == T::BorrarBala || tipo == T::SacarDeLote ||
           tipo == T::VolverALote || tipo == T::CorregirFechaBala || tipo == T::ModificarBala ||
           tipo == T::QuitarDeAsiento || tipo == T::VolverAAsiento;
}

// `anterior` is the act told just before this one, or null for the first; only CrearHoja looks at
// it. `numeros` takes the place of `bala`, so one phrase can speak for several bales of the same
// stand.
std::string ActoSalida::Frase(const ActoSalida* anterior, const std::vector<std::string>& numeros) const {
    using T = Tipo;
    // "la bala X", or "las balas X, Y y Z" (ten named at most, then how many more).
    constexpr std::size_t kNombradas = 10;
    std::vector<std::string> nombres;
    for (std::size_t i = 0; i < numeros.size() && i < kNombradas; ++i)
        nombres.push_back(NombreBala(factoria, tren, numeros[i]));
    // With 13 bales the first ten are named and the list ends in "y otras 3".
    if (numeros.size() > kNombradas)
        nombres.push_back("otras " + std::to_string(numeros.size() - kNombradas));
    const std::string estaBala = (numeros.size() > 1 ? "las balas " : "la bala ") + Enumerar(nombres);
    // A run needs an `entregaHasta` that differs from `entrega`; if not, the phrases speak of one
    // delivery in the singular.
    const bool varias = !entregaHasta.empty() && entregaHasta != entrega;
    // A run's two ends in one form, however the act that names it was built.
    const auto [primera, ultima] =
        varias ? RangoEntregas(entrega, entregaHasta) : std::pair{entrega, entrega};
    // The fallback word keeps front() from being called on an empty list, as this line runs for
    // every type, also those with no book.
    const std::string libro = libros.empty() ? std::string("libro") : libros.front();
    // There is no default, so a compiler with switch warnings on can point out a new type that has
    // no phrase.
    switch (tipo) {
        // The books are told in the order of `libros`, and "por este orden" is added only when
        // there are two or more, so whoever fills the list decides the order of deletion.
        case T::BorrarHojasLibros: {
            std::vector<std::string> deLibros;
            for (const auto& l : libros) deLibros.push_back("del " + l);
            return "borre las hojas con fecha " + Dia(dia) + " o posterior " + Enumerar(deLibros) +
                   (deLibros.size() > 1 ? ", por este orden" : "");
        }
        case T::BorrarHoja:
            return "borre en el Libro de Balas la hoja " + hoja + " del tren " + tren;
        case T::CambiarFecha:
            return "cambie la fecha de " + estaBala + " al " + Dia(dia) + " (Modificar Bala)";
        // With no numbers in `balas` the phrase speaks of the stand's missing bales in general.
        // With numbers, the verb of BalasQueFaltan is cut off, leaving "la bala ..." or "las balas
        // ...".
        case T::AnadirBalas:
            return "añada en Balas con fecha " + Dia(dia) + " " +
                   (balas.empty() ? "las balas que faltan del tren " + tren
                                  : BalasQueFaltan(factoria, tren, balas).substr(balas.size() == 1 ? 6 : 7));
        // "vuelva a crearla" only makes sense right after the deletion of a sheet of the same
        // stand, since "la" points back to it. In any other place the stand and day are named in
        // full.
        case T::CrearHoja:
            return anterior && anterior->tipo == T::BorrarHoja && anterior->tren == tren
                       ? std::string("vuelva a crearla")
                       : "haga la hoja del Libro de Balas del tren " + tren + " del " + Dia(dia);
        // `siBorrada` makes the order conditional: the user remakes only the sheets that were in
        // fact deleted. The std::string around the first choice is needed because two bare
        // literals cannot be added together.
        case T::CrearHojasLibros:
            return std::string(siBorrada ? "vuelva a crear las hojas que haya borrado "
                                         : "vuelva a crear las ") +
                   (libros.size() == 1 ? "de ese libro" : "de esos libros");
        case T::CrearHojaLibro:
            return (siBorrada ? "vuelva a hacer la hoja del " : "haga la hoja del ") + libro + " del " +
                   Dia(dia) + (siBorrada ? " si la ha borrado" : "");
        case T::CorregirApuntes:
            return "corrija en " + ventana + " la fecha de los apuntes sin hoja del " + libro + " del " +
                   Dia(dia) + " (o bórrelos si sobran)";
        case T::BorrarBala:
            return "borre " + estaBala;
        case T::CorregirFechaBala:
            return "corrija en Modificar Bala la fecha de " + estaBala + ", del " + Dia(dia) +
                   (numeros.size() > 1 ? " (o bórrelas si sobran)" : " (o bórrela si sobra)");
        case T::SacarDeLote:
            return "saque " + estaBala + " del lote " + lote;
        case T::VolverALote:
            return "vuelva a meter " + estaBala + " en el lote " + lote;
        case T::ModificarBala:
            return "corrija " + estaBala + " con \"Modificar\" en Balas";
        case T::QuitarDeAsiento:
            return "quite " + estaBala + " de " + registro + " en Contabilidad Productos de la Desmotación";
        case T::VolverAAsiento:
            return "vuelva a añadir " + estaBala + " a " + registro;
        case T::DeshacerPaqueteEntregas:
            return "deshaga el paquete de entregas " + std::to_string(paquete) +
                   ", el último que se hizo, con \"Borrar\" en la fila del tipo 01 de Exportación Paquetes "
                   "(sus entregas vuelven a quedar por enviar)";
        // Here `dia` is the latest close and `hasta` the earliest, because closes are undone
        // backwards. CerrarElDia uses the two the other way round, with `dia` as the first day to
        // close.
        case T::DeshacerCierres:
            return "deshaga en Cierre del Día " +
                   (hasta == dia
                        ? "el cierre del día " + Dia(dia)
                        : "los cierres del " + Dia(hasta) + " al " + Dia(dia) + ", del último al primero") +
                   (enviado
                        ? " (un cierre ya enviado en el fichero diario pide el código de apertura que da la "
                          "Orvania)"
                        : "");
        case T::BorrarHojasAlgodon:
            return "borre del Libro de Contabilidad de Existencias de Algodón Sin Desmotar " +
                   Hojas(hojaHasta, hoja);
        case T::BorrarHojasRegistro:
            // One run of sheets for every centre: no centre of its own names it.
            return "borre del Libro de Registro de Entradas " + Hojas(hojaHasta, hoja);
        // Told from the highest number down to the lowest, so `ultima` comes first, the reverse of
        // MoverEntregas. `siguen` picks the reason given: the deliveries follow in the centre's
        // numbering, or they are of later days.
        case T::BorrarEntregas:
            return "borre en Recepción de Algodón " +
                   (varias
                        ? "las entregas de la " + ultima + " a la " + primera +
                              (siguen ? " (las que siguen a la que va a borrar en la numeración de su centro)"
                                      : " (de días posteriores)") +
                              ", de la última a la primera, y retire sus documentos de control"
                        : "la entrega " + entrega +
                              (siguen ? " (la que sigue a la que va a borrar en la numeración de su centro)"
                                      : " (de un día posterior)") +
                              " y retire su documento de control");
        case T::AltaEntrega:
            return "dé de alta la entrega del " + Dia(dia) + " con el número " + entrega +
                   " y el Nº de Documento Calidad (Anexo 2) de su propio documento";
        // Two forms. Without `yaBorradas` only the deliveries of this deletion are told, in
        // singular or plural by `varias`. With it, the loads deleted earlier come first, then
        // those of now, because the new numbers are handed out in the order they are entered
        // again.
        case T::AltaEntregasBorradas: {
            // Each by the number it had and its paper's: "la 01000002 con el 000002".
            std::vector<std::string> suyos;
            for (const auto& [nombre, anexo] : anexos)
                if (anexo > 0)
                    suyos.push_back("la " + nombre + " con el " +
                                    vb::Format(vb::Variant(static_cast<std::int32_t>(anexo)), "000000"));
            // Deliveries without an Anexo 2 number were passed over above; if none has one, the
            // brackets are left out altogether.
            const std::string cuales = suyos.empty() ? "" : " (" + Enumerar(suyos) + ")";
            if (!yaBorradas.empty()) {
                // Those deleted before are named whole: another load may bear the number one of them had.
                const std::string antes = NombrarCargasBorradas(yaBorradas);
                const bool una = yaBorradas.size() == 1;
                // The closing words count both groups: one load deleted before and one now make 2,
                // so the documents are told in the plural although each group is told in the
                // singular.
                const std::size_t total = yaBorradas.size() + anexos.size();
                std::string ahora;
                if (!anexos.empty())
                    ahora = anexos.size() == 1
                                ? ", y después la que borra ahora, con el Nº de Documento Calidad (Anexo 2) "
                                  "que ya "
                                  "tenía" +
                                      cuales
                                : ", y después las que borra ahora, cada una con el Nº de Documento Calidad "
                                  "(Anexo 2) que ya tenía" +
                                      cuales;
                return std::string("vuelva a dar de alta, con los números que siguen y por este orden, ") +
                       (una ? "la entrega que ya borró y aún no ha vuelto a dar de alta ("
                            : "las entregas que ya borró y aún no ha vuelto a dar de alta (") +
                       antes + ")" + ahora +
                       (total == 1 ? ", y entregue su nuevo documento de control"
                                   : ", y entregue sus nuevos documentos de control");
            }
            return std::string("vuelva a dar de alta ") +
                   (varias ? "las entregas borradas con los números que siguen, cada una con el Nº de "
                             "Documento Calidad (Anexo 2) que ya tenía" +
                                 cuales + ", y entregue sus nuevos documentos de control"
                           : "la entrega borrada con el número que sigue, con el Nº de Documento Calidad "
                             "(Anexo 2) que ya tenía" +
                                 cuales + ", y entregue su nuevo documento de control");
        }
        // `paso` carries the direction in its sign: 1 reads "un número adelante" and -2 reads "2
        // números atrás". The sign also picks when the user is asked to accept the move, on saving
        // the delivery again or on deleting the previous one.
        case T::MoverEntregas: {
            // Named by their numbers now; the program gives each the one `paso` on (or back).
            const long n = paso < 0 ? -paso : paso;
            const std::string cuantos = n == 1 ? "un número" : std::to_string(n) + " números";
            return "el programa mueve " +
                   (varias ? "las entregas de la " + primera + " a la " + ultima : "la entrega " + entrega) +
                   " " + cuantos + (paso > 0 ? " adelante, " : " atrás, ") +
                   (varias ? "cada una con todo lo que es" : "con todo lo que es") +
                   (paso > 0 ? " (acéptelo al guardar de nuevo la entrega del " + Dia(dia) + ")"
                             : " (acéptelo cuando se lo pregunte al borrar la anterior)") +
                   (varias ? ": retire sus documentos de control y entregue los nuevos que imprime"
                           : ": retire su documento de control y entregue el nuevo que imprime");
        }
        // `anexos` pairs each delivery with the number it is to lose, as in "la 01000002 en lugar
        // del 000002". The new number is not named, only said to be the next one free.
        case T::OtroDocumentoCalidad: {
            std::vector<std::string> cuales;
            for (const auto& [nombre, anexo] : anexos)
                cuales.push_back("la " + nombre + " en lugar del " +
                                 vb::Format(vb::Variant(static_cast<std::int32_t>(anexo)), "000000"));
            const bool una = anexos.size() == 1;
            return "el programa da " + std::string(una ? "a " : "a cada una de ") + Enumerar(cuales) +
                   " el siguiente Nº de Documento Calidad (Anexo 2) libre (pulse \"Anexos repetidos\" en "
                   "Recepción de Algodón y acéptelo): " +
                   (una ? "retire su documento de control y entregue el nuevo que imprime"
                        : "retire sus documentos de control y entregue los nuevos que imprime");
        }
        // The delivery is not named here: "modifíquela" leans on the text around it having said
        // which one.
        case T::ModificarEntrega:
            return "modifíquela de nuevo desde la lista de entregas";
        case T::BorrarEntrega:
            return "borre en Recepción de Algodón la entrega " + entrega +
                   " y retire su documento de control";
        case T::ImportarDeNuevo:
            return "importe de nuevo el fichero";
        // `siBorrada` tells the user that the list covers both the sheets deleted and those of the
        // starting day.
        case T::HacerHojasDesde: {
            // The first book's sheet every day; a later book's only on a day it has entries for.
            std::string cuales;
            for (std::size_t i = 0; i < libros.size(); ++i)
                cuales += (i ? " y después, si el día tiene apuntes, la del " : "la del ") + libros[i];
            return "haga, por orden de fecha, las hojas de cada día desde el " + Dia(dia) +
                   (siBorrada ? " (las borradas y las de ese día): " : ": ") + cuales;
        }
        case T::HacerPaqueteEntregas:
            return "haga de nuevo el paquete de entregas con \"Añadir\" en la fila del tipo 01 "
                   "de Exportación Paquetes";
        case T::CrearHojaRegistro:
            return "haga la hoja del Libro de Registro de Entradas del " + Dia(dia);
        case T::AltaEntregasQueFaltan:
            return "dé de alta en Recepción o importe las entregas que faltan (" +
                   (varias ? "de la " + primera + " a la " + ultima : "la " + entrega) + ") con fecha " +
                   Dia(dia);
        // "esa carga" points back to loads already named, so this act has to come after a phrase
        // that names them; only their count is used here.
        case T::DescartarBorradas:
            return std::string("si no va a volver a dar de alta ") +
                   (yaBorradas.size() == 1 ? "esa carga, descártela" : "esas cargas, descártelas") +
                   " con \"Cargas borradas\" en Recepción de Algodón (queda anotado quién y cuándo)";
        // `hasta` matters only when it is later than `dia`; otherwise one single day is closed.
        case T::CerrarElDia:
            // A file sends only the last close: each re-closed day that went to the authority goes again.
            if (dia < hasta)
                return "cierre en Cierre del Día, uno tras otro, los días del " + Dia(dia) + " al " +
                       Dia(hasta) + (enviado ? ", haciendo tras cada cierre su fichero diario" : "");
            return "cierre el día " + Dia(dia) + " en Cierre del Día" +
                   (enviado ? " y haga su fichero diario" : "");
        // Spanish joins "de el" into "del", so a `registro` that starts with "el " loses those
        // three characters: "el lote 5" gives "del lote 5", while "la bala 5" gives "de la bala
        // 5".
        case T::CorregirTexto:
            return "corrija el dato " + campo +
                   (registro.starts_with("el ") ? " del " + registro.substr(3) : " de " + registro) +
                   " con \"Modificar\" en " + ventana;
        case T::HacerFichero:
            return "vuelva a hacer " + fichero;
        case T::GuardarApunte:
            return "guarde el apunte con \"Aceptar\"";
    }
    // Reached only with a value that has no case above, as each case returns.
    return {};
}

// Empty when there are no acts, even if `quien` has something to say; TextoSalida is the one that
// falls back on `quien`. A way made only of one bale-book sheet gets a shorter sentence of its
// own.
std::string CaminoSalida::Texto() const {
    if (actos.empty()) return {};
    const std::string otro = quien.empty() ? "" : " " + quien;
    if (actos.size() == 1 && actos[0].tipo == ActoSalida::Tipo::CrearHoja)
        return "Haga antes la hoja del Libro de Balas del tren " + actos[0].tren + " del " +
               Dia(actos[0].dia) + "." + otro;
    return std::string("Antes, ") + (actos.size() > 1 ? "por este orden, " : "") + Frases() + "." + otro;
}

// Only neighbours are grouped, so the order of the acts is never changed. Three SacarDeLote in a
// row of the same stand and lot become one phrase with three bales; with another act between them
// they stay apart.
std::string CaminoSalida::Frases() const {
    std::vector<std::string> frases;
    for (std::size_t i = 0; i < actos.size();) {
        // The run of the same act on other bales of the stand: the act with another bale is the same.
        std::vector<std::string> numeros{actos[i].bala};
        std::size_t j = i + 1;
        // For an act that is not about one bale the loop does not start, `j` stays at `i + 1` and
        // the act is told alone.
        for (; actos[i].DeUnaBala() && j < actos.size(); ++j) {
            // Works on a copy given the first act's bale, so the comparison below looks at
            // everything except the bale; the real number is then taken from `actos[j]`.
            ActoSalida otra = actos[j];
            otra.bala = actos[i].bala;
            // A deletion's words name no day: bales of several days go in one phrase.
            if (otra.tipo == ActoSalida::Tipo::BorrarBala) otra.dia = actos[i].dia;
            if (!(otra == actos[i])) break;
            numeros.push_back(actos[j].bala);
        }
        // `actos[i - 1]` is the last act of the run before, which is the one the reader has just
        // been told about.
        frases.push_back(actos[i].Frase(i ? &actos[i - 1] : nullptr, numeros));
        i = j;
    }
    return Enumerar(frases);
}

// Adds no full stop, so that the caller can go on with the sentence, as ConRazon does with ", o
// ...".
std::string CaminoSalida::Oracion() const {
    return Mayuscula(Frases());
}

// `razon` must come without its full stop. The result reads "razon. Acts, o other acts. quien";
// the alternative is told only when this way has acts of its own, and from the alternative only
// its acts are taken.
std::string CaminoSalida::ConRazon(const std::string& razon, const CaminoSalida& alternativa) const {
    std::string texto = razon + ".";
    if (!actos.empty()) {
        texto += " " + Oracion() + (alternativa.actos.empty() ? "" : ", o " + alternativa.Frases()) + ".";
    }
    return quien.empty() ? texto : texto + " " + quien;
}

// Unlike Frases, each act gets its own numbered line, also when several differ only in the bale.
// `quien` goes last and without a number, since it is not a step of the user's.
std::vector<std::string> CaminoSalida::Lineas() const {
    std::vector<std::string> l;
    for (std::size_t i = 0; i < actos.size(); ++i) {
        l.push_back(std::to_string(i + 1) + ". " + Mayuscula(actos[i].Frase(i ? &actos[i - 1] : nullptr)) +
                    ".");
    }
    if (!quien.empty()) l.push_back(quien);
    return l;
}

std::string CaminoSalida::Numerado(const std::string& separador) const {
    std::string t;
    for (const std::string& l : Lineas()) t += (t.empty() ? "" : separador) + l;
    return t;
}

// Builds the way for entries that no sheet of `libro` has taken. `dias` and `posteriores` must
// come in ascending order: the first of `dias` is used as the day to delete from, and
// `posteriores` is searched from its end. The days in `fuera` get no sheet, only the order to
// correct or delete their entries.
CaminoSalida SalidaApuntesSinHoja(const std::string& libro, const std::vector<vb::Fecha>& dias,
                                  const std::vector<HojaDeLibro>& posteriores,
                                  const std::vector<vb::Fecha>& fuera, const std::string& ventana) {
    using T = ActoSalida::Tipo;
    CaminoSalida camino;
    for (const vb::Fecha dia : fuera) {
        ActoSalida a{T::CorregirApuntes};
        a.dia = dia;
        a.libros = {libro};
        a.ventana = ventana;
        camino.actos.push_back(std::move(a));
    }
    // With no day to make a sheet for, the corrections alone are the whole way and the later
    // sheets stay untouched.
    if (dias.empty()) return camino;
    std::vector<vb::Fecha> hacer = dias;
    if (!posteriores.empty()) {
        // The last that stays names the way's end: deleting stops at it.
        for (auto h = posteriores.rbegin(); h != posteriores.rend(); ++h)
            if (h->cerrada || h->enviada) {
                camino.quien = "La hoja " + h->numero + " del " + libro + ", del " + Dia(h->dia) +
                               (h->enviada ? ", ya se envió a la Orvania" : ", es de un día cerrado") +
                               " y no puede borrarse para hacer antes la del " + Dia(dias.front()) +
                               (h->enviada ? ": solo la Orvania puede anularla y dejar que una hoja recoja "
                                             "esos apuntes."
                                           : ": solo la Orvania, con el código que da para reabrir el día, "
                                             "podría dejar que una hoja recoja esos apuntes.");
                // One later sheet that is closed or sent bars the whole deletion, so no sheet is
                // ordered deleted or made; the corrections already added stay in the way, next to
                // `quien`.
                return camino;
            }
        ActoSalida borrar{T::BorrarHojasLibros};
        borrar.dia = dias.front();
        borrar.libros = {libro};
        camino.actos.push_back(std::move(borrar));
        // Deleting from the first day on also takes the later sheets, so their days must be made
        // again too. With `dias` 3 and 7 and later sheets of 5 and 7, the sheets are deleted from
        // the 3rd and made for 3, 5 and 7; sorting first is what lets unique drop the second 7.
        for (const HojaDeLibro& h : posteriores) hacer.push_back(h.dia);
        std::sort(hacer.begin(), hacer.end());
        hacer.erase(std::unique(hacer.begin(), hacer.end()), hacer.end());
    }
    for (const vb::Fecha dia : hacer) {
        ActoSalida a{T::CrearHojaLibro};
        a.dia = dia;
        a.libros = {libro};
        camino.actos.push_back(std::move(a));
    }
    return camino;
}

std::string QuienReabreParaBorrar(const std::string& bala, vb::Fecha dia, vb::Fecha cierre) {
    return QuienReabre("borre la bala " + bala, dia, cierre);
}

// A way with no acts for the user: the act can only be done once the days are re-opened, so it
// goes in `reabiertos` and its sentence in `quien`. The times are cut off so that SumarQuien
// compares whole days.
CaminoSalida Reapertura(const ActoSalida& acto, vb::Fecha dia, vb::Fecha cierre) {
    CaminoSalida c;
    c.reabiertos = {acto};
    // The days are said once for all the acts: the same act on other records is said with it.
    c.reabiertos.back().dia = {};
    c.reabrirDia = vb::DateValue(dia);
    c.reabrirCierre = vb::DateValue(cierre);
    // SumarQuien later looks for this very sentence inside `quien`, so both must build it from the
    // same fields in the same manner.
    c.quien = QuienReabre(CaminoSalida{c.reabiertos}.Frases(), c.reabrirDia, c.reabrirCierre);
    return c;
}

// Joins the sentences on what only the authority can do. Two re-openings become one that covers
// both; any other text is added at the end unless `quien` already contains it.
void CaminoSalida::SumarQuien(const CaminoSalida& otro) {
    if (!otro.reabiertos.empty() && !reabiertos.empty()) {
        // One re-opening for all: from the earliest day, with every act after it.
        const std::string antes = QuienReabre(CaminoSalida{reabiertos}.Frases(), reabrirDia, reabrirCierre);
        CaminoSalida juntos{reabiertos};
        // The two ways used here carry acts only, so the SumarQuien that Sumar calls has nothing
        // to join and the recursion ends there.
        juntos.Sumar(CaminoSalida{otro.reabiertos});
        reabiertos = std::move(juntos.actos);
        // The widest span wins: a day 3 with last close 12, joined with a day 5 with last close
        // 14, gives 3 and 14, told as re-opening days 10 to 14.
        reabrirDia = std::min(reabrirDia, otro.reabrirDia);
        reabrirCierre = std::max(reabrirCierre, otro.reabrirCierre);
        const std::string ahora = QuienReabre(CaminoSalida{reabiertos}.Frases(), reabrirDia, reabrirCierre);
        if (const auto p = quien.find(antes); p != std::string::npos) quien.replace(p, antes.size(), ahora);
        return;
    }
    if (!otro.reabiertos.empty()) {
        // Only the fields are taken here; the sentence that goes with them is in `otro.quien` and
        // is added just below.
        reabiertos = otro.reabiertos;
        reabrirDia = otro.reabrirDia;
        reabrirCierre = otro.reabrirCierre;
    }
    if (!otro.quien.empty() && quien.find(otro.quien) == std::string::npos)
        quien += (quien.empty() ? "" : " ") + otro.quien;
}

// Adds the other way's acts after this one's, without repeating an act already there. An act on
// another bale is put beside those of its kind, because Frases groups only neighbours.
void CaminoSalida::Sumar(const CaminoSalida& otro) {
    for (const ActoSalida& a : otro.actos) {
        if (std::find(actos.begin(), actos.end(), a) != actos.end()) continue;
        // The same act on another bale: after the last of the run of that act.
        auto donde = actos.end();
        if (a.DeUnaBala())
            for (auto x = actos.begin(); x != actos.end(); ++x) {
                // The copy takes the new act's bale, so it is equal only if all else that is
                // compared matches. The loop goes on to the end, which leaves `donde` after the
                // last match.
                ActoSalida igual = *x;
                igual.bala = a.bala;
                if (igual == a) donde = x + 1;
            }
        actos.insert(donde, a);
    }
    SumarQuien(otro);
}

// The close that makes a day final in the books is the one seven days later, so re-opening starts
// there and runs to the last close. For day 1 with last close 8 only day 8 is named; with last
// close 10, days 8 to 10. `cierre` must not be earlier than that seventh day, and `acto` comes as
// a phrase without capital or full stop.
std::string QuienReabre(const std::string& acto, vb::Fecha dia, vb::Fecha cierre) {
    const vb::Fecha final = vb::DateAdd("d", 7, vb::DateValue(dia));
    cierre = vb::DateValue(cierre);
    const bool uno = final == cierre;
    return "Solo la Orvania, con el código de apertura que da, puede reabrir " +
           (uno ? "el día " + Dia(final) : "los días del " + Dia(final) + " al " + Dia(cierre)) +
           "; reabierto" + (uno ? "" : "s") + ", " + acto +
           ", haga las hojas que pida el Cierre del Día y vuelva a cerrar " +
           (uno ? "ese día." : "esos días.");
}

// Texto gives nothing for a way without acts, so `quien` is returned by itself and its message is
// not lost.
std::string TextoSalida(const CaminoSalida& camino) {
    return camino.actos.empty() ? camino.quien : camino.Texto();
}

// Says "por este orden" even for a single act, as saving is itself the step that comes after it.
std::string TextoGuardar(const CaminoSalida& camino) {
    if (camino.actos.empty()) return camino.quien;
    return "Para guardarlo, por este orden, " + camino.Frases() + "." +
           (camino.quien.empty() ? "" : " " + camino.quien);
}

}  // namespace vexadat
