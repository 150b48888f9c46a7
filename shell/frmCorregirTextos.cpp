/*
 * Shows the texts of one row that must be corrected, each in its own box, and stores the clerk's
 * versions in a single call. CorregirTextosGuardados is the way in: it lists the row and any
 * grower lines, and opens a modal window for each one that vexadat::TextosQueCorregir finds texts
 * in. Form_Load fills textos_ and cajas_ in the same order, so one index serves both in
 * cmdAceptar_Click and Caja. guardado_ carries the outcome back to the loop, which stops at the
 * first window left without storing.
 */
#include "shell/frmCorregirTextos.h"

#include <QLabel>
#include <QLineEdit>
#include <map>

#include "ado/ado.h"
#include "shell/Globales.h"
#include "shell/frmError.h"
#include "vb/ErrorVB.h"
#include "vb/Texto.h"
#include "ventanas/CajasDeCampos.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace vexa {

namespace {

// "de" before a record's name, joined to its article as Spanish writes it ("del lote", "de la entrega").
std::string De(const std::string& registro) {
    // With position 0, rfind tests the prefix alone: "el lote 5" loses its first three characters
    // and gives "del lote 5", while "la entrega 00/000005" gives "de la entrega 00/000005".
    return registro.rfind("el ", 0) == 0 ? "del " + registro.substr(3) : "de " + registro;
}

}  // namespace

frmCorregirTextos::frmCorregirTextos(std::string tabla, double id, std::string registro, QWidget* padre)
    : ventanas::Ventana(padre), tabla_(std::move(tabla)), id_(id), registro_(std::move(registro)) {
    setupUi(this);
    setObjectName(NombreVentanaCorregirTextos);
    FijarBotonDefecto(cmdAceptar);
    FijarBotonCancelar(cmdCancelar);
    connect(cmdAceptar, &QPushButton::clicked, this, [this] { cmdAceptar_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { Salir(); });
}

frmCorregirTextos::~frmCorregirTextos() = default;

void frmCorregirTextos::Form_Load() {
    textos_ = vexadat::TextosQueCorregir(*ConexionBD, tabla_, id_);
    std::string texto = registro_;
    // The arithmetic suits only a to z ('l' becomes 'L', as in "La entrega"), so registro must
    // start with a lower-case article.
    if (!texto.empty()) texto[0] = static_cast<char>(texto[0] - 'a' + 'A');
    lblRegistro->setText(ventanas::QTexto(
        texto + (textos_.size() == 1 ? " guarda un texto" : " guarda textos") +
        " que los ficheros de la Orvania no pueden llevar. Aquí se corrigen solo esos textos; nada más " +
        De(registro_) + " cambia."));
    // The cast is unchecked: the form must give fraCampos a grid layout. Each text takes two of
    // its rows, label and box on fila and the stored text below the box, so the second text starts
    // at row 2.
    auto* rejilla = static_cast<QGridLayout*>(fraCampos->layout());
    int fila = 0;
    for (const auto& t : textos_) {
        const std::string columna(t.campo.columna);
        auto* etiqueta = new QLabel(ventanas::QTexto(std::string(t.campo.etiqueta) + " :"), fraCampos);
        etiqueta->setObjectName(ventanas::QTexto("lbl" + columna));
        auto* guardado =
            new QLabel(ventanas::QTexto("Guardado: «" + vexadat::TextoVisible(t.guardado) + "». " + t.motivo),
                       fraCampos);
        guardado->setObjectName(ventanas::QTexto("lblGuardado" + columna));
        guardado->setWordWrap(true);
        auto* caja = new QLineEdit(fraCampos);
        caja->setObjectName(ventanas::QTexto("txt" + columna));
        // Limited as every editor's box, by the gin file's column that "campo" names (LimitarCajas).
        caja->setProperty(ventanas::PropiedadCampo,
                          ventanas::QTexto(std::string(t.campo.tabla) + "." + columna));
        ventanas::PonerTexto(caja, vexadat::TextoPropuesto(t));
        rejilla->addWidget(etiqueta, fila, 0);
        rejilla->addWidget(caja, fila, 1);
        rejilla->addWidget(guardado, fila + 1, 1);
        fila += 2;
        cajas_.push_back(caja);
    }
    ventanas::LimitarCajas(*fraCampos);
}

// Relies on textos_ and cajas_ having the same order and length; before Form_Load both are empty
// and the answer is null.
QLineEdit* frmCorregirTextos::Caja(const std::string& columna) const {
    for (std::size_t i = 0; i < textos_.size(); ++i)
        if (textos_[i].campo.columna == columna) return cajas_[i];
    return nullptr;
}

std::string frmCorregirTextos::PreguntaAlSalir() const {
    return "No se ha guardado ningún texto. ¿Desea cerrar la ventana sin guardarlos?";
}

// Checks every box first and writes afterwards, so one bad text keeps all of them from being
// stored. The first one refused ends the handler with the window still open.
void frmCorregirTextos::cmdAceptar_Click() {
    std::map<std::string, std::string> nuevos;
    for (std::size_t i = 0; i < textos_.size(); ++i) {
        const std::string valor = ventanas::Texto(cajas_[i]);
        // The record's rule, in its words and on its box, before anything is written.
        if (std::string motivo =
                vb::MotivoTextoNoGuardable(valor, textos_[i].largo, textos_[i].campo.etiqueta);
            !motivo.empty())
            return ventanas::RechazarCampo(cajas_[i], motivo);
        nuevos[std::string(textos_[i].campo.columna)] = valor;
    }
    std::string rechazo;
    // A refusal may come back as a sentence or be thrown as ErrorVB; both end in rechazo and are
    // told the same way. The return then skips the log and leaves guardado_ false, so the clerk
    // can amend and try again.
    try {
        rechazo =
            vexadat::GuardarTextosCorregidos(*ConexionBD, tabla_, id_, nuevos, oTerceros->UsuarioClase());
    } catch (const vb::ErrorVB& e) {
        rechazo = e.descripcion;
    }
    if (!rechazo.empty()) {
        ventanas::Avisar(rechazo, ventanas::vbExclamation);
        return;
    }
    // Who corrected what, when, and what it held: the user's log keeps it.
    for (std::size_t i = 0; i < textos_.size(); ++i)
        EscribirLineaLogDe(UsuarioSesion.Codigo,
                           "frmCorregirTextos:cmdAceptar_Click:Texto corregido " + De(registro_) + ", dato " +
                               std::string(textos_[i].campo.etiqueta) + ": guardaba «" +
                               vexadat::TextoVisible(textos_[i].guardado) + "», guarda «" +
                               nuevos[std::string(textos_[i].campo.columna)] + "»",
                           2);
    // Set before Unload because CorregirTextosGuardados reads it as soon as ShowModal returns.
    guardado_ = true;
    SinCambios();
    Unload();
}

namespace {

// A row whose texts the window corrects, as messages name it.
struct FilaConTextos {
    std::string tabla;
    double id;
    std::string registro;
};

// The row, and with a delivery its growers' lines, which its files carry and which change with it.
std::vector<FilaConTextos> FilasDe(const std::string& tabla, double id, const std::string& registro) {
    std::vector<FilaConTextos> filas{{tabla, id, registro}};
    if (tabla != "Entregas") return filas;
    ado::Recordset rs;
    // The LEFT JOIN keeps a line whose grower is not in Terceros; its name columns are then null
    // and it is called just "el cultivador".
    rs.Open(
        "SELECT CE.Id, T.Primer_Apellido_Razon_Social, T.Segundo_Apellido, T.Nombre, T.Cif_Nif FROM "
        "Cultivadores_Entrega AS CE LEFT JOIN Terceros AS T ON T.Id = CE.Id_Tercero_Cultivador WHERE "
        "CE.Id_Entrega = ? ORDER BY CE.Id",
        *ConexionBD, ado::adOpenStatic, ado::adLockReadOnly, {vb::Variant(id)});
    const auto texto = [&](long i) {
        const vb::Variant v = rs.Fields(i).Value();
        return v.esNull() || v.esEmpty() ? std::string() : vb::Trim(vb::Texto(v));
    };
    for (; !rs.Eof(); rs.MoveNext()) {
        std::string quien = "el cultivador";
        // Columns 1 to 3 are the name parts in SELECT order; empty ones are skipped so that no
        // double space appears.
        for (long i = 1; i <= 3; ++i)
            if (const std::string parte = texto(i); !parte.empty()) quien += " " + parte;
        if (const std::string cif = texto(4); !cif.empty()) quien += " (" + cif + ")";
        filas.push_back({"Cultivadores_Entrega", vb::CDbl(rs.Fields(0).Value()), quien + " de " + registro});
    }
    return filas;
}

}  // namespace

bool CorregirTextosGuardados(const std::string& tabla, double id, const std::string& registro,
                             QWidget* padre) {
    bool mostrada = false;
    for (const FilaConTextos& f : FilasDe(tabla, id, registro)) {
        // A row without such texts is passed over and does not end the loop: if the delivery and
        // its second grower line hold some, two windows open and the first line is skipped.
        if (vexadat::TextosQueCorregir(*ConexionBD, f.tabla, f.id).empty()) continue;
        mostrada = true;
        frmCorregirTextos ventana(f.tabla, f.id, f.registro, padre);
        ventana.Load();
        if (ventana.Cargada()) ventana.ShowModal();
        // Left without storing: the rest waits for the next "Modificar".
        if (!ventana.Guardado()) break;
    }
    return mostrada;
}

}  // namespace vexa
