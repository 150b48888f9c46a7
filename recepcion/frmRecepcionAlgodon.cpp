#include "recepcion/frmRecepcionAlgodon.h"

#include <QPushButton>
#include <QToolBar>
#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

#include "Informes/Informes.h"
#include "ado/Transaccion.h"
#include "datos/CargasPorVolver.h"
#include "datos/CultivadoresEntregas.h"
#include "datos/CultivadoresSinSol.h"
#include "datos/Entregas.h"
#include "datos/NumeroEntrega.h"
#include "datos/Terceros.h"
#include "intercambio/basExportacion.h"
#include "recepcion/ExportacionEntregas.h"
#include "recepcion/MoverCargas.h"
#include "recepcion/frmInformesEntregas.h"
#include "recepcion/frmPeticionTransporte.h"
#include "shell/Globales.h"
#include "shell/basCodigosSeguridadImpresos.h"
#include "shell/basDerechos.h"
#include "shell/basImpresion.h"
#include "shell/basMensajes.h"
#include "shell/basRutinas.h"
#include "shell/frmCorregirTextos.h"
#include "shell/frmError.h"
#include "terceros/basTerceros.h"
#include "vb/Conversion.h"
#include "vb/Ficheros.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "ventanas/LeerCaja.h"
#include "ventanas/Rejilla.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace vexa {

std::function<bool(const std::string& modo, double id)> AbrirEditorEntrega;
std::function<std::shared_ptr<informes::Informe>(int, const std::string&, const std::string&,
                                                 const std::string&)>
    InformeEntregasExterno;

namespace {

constexpr const char* NombreVentana = "frmRecepcionAlgodon";
constexpr const char* Titulo = "Recepción de Algodón";
constexpr const char* Refresque =
    " Puede que hayan sido borrados por otro proceso.\rPor favor, refresque la información de pantalla.";

std::string Parte(const vb::Variant& v) {
    return v.esNull() || v.esEmpty() ? std::string() : vb::Trim(vb::Texto(v));
}

}  // namespace

std::string NombreCultivadorLista(const vb::Variant& primerApellido, const vb::Variant& segundoApellido,
                                  const vb::Variant& nombre) {
    const std::string primero = Parte(primerApellido), segundo = Parte(segundoApellido),
                      propio = Parte(nombre);
    if (propio.empty()) return segundo.empty() ? primero : primero + " " + segundo;
    return primero + " " + segundo + "," + propio;
}

frmRecepcionAlgodon::frmRecepcionAlgodon(QWidget* padre) : ventanas::Ventana(padre) {
    setupUi(this);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    DefinicionLista d;
    d.ventana = NombreVentana;
    d.procedimientoCarga = "CargarRejillaRecepcionAlgodon";
    const auto multiple = [](const CamposFila& c) { return CeldaVerdadera(c[0]); };
    d.columnas = {
        {"Id", "Id", 0, vb::Tipo::Double, {"T1.Id"}},
        // The whole number: past 9 999 deliveries of a centre its last four digits repeat.
        {"NumeroPartida",
         "Nº Doc.",
         1500,
         vb::Tipo::String,
         {"T1.Codigo_Centro_Recepcion", "T1.Numero_Entrega"},
         {"Codigo_Centro_Recepcion", "Numero_Entrega"},
         [](const CamposFila& c) {
             return vb::Variant(vb::Texto(ColConfiguracion.Obtener("Codigo_Factoria")) + Parte(c[0]) +
                                Parte(c[1]));
         }},
        {"NumeroSolicitudPagoUnico",
         "Nº Sol. Pago",
         1800,
         vb::Tipo::String,
         {"T1.Entrega_Multiple", "Cultivadores_Entrega.Numero_Solicitud_Pago_Unico"},
         {},
         [multiple](const CamposFila& c) {
             return vb::Variant(multiple(c) ? std::string("Doc. Control Múlt.")
                                            : vexadat::TextoSolicitud(c[1]));
         }},
        {"CifNifCultivador",
         "C.I.F. / N.I.F.",
         1200,
         vb::Tipo::String,
         {"T1.Entrega_Multiple", "Terceros.Cif_Nif"},
         {},
         [multiple](const CamposFila& c) {
             return vb::Variant(multiple(c) ? std::string("Múltiple") : vb::Texto(c[1]));
         }},
        {"NombreRazonSocialCultivador",
         " Nombre / Razón Social Cultivador",
         3800,
         vb::Tipo::String,
         {"T1.Entrega_Multiple", "Terceros.Primer_Apellido_Razon_Social", "Terceros.Segundo_Apellido",
          "Terceros.Nombre"},
         {},
         [multiple](const CamposFila& c) {
             return vb::Variant(multiple(c) ? std::string("Doc. Control Múlt.")
                                            : NombreCultivadorLista(c[1], c[2], c[3]));
         },
         true},
        // Weights, dates and times are written when shown: a long list formats only what is on screen.
        // Text columns still: searched and sorted by the text they show.
        {"PesoNeto",
         "Peso Neto",
         1200,
         vb::Tipo::String,
         {"T1.Peso_Neto"},
         {"T1.Peso_Neto"},
         {},
         false,
         "###,##0"},
        {"Fecha",
         "Fecha",
         1400,
         vb::Tipo::String,
         {"T1.Fecha_Recepcion"},
         {"T1.Fecha_Recepcion"},
         {},
         false,
         "dd/mm/yyyy"},
        {"Hora",
         "Hora",
         800,
         vb::Tipo::String,
         {"T1.Hora_Recepcion"},
         {"T1.Hora_Recepcion"},
         {},
         false,
         "hh:mm"},
        // A yes/no column left empty in every row: the search takes only 0 or 1 for it.
        {"Boleta Anulada", "Boleta Anulada", 0, vb::Tipo::Boolean},
    };
    const auto atender = [this](const char* procedimiento, void (frmRecepcionAlgodon::*accion)()) {
        return [this, procedimiento, accion] {
            Atender(NombreVentana, procedimiento, [&] { (this->*accion)(); });
        };
    };
    d.botones =
        BotonesMantenimiento({.atras = [this] { Unload(); },
                              .ver = atender("AccionVer", &frmRecepcionAlgodon::AccionVer),
                              .anadir = atender("AccionAñadir", &frmRecepcionAlgodon::AccionAñadir),
                              .modificar = atender("AccionModificar", &frmRecepcionAlgodon::AccionModificar),
                              .borrar = [this] { AccionBorrar(); },
                              .imprimir = atender("AccionImprimir", &frmRecepcionAlgodon::AccionImprimir)});
    d.botones[1].necesitaFila = true;  // the list's buttons all wait for rows, "Refrescar" too
    d.botones.push_back({"Informes", "Informes", 48, 0, false, QKeySequence(Qt::ALT | Qt::Key_I),
                         atender("AccionGenerarInforme", &frmRecepcionAlgodon::AccionGenerarInforme)});
    d.botones.push_back({"CargasBorradas", "Cargas borradas", 3, 0, false, QKeySequence(Qt::ALT | Qt::Key_B),
                         atender("AccionCargasBorradas", &frmRecepcionAlgodon::AccionCargasBorradas)});
    d.botones.push_back({"AnexosRepetidos", "Anexos repetidos", 3, 0, false,
                         QKeySequence(Qt::ALT | Qt::Key_X),
                         atender("AccionAnexosRepetidos", &frmRecepcionAlgodon::AccionAnexosRepetidos)});
    // One row per document: a multiple document is shown by its first grower row.
    d.desde = [] {
        return "FROM (Entregas AS T1 INNER JOIN Cultivadores_Entrega ON T1.Id = "
               "Cultivadores_Entrega.Id_Entrega) "
               "INNER JOIN Terceros ON Terceros.Id = Cultivadores_Entrega.Id_Tercero_Cultivador "
               "WHERE Cultivadores_Entrega.Id = (SELECT Min(C.Id) FROM Cultivadores_Entrega AS C "
               "WHERE C.Id_Entrega = T1.Id)";
    };
    d.leerPorPartes = [](const std::string& sql, const std::function<void(vb::Matriz&)>& parte) {
        oEntregas->LeerListaPorPartes(sql, 1000, parte);
    };
    d.orden = &Recordado.ordenEntregas;
    d.ordenPorDefecto = " ORDER BY Codigo_Centro_Recepcion, Numero_Entrega";
    d.busqueda = &Recordado.busquedaEntregas;
    d.ocupadoEnCarga = true;
    lista_ = std::make_unique<MarcoLista>(grdRecepcionAlgodon, tlbRecepcionAlgodon, std::move(d));

    connect(cmdSeleccionarTerceroDesmotadora, &QPushButton::clicked, this, [this] {
        ventanas::Proteger([this] {
            Atender(windowTitle().toStdString(), "cmdSeleccionarTerceroPersonalDesmotadora_Click",
                    [this] { cmdSeleccionarTerceroDesmotadora_Click(); });
        });
    });
    connect(cmdAceptarSolicitud, &QPushButton::clicked, this, [this] {
        ventanas::Proteger([this] {
            Atender(NombreVentana, "cmdAceptarSolicitud_Click", [this] { cmdAceptarSolicitud_Click(); });
        });
    });
    connect(cmdCancelarSolicitud, &QPushButton::clicked, this, [this] { fraFirma->hide(); });
}

frmRecepcionAlgodon::~frmRecepcionAlgodon() = default;

void MostrarRecepcionAlgodon() {
    frmRecepcionAlgodon lista;
    lista.Load();
    if (lista.Cargada()) lista.ShowModal();
}

void frmRecepcionAlgodon::Form_Load() {
    if (!ComprobarDerecho(Derecho::Recepcion)) {
        Unload();
        return;
    }
    move(2, 38);
    fraFirma->hide();
    CargarRejillaRecepcionAlgodon();
}

bool frmRecepcionAlgodon::CargarRejillaRecepcionAlgodon() {
    return lista_->Cargar(lista_->IdActual());
}

std::string frmRecepcionAlgodon::Celda(int fila, const char* columna) const {
    return grdRecepcionAlgodon->TextoCelda(fila, grdRecepcionAlgodon->ColumnaPorNombre(columna));
}

bool frmRecepcionAlgodon::LeerEntrega(double id, const std::string& mensaje) {
    if (oEntregas->LeerPorId(id, false)) return true;
    ventanas::Avisar(mensaje + Refresque, ventanas::vbExclamation);
    return false;
}

std::string TextoAltaEnDiaCerrado(vb::Fecha dia) {
    return vexadat::TextoAltaEnDiaCerrado(dia);
}

std::string TextoEntregaAsentada(const vexadat::AsientoEntrega& asiento) {
    std::string texto =
        "La entrega " + vb::Texto(ColConfiguracion.Obtener("Codigo_Factoria")) + asiento.Entrega + " " +
        asiento.Donde() +
        ": sus kilos y sus cultivadores ya constan en los libros y no pueden modificarse ni anularse. No "
        "se ha guardado ningún cambio.\rPara modificarla:";
    for (const std::string& paso : asiento.Camino({{vexadat::ActoSalida::Tipo::ModificarEntrega}}).Lineas())
        texto += "\r" + paso;
    return texto;
}

void frmRecepcionAlgodon::AccionAñadir() {
    // A new delivery is dated today: on a closed day it is refused before the form is filled.
    const vb::Fecha hoy = vb::DateValue(vb::Now());
    if (DiaCerrado(hoy)) {
        ventanas::Avisar(TextoAltaEnDiaCerrado(hoy), ventanas::vbCritical);
        return;
    }
    oEntregas->LimpiarCampos();
    if (AbrirEditorEntrega && AbrirEditorEntrega(ModoAnadir, 0)) CargarRejillaRecepcionAlgodon();
}

void frmRecepcionAlgodon::AccionVer() {
    const double id = lista_->IdActual();
    if (id == 0 || !LeerEntrega(id, "No se pudo acceder a los datos de la Entrega.")) return;
    if (AbrirEditorEntrega) AbrirEditorEntrega(ModoVer, id);
}

void frmRecepcionAlgodon::AccionModificar() {
    const int fila = grdRecepcionAlgodon->FilaActual();
    const double id = lista_->IdActual();
    if (fila < 0 || id == 0 || !LeerEntrega(id, "No se pudo acceder a los datos del Documento.")) return;
    // Named as every box and way names a delivery, not as the list's column shows it.
    const std::string numero = vexadat::NombreDocumentoEntrega(Celda(fila, "NumeroPartida"));
    // A text the authority's files cannot carry is corrected, alone, where nothing else may change.
    const auto corregirTextos = [&] {
        if (!CorregirTextosGuardados("Entregas", id, "la entrega " + numero, this)) return false;
        CargarRejillaRecepcionAlgodon();
        return true;
    };
    // Today's document is the one typed today, whatever day it bears.
    if (!oEntregas->LeerBaja(id).DeHoy) {
        if (corregirTextos()) return;
        ventanas::Avisar("El documento Nº. " + numero +
                             ".\rNo se puede modificar ni editar porque la fecha de "
                             "creación del documento es distinta a la fecha actual del sistema.",
                         ventanas::vbExclamation);
        return;
    }
    if (oEntregas->IdRelacionEntrada() != 0) {
        if (corregirTextos()) return;
        ventanas::Avisar("Existen Anexos superiores asociados al Documento Nº. " + numero +
                             ".\rNo se puede modificar ni editar.",
                         ventanas::vbExclamation);
        return;
    }
    // Today's too: the editor keeps its growers' stored region and application, which it does not show,
    // and its save would refuse them without the clerk seeing what.
    if (corregirTextos()) return;
    if (AbrirEditorEntrega && AbrirEditorEntrega(ModoModificar, id)) CargarRejillaRecepcionAlgodon();
}

namespace {

const std::string kDiaCerradoBaja = "El día está cerrado. No se procesará la baja solicitada.";

// Why delivery `b` (document `documento` of the list) cannot be deleted, with its way; empty when it can.
// What the books hold decides, not the day it was typed: a delivery on no register sheet, in no closed
// day and in no package sent can go, once the clerk is told what it leaves. A booked one is freed by the
// books' own way, the deletion asked again in its place.
std::string NegativaBaja(const vexadat::BajaEntrega& b, const std::string& documento) {
    const std::string numero = vexadat::NombreDocumentoEntrega(documento);
    // A package that is not the last: only the authority, said before any act.
    if (!b.Asiento.Asentada() || (b.PaqueteEntregas != 0 && !b.PaqueteUltimo)) return b.Negativa();
    const vexadat::CaminoSalida camino = b.Camino();
    // Named as its way names it, so the box calls it one way throughout.
    std::string texto = (b.Asiento.EnHojaRegistro ? "Existen Anexos superiores asociados al Documento Nº. " +
                                                        (b.Entrega.empty() ? numero : b.Entrega) +
                                                        ".\rNo se procesará la baja solicitada."
                                                  : kDiaCerradoBaja) +
                        (camino.actos.empty() ? "" : "\rPara borrarla:");
    for (const std::string& paso : camino.Lineas()) texto += "\r" + paso;
    return texto;
}

void AvisarNegativaBaja(const std::string& negativa) {
    ventanas::Avisar(negativa,
                     negativa.starts_with(kDiaCerradoBaja) ? ventanas::vbCritical : ventanas::vbExclamation);
}

}  // namespace

int frmRecepcionAlgodon::BorrarDocumento(double id, const std::string& numero, bool anotar) {
    const std::string nombre = vexadat::NombreDocumentoEntrega(numero);
    if (!oEntregas->LeerPorId(id, false)) {
        ventanas::Avisar("No se pudo acceder a los datos del Documento Nº. " + nombre + "." + Refresque,
                         ventanas::vbExclamation);
        return 0;
    }
    const auto negativa = [&](const vexadat::BajaEntrega& b) { return NegativaBaja(b, numero); };
    const vexadat::BajaEntrega antes = oEntregas->LeerBaja(id);
    if (const std::string n = negativa(antes); !n.empty()) {
        AvisarNegativaBaja(n);
        return -1;
    }
    const std::string pregunta = antes.Pregunta(anotar);
    if (!pregunta.empty() &&
        ventanas::UI().MsgBox(pregunta, ventanas::vbYesNo | ventanas::vbQuestion |
                                            ventanas::vbDefaultButton2) != ventanas::vbYes)
        return 0;
    // Checked again under the write lock (another workstation may have put the delivery on a register
    // sheet, closed the day or stored a later number meanwhile); any refusal is told once the
    // transaction has rolled back.
    std::string rechazo;
    {
        ado::Transaccion t(*ConexionBD);
        if (t.Nivel() != 1) TerminarPorNivelTransaccion();
        const vexadat::BajaEntrega baja = oEntregas->LeerBaja(id);
        if (!oEntregas->LeerPorId(id, false))
            rechazo = "No se pudo acceder a los datos del Documento Nº. " + nombre + "." + Refresque;
        else if (rechazo = negativa(baja); rechazo.empty() && baja.Pregunta(anotar) != pregunta)
            rechazo =
                "Otro puesto ha cambiado la numeración del centro mientras se preguntaba. No se "
                "procesará la baja solicitada; vuelva a intentarlo.";
        if (rechazo.empty()) {
            oCultivadoresEntregas->LimpiarCampos();
            oCultivadoresEntregas->IdEntrega(id);
            // Kept before its growers go: they name it.
            if (anotar) oEntregas->AnotarBorrada(id);
            oCultivadoresEntregas->BorrarCultivadores(false);
            oEntregas->Borrar(false);
            oCultivadoresSinSol->EjecutarSQL("DELETE FROM Cultivadores_Sin_Solicitud WHERE Id_Entrega = " +
                                             IdSql(id));
            t.Confirmar();
        }
    }
    if (!rechazo.empty()) {
        ventanas::Avisar(rechazo, ventanas::vbExclamation);
        return -1;
    }
    return 1;
}

void frmRecepcionAlgodon::AccionBorrar() {
    if (!ComprobarDerecho(Derecho::Recepcion)) return;
    std::vector<int> filas = lista_->FilasSeleccionadas();
    if (filas.empty()) {
        ventanas::Avisar("Por favor, seleccione las filas de la rejilla que desea borrar.");
        return;
    }
    struct Documento {
        double id;
        std::string numero;
    };
    std::vector<Documento> documentos;
    for (int f : filas) documentos.push_back({vb::Val(Celda(f, "Id")), Celda(f, "NumeroPartida")});
    // The last of a run goes first: deleting the run from its end leaves no hole to ask about.
    std::stable_sort(documentos.begin(), documentos.end(),
                     [](const Documento& a, const Documento& b) { return a.numero > b.numero; });
    // One the books or a package hold is refused, with its way, before anything is asked: deleting the
    // others changes neither. Each deletion asks again under its own write lock.
    std::optional<vexadat::BajaEntrega> unica;
    for (const Documento& doc : documentos) {
        const vexadat::BajaEntrega baja = oEntregas->LeerBaja(doc.id);
        if (const std::string negativa = NegativaBaja(baja, doc.numero); !negativa.empty()) {
            AvisarNegativaBaja(negativa);
            return;
        }
        if (documentos.size() == 1) unica = baja;
    }
    if (ventanas::UI().MsgBox("Se borrará(n) " + std::to_string(filas.size()) +
                                  " Entrega(s).\r¿Está seguro de que desea continuar?",
                              ventanas::vbYesNo | ventanas::vbInformation | ventanas::vbDefaultButton2) !=
        ventanas::vbYes)
        return;
    // A load deleted to make room for one of an earlier day, or to correct its number, comes back with its
    // own papers: kept, its quality document is proposed when it is typed again, and every refusal of a
    // delivery of an earlier day names it until then.
    const bool una = filas.size() == 1;
    const std::string volver =
        std::string(una ? "¿Va a volver a dar de alta con otro número la entrega que borra"
                        : "¿Va a volver a dar de alta con otros números las entregas que borra") +
        " (para hacer sitio a una entrega de un día anterior, o para corregir su número)?\rSi es así, pulse "
        "Sí: se guardarán " +
        (una ? "" : "de cada una ") +
        "su fecha, su cultivador, sus kilos y su Nº de Documento Calidad (Anexo 2), que se le propondrá al "
        "darla de alta de nuevo.\rSi " +
        (una ? "la borra" : "las borra") + " del todo, pulse No." + TextoRespuestaDelCamino(una);
    const bool anotar = ventanas::UI().MsgBox(volver, ventanas::vbYesNo | ventanas::vbQuestion |
                                                          ventanas::vbDefaultButton2) == ventanas::vbYes;
    std::vector<std::string> borrados;
    bool parado = false;
    for (const Documento& doc : documentos) {
        int resultado = 0;
        const bool bien = Atender(NombreVentana, "AccionBorrar",
                                  [&] { resultado = BorrarDocumento(doc.id, doc.numero, anotar); });
        if (bien && resultado == 1) borrados.push_back(doc.numero);
        if (bien && resultado < 0) {
            parado = true;
            break;
        }
    }
    if (borrados.empty()) return;
    // A refusal after some deletions still reloads and names the documents that are gone.
    CargarRejillaRecepcionAlgodon();
    std::string mensaje = std::to_string(borrados.size()) + " Documento(s) borrado(s).";
    // Gin, centre and six digits in the list; named in the box as the questions and the move name them.
    std::string lista;
    for (const auto& n : borrados) lista += (lista.empty() ? "" : ", ") + vexadat::NombreDocumentoEntrega(n);
    if (parado) mensaje += "\r" + lista;
    // A control document already handed over stays in the grower's hands: the clerk withdraws it.
    mensaje += borrados.size() == 1
                   ? "\rRetire su documento de control, el Nº " + lista + ", que deja de valer."
                   : "\rRetire sus documentos de control, que dejan de valer: " + lista + ".";
    // Deleted for good from the middle of their centre's numbers: the way's next act is the program's,
    // the later ones moved back whole, offered here; a later one only the authority can renumber stays.
    // One deleted: its own way says so. Several: a move per run of deleted numbers that loads follow,
    // the last run first, all in one write.
    std::vector<vexadat::ActoSalida> mover;
    if (!anotar && unica && borrados.size() == 1) {
        for (const vexadat::ActoSalida& a : unica->Camino().actos)
            if (a.tipo == vexadat::ActoSalida::Tipo::MoverEntregas) mover.push_back(a);
    } else if (!anotar && borrados.size() > 1) {
        // Gin, centre and six digits: the list's document number.
        std::map<std::string, std::vector<double>> porCentro;
        for (const std::string& n : borrados) porCentro[n.substr(0, 4)].push_back(vb::Val(n.substr(4)));
        Atender(NombreVentana, "AccionBorrar", [&] {
            for (const auto& [centro, numeros] : porCentro)
                for (vexadat::ActoSalida& a : vexadat::MoverParaCerrarHuecos(*ConexionBD, centro.substr(0, 2),
                                                                             centro.substr(2, 2), numeros))
                    mover.push_back(std::move(a));
        });
    }
    if (mover.empty()) {
        ventanas::Avisar(mensaje);
        return;
    }
    if (ventanas::UI().MsgBox(
            mensaje +
                (borrados.size() == 1 ? "\rFalta ahora su número en la numeración de su centro."
                                      : "\rFaltan ahora sus números en la numeración de su centro.") +
                PreguntaMoverEntregas(mover),
            ventanas::vbYesNo | ventanas::vbQuestion) != ventanas::vbYes)
        return;
    Atender(NombreVentana, "AccionBorrar", [&] { MoverEntregasEnTransaccion(mover); });
    CargarRejillaRecepcionAlgodon();
}

void frmRecepcionAlgodon::AccionImprimir() {
    std::vector<int> filas = lista_->FilasSeleccionadas();
    if (filas.empty() && grdRecepcionAlgodon->FilaActual() >= 0)
        filas.push_back(grdRecepcionAlgodon->FilaActual());
    if (filas.empty()) return;
    if (MostrarMensaje(302, std::to_string(filas.size()) + " registro(s) de Entregas.") != ventanas::vbYes)
        return;
    std::vector<std::pair<double, bool>> documentos;
    for (int f : filas)
        documentos.emplace_back(vb::Val(Celda(f, "Id")), Celda(f, "CifNifCultivador") == "Múltiple");
    TandaImpresion tanda;
    for (const auto& [id, multiple] : documentos)
        if (!ImprimirControlEntrega(id, multiple)) return;
}

bool ImprimirControlEntrega(double id, bool multiple) {
    // The company's CIF/NIF is printed on the document and goes into its security code.
    const vexadat::Lista cif =
        oEntregas->LeerLista("SELECT Cif_Nif_Empresa FROM Configuracion_VEXA_Desmotadora");
    if (!cif || vb::Trim(vb::Texto((*cif)(0, 0))).empty()) {
        ventanas::Avisar(TextoSinCifEmpresa, ventanas::vbExclamation);
        return false;
    }
    const std::string codigo = CodigoSeguridadDocumentoRecepcion(id);
    std::shared_ptr<informes::Informe> informe;
    if (multiple)
        informe = oInformesGlobal->DocumentoRecepcionMultiple(id, codigo);
    else
        informe = oInformesGlobal->DocumentoRecepcion(id, codigo);
    ImprimirDocumento(std::move(informe), impresos::DocumentoControl);
    return true;
}

void frmRecepcionAlgodon::AccionGenerarInforme() {
    frmInformesEntregas eleccion(this);
    eleccion.ShowModal();
    const int tipo = eleccion.TipoInforme;
    switch (tipo) {
        case 1: {
            // The transport window prints each vehicle it accepts; closing it prints nothing more.
            frmPeticionTransporte transporte(this);
            transporte.ShowModal();
            break;
        }
        case 3:
            ImprimirDocumento(std::shared_ptr<informes::Informe>(oInformesGlobal->TarasAnomalas()),
                              impresos::Listados);
            break;
        case 4:
            if (eleccion.FechaEntregasControlador.empty())
                ventanas::Avisar("Debe introducir la fecha para la que desea exportar las entregas.");
            else
                ExportarEntregasFecha(vb::Format(
                    vb::Variant(vb::CDate(vb::Variant(eleccion.FechaEntregasControlador))), "dd/mm/yyyy"));
            break;
        case 2:
            if (InformeEntregasExterno)
                if (auto informe = InformeEntregasExterno(2, {}, {}, {}))
                    ImprimirDocumento(std::move(informe), impresos::Listados);
            break;
        case 5:
        case 6:
            tipoAnexo_ = tipo;
            fraFirma->show();
            break;
        default:
            break;
    }
}

void frmRecepcionAlgodon::cmdSeleccionarTerceroDesmotadora_Click() {
    const auto elegidos =
        ElegirTerceros(RolTercero::PersonalDesmotadora, false, "Seleccionar Tercero Personal Desmotadora",
                       ventanas::Texto(txtCifNifTerceroDesmotadora));
    if (!elegidos || elegidos->empty()) return;
    ventanas::PonerTexto(txtCifNifTerceroDesmotadora, elegidos->front().CifNif);
    ventanas::PonerTexto(txtNombreRazonSocialTerceroDesmotadora, elegidos->front().Nombre);
}

void frmRecepcionAlgodon::cmdAceptarSolicitud_Click() {
    const std::string cif = vb::UCase(vb::Trim(ventanas::Texto(txtCifNifTerceroDesmotadora)));
    if (cif.empty()) {
        ventanas::Avisar(
            "Debe seleccionar un Tercero Representante de la Desmotadora antes de imprimir el Informe.");
        return;
    }
    // An official annex is signed by a known member of the gin's staff: the typed CIF/NIF is looked
    // up, and the annex prints the name stored with it.
    const vexadat::Lista l =
        oTerceros->LeerLista("SELECT Id, Es_Personal_Desmotadora FROM Terceros WHERE Cif_Nif = " +
                             ado::SqlTexto(std::string_view(cif)));
    if (!l || l->Filas() == 0) {
        ventanas::RechazarCampo(txtCifNifTerceroDesmotadora,
                                "El Tercero introducido no existe, por favor, revise el Cif/Nif introducido");
        return;
    }
    if (!vb::CBool((*l)(1, 0))) {
        ventanas::RechazarCampo(txtCifNifTerceroDesmotadora,
                                "El tercero indicado no es personal de la desmotadora");
        return;
    }
    oTerceros->LeerFila("Id = " + IdSql(vb::CDbl((*l)(0, 0))), true);
    ventanas::PonerTexto(txtCifNifTerceroDesmotadora, oTerceros->CifNif());
    ventanas::PonerTexto(txtNombreRazonSocialTerceroDesmotadora, NombreTercero(true));
    const std::string codigo = CodigoSeguridadCertificadoKgs();
    if (!InformeEntregasExterno) return;
    if (auto informe =
            InformeEntregasExterno(tipoAnexo_ == 6 ? 6 : 5, oTerceros->CifNif(),
                                   ventanas::Texto(txtNombreRazonSocialTerceroDesmotadora), codigo))
        ImprimirDocumento(std::move(informe), impresos::AnexoFinCampana);
}

std::string frmRecepcionAlgodon::FicheroEntregasFecha(const vb::Fecha& fecha) {
    std::string carpeta = vb::Texto(ColConfiguracion.Obtener("Directorio_FicherosIMPEXP"));
    while (!carpeta.empty() && (carpeta.back() == '/' || carpeta.back() == '\\')) carpeta.pop_back();
    return carpeta + "/Entregas_Desm_" + vb::Texto(ColConfiguracion.Obtener("Codigo_Factoria")) + "_Fecha_" +
           vb::Format(vb::Variant(fecha), "ddmmyyyy") + ".xlsx";
}

void frmRecepcionAlgodon::ExportarEntregasFecha(const std::string& fecha) {
    const vb::Fecha dia = vb::CDate(vb::Variant(fecha));
    std::vector<FilaExportacionEntregas> filas;
    {
        ventanas::Ocupado o;
        filas = LeerEntregasFecha(dia, Recordado.ordenEntregas);
    }
    if (filas.empty()) {
        ventanas::Avisar("No hay entregas para la fecha introducida.");
        return;
    }
    const std::string ruta = FicheroEntregasFecha(dia);
    if (std::filesystem::exists(ruta) && MostrarMensaje(104, ruta) != ventanas::vbYes) return;
    try {
        ventanas::Ocupado o;
        EscribirEntregasFecha(ruta, filas);
    } catch (const vb::ErrorVB& e) {
        // A disk full or a folder not writable is told with the file, the folder and the reason.
        if (!vb::EsErrorDeFichero(e.numero)) throw;
        ventanas::Avisar(e.descripcion, ventanas::vbCritical);
        return;
    }
    const std::filesystem::path escrito(ruta);
    ventanas::UI().MsgBox("El fichero " + escrito.filename().string() +
                              " se ha generado correctamente en la carpeta " +
                              escrito.parent_path().string() + ".",
                          ventanas::vbOKOnly);
}

}  // namespace vexa
