#include "shell/basVEXA.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdint>

#include "datos/CifNif.h"
#include "shell/Globales.h"
#include "shell/frmError.h"
#include "shell/frmLogon.h"
#include "shell/frmVEXAPrincipal.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "ventanas/ServicioUI.h"

namespace vexa {

namespace {

// TipoBD compares with the program's type as a number, also when it is held as the text of one.
bool MismoTipo(const vb::Variant& tipoBD) {
    if (!vb::IsNumeric(tipoBD)) return false;
    return vb::CDbl(tipoBD) == static_cast<double>(TipoPrograma);
}

}  // namespace

bool LeerConfiguracion(ado::Connection& conexion, vb::Coleccion& coleccion, const char* fuente) {
    coleccion.Vaciar();
    try {
        ado::Recordset rs;
        try {
            rs.Open("SELECT * FROM Configuracion_VEXA_Desmotadora", conexion, ado::adOpenStatic,
                    ado::adLockReadOnly);
        } catch (const vb::ErrorVB& e) {
            if (e.numero != vb::errores::LlamadaNoValida) throw;
        }
        if (!rs.Abierto() || (rs.Eof() && rs.Bof())) return false;
        for (long i = 0; i < rs.FieldCount(); ++i) {
            try {
                ado::Field campo = rs.Fields(i);
                vb::Variant valor;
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
        throw vb::ErrorVB(e.numero, fuente, e.descripcion);
    }
}

bool LeerConfiguracionVEXADesmotadora() {
    if (!ConexionBD) {
        ColConfiguracion.Vaciar();
        throw vb::ErrorVB(3704, "LeerConfiguracionVEXADesmotadora",
                          "No se permite realizar la operación si el objeto está cerrado.");
    }
    return LeerConfiguracion(*ConexionBD, ColConfiguracion, "LeerConfiguracionVEXADesmotadora");
}

void Main() {
    // The record classes' CIF/NIF rule shows its refusals through the program's message box.
    vexadat::InstalarAvisoCifNif([](const std::string& mensaje, const std::string& titulo) {
        ventanas::UI().MsgBox(mensaje, ventanas::vbCritical, titulo);
    });

    {
        frmLogon logon;
        logon.ShowModal();
    }
    if (!UsuarioValidado) ventanas::UI().TerminarPrograma(0);

    try {
        // The log-on accepts only users whose PIN fits the 8-bit stamp.
        const std::uint8_t sello = vb::CByte(vb::Variant(oUsuarios->PIN()));
        oUsuarios->UsuarioClase(sello);
        CrearObjetosCompartidos(*ConexionBD, sello);
    } catch (const vb::ErrorVB&) {
        // A record object that cannot be made leaves nothing to work with.
        InformarError("basVEXA", "Main");
        ventanas::UI().TerminarPrograma(1);
    }

    const vb::Variant tipoBD = ColConfiguracion.Obtener("TipoBD");
    if (!MismoTipo(tipoBD)) {
        ventanas::UI().MsgBox("Está intentando ejecutar un programa tipo " + std::to_string(TipoPrograma) +
                                  " sobre una base de datos tipo " + vb::Texto(tipoBD),
                              ventanas::vbOKOnly, ventanas::TituloPrograma);
        ventanas::UI().TerminarPrograma(0);
    }

    AbrirFicheroLog();

    auto* principal = new frmVEXAPrincipal();
    principal->setAttribute(Qt::WA_DeleteOnClose);
    principal->Show();
}

bool PrepararIdiomaYFuentes() {
    // The forms were drawn with Tahoma; Liberation Sans (fonts-liberation2) has its metrics' spirit
    // and every machine has it.
    for (const char* f : {"Tahoma", "MS Sans Serif"})
        QFont::insertSubstitution(f, QStringLiteral("Liberation Sans"));
    static QTranslator traduccion;
    if (!traduccion.load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(&traduccion);
    return true;
}

}  // namespace vexa
