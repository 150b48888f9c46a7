/*
 * Turns fixed numbers into the notices and questions the user sees, and wraps the file dialogs.
 * MostrarMensaje and TextoMensaje both get their entry from TablaMensajes, which looks it up in
 * Tabla, and cut it at its first two bars into icon code, button code and text. Apart from the
 * table stands the notice for a database held locked, which is recognised from the exception
 * itself and has a text of its own. Each box and dialog is reached through ventanas::UI(). The
 * table is built on first use and never changes, so no call depends on an earlier one.
 */
#include "shell/basMensajes.h"

#include <map>

#include <sqlite3.h>

#include "ado/ado.h"
#include "vb/ErrorVB.h"
#include "ventanas/ServicioUI.h"

namespace vexa {

namespace {

// Each entry: icon code ("0" none, "1" information, "2" exclamation, "3" critical, "4" question),
// "|", button code ("1" Yes/No, "2" OK/Cancel, "3" OK), "|", the text. Trailing blanks are part of
// the texts that callers complete on the next line.
const std::map<std::int16_t, const char*>& Tabla() {
    // Built once, on the first call, and shared by all later ones. Each entry needs both bars in
    // place, because MostrarMensaje cuts at them without checking that they were found. A number
    // may stand here just once: a map keeps a single entry per key, so a second one with the same
    // number would be dropped without a word from the compiler. The order of the lines has no
    // effect on the lookup.
    static const std::map<std::int16_t, const char*> tabla = {
        // Numbers the windows cite for cases of their own; each gets a notice in the same style.
        {101,
         "1|3|No se ha podido leer la configuración de la desmotadora. Compruebe que la Base de Datos "
         "elegida es la correcta."},
        {240,
         "1|3|El código ADMIN está reservado al administrador del sistema. Introduzca otro código de "
         "usuario."},
        {241, "1|3|Ya existe un usuario con ese código. Introduzca otro código de usuario."},
        {263,
         "1|3|El usuario seleccionado ya no existe en la Base de Datos. Refresque para ver el estado "
         "actual."},
        {264,
         "1|3|La configuración de impresión seleccionada ya no existe en la Base de Datos. Refresque para "
         "ver el "
         "estado actual."},
        {268,
         "1|3|Se ha producido un error grave en el nivel de transacción de la Base de Datos. El Documento de "
         "Control en el que estuviese trabajando puede no haber sido salvado. La aplicación se apagará."},
        {300,
         "1|3|Se ha producido un error en el nivel de transacción de la Base de Datos. No se ha borrado "
         "ningún "
         "registro."},
        {306,
         "1|3|La hoja seleccionada ya no existe en la Base de Datos. Refresque para ver el estado actual."},
        {460, "1|3|No es posible realizar la operación con los datos indicados."},
        {467, "1|3|No es posible realizar la operación solicitada."},
        {580, "1|3|Sólo puede deshacerse el último Cierre del Día."},

        {102, "1|3|La contraseña introducida no es válida. Inténtelo de nuevo."},
        {103, "1|3|El usuario no existe en el sistema. Por favor, introduzca un usuario válido."},
        {104,
         "4|1|El fichero que pretende crear ya existe en la ubicación elegida, ¿ desea sobreescribir ? "
         "-perderá "
         "los datos que contenga el fichero- "},
        {105, "1|3|No ha podido realizarse el envío."},
        {106, "4|1|¿ Está seguro que desea rehacer el envío asociado al cierre del día "},
        {107,
         "1|3|Esta opción rehace un paquete de envío a SS.CC., y el cierre seleccionado no tiene ninguno "
         "asociado."},
        {108, "1|3|No pudo crearse un nuevo Cierre del Día."},
        {109, "4|1|¿ Está seguro que desea cerrar el día de hoy ?."},
        {201, "1|3|Error al introducir el Tren de Desmotado. Introduzca un número váido."},
        {202, "1|3|Error al introducir la Humedad."},
        {203, "1|3|Error al introducir el Turno de Desmotado."},
        {204, "1|3|Error al introducir el Peso Neto."},
        {205, "1|3|Error al introducir el Número de Bala."},
        {206, "1|3|No se puede crear una Bala si el dia siguiente de creación ya ha sido cerrado."},
        {207, "1|3|Una bala no puede tener fecha de creación anterior a otra de número inferior."},
        {208, "1|3|Error inesperado. La fila a la que intenta acceder ya no existe en la Base de Datos."},
        {209, "1|3|El lote debe tener como mínimo una bala."},
        {210, "1|3|La bala solicitada ya ha sido loteada."},
        {211, "1|3|La bala solicitada no es del mismo tipo que el lote."},
        {212, "1|3|La fecha de creación de la bala no puede ser posterior a la de creación del lote."},
        {213, "4|1|Las balas seleccionadas dejarán de pertenecer al lote, ¿ Desea continuar ?."},
        {214, "1|3|No se permite editar ni borrar una bala ya loteada:"},
        {215, "1|3|No puede editarse ni borrarse una bala si ya está en un listado de balas."},
        {216, "1|3|No existe ninguna bala con esa fecha de creación."},
        {217,
         "1|3|La primera bala de una hoja del Libro de Balas debe ser justamente la posterior a la última de "
         "la "
         "hoja anterior (y si es la primera hoja, la número 1)."},
        {218,
         "1|3|Existen balas con fecha de creación anterior y que no pertenecen a ninguna hoja del Listado de "
         "Balas."},
        {219, "1|3|La bala siguiente ya se encuentra en una hoja del Libro de Balas:"},
        {220, "1|3|Existen Balas con fechas de creación distintas a la del Libro de Balas."},
        {221, "1|3|La bala siguiente no existe:"},
        {222, "1|3|El número mínimo de trenes de desmotado es 1."},
        {265,
         "4|1|Va a ser eliminada la configuración local de acceso a VexaDesmotadora. ¿ Quiere continuar ?"},
        {301, "1|3|No seleccionó ningún elemento."},
        {302, "4|1|Ha solicitado imprimir el o los registros seleccionados. ¿ Desea continuar ?."},
        {303, "4|1|Ha solicitado eliminar el o los registros seleccionados. ¿ Desea continuar ?."},
        {304, "1|3|El directorio indicado no existe. Es necesario que elija un directorio válido."},
        {400, "1|3|Se esperaba un valor numérico."},
        {401, "1|3|Se esperaba un valor tipo fecha (dd/mm/aaaa):"},
        {402, "1|3|Debe introducir un C.I.F. / N.I.F."},
        {403, "1|3|Debe introducir la Razón Social."},
        {404, "1|3|Debe introducir el Primer Apellido."},
        {405, "1|3|Debe introducir el Nombre."},
        {406, "1|3|Debe indicar si se trata de una entrada o una salida de producto."},
        {407,
         "1|3|El dato al que ha intentado acceder ya no está disponible. Refresque para ver el estado actual "
         "de "
         "la base de datos."},
        {408, "1|3|Seleccione el tipo de lote"},
        {409,
         "1|3|No se puede dar de alta un lote cuya fecha de creación sea posterior a otro lote de número "
         "menor."},
        {410, "1|3|Deberá confirmar los datos del lote antes de poder operar con sus balas."},
        {411, "1|3|Ya existe hoja del Libro de Bala con esa fecha o superior para ese tren."},
        {412, "1|3|La fibra producida está recogida en el Libro de Productos de Desmotación"},
        {413, "1|3|Se esperaba un valor de directorio válido: "},
        {500, "3|2|El tercero ya existe."},
        {501, "1|3|El tercero seleccionado no existe o no es Personal Desmotadora."},
        {502, "1|3|El tercero seleccionado no existe o no es Transportista."},
        {503, "1|3|El tercero seleccionado no existe o no es Controlador."},
        {504, "1|3|El tercero seleccionado no existe o no es Cultivador."},
        {581,
         "1|3|No puede borrarse un Cierre del Día si ya fue enviada la información a los SS.CC. de la O.R.V"},
        {587, "4|1|¿ Desea solicitar a la O.R.V. la apertura del día seleccionado ?."},
        {588, "1|3|No ha sido validado el código."},
        {600,
         "1|3|Se ha producido un error grave en el nivel de transacción de la Base de Datos. El último "
         "documento "
         "en el que estuviese trabajando puede no haber sido salvado. La aplicación se apagará."},
        {601, "1|3|No se puede borrar o editar una Entrega cuando existe en una Relación de Entradas."},
        {602,
         "1|3|Ya existe una Hoja del Libro de Contabilidad de Existencias de Algodón Sin Desmotar para esa "
         "fecha."},
        {603, "1|3|Existen apuntes en el libro con fecha anterior y que no pertenecen a ninguna hoja."},
        {604,
         "1|3|No se puede realizar una hoja del libro para una fecha en la que no hubo ni entradas ni "
         "salidas de "
         "producto."},
        {605, "1|3|Error inesperado. La fila a la que intenta acceder ya no existe en la Base de Datos."},
        {606,
         "1|3|La primera entrega de este documento debe ser la inmediatamente posterior a la última del "
         "documento anterior."},
        {607, "1|3|La primera entrega de la Relación de Entradas debe ser la número 1."},
        {608, "1|3|La siguiente entrega ya está incluida en una Relación de Entradas : "},
        {609, "1|3|La siguiente entrega tiene distinta fecha a la del documento que está realizando:"},
        {610,
         "1|3|La siguiente entrega no existe, debe introducirla antes de continuar (ya que no pueden quedar "
         "huecos)."},
        {611,
         "1|3|No puede editar o borrar una Relación de Entrada cuando exista en una Hoja de Libro de "
         "Existencias "
         "de Algodón Sin Desmotar."},
        {612, "1|3|Sólo es posible borrar la última hoja del Libro de Balas."},
        {700, "1|3|No puede editarse o borrarse una Relación de Entradas una vez que el día está cerrado."},
        {701, "1|3|Ya existe una hoja del Libro de Registro de fecha posterior a la indicada."},
        {702, "1|3|Ya existe una hoja del Libro de Registro para la fecha indicada."},
        {703, "1|3|No hay Documentos de Control para el día seleccionado."},
        {704,
         "1|3|Exiten Documentos de Control de fecha anterior que no están recogidos en ninguna hoja del "
         "Libro de "
         "Registro."},
        {705, "1|3|Debe indicar unTipo de Producto"},
        {706,
         "1|3|Debe indicar el Tipo de Operación del Producto : Entrada, Menos Entrada, Salida o Menos "
         "Salida."},
        {707,
         "1|3|Existe ya una Hoja de Libro de Productos de Desmotación para el día y producto seleccionado."},
        {708, "1|3|Debe indicar el Número de Albarán del Asiento."},
        {709, "1|3|El apunte ya está recogido en una Hoja de Libro de Productos de Desmotación."},
        {710,
         "1|3|No se puede borrar o editar un registro que ya pertenece a una Hoja de Libro de Productos o es "
         "un "
         "asiento generado por el Libro de Fibra o de Semillas."},
        {711, "1|3|Debe indicar el Origen de la Bala."},
        {712, "1|3|Ya existe una Hoja de Libro de Contabilidad de Productos para esa fecha y producto."},
        {713, "1|3|Existen apuntes en el libro con fecha anterior y que no pertenecen a ninguna hoja."},
        {714,
         "1|3|No se puede crear una hoja del Libro  Productos Desmotación cuando no hay asientos para ese "
         "día y "
         "producto."},
        {715,
         "1|3|No se puede realizar una hoja del libro para una fecha en la que no hubo ni entradas ni "
         "salidas de "
         "producto."},
        {716,
         "1|3|Ya existe una Hoja del Libro de Contabilidad de Existencias de Algodón Sin Desmotar para esa "
         "fecha."},
        {717, "1|3|Sólo se puede borrar la última hoja del libro."},
        {718, "1|3|Debe idicar la Cantidad del Asiento"},
        {719, "1|3|Debe indicar el Origen del Producto"},
    };
    // Returning a reference is sound because the static map lives until the program ends; no
    // caller pays for a copy of the table.
    return tabla;
}

}  // namespace

// Gives the raw entry, codes included, and leaves it to the caller to decide what a missing number
// means: TextoMensaje turns it into empty text, MostrarMensaje into an error.
std::optional<std::string> TablaMensajes(std::int16_t numero) {
    const auto& t = Tabla();
    // Looked up with find and not with operator[], which a const map does not offer and which
    // would add an empty entry for an unknown number.
    auto i = t.find(numero);
    if (i == t.end()) return std::nullopt;
    // A string of its own, so the callers can search and cut it with the string methods.
    return std::string(i->second);
}

// For callers that want the words without a box: the icon and button codes are skipped, not
// interpreted, and no answer is asked for.
std::string TextoMensaje(std::int16_t numero) {
    const auto entrada = TablaMensajes(numero);
    if (!entrada) return {};
    // The text itself may hold "|": only the first two separate the codes.
    const std::size_t p1 = entrada->find('|');
    // For message 209, "1|3|El lote debe...", p1 is 1 and p2 is 3, so the text starts at position
    // 4.
    const std::size_t p2 = entrada->find('|', p1 + 1);
    // An entry without a second bar is given back whole instead of being cut at a wrong place.
    return p2 == std::string::npos ? *entrada : entrada->substr(p2 + 1);
}

// The cast works on the dynamic type, so a vb::ErrorVB caught as a plain std::exception is still
// recognised; an exception of another type gives a null pointer and false.
bool EsBaseDeDatosOcupada(const std::exception& e) {
    const auto* error = dynamic_cast<const vb::ErrorVB*>(&e);
    // Both number and description must match. The description is compared with the text the data
    // layer itself gives for SQLITE_BUSY, so an error with the same number but another explanation
    // is not taken for a waiting database. If the description is reworded or extended on its way
    // here, this test stops matching.
    return error && error->numero == ado::errores::Bloqueo &&
           error->descripcion == ado::ExplicacionFallo(SQLITE_BUSY);
}

// Shows its fixed text directly and not through the numbered table, so it needs no entry there and
// cannot raise ErrorMensajeInexistente.
void AvisarOtroPuestoEscribiendo(const std::string& resultado) {
    // The blank is added only when there is a `resultado`, so callers pass the sentence without a
    // leading space. The box has a single button, so its answer is not used.
    ventanas::UI().MsgBox(
        std::string(TextoOtroPuestoEscribiendo) + (resultado.empty() ? "" : " " + resultado),
        ventanas::vbExclamation | ventanas::vbOKOnly);
}

// Lets a caller that holds a caught exception, for example from std::current_exception, try this
// explanation first and go on to its usual error handling when the result is false.
bool AvisadoOtroPuestoEscribiendo(std::exception_ptr error, const std::string& resultado) {
    // This test must come first: std::rethrow_exception has undefined behaviour with a null
    // pointer. No error at all counts as "not that failure".
    if (!error) return false;
    try {
        // An exception_ptr cannot be inspected directly; throwing it again and catching it here is
        // the way to reach the object inside. The exception does not leave the function, whatever
        // its type.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        // Any other failure is left for the caller to report, and no box has been shown for it.
        if (!EsBaseDeDatosOcupada(e)) return false;
    } catch (...) {
        // Reached when something not derived from std::exception was thrown, which cannot be the
        // data layer's lock error.
        return false;
    }
    // Called after the try block has ended, so an error raised while showing the box reaches the
    // caller instead of being swallowed by the catch above.
    AvisarOtroPuestoEscribiendo(resultado);
    return true;
}

// Works in three steps: fetch the entry, cut it into its codes and text, and translate the codes
// into the style bits of MsgBox. The caller compares the result with the Respuesta constants of
// the header; with a Yes/No message the answers to expect are RespuestaSi and RespuestaNo.
std::int16_t MostrarMensaje(std::int16_t numero, const std::string& textoExtra) {
    const auto entrada = TablaMensajes(numero);
    // Checked before anything is cut or shown. Number 999, for instance, has no entry, so the
    // error carries "No se encuentra el mensaje número 999." and no box opens.
    if (!entrada)
        throw vb::ErrorVB(ErrorMensajeInexistente, "MostrarMensaje",
                          "No se encuentra el mensaje número " + std::to_string(numero) + ".");
    // The text itself may hold "|": only the first two separate the codes.
    const std::size_t p1 = entrada->find('|');
    // The search starts one place after the first bar; starting at p1 would find the same bar
    // again.
    const std::size_t p2 = entrada->find('|', p1 + 1);
    const std::string icono = entrada->substr(0, p1);
    // The length leaves out both bars. In message 213, "4|1|Las balas...", p1 is 1 and p2 is 3, so
    // the length is 1 and the button code is "1"; the icon code before it is "4".
    const std::string botones = entrada->substr(p1 + 1, p2 - p1 - 1);
    const std::string texto = entrada->substr(p2 + 1);

    // The plain OK box is the starting value, so button code "3" needs no branch of its own, and
    // an unknown button code also ends as OK.
    int estilo = ventanas::vbOKOnly;
    if (botones == "1")
        estilo = ventanas::vbYesNo;
    else if (botones == "2")
        estilo = ventanas::vbOKCancel;
    // The icon is added with |= because the buttons are already in `estilo`; a plain assignment
    // would lose them. Icon code "0" matches no branch and adds nothing. Message 213 ends as
    // vbYesNo, vbQuestion and, through the list below, vbDefaultButton2; message 500, "3|2|", ends
    // as vbOKCancel and vbCritical.
    if (icono == "1")
        estilo |= ventanas::vbInformation;
    else if (icono == "2")
        estilo |= ventanas::vbExclamation;
    else if (icono == "3")
        estilo |= ventanas::vbCritical;
    else if (icono == "4")
        estilo |= ventanas::vbQuestion;

    // Questions whose "Sí" loses data (overwrite, delete, take out) offer "No" as the default answer.
    for (std::int16_t destructivo : {104, 213, 265, 303})
        if (numero == destructivo) estilo |= ventanas::vbDefaultButton2;

    // Line feed before carriage return, also when there is no extra text.
    const std::string prompt = texto + "\n\r" + textoExtra;
    // The button codes are small numbers, 1 to 7, so narrowing the result to 16 bits loses
    // nothing.
    return static_cast<std::int16_t>(ventanas::UI().MsgBox(prompt, estilo));
}

// One function for both dialogs, which take the same arguments; the mode only picks which one is
// opened. It returns a name and does not open, create or write the file itself.
std::string MostrarCuadroDialogo(int modo, const std::string& titulo, const std::string& filtro,
                                 const std::string& carpetaInicial, const std::string& nombrePropuesto) {
    // Refused before the choice below, which has only two outcomes and would treat every mode
    // other than DialogoAbrir as a save.
    if (modo != DialogoAbrir && modo != DialogoGuardar) return {};
    try {
        // `ruta` is optional: it holds a path only when the user confirmed one.
        auto ruta = modo == DialogoAbrir
                        ? ventanas::UI().AbrirFichero(titulo, filtro, carpetaInicial, nombrePropuesto)
                        : ventanas::UI().GuardarFichero(titulo, filtro, carpetaInicial, nombrePropuesto);
        // Cancelling gives the same empty text as a failed dialog or an unknown mode, so callers
        // need a single test, for empty, before using the path.
        return ruta ? ruta->string() : std::string();
    } catch (const vb::ErrorVB&) {
        // A dialog that fails counts as cancelled.
        return {};
    }
}

}  // namespace vexa
