/*
 * Loads the current row of the configuration table, just after opening, into a collection keyed by
 * column name, and prepares Qt's translation and fonts. LeerConfiguracionVEXADesmotadora checks
 * the shared connection, then leaves the reading to LeerConfiguracion. PrepararIdiomaYFuentes is
 * independent of both, but needs the application object to exist.
 */
#include "shell/basVEXA.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>

#include "shell/Globales.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "ventanas/ServicioUI.h"

namespace vexa {

bool LeerConfiguracion(ado::Connection& conexion, vb::Coleccion& coleccion, const char* fuente) {
    // Emptied first, so a failed read leaves no values from an earlier one.
    coleccion.Vaciar();
    try {
        ado::Recordset rs;
        try {
            rs.Open("SELECT * FROM Configuracion_VEXA_Desmotadora", conexion, ado::adOpenStatic,
                    ado::adLockReadOnly);
        } catch (const vb::ErrorVB& e) {
            if (e.numero != vb::errores::LlamadaNoValida) throw;
        }
        // Abierto is tested first because the open error let through above can leave the recordset
        // closed.
        if (!rs.Abierto() || (rs.Eof() && rs.Bof())) return false;
        for (long i = 0; i < rs.FieldCount(); ++i) {
            try {
                ado::Field campo = rs.Fields(i);
                vb::Variant valor;
                // Long text is fetched by its actual size; a size of 0 gives empty text without
                // calling GetChunk.
                if (campo.Type() == ado::adLongVarChar)
                    valor = campo.ActualSize() > 0
                                ? vb::Variant(vb::Texto(campo.GetChunk(campo.ActualSize())))
                                : vb::Variant(std::string());
                else if (campo.Value().esNull())
                    valor = vb::Variant(std::string());
                else
                    valor = campo.Value();
                coleccion.Asignar(campo.Name(), std::move(valor));
            } catch (const vb::ErrorVB& e) {
                // An invalid argument skips the column; the reading goes on.
                if (e.numero != vb::errores::LlamadaNoValida) throw;
            }
        }
        rs.Close();
        return true;
    } catch (const vb::ErrorVB& e) {
        // Number and description are kept; only the source changes to the caller's name.
        throw vb::ErrorVB(e.numero, fuente, e.descripcion);
    }
}

bool LeerConfiguracionVEXADesmotadora() {
    if (!ConexionBD) {
        // LeerConfiguracion is not reached on this path, so the old values are dropped here.
        ColConfiguracion.Vaciar();
        throw vb::ErrorVB(3704, "LeerConfiguracionVEXADesmotadora",
                          "No se permite realizar la operación si el objeto está cerrado.");
    }
    return LeerConfiguracion(*ConexionBD, ColConfiguracion, "LeerConfiguracionVEXADesmotadora");
}

bool PrepararIdiomaYFuentes() {
    // The forms were drawn with Tahoma; Liberation Sans (fonts-liberation2) has its metrics' spirit
    // and every machine has it.
    for (const char* f : {"Tahoma", "MS Sans Serif"})
        QFont::insertSubstitution(f, QStringLiteral("Liberation Sans"));
    // Static because Qt keeps a pointer to the installed translator, which must outlive this call.
    static QTranslator traduccion;
    if (!traduccion.load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(&traduccion);
    return true;
}

}  // namespace vexa
