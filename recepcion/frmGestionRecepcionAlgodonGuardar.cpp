// The save of the delivery editor: the ordered checks of each path and one transaction that writes the
// delivery with its growers rows; a new delivery's checks run inside that transaction.
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "datos/NumeroEntrega.h"
#include "recepcion/AyudasRecepcion.h"
#include "recepcion/CupoContratos.h"
#include "recepcion/MoverCargas.h"
#include "recepcion/frmGestionRecepcionAlgodon.h"
#include "recepcion/frmRecepcionAlgodon.h"
#include "shell/Globales.h"
#include "shell/basCifNif.h"
#include "shell/basCombos.h"
#include "shell/basDerechos.h"
#include "shell/basImpresion.h"
#include "shell/basMensajes.h"
#include "shell/basRutinas.h"
#include "shell/basTerceroRecordado.h"
#include "shell/basTraductores.h"
#include "shell/frmError.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "ventanas/LeerCaja.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace vexa {

namespace {

using namespace recepcion;
using ventanas::Texto;

constexpr const char* TextoFaltaSegundoContrato =
    "Es obligatorio indicar un segundo contrato si tiene marcado el check de Contrato múltiple.";
// The words of a new delivery's required boxes, checked before its transaction and again inside it.
constexpr const char* TextoFaltaBruto = "Debe indicar el Peso Bruto del Documento de Control.";
constexpr const char* TextoFaltaProcedencia = "Es obligatorio indicar el código de Procedencia del Algodón.";
constexpr const char* TextoFaltaTara = "Debe indicar la Tara del Vehículo.";
constexpr const char* TextoFaltaContratos =
    "Es obligatorio indicar más de un contrato asociado al Productor.";
constexpr const char* TextoFaltaCultivador = "Debe indicar Tercero Cultivador.";
constexpr const char* TextoFaltaDocumentoCalidad =
    "Debe indicar el número del Documento de Determinación de la Calidad (Anexo 2)";
constexpr const char* TextoFaltaHora = "Debe indicar la hora de recepción del Documento de Control.";
constexpr const char* TextoFaltaMatricula =
    "Debe indicar la Matrícula del Vehículo que recepciona el algodón.";
constexpr const char* TextoFaltaPersonal = "Debe indicar un Tercero firmante : Personal Desmotadora.";
constexpr const char* TextoFaltaFirmanteCalidad =
    "Debe indicar un Tercero firmante : Firmante Control de Calidad.";
constexpr const char* TextoFaltaTransportista = "Debe indicar Tercero Transportista.";
constexpr const char* NumeroEntregaCampo = "Nº Doc. Control";
constexpr const char* FechaCampo = "Fecha";

std::string TextoFaltaPorcentaje(const std::string& nombre) {
    return "Debe indicar el porcentaje de " + nombre +
           " correspondiente al Documento de Control de Algodón sin Desmotar.";
}

// A box given the normalised form of what it shows: left alone when it already shows it, so a save
// lays out no text that did not change.
void PonerNormalizado(QLineEdit* w, const std::string& texto) {
    if (Texto(w) != texto) ventanas::PonerTexto(w, texto);
}
// Kilos the code itself wrote into a box (the net and the contract split), or 0 when it is empty.
double Numero(const std::string& t) {
    return ventanas::NumeroTecleado(t).value_or(0);
}
// A kind "A" delivery's required percentage (`nombre`: "Humedad", "Impurezas") as typed ("12,5" or
// "12.5"), normalised "##0.0#" into the box; nothing, after the message, when missing or not a number.
std::optional<double> Porcentaje(QLineEdit* w, const std::string& nombre) {
    if (Vacio(w)) {
        Informar(TextoFaltaPorcentaje(nombre));
        EnfocarYSeleccionar(w);
        return std::nullopt;
    }
    const auto v = ventanas::LeerNumero(w, nombre + " (%)");
    if (v) PonerNormalizado(w, vb::Format(vb::Variant(*v), "##0.0#"));
    return v;
}
// The kilos typed for a contract: a whole number, told by name when it does not read.
std::optional<double> KilosContrato(QLineEdit* w, std::string_view campo) {
    return ventanas::LeerNumero(w, campo, ReglaKilos);
}

// The first refusal of the contracts of a grower's share (see NegativaTitularContrato), or empty.
std::string NegativaContratos(double idCultivador, const std::string& contrato1,
                              const std::string& contrato2) {
    const std::string negativa = NegativaTitularContrato(contrato1, idCultivador, 1);
    return negativa.empty() ? NegativaTitularContrato(contrato2, idCultivador, 2) : negativa;
}

// A party's Id and three roles by CIF/NIF.
constexpr const char* SqlTerceroPorCif =
    "SELECT Id, Es_Cultivador, Es_Transportista, Es_Personal_Desmotadora FROM Terceros WHERE Cif_Nif = ?";
// A grower as the save reads him: those columns, the community and application number of his own row,
// then the Id and number of his aid application (Null without one); by `condicion` on T.
std::string SqlCultivador(const char* condicion) {
    return std::string(
               "SELECT T.Id, T.Es_Cultivador, T.Es_Transportista, T.Es_Personal_Desmotadora, "
               "T.Numero_Comunidad_Autonoma, T.Numero_Solicitud_Pago_Unico, S.Id, "
               "S.Numero_Solicitud_Pago_Unico FROM Terceros AS T LEFT JOIN Solicitudes_Terceros AS S "
               "ON S.Cif_Nif = T.Cif_Nif WHERE ") +
           condicion;
}

// A new growers row of delivery `idEntrega` from one grower of a multiple delivery.
void PonerCultivador(vexadat::CultivadoresEntregas& c, const CultivadorEntrega& f, double idEntrega) {
    c.LimpiarCampos();
    c.IdEntrega(idEntrega);
    c.IdTerceroCultivador(f.IdTercero);
    c.IdTerceroAutorizado(f.IdAutorizado);
    c.PesoNeto(vb::CLng(vb::Variant(f.PesoNeto)));
    c.Contrato1(f.Contrato1);
    c.KilosContrato1(f.KilosContrato1);
    c.Contrato2(f.Contrato2);
    c.KilosContrato2(vexadat::SinContrato(vb::Variant(f.Contrato2)) ? 0 : f.KilosContrato2);
}

}  // namespace

// The boxes of a new delivery's save while its transaction is open, where none may be shown: a message
// is kept, in order, to be shown once the transaction has ended; a question takes the answer the clerk
// gave it earlier in this save or, unanswered, ends the attempt (with the answer that goes no further)
// to be asked once the transaction is gone. Anything else goes to the service it stands before.
class AvisosDiferidos : public ventanas::ServicioUI {
public:
    using Pregunta = std::pair<std::string, int>;
    explicit AvisosDiferidos(const std::map<Pregunta, int>& respuestas)
        : previo_(ventanas::UIEnUso()), respuestas_(respuestas) {}
    const std::shared_ptr<ventanas::ServicioUI>& Previo() const { return previo_; }
    const std::optional<Pregunta>& Pendiente() const { return pendiente_; }
    // The messages kept, through the service this one stood before.
    void Mostrar() {
        for (const auto& [texto, estilo] : std::exchange(avisos_, {})) previo_->MsgBox(texto, estilo);
    }

    int MsgBox(const std::string& prompt, int estilo) override {
        if (pendiente_) return ventanas::ResultadoAlCerrar(estilo);
        if (ventanas::BotonesDeEstilo(estilo).size() == 1) {
            avisos_.emplace_back(prompt, estilo);
            return ventanas::vbOK;
        }
        if (const auto r = respuestas_.find({prompt, estilo}); r != respuestas_.end()) return r->second;
        pendiente_ = Pregunta{prompt, estilo};
        avisos_.clear();
        return ventanas::ResultadoAlCerrar(estilo);
    }
    std::optional<std::string> InputBox(const std::string& prompt, const std::string& titulo,
                                        const std::string& porDefecto) override {
        return previo_->InputBox(prompt, titulo, porDefecto);
    }
    std::optional<std::filesystem::path> AbrirFichero(const std::string& titulo, const std::string& filtro,
                                                      const std::string& carpeta,
                                                      const std::string& nombre) override {
        return previo_->AbrirFichero(titulo, filtro, carpeta, nombre);
    }
    std::optional<std::filesystem::path> GuardarFichero(const std::string& titulo, const std::string& filtro,
                                                        const std::string& carpeta,
                                                        const std::string& nombre) override {
        return previo_->GuardarFichero(titulo, filtro, carpeta, nombre);
    }
    std::optional<std::filesystem::path> ElegirCarpeta(const std::string& titulo,
                                                       const std::string& carpeta) override {
        return previo_->ElegirCarpeta(titulo, carpeta);
    }
    bool PropiedadesImpresora(QPrinter& impresora) override {
        return previo_->PropiedadesImpresora(impresora);
    }
    int MostrarModal(QDialog& ventana) override { return previo_->MostrarModal(ventana); }
    void CursorOcupado(bool ocupado) override { previo_->CursorOcupado(ocupado); }
    bool CursorEstaOcupado() const override { return previo_->CursorEstaOcupado(); }
    [[noreturn]] void TerminarPrograma(int codigo) override { previo_->TerminarPrograma(codigo); }
    void ErrorNoAtendido(std::exception_ptr error) override { previo_->ErrorNoAtendido(std::move(error)); }

private:
    std::shared_ptr<ventanas::ServicioUI> previo_;
    const std::map<Pregunta, int>& respuestas_;
    std::optional<Pregunta> pendiente_;
    std::vector<Pregunta> avisos_;
};

long frmGestionRecepcionAlgodon::SumaPesosCultivadores() const {
    if (!CultivadoresEntregaModificados || !CultivadoresEntrega) return oEntregas->PesoNeto();
    long suma = 0;
    for (const CultivadorEntrega& c : *CultivadoresEntrega) suma += vb::CLng(vb::Variant(c.PesoNeto));
    return suma;
}

bool frmGestionRecepcionAlgodon::ExistenTarasAnomalas(long tara, long margen, const std::string& tractor,
                                                      const std::string& contenedor,
                                                      const std::string& jaula) {
    // Only a new delivery is asked about its vehicle's earlier tares.
    if (ModoGestionRecepcion == ModoRecepcionModificar) return false;
    // An empty container or cage box also meets a row an older build stored without a value there.
    // Each stored form is a branch of its own, so that every branch seeks the vehicle index on all
    // three columns instead of reading every delivery of the tractor.
    const auto formas = [](const std::string& valor) {
        std::vector<vb::Variant> f{vb::Variant(valor)};
        if (vb::Trim(valor).empty()) f.emplace_back();
        return f;
    };
    std::string sql;
    std::vector<vb::Variant> parametros;
    for (const vb::Variant& c : formas(contenedor))
        for (const vb::Variant& j : formas(jaula)) {
            if (!sql.empty()) sql += " UNION ALL ";
            sql +=
                "SELECT Numero_Entrega,Fecha_Recepcion,Peso_Bruto,Peso_Neto,Tara_Vehiculo FROM Entregas "
                "WHERE "
                "Matricula_Vehiculo_Traccion = ? AND Matricula_Contenedor IS ? AND Identificador_Jaula IS ? "
                "AND ABS(? - Tara_Vehiculo) > ?";
            parametros.insert(parametros.end(), {vb::Variant(tractor), c, j, vb::Variant(double(tara)),
                                                 vb::Variant(double(margen))});
        }
    // The first delivery found is the question's example: one row is enough, however many the
    // vehicle has.
    sql += " LIMIT 1";
    const vexadat::Lista l = oEntregas->LeerLista(sql, parametros);
    if (!HayFilas(l)) return false;
    entregaEjemploTara_ = Config("Codigo_Factoria") + vb::Texto((*l)(0, 0));
    return true;
}

bool frmGestionRecepcionAlgodon::NumeroTomado(const std::string& centro, const std::string& numero) {
    // The record class's own look-up: a number found free under the save's lock is not read again by
    // the insert that follows.
    return oEntregas->NumeroTomado(centro, numero);
}

void frmGestionRecepcionAlgodon::AccionGuardar() {
    if (!ComprobarDerecho(Derecho::Recepcion)) return;
    rolesLeidos_.clear();
    if (ModoGestionRecepcion == ModoRecepcionAnadir)
        GuardarAñadir();
    else if (ModoGestionRecepcion == ModoRecepcionModificar)
        GuardarModificar();
}

// The gin-staff signer, the carrier and the quality signer resolved from their CIF/NIF boxes.
bool frmGestionRecepcionAlgodon::ComprobarFirmantes(bool transportistaAntesQueCalidad) {
    vexadat::Entregas& e = *oEntregas;
    auto firmante = [this](QLineEdit* caja, QWidget* boton, const char* faltaTexto, const char* rol,
                           const char* noEsTexto, double& id) {
        if (Vacio(caja)) {
            Informar(faltaTexto);
            Enfocar(boton);
            return false;
        }
        id = IdTerceroConRol(Texto(caja), rol);
        if (id == 0) {
            Informar(noEsTexto);
            Enfocar(boton);
            return false;
        }
        return true;
    };
    double personal = 0, calidad = 0, transportista = 0;
    auto pasoPersonal = [&] {
        return firmante(txtCifNifPersonalDesmotadora, cmdSeleccionarTerceroPersonalDesmotadora,
                        TextoFaltaPersonal, "Es_Personal_Desmotadora",
                        "El tercero indicado no es personal de la desmotadora", personal);
    };
    auto pasoCalidad = [&] {
        return firmante(txtCifNifContCalidad, cmdSeleccionarTerceroContCalidad, TextoFaltaFirmanteCalidad,
                        "Es_Personal_Desmotadora", "El tercero indicado no es controlador", calidad);
    };
    auto pasoTransportista = [&] {
        return firmante(txtCifNifTerceroTransportista, cmdSeleccionarTransportista, TextoFaltaTransportista,
                        "Es_Transportista", "El tercero indicado no es transportista", transportista);
    };
    if (!pasoPersonal()) return false;
    e.IdTerceroPersonalDesmotadora(personal);
    if (transportistaAntesQueCalidad) {
        if (!pasoTransportista()) return false;
        e.IdTerceroTransportista(transportista);
        if (!pasoCalidad()) return false;
        e.IdTerceroContCalidad(calidad);
    } else {
        if (!pasoCalidad()) return false;
        e.IdTerceroContCalidad(calidad);
        if (!pasoTransportista()) return false;
        e.IdTerceroTransportista(transportista);
    }
    return true;
}

double frmGestionRecepcionAlgodon::IdTerceroConRol(const std::string& cifNif, const char* columnaRol) {
    // The party's roles are read once per save: the gin-staff signer is often the quality signer too.
    // A grower's read brings also what his row of the delivery takes from him and his aid application,
    // so the write of a single grower's row reads nothing more.
    static const std::string porCif = SqlCultivador("T.Cif_Nif = ?");
    const bool cultivador = std::string_view(columnaRol) == "Es_Cultivador";
    if (rolesLeidos_.empty()) LeerTercerosDeLasCajas();
    auto leido = rolesLeidos_.find({cifNif, cultivador});
    if (leido == rolesLeidos_.end())
        leido =
            rolesLeidos_
                .emplace(std::pair(cifNif, cultivador),
                         oTerceros->LeerLista(cultivador ? porCif : SqlTerceroPorCif, {vb::Variant(cifNif)}))
                .first;
    const vexadat::Lista& l = leido->second;
    const std::string rol = columnaRol;
    const std::size_t columna = rol == "Es_Cultivador" ? 1 : rol == "Es_Transportista" ? 2 : 3;
    if (HayFilas(l))
        for (std::size_t f = 0; f < l->Filas(); ++f) {
            const vb::Variant& v = (*l)(columna, f);
            if (!v.esNull() && !v.esEmpty() && vb::CBool(v)) return vb::CDbl((*l)(0, f));
        }
    return 0;
}

void frmGestionRecepcionAlgodon::LeerTercerosDeLasCajas() {
    // The grower, the two signers and the carrier of the boxes in one statement: each box's own read by
    // its CIF/NIF (the grower's with his aid application), its rows marked with the box; a CIF/NIF an
    // earlier box holds is read once.
    QLineEdit* const cajas[] = {txtCifNifTerceroCultivador, txtCifNifPersonalDesmotadora,
                                txtCifNifContCalidad, txtCifNifTerceroTransportista};
    constexpr std::size_t n = std::size(cajas), columnas = 8;
    static const std::string sql = [] {
        std::string cultivador = SqlCultivador("T.Cif_Nif = ?");
        std::string todas = cultivador.insert(cultivador.find(" FROM "), ", 0");
        for (std::size_t i = 1; i < n; ++i)
            todas +=
                " UNION ALL SELECT T.Id, T.Es_Cultivador, T.Es_Transportista, T.Es_Personal_Desmotadora, "
                "T.Numero_Comunidad_Autonoma, T.Numero_Solicitud_Pago_Unico, Null, Null, " +
                std::to_string(i) + " FROM Terceros AS T WHERE T.Cif_Nif = ?";
        return todas;
    }();
    std::vector<std::string> cifs;
    std::vector<vb::Variant> parametros;
    for (QLineEdit* c : cajas) {
        const std::string cif = Texto(c);
        const bool leido = cif.empty() || std::find(cifs.begin(), cifs.end(), cif) != cifs.end();
        parametros.push_back(leido ? vb::Variant(vb::Null) : vb::Variant(cif));
        cifs.push_back(leido ? std::string() : cif);
    }
    const vexadat::Lista l = oTerceros->LeerLista(sql, parametros);
    for (std::size_t i = 0; i < n; ++i) {
        if (cifs[i].empty()) continue;
        std::vector<vb::Variant> filas;
        for (std::size_t f = 0; HayFilas(l) && f < l->Filas(); ++f) {
            if (vb::CLng((*l)(columnas, f)) != static_cast<long>(i)) continue;
            for (std::size_t c = 0; c < columnas; ++c) filas.push_back((*l)(c, f));
        }
        const vexadat::Lista suyas =
            filas.empty() ? vexadat::Lista() : vexadat::Lista(vb::Matriz(columnas, std::move(filas)));
        // Only the grower's box brings what a grower's read does.
        if (i == 0) rolesLeidos_.emplace(std::pair(cifs[i], true), suyas);
        rolesLeidos_.emplace(std::pair(cifs[i], false), suyas);
    }
}

// Humidity, impurities, the five quality texts and the quality document of a kind "A" delivery.
bool frmGestionRecepcionAlgodon::ComprobarCalidadA() {
    vexadat::Entregas& e = *oEntregas;
    const auto humedad = Porcentaje(txtHumedad, "Humedad");
    if (!humedad) return false;
    e.Humedad(*humedad);
    const auto impurezas = Porcentaje(txtImpurezas, "Impurezas");
    if (!impurezas) return false;
    e.Impurezas(*impurezas);
    const auto correccion = [&](const QLineEdit* caja, std::string_view columna) {
        e.CorreccionCalidad(columna, Texto(caja));
    };
    correccion(txtGrado, "Grado");
    correccion(txtColor, "Color");
    correccion(txtHebra, "Hebra");
    correccion(txtRendimiento, "Rendimiento");
    correccion(txtOtros, "Otros");
    const auto calidad = ventanas::NumeroTecleado(Texto(txtDocumentoCalidad), ReglaDocumentoCalidad);
    if (!calidad) {
        Informar(TextoFaltaDocumentoCalidad);
        EnfocarYSeleccionar(txtDocumentoCalidad);
        return false;
    }
    e.NumeroDocumentoCalidad(static_cast<std::int32_t>(*calidad));
    e.CodigoDesmotadoraOrigen("00");
    return true;
}

bool frmGestionRecepcionAlgodon::CajasObligatoriasLlenas() {
    // In the order the checks inside the transaction meet them, with their words and focus; the origin
    // is asked for when the window shows its box (the stores, read inside, decide it there).
    const auto falta = [](bool vacia, const std::string& texto, QWidget* foco, bool critico = false) {
        if (!vacia) return false;
        critico ? Critico(texto) : Informar(texto);
        if (auto* caja = qobject_cast<QLineEdit*>(foco))
            EnfocarYSeleccionar(caja);
        else
            Enfocar(foco);
        return true;
    };
    // The boxes read by the platform's routine, which names the field.
    const auto faltaCampo = [](QLineEdit* caja, const char* campo) {
        if (!Vacio(caja)) return false;
        ventanas::RechazarCampo(caja, ventanas::MensajeFalta(campo));
        return true;
    };
    const bool tipoA = CodigoTipoEntrega(ComboTexto(cboTipoEntrega)) == "A";
    const bool unico = !chkEntregaMultiple->isChecked();
    return !(
        falta(Vacio(txtPesoBruto), TextoFaltaBruto, txtPesoBruto) ||
        falta(!fraProcedencia->isHidden() && ComboTexto(cboProcedenciaAlgodon).empty(), TextoFaltaProcedencia,
              cboProcedenciaAlgodon, true) ||
        falta(Vacio(txtTaraVehiculo), TextoFaltaTara, txtTaraVehiculo) ||
        falta(cboContratos2->isVisible() && ComboTexto(cboContratos1).empty(), TextoFaltaContratos,
              cboContratos1) ||
        falta(unico && Vacio(txtCifNifTerceroCultivador), TextoFaltaCultivador,
              cmdSeleccionarTerceroCultivador) ||
        falta(tipoA && Vacio(txtHumedad), TextoFaltaPorcentaje("Humedad"), txtHumedad) ||
        falta(tipoA && Vacio(txtImpurezas), TextoFaltaPorcentaje("Impurezas"), txtImpurezas) ||
        falta(tipoA && Vacio(txtDocumentoCalidad), TextoFaltaDocumentoCalidad, txtDocumentoCalidad) ||
        faltaCampo(txtNumeroEntrega, NumeroEntregaCampo) || faltaCampo(txtFecha, FechaCampo) ||
        falta(Vacio(txtHora), TextoFaltaHora, txtHora) ||
        falta(Vacio(txtMatriculaTractor), TextoFaltaMatricula, txtMatriculaTractor) ||
        falta(Vacio(txtCifNifPersonalDesmotadora), TextoFaltaPersonal,
              cmdSeleccionarTerceroPersonalDesmotadora) ||
        falta(Vacio(txtCifNifContCalidad), TextoFaltaFirmanteCalidad, cmdSeleccionarTerceroContCalidad) ||
        falta(Vacio(txtCifNifTerceroTransportista), TextoFaltaTransportista, cmdSeleccionarTransportista));
}

void frmGestionRecepcionAlgodon::GuardarAñadir() {
    // An empty required box is refused before the write lock is asked for: no other workstation's
    // save waits on it, and none holding the lock delays the message.
    if (!CajasObligatoriasLlenas()) return;
    std::map<PreguntaGuardado, int> respuestas;
    while (const std::optional<PreguntaGuardado> pregunta = IntentarAñadir(respuestas))
        respuestas[*pregunta] = PreguntarTrasDeshacer(pregunta->first, pregunta->second);
}

void frmGestionRecepcionAlgodon::ComprobarAñadir() {
    vexadat::Entregas& e = *oEntregas;
    {
        e.LimpiarCampos();
        if (!ComprobarPesos(TextoFaltaBruto, [this] {
                if (ComboTexto(cboProcedenciaAlgodon).empty() && ExistenAlmacenes()) {
                    Critico(TextoFaltaProcedencia);
                    Enfocar(cboProcedenciaAlgodon);
                    return false;
                }
                return true;
            }))
            return;
        if (cboContratos2->isVisible() && ComboTexto(cboContratos1).empty()) {
            Informar(TextoFaltaContratos);
            return Enfocar(cboContratos1);
        }
        if (!chkEntregaMultiple->isChecked()) {
            if (Vacio(txtCifNifTerceroCultivador)) {
                Informar(TextoFaltaCultivador);
                return Enfocar(cmdSeleccionarTerceroCultivador);
            }
            const double id = IdTerceroConRol(Texto(txtCifNifTerceroCultivador), "Es_Cultivador");
            if (id == 0) {
                Informar("El tercero indicado no es cultivador");
                return Enfocar(cmdSeleccionarTerceroCultivador);
            }
            IdSeleccionado = id;
            if (cultivadorEsSociedad_ && IdAutorizadoSeleccionado == 0) {
                Informar(
                    "El Tercero Cultivador seleccionado es una organización identificada por un C.I.F., con "
                    "lo "
                    "cual debe especificar un Tercero Autorizado firmante.");
                return Enfocar(cmdSeleccionarTerceroAutorizado);
            }
        } else if (!ValidarCultivadoresMultiples()) {
            return;
        }
        if (CodigoTipoEntrega(ComboTexto(cboTipoEntrega)) == "A" && !ComprobarCalidadA()) return;
        e.TipoEntrega("A");
        e.EntregaMultiple(chkEntregaMultiple->isChecked());
        e.CodigoCentroRecepcion(Texto(txtCodigoCentroRecepcion));
        const auto numero = ventanas::LeerNumero(txtNumeroEntrega, NumeroEntregaCampo, ReglaNumeroEntrega);
        if (!numero) return;
        e.NumeroEntrega(vb::Format(vb::Variant(*numero), "000000"));
        const auto fecha = ventanas::LeerFecha(txtFecha, FechaCampo);
        if (!fecha) return;
        e.FechaRecepcion(vb::DateValue(*fecha));
        if (Vacio(txtHora)) {
            Informar(TextoFaltaHora);
            return EnfocarYSeleccionar(txtHora);
        }
        if (!LeerHora()) return;
        e.TipoEmbalaje(vb::Left(ComboTexto(cboEmbalaje), 1));
        e.MatriculaContenedor(vb::UCase(Texto(txtMatriculaContenedor)));
        if (Vacio(txtMatriculaTractor)) {
            Informar(TextoFaltaMatricula);
            return EnfocarYSeleccionar(txtMatriculaTractor);
        }
        if (!CompruebaEsMatricula(Texto(txtMatriculaTractor)) &&
            !Si("El formato de la matrícula del tractor no es correcto. ¿Desea guardar los datos?",
                ventanas::vbInformation | ventanas::vbDefaultButton2))
            return EnfocarYSeleccionar(txtMatriculaTractor);
        e.MatriculaVehiculo(vb::UCase(Texto(txtMatriculaTractor)));
        e.IdentificadorJaula(Texto(txtIdentificadorJaula));
        const long margen = vb::CLng(ColConfiguracion.Obtener("Margen_Tara_Vehiculos"));
        const std::string tractor = Texto(txtMatriculaTractor), contenedor = Texto(txtMatriculaContenedor),
                          jaula = Texto(txtIdentificadorJaula);
        const std::string ejemplo =
            "Existen entregas registradas con el mismo vehículo con diferencias de taras superior a la del "
            "margen "
            "permitido, como por ejemplo la Entrega : ";
        if (ExistenTarasAnomalas(e.TaraVehiculo(), margen, tractor, contenedor, jaula)) {
            if (Vacio(txtObservacionesTransporte)) {
                Informar(ejemplo + entregaEjemploTara_ +
                         ". Es obligatorio rellenar el campo de 'Observaciones de Transporte'");
                return EnfocarYSeleccionar(txtObservacionesTransporte);
            }
            if (!Si(ejemplo + entregaEjemploTara_ +
                        ".  ¿ Está seguro de que desea continuar con la grabación de la Entrega ? ",
                    ventanas::vbExclamation))
                return;
        }
        e.ObservacionesTransporte(Texto(txtObservacionesTransporte));
        e.IdRelacionEntrada(0);
        if (!chkSanoCabalComercial->isChecked()) {
            if (!Si("Está grabando la información de la partida sin activar la marca de Sano, Cabal y "
                    "Comercial. ¿ "
                    "Es correcto ?",
                    ventanas::vbExclamation))
                return;
            e.SanoCabalComercial(false);
        } else {
            e.SanoCabalComercial(true);
        }
        e.BoletaAnulada(false);
        e.ImportadaOrvania(0);
        e.Plasticos(chkPlasticos->isChecked());
        e.Procedencia(Texto(txtProcedencia));
        if (!ComprobarFirmantes(false)) return;
        if (SumaPesosCultivadores() != e.PesoNeto()) {
            Informar(
                " La suma de Pesos Netos de los cultivadores no coincide con el Peso Neto Total del "
                "documento de "
                "control. Por favor, revise los pesos.");
            return;
        }
        if (!e.EsValido())
            throw vb::ErrorVB(vexadat::ErrorValidacion, "Error en datos Entrega", e.sMensajeValidacion);
        // A number the clerk typed is his: taken, it is refused. The proposed one another workstation
        // stored meanwhile gives way to the next free one, and the quality number made from it moves
        // with it.
        const std::string centro = e.CodigoCentroRecepcion();
        numeroTecleado_ = e.NumeroEntrega();
        calidadTecleada_ = SiNulo([&] { return e.NumeroDocumentoCalidad(); }, std::int32_t(0));
        if (NumeroTomado(centro, numeroTecleado_)) {
            if (!NumeroEsElPropuesto()) {
                const std::string negativa = NegativaNumeroTomado(centro, numeroTecleado_);
                if (moverOfrecido_) return OfrecerMover(negativa, txtNumeroEntrega);
                Critico(negativa);
                return Enfocar(txtNumeroEntrega);
            }
            e.NumeroEntrega(vb::Format(vb::Variant(vb::Val(proponerNumero_())), "000000"));
            calidadMovida_ =
                calidadPropuesta_ && calidadTecleada_ == *calidadPropuesta_ && !calidadDeBorrada_;
            if (calidadMovida_)
                e.NumeroDocumentoCalidad(
                    e.DocumentoCalidadLibre(DocumentoCalidadPropuesto(centro, e.NumeroEntrega())));
        } else if (calidadPropuesta_ && calidadTecleada_ == *calidadPropuesta_ &&
                   !e.NegativaDocumentoCalidad().empty()) {
            // The proposed quality number another workstation stored meanwhile gives way to the next free.
            calidadMovida_ = true;
            e.NumeroDocumentoCalidad(e.DocumentoCalidadLibre(calidadTecleada_));
        }
        // The paper of a load deleted to be typed again is that load's alone: its growers say it is.
        if (const std::string n = e.NegativaDocumentoCalidadDeBorrada(CultivadoresDeLaCarga()); !n.empty()) {
            RechazarDocumentoCalidad(n);
            return;
        }
        QWidget* foco = nullptr;
        if (const std::string negativa = NegativaCabida(foco); !negativa.empty()) {
            if (moverOfrecido_) return OfrecerMover(negativa, foco);
            Critico(negativa);
            if (foco) Enfocar(foco);
            return;
        }
        if (!chkEntregaMultiple->isChecked()) {
            if (chkContratos->isChecked()) {
                if (!ComprobarDosContratos()) return;
                if (Vacio(txtKilosContrato1) || Vacio(txtKilosContrato2)) {
                    Critico("Revise los kilos asociados a contratos.");
                    return;
                }
                const auto kilos1 = KilosContrato(txtKilosContrato1, "Kilos Contrato 1");
                if (!kilos1) return;
                const auto kilos2 = KilosContrato(txtKilosContrato2, "Kilos Contrato 2");
                if (!kilos2) return;
                if (*kilos1 + *kilos2 != Numero(Texto(txtPesoNeto))) {
                    Informar(TextoSumaContratos);
                    return Enfocar(txtKilosContrato1);
                }
                if (!ComprobarTitularesUnico()) return;
                const bool parar1 = ComprobarCupoContrato1(ComboTexto(cboContratos1));
                const bool parar2 = ComprobarCupoContrato2(ComboTexto(cboContratos2));
                if (parar1 || parar2) return Enfocar(txtKilosContrato1);
            } else {
                if (Texto(txtPesoNeto) != Texto(txtKilosContrato1)) {
                    Informar(
                        "Los Kilos asociados al contrato no coinciden con el Peso Neto de la Entrega. Por "
                        "favor, "
                        "seleccione de nuevo el contrato.");
                    return Enfocar(cboContratos1);
                }
                if (!ComprobarTitularesUnico()) return;
                // A missing contract is chosen in its box; a declined quota leaves the clerk where he was.
                if (ComprobarCupoContrato1(ComboTexto(cboContratos1))) {
                    if (ComboTexto(cboContratos1).empty()) Enfocar(cboContratos1);
                    return;
                }
            }
        }
    }
    comprobadaAñadir_ = true;
}

void frmGestionRecepcionAlgodon::GuardarModificar() {
    vexadat::Entregas& e = *oEntregas;
    try {
        // Every attempt starts from the delivery as loaded: an earlier attempt that was rolled back
        // must not count as a change made by another workstation.
        if (entregaCargada_) e = *entregaCargada_;
        txtKilosContrato1->setEnabled(false);
        if (!ComprobarPesos("Debe indicar el peso bruto de la entrega.", [] { return true; })) return;
        if (chkEntregaMultiple->isChecked()) {
            if (!ValidarCultivadoresMultiples()) return;
        } else if (cultivadorEsSociedad_ && IdAutorizadoSeleccionado == 0) {
            Informar(
                "El Tercero Cultivador de la Boleta seleccionado es una organización identificada por un "
                "C.I.F., "
                "con lo cual debe especificar un Tercero Autorizado firmante.");
            return Enfocar(cmdSeleccionarTerceroAutorizado);
        }
        // A delivery is changed only on its reception day: the centre and the date stay as stored.
        if (Vacio(txtHora)) {
            Informar("Debe indicar la hora de recepción de la entrega.");
            return EnfocarYSeleccionar(txtHora);
        }
        if (!LeerHora()) return;
        e.TipoEmbalaje(vb::Left(ComboTexto(cboEmbalaje), 1));
        e.MatriculaContenedor(Texto(txtMatriculaContenedor));
        e.MatriculaVehiculo(Texto(txtMatriculaTractor));
        e.IdentificadorJaula(Texto(txtIdentificadorJaula));
        e.Procedencia(Texto(txtProcedencia));
        e.ObservacionesTransporte(Texto(txtObservacionesTransporte));
        const std::string tipo = CodigoTipoEntrega(ComboTexto(cboTipoEntrega));
        if (tipo == "A") {
            if (!ComprobarCalidadA()) return;
        } else if (tipo == "B" || tipo == "C") {
            // An emptied field keeps the loaded value.
            std::optional<double> v;
            if (!ventanas::LeerNumeroOpcional(txtHumedad, "Humedad (%)", v)) return;
            if (v) e.Humedad(*v);
            if (!ventanas::LeerNumeroOpcional(txtImpurezas, "Impurezas (%)", v)) return;
            if (v) e.Impurezas(*v);
            if (tipo == "B") {
                if (Vacio(txtCodigoDesmotadoraOrigen)) {
                    Informar(
                        "El documento es de Traslado entre Desmotadoras. Por favor, introduzca el código de "
                        "la "
                        "desmotadora origen.");
                    return Enfocar(txtCodigoDesmotadoraOrigen);
                }
                // A gin code is a number of two digits at most, stored in two.
                const auto origen = ventanas::LeerNumero(
                    txtCodigoDesmotadoraOrigen, "Código Desmotadora Origen", {.entero = true, .maximo = 99});
                if (!origen) return;
                e.CodigoDesmotadoraOrigen(vb::Format(vb::Variant(*origen), "00"));
            } else {
                e.CodigoDesmotadoraOrigen("00");
            }
            if (Vacio(txtDocumentoCalidad)) {
                e.NumeroDocumentoCalidad(0);
            } else if (const auto calidad =
                           ventanas::NumeroTecleado(Texto(txtDocumentoCalidad), ReglaDocumentoCalidad)) {
                e.NumeroDocumentoCalidad(static_cast<std::int32_t>(*calidad));
            } else {
                Informar(TextoFaltaDocumentoCalidad);
                return EnfocarYSeleccionar(txtDocumentoCalidad);
            }
        }
        e.SanoCabalComercial(chkSanoCabalComercial->isChecked());
        if (chkContratos->isChecked()) {
            if (chkEntregaMultiple->isChecked()) {
                if (ComboTexto(cboContratos1) == ComboTexto(cboContratos2)) {
                    Informar("Los Contratos asociados al Productor no pueden ser iguales.");
                    return Enfocar(cboContratos2);
                }
            } else {
                if (!ComprobarDosContratos()) return;
                if (Vacio(txtKilosContrato2)) ventanas::PonerTexto(txtKilosContrato2, "0");
                const auto kilos1 = KilosContrato(txtKilosContrato1, "Kilos Contrato 1");
                if (!kilos1) return;
                const auto kilos2 = KilosContrato(txtKilosContrato2, "Kilos Contrato 2");
                if (!kilos2) return;
                if (*kilos1 + *kilos2 != Numero(Texto(txtPesoNeto))) {
                    Informar(TextoSumaContratos);
                    return;
                }
            }
        }
        if (!chkEntregaMultiple->isChecked() && !ComprobarTitularesUnico()) return;
        e.BoletaAnulada(chkBoletaNoValida->isChecked());
        e.Plasticos(chkPlasticos->isChecked());
        if (!ComprobarFirmantes(true)) return;
        if (!e.EsValido())
            throw vb::ErrorVB(vexadat::ErrorValidacion, "Error en datos Entrega", e.sMensajeValidacion);
        // A closed day is closed for changes too, as it is for adding and deleting deliveries; a
        // delivery a register sheet took since the editor opened keeps what the sheet holds.
        const vexadat::AsientoEntrega asiento = e.LeerAsiento(e.Id());
        if (asiento.DiaCerrado) {
            std::string texto = "No se pueden modificar entregas del dia " +
                                vb::Format(vb::Variant(e.FechaRecepcion()), "dd/mm/yyyy") +
                                ". El día ya está cerrado.\rPara modificarla:";
            for (const std::string& paso :
                 asiento.Camino({{vexadat::ActoSalida::Tipo::ModificarEntrega}}).Lineas())
                texto += "\r" + paso;
            Critico(texto);
            return;
        }
        if (asiento.Asentada()) {
            ventanas::Avisar(TextoEntregaAsentada(asiento), ventanas::vbExclamation);
            return;
        }
    } catch (...) {
        InformarError(Titulo(), "AccionGuardar - Modificar");
        return;
    }
    TransaccionModificar();
}

bool frmGestionRecepcionAlgodon::ComprobarPesos(const char* faltaBruto,
                                                const std::function<bool()>& antesDeLaTara) {
    vexadat::Entregas& e = *oEntregas;
    if (Vacio(txtPesoBruto)) {
        Informar(faltaBruto);
        EnfocarYSeleccionar(txtPesoBruto);
        return false;
    }
    const auto bruto = ventanas::LeerNumero(txtPesoBruto, "Peso Bruto", ReglaKilos);
    if (!bruto) return false;
    e.PesoBruto(static_cast<std::int32_t>(*bruto));
    const std::string maximo = Config("Kilos_Brutos_Max");
    if (!maximo.empty() && e.PesoBruto() > vb::Val(maximo)) {
        const std::string s =
            "El peso bruto de la Entrega es superior al máximo permitido : " + maximo + " Kilos.";
        if (Vacio(txtObservacionesTransporte)) {
            Informar(s + " Debe rellenar obligatoriamente el campo 'Observaciones de Transporte'");
            EnfocarYSeleccionar(txtObservacionesTransporte);
            return false;
        }
        if (!Si(s + " ¿ Está seguro de que desea continuar con la grabación de la Entrega ? ",
                ventanas::vbExclamation))
            return false;
    }
    if (!antesDeLaTara()) return false;
    if (Vacio(txtTaraVehiculo)) {
        Informar(TextoFaltaTara);
        EnfocarYSeleccionar(txtTaraVehiculo);
        return false;
    }
    const auto tara = ventanas::LeerNumero(txtTaraVehiculo, "Tara Vehículo", ReglaKilos);
    if (!tara) return false;
    e.TaraVehiculo(static_cast<std::int32_t>(*tara));
    const long neto = CalcularNeto(e.PesoBruto(), e.TaraVehiculo(), KilosTecleados(txtTaraSacos).value_or(0));
    if (neto < 0) {
        ventanas::RechazarCampo(txtTaraVehiculo, "El Peso Neto no puede ser negativo.");
        return false;
    }
    e.PesoNeto(neto);
    e.TaraSacos(0);
    return true;
}

bool frmGestionRecepcionAlgodon::LeerHora() {
    const auto hora = HoraNormalizada(Texto(txtHora));
    if (!hora) {
        Informar("Por favor, introduzca una hora válida en formato : hh:mm");
        EnfocarYSeleccionar(txtHora);
        return false;
    }
    PonerNormalizado(txtHora, *hora);
    oEntregas->HoraRecepcion(vb::TimeSerial(std::stoi(hora->substr(0, 2)), std::stoi(hora->substr(3, 2)), 0));
    return true;
}

bool frmGestionRecepcionAlgodon::ComprobarDosContratos() {
    if (ComboTexto(cboContratos1) == ComboTexto(cboContratos2)) {
        Informar(TextoContratosIdenticos);
        Enfocar(cboContratos1);
        return false;
    }
    if (ComboTexto(cboContratos2).empty()) {
        Informar(TextoFaltaSegundoContrato);
        Enfocar(cboContratos2);
        return false;
    }
    return true;
}

bool frmGestionRecepcionAlgodon::ComprobarTitularesUnico() {
    const std::pair<QComboBox*, int> cajas[] = {{cboContratos1, 1}, {cboContratos2, 2}};
    // A new delivery's quota check follows in the same transaction: the contract read here serves it.
    const std::optional<double> asignados =
        ModoGestionRecepcion == ModoRecepcionAnadir ? std::optional<double>(0) : std::nullopt;
    for (const auto& [caja, cual] : cajas) {
        if (cual == 2 && !chkContratos->isChecked()) break;
        const std::string negativa =
            NegativaTitularContrato(ComboTexto(caja), IdSeleccionado, cual, asignados);
        if (negativa.empty()) continue;
        Informar(negativa);
        Enfocar(caja);
        return false;
    }
    return true;
}

// ---- transactions

std::string frmGestionRecepcionAlgodon::NegativaCabida(QWidget*& foco) {
    const vexadat::Entregas& e = *oEntregas;
    const vexadat::CabidaEntrega c = oEntregas->LeerCabida(e.CodigoCentroRecepcion(), e.NumeroEntrega(),
                                                           e.FechaRecepcion(), calidadTecleada_);
    foco = nullptr;
    if (c.Cabe()) return {};
    // Kept out only because the books moved on past its day: the record class's way, what must go
    // first and in what order (the closes that reach its day among them, said first).
    if (const vexadat::CaminoSalida camino = c.Camino(); !camino.Vacio()) {
        vexadat::CabidaEntrega abierta = c;
        abierta.Cierre.reset();
        abierta.HojaLibro.clear();
        const std::string porNumero =
            (c.Cierre || !c.HojaLibro.empty()) && c.FueraDeNumeracion() ? " " + abierta.Motivo() : "";
        foco = c.FueraDeNumeracion() ? txtNumeroEntrega : txtFecha;
        if (camino.actos.size() > 1 && camino.actos[0].tipo == vexadat::ActoSalida::Tipo::MoverEntregas &&
            camino.actos[1].tipo == vexadat::ActoSalida::Tipo::AltaEntrega) {
            moverOfrecido_ = camino.actos[0];
            numeroTrasMover_ = vb::Format(vb::Variant(vb::Val(camino.actos[1].entrega.substr(4))), "000000");
        }
        return c.Motivo() + porNumero + " La entrega no se ha guardado." +
               (camino.actos.empty() ? "\r" : "\rPara guardarla con esa fecha:\r") + camino.Numerado();
    }
    const bool numero = c.HojaLibro.empty() && !c.FueraDeCampana && !c.Futura;
    foco = numero ? txtNumeroEntrega : txtFecha;
    // The loads deleted to be typed again are what the missing numbers are for: named, they go first.
    const std::string primero =
        c.Borradas.empty() ? std::string()
        : c.Borradas.size() == 1
            ? ", empezando por la carga que borró para volver a darla de alta: " +
                  vexadat::NombrarCargasBorradas(c.Borradas)
            : ", empezando, por este orden, por las cargas que borró para volver a darlas de alta: " +
                  vexadat::NombrarCargasBorradas(c.Borradas);
    return c.Motivo() + " La entrega no se ha guardado; " +
           (!numero        ? "revise su fecha."
            : c.NumeroNulo ? "revise su número."
            : c.ConHueco() ? "revise su número o dé de alta antes las que faltan" + primero + "."
                           : "revise su número o su fecha.");
}

void frmGestionRecepcionAlgodon::OfrecerMover(const std::string& negativa, QWidget* foco) {
    // The way's next act is the program's: the refusal's box offers it, and a yes moves the loads under
    // this transaction's lock, read again there. The delivery is saved again after.
    if (Si(negativa + PreguntaMoverEntregas(*moverOfrecido_),
           ventanas::vbCritical | ventanas::vbDefaultButton2))
        if (const std::string no = vexadat::MoverEntregas(*ConexionBD, *moverOfrecido_, &movidas_);
            !no.empty()) {
            movidas_.clear();
            Critico(no);
        }
    if (foco) Enfocar(foco);
}

std::string frmGestionRecepcionAlgodon::NegativaNumeroTomado(const std::string& centro,
                                                             const std::string& numero) {
    vexadat::Entregas& e = *oEntregas;
    const std::string texto =
        std::string(vexadat::Entregas::TextoEntregaRepetida) + " " + e.TenedorDelNumero(centro, numero);
    // A load of a later day on the number this one's day takes: another workstation stored it after the
    // way's deletions freed the number. The way from there is the one of this load typed after the
    // centre's last, which takes that later load out too.
    const std::optional<vb::Fecha> suDia = e.DiaDelNumero(centro, numero);
    if (!suDia || !(*suDia > vb::DateValue(e.FechaRecepcion()))) return texto;
    const vexadat::Lista ultima = e.LeerLista(
        "SELECT max(Numero_Entrega) FROM Entregas WHERE Codigo_Centro_Recepcion = ?", {vb::Variant(centro)});
    const std::string tras = vb::Format(vb::Variant(vb::Val(vb::Texto((*ultima)(0, 0))) + 1), "000000");
    const vexadat::CaminoSalida camino =
        e.LeerCabida(centro, tras, e.FechaRecepcion(), calidadTecleada_).Camino();
    if (camino.actos.empty()) return camino.quien.empty() ? texto : texto + " " + camino.quien;
    // Its first act the program's move, the refusal offers it, as when typed with the number it takes.
    if (camino.actos.size() > 1 && camino.actos[0].tipo == vexadat::ActoSalida::Tipo::MoverEntregas &&
        camino.actos[1].tipo == vexadat::ActoSalida::Tipo::AltaEntrega) {
        moverOfrecido_ = camino.actos[0];
        numeroTrasMover_ = vb::Format(vb::Variant(vb::Val(camino.actos[1].entrega.substr(4))), "000000");
    }
    // The loads already deleted are named by the way itself, which types them again first; the closes
    // an earlier way undid, still owed, are its last act.
    return texto + " La entrega no se ha guardado.\rPara guardarla con esa fecha:\r" + camino.Numerado();
}

std::string frmGestionRecepcionAlgodon::NegativaCabidaGuardada() {
    const vexadat::Entregas& e = *oEntregas;
    const vexadat::CabidaEntrega c =
        oEntregas->LeerCabida(e.CodigoCentroRecepcion(), e.NumeroEntrega(), e.FechaRecepcion());
    // A stored number or day no sheet can take (an older build let them in) is not stored again: the
    // way is its deletion, asked, in the list, and the delivery typed again.
    if (!c.FueraDeCampana && !c.Futura && !c.NumeroNulo) return {};
    return c.Motivo() +
           " La entrega no se ha guardado; bórrela en la lista de entregas (se le preguntará antes) y vuelva "
           "a "
           "darla de alta con su número y su fecha.";
}

void frmGestionRecepcionAlgodon::AvisarFueraDePlazo() {
    const vb::Variant limite = ColConfiguracion.Obtener("Fecha_Limite");
    if (limite.esNull() || vb::Texto(limite).empty()) return;
    const vb::Fecha plazo = vb::DateValue(vb::CDate(limite));
    const vb::Fecha dia = vb::DateValue(oEntregas->FechaRecepcion());
    if (!(dia > plazo)) return;
    Informar("La fecha de la entrega, " + vb::Format(vb::Variant(dia), "dd/mm/yyyy") +
             ", es posterior a la fecha límite de recepción de la campaña, " +
             vb::Format(vb::Variant(plazo), "dd/mm/yyyy") +
             ": los listados de fin de campaña la cuentan fuera de plazo. La entrega se ha guardado.");
}

std::optional<frmGestionRecepcionAlgodon::PreguntaGuardado> frmGestionRecepcionAlgodon::IntentarAñadir(
    const std::map<PreguntaGuardado, int>& respuestas) {
    vexadat::Entregas& e = *oEntregas;
    trasGuardar_.clear();
    rechazo_ = {};
    cuposPorPreguntar_.clear();
    rolesLeidos_.clear();
    comprobadaAñadir_ = false;
    numeroTecleado_.clear();
    calidadTecleada_ = 0;
    calidadMovida_ = false;
    moverOfrecido_.reset();
    movidas_.clear();
    QWidget* const focoAntes = focusWidget();
    // What an attempt that does not commit gives back: the editor keeps what the clerk saw.
    auto deshacerNumeros = [&] {
        if (!numeroTecleado_.empty()) e.NumeroEntrega(numeroTecleado_);
        if (calidadMovida_) e.NumeroDocumentoCalidad(calidadTecleada_);
        calidadMovida_ = false;
    };
    // The boxes of the checks are kept while the transaction is open, and shown once it has ended.
    const auto diferidos = std::make_shared<AvisosDiferidos>(respuestas);
    struct Delante {
        frmGestionRecepcionAlgodon& ventana;
        std::shared_ptr<ventanas::ServicioUI> previo;
        void Quitar() {
            if (!ventana.avisosDiferidos_) return;
            ventana.avisosDiferidos_ = nullptr;
            ventanas::InstalarUI(previo);
        }
        ~Delante() { Quitar(); }
    } delante{*this, diferidos->Previo()};
    ventanas::InstalarUI(diferidos);
    avisosDiferidos_ = diferidos.get();
    bool guardado = false, escribiendo = false;
    try {
        ConexionBD->BeginTrans();
        try {
            // Every read that decides the write, the checks' among them, under its lock.
            ComprobarAñadir();
            if (comprobadaAñadir_ && !diferidos->Pendiente()) {
                escribiendo = true;
                guardado = EscribirAñadir() && !diferidos->Pendiente();
            } else if (!movidas_.empty() && !diferidos->Pendiente()) {
                guardado = true;  // only the later loads moved: the delivery is saved again after
            }
            delante.Quitar();
            if (guardado)
                ConexionBD->CommitTrans();
            else
                ConexionBD->RollbackTrans();
        } catch (...) {
            delante.Quitar();
            ConexionBD->RollbackTrans();
            throw;
        }
    } catch (const vb::ErrorVB& error) {
        // A transaction that could not begin left the deferred boxes in place: the clerk is told now.
        delante.Quitar();
        movidas_.clear();
        trasGuardar_.clear();
        deshacerNumeros();
        diferidos->Mostrar();
        if (EsBaseDeDatosOcupada(error))
            AvisarOtroPuestoEscribiendo(TextoEntregaSinGuardar);
        else if (!escribiendo)
            InformarError(Titulo(), "AccionGuardar - Añadir");
        else if (error.numero == vexadat::ErrorFilaDuplicada)
            Critico(error.descripcion);
        else if (error.numero == vexadat::ErrorDocumentoCalidadRepetido)
            RechazarDocumentoCalidad(error.descripcion);
        else if (error.numero == vexadat::ErrorValidacion)
            ventanas::RechazarCampo(CajaDelReparto(), error.descripcion);
        else
            InformarError(Titulo(), "AccionGuardar ");
        return std::nullopt;
    } catch (...) {
        delante.Quitar();
        movidas_.clear();
        trasGuardar_.clear();
        deshacerNumeros();
        diferidos->Mostrar();
        InformarError(Titulo(), escribiendo ? "AccionGuardar " : "AccionGuardar - Añadir");
        return std::nullopt;
    }
    if (const std::optional<PreguntaGuardado> pregunta = diferidos->Pendiente()) {
        // Nothing is stored: the question is asked now, and the save runs again with its answer.
        movidas_.clear();
        deshacerNumeros();
        trasGuardar_.clear();
        if (focoAntes) focoAntes->setFocus(Qt::OtherFocusReason);
        return pregunta;
    }
    diferidos->Mostrar();
    if (guardado && !movidas_.empty()) {
        // The later loads moved and nothing else: the delivery stays in the editor with the number it
        // takes now, to be saved again.
        deshacerNumeros();
        trasGuardar_.clear();
        ContarEntregasMovidas(std::exchange(movidas_, {}));
        ventanas::PonerTexto(txtNumeroEntrega, numeroTrasMover_);
        if (focoAntes) focoAntes->setFocus(Qt::OtherFocusReason);
        return std::nullopt;
    }
    if (!guardado) {
        // Nothing is stored and the editor stays as the user left it; the refusal is told now.
        deshacerNumeros();
        DatosModificados = false;
        trasGuardar_.clear();
        ContarRechazo();
        return std::nullopt;
    }
    if (e.NumeroEntrega() == numeroTecleado_ && calidadMovida_) {
        const auto seis = [](std::int32_t n) { return vb::Format(vb::Variant(n), "000000"); };
        ventanas::PonerTexto(txtDocumentoCalidad, seis(e.NumeroDocumentoCalidad()));
        Informar(
            "El Nº Documento Calidad (Anexo 2) " + seis(calidadTecleada_) +
            " lo ha tomado otro puesto mientras se rellenaba esta entrega. La entrega se ha guardado con "
            "el Nº Documento Calidad (Anexo 2) " +
            seis(e.NumeroDocumentoCalidad()) + ".");
    } else if (e.NumeroEntrega() != numeroTecleado_) {
        const auto seis = [](std::int32_t n) { return vb::Format(vb::Variant(n), "000000"); };
        ventanas::PonerTexto(txtNumeroEntrega, e.NumeroEntrega());
        std::string calidad = ".";
        if (calidadMovida_ && e.NumeroDocumentoCalidad() != calidadTecleada_) {
            ventanas::PonerTexto(txtDocumentoCalidad, seis(e.NumeroDocumentoCalidad()));
            calidad = " y con el Nº Documento Calidad (Anexo 2) " + seis(e.NumeroDocumentoCalidad()) +
                      " en lugar del " + seis(calidadTecleada_) + ".";
        } else if (calidadTecleada_ != 0) {
            calidad = "; su Nº Documento Calidad (Anexo 2) es el tecleado, " + seis(calidadTecleada_) + ".";
        }
        const auto nombre = [&](const std::string& n) {
            return vexadat::NombreEntrega(vb::Texto(ColConfiguracion.Obtener("Codigo_Factoria")),
                                          e.CodigoCentroRecepcion(), n);
        };
        Informar("El número de documento " + nombre(numeroTecleado_) +
                 " lo ha guardado otro puesto mientras se rellenaba esta entrega. La entrega se ha guardado "
                 "con el número " +
                 nombre(e.NumeroEntrega()) + calidad);
    }
    AvisarFueraDePlazo();
    DatosModificados = true;
    // The signer is remembered for the next delivery. Nothing else of the program runs while the modal
    // editor is open, so the one it read on opening still stands: unchanged, it is not written again.
    if (const std::string cif = Texto(txtCifNifPersonalDesmotadora); cif != cifRecordado_) {
        GuardarTerceroRecordado(1, cif);
        cifRecordado_ = cif;
    }
    TerminarGuardado();
    IdSeleccionado = 0;
    IdAutorizadoSeleccionado = 0;
    CultivadoresEntregaModificados = false;
    Unload();
    return {};
}

bool frmGestionRecepcionAlgodon::EscribirAñadir() {
    vexadat::Entregas& e = *oEntregas;
    e.Añadir(false, 0);
    IdEntregaActual = e.Id();
    // A single grower's contracts and their quotas were checked in this same transaction.
    const bool unico =
        !chkEntregaMultiple->isChecked() && !(CultivadoresEntregaModificados && CultivadoresEntrega);
    return GuardarCultivadoresEntrega() && (unico || CuposAceptados({}));
}

void frmGestionRecepcionAlgodon::TransaccionModificar() {
    trasGuardar_.clear();
    rechazo_ = {};
    cuposPorPreguntar_.clear();
    const vexadat::Entregas antesDelIntento = *oEntregas;
    bool guardado = false;
    try {
        ConexionBD->BeginTrans();
    } catch (const vb::ErrorVB& error) {
        // Another workstation's long write outlasted the wait: nothing began, the typing stays.
        if (!EsBaseDeDatosOcupada(error)) throw;
        AvisarOtroPuestoEscribiendo(TextoEntregaSinGuardar);
        return;
    }
    try {
        // Under the write lock: another workstation may have put the delivery on a register sheet or
        // closed its day since the checks before. What the books hold is not changed, nor annulled.
        if (const vexadat::AsientoEntrega asiento = oEntregas->LeerAsiento(oEntregas->Id());
            asiento.Asentada()) {
            Rechazar(TextoEntregaAsentada(asiento), ventanas::vbExclamation, nullptr);
        } else if (const std::string negativa = NegativaCabidaGuardada(); !negativa.empty()) {
            Rechazar(negativa, ventanas::vbCritical, nullptr);
        } else {
            // The delivery's own stored shares do not count against its contracts: it replaces them.
            const auto kilosAntes = KilosEntregaPorContrato(oEntregas->Id());
            oEntregas->Actualizar(false);
            ActualizarCultivadoresEntrega();
            guardado = !rechazoActualizacionCultivadores_ && CuposAceptados(kilosAntes);
        }
        if (guardado)
            ConexionBD->CommitTrans();
        else
            ConexionBD->RollbackTrans();
    } catch (const vb::ErrorVB& error) {
        ConexionBD->RollbackTrans();
        trasGuardar_.clear();
        cuposPorPreguntar_.clear();
        // A row its record class refuses (a share whose kilos break the rule) is the clerk's to mend,
        // told once nothing is held any more.
        if (error.numero == vexadat::ErrorValidacion)
            ventanas::RechazarCampo(CajaDelReparto(), error.descripcion);
        else if (error.numero == vexadat::ErrorDocumentoCalidadRepetido)
            RechazarDocumentoCalidad(error.descripcion);
        else if (EsBaseDeDatosOcupada(error))
            AvisarOtroPuestoEscribiendo(TextoEntregaSinGuardar);
        else if (error.numero == vexadat::ErrorFilaCambiada || error.numero == vexadat::ErrorFilaBorrada)
            ventanas::Avisar(error.numero == vexadat::ErrorFilaCambiada ? TextoEntregaCambiadaPorOtroPuesto
                                                                        : TextoEntregaBorradaPorOtroPuesto,
                             ventanas::vbExclamation);
        else
            InformarError(Titulo(), "AccionGuardar ");
        return;
    } catch (...) {
        ConexionBD->RollbackTrans();
        trasGuardar_.clear();
        cuposPorPreguntar_.clear();
        InformarError(Titulo(), "AccionGuardar ");
        return;
    }
    if (!guardado) {
        trasGuardar_.clear();
        if (!cuposPorPreguntar_.empty())
            return PreguntarCuposYGuardar(antesDelIntento, &frmGestionRecepcionAlgodon::TransaccionModificar);
        return ContarRechazo();
    }
    DatosModificados = true;
    TerminarGuardado();
    Unload();
}

void frmGestionRecepcionAlgodon::RechazarDocumentoCalidad(const std::string& negativa) {
    ventanas::Avisar(negativa + " La entrega no se ha guardado; revise su Nº Documento Calidad (Anexo 2).",
                     ventanas::vbExclamation);
    EnfocarYSeleccionar(txtDocumentoCalidad);
}

QWidget* frmGestionRecepcionAlgodon::CajaDelReparto() const {
    return chkEntregaMultiple->isChecked() ? static_cast<QWidget*>(cmdAñadirCultivadores) : cboContratos1;
}

bool frmGestionRecepcionAlgodon::CuposAceptados(const std::map<std::string, double>& kilosAntes) {
    std::vector<CupoPorPreguntar> cupos = CuposPorPreguntar(oEntregas->Id(), kilosAntes);
    if (cupos.empty()) return true;
    // A new delivery's questions go to the boxes kept while its transaction is open: answered in this
    // save, the answers decide now; unanswered, the attempt ends to ask them.
    if (avisosDiferidos_) {
        if (PreguntarCupos(cupos)) return true;
        if (!avisosDiferidos_->Pendiente()) NegarCupos();
        return false;
    }
    cuposPorPreguntar_ = std::move(cupos);
    return false;
}

void frmGestionRecepcionAlgodon::NegarCupos() {
    cuposNegados_.insert({ComboTexto(cboContratos1), Texto(txtKilosContrato1)});
    cuposNegados_.insert({ComboTexto(cboContratos2), Texto(txtKilosContrato2)});
    QWidget* foco = chkEntregaMultiple->isChecked()  ? static_cast<QWidget*>(cmdAñadirCultivadores)
                    : txtKilosContrato1->isEnabled() ? static_cast<QWidget*>(txtKilosContrato1)
                                                     : cboContratos1;
    Enfocar(foco);
}

void frmGestionRecepcionAlgodon::PreguntarCuposYGuardar(const vexadat::Entregas& antes,
                                                        void (frmGestionRecepcionAlgodon::*guardar)()) {
    const std::vector<CupoPorPreguntar> cupos = std::exchange(cuposPorPreguntar_, {});
    if (!PreguntarCupos(cupos)) return NegarCupos();
    *oEntregas = antes;
    (this->*guardar)();
}

bool frmGestionRecepcionAlgodon::Rechazar(const std::string& texto, int estilo, QWidget* foco) {
    rechazo_ = {texto, estilo, foco};
    return false;
}

void frmGestionRecepcionAlgodon::ContarRechazo() {
    const Rechazo r = std::exchange(rechazo_, {});
    if (r.texto.empty()) return;
    ventanas::Avisar(r.texto, r.estilo);
    if (r.foco) Enfocar(r.foco);
}

void frmGestionRecepcionAlgodon::EjecutarTrasGuardar() {
    std::vector<AccionTrasGuardar> acciones;
    acciones.swap(trasGuardar_);
    for (auto& a : acciones)
        if (a) a();
}

bool frmGestionRecepcionAlgodon::GuardarCultivadoresEntrega() {
    vexadat::CultivadoresEntregas& c = *oCultivadoresEntregas;
    c.LimpiarCampos();
    auto registrarSinSolicitud = [this] {
        if (RegistrarCultivadorSinSolicitud) trasGuardar_.push_back(RegistrarCultivadorSinSolicitud());
    };
    if (CultivadoresEntregaModificados && CultivadoresEntrega) {
        for (const CultivadorEntrega& f : *CultivadoresEntrega) {
            PonerCultivador(c, f, oEntregas->Id());
            if (!PonerSolicitudMultiple(c, f)) return false;
            // Read again under the write lock: another workstation may have re-assigned or deleted a
            // contract since the check before.
            if (const std::string n = NegativaContratos(f.IdTercero, f.Contrato1, f.Contrato2); !n.empty())
                return Rechazar(n, ventanas::vbInformation, cmdAñadirCultivadores);
            c.Añadir(false);
        }
        c.LimpiarCampos();
        return true;
    }
    // The grower the checks found, with his application data, as read in this same transaction (read
    // here when the checks did not); gone, the save is refused.
    const std::optional<std::array<vb::Variant, 8>> cultivador = TerceroLeido(IdSeleccionado);
    if (IdSeleccionado == 0 || !cultivador)
        return Rechazar("Debe indicar el cultivador que realiza la Entrega.", ventanas::vbExclamation,
                        cmdSeleccionarTerceroCultivador);
    const auto& [id, rolCultivador, rolTransportista, rolPersonal, comunidad, numeroPropio, solicitud,
                 numeroSolicitud] = *cultivador;
    c.IdEntrega(oEntregas->Id());
    c.IdTerceroCultivador(IdSeleccionado);
    c.IdTerceroAutorizado(IdAutorizadoSeleccionado);
    c.PesoNeto(oEntregas->PesoNeto());
    if (!solicitud.esNull()) {
        const std::string n = vb::Texto(numeroSolicitud);
        c.NumeroSolicitudPagoUnico(n);
        c.Comunidad(n.empty() ? std::string("01") : vb::Left(n, 2));
        // Written as stored: left without a value, the file's rule would rewrite the new row to say so.
        c.CultivadorSinSolicitud(false);
    } else {
        if (vb::Texto(comunidad).empty()) return Rechazar(TextoFaltaComunidad);
        c.Comunidad(vb::Texto(comunidad));
        registrarSinSolicitud();
        c.CultivadorSinSolicitud(true);
        c.NumeroSolicitudPagoUnico(vb::Texto(numeroPropio));
    }
    if (ComboTexto(cboContratos1).empty()) return Rechazar(TextoFaltaContratoProductor, ventanas::vbCritical);
    c.Contrato1(ComboTexto(cboContratos1));
    c.KilosContrato1(Numero(Texto(txtKilosContrato1)));
    // The second list holds the grower's first contract once filled: with one contract it is no share.
    const std::string contrato2 = chkContratos->isChecked() ? ComboTexto(cboContratos2) : std::string();
    if (!contrato2.empty()) c.Contrato2(contrato2);
    // Kilos of a second contract go only with that contract.
    if (contrato2.empty())
        c.KilosContrato2(0);
    else if (!Vacio(txtKilosContrato2))
        c.KilosContrato2(Numero(Texto(txtKilosContrato2)));
    // The single grower's contracts were checked in this same transaction; a grower left from before
    // the delivery was made multiple is checked here.
    const std::pair<std::string, QComboBox*> contratos[] = {{ComboTexto(cboContratos1), cboContratos1},
                                                            {contrato2, cboContratos2}};
    for (int i = 0; chkEntregaMultiple->isChecked() && i < 2; ++i)
        if (const std::string n = NegativaTitularContrato(contratos[i].first, IdSeleccionado, i + 1);
            !n.empty())
            return Rechazar(n, ventanas::vbInformation, contratos[i].second);
    c.Añadir(false);
    c.LimpiarCampos();
    return true;
}

std::optional<std::array<vb::Variant, 8>> frmGestionRecepcionAlgodon::TerceroLeido(double id) {
    std::optional<std::array<vb::Variant, 8>> fila;
    const auto buscar = [&](const vexadat::Lista& l) {
        for (std::size_t f = 0; HayFilas(l) && f < l->Filas() && !fila; ++f)
            if (vb::CDbl((*l)(0, f)) == id) {
                fila.emplace();
                for (std::size_t c = 0; c < fila->size(); ++c) (*fila)[c] = (*l)(c, f);
            }
    };
    static const std::string porId = SqlCultivador("T.Id = ?");
    for (const auto& [clave, l] : rolesLeidos_)
        if (clave.second) buscar(l);
    if (!fila && id != 0) buscar(oTerceros->LeerLista(porId, {vb::Variant(id)}));
    return fila;
}

bool frmGestionRecepcionAlgodon::PonerSolicitudMultiple(vexadat::CultivadoresEntregas& c,
                                                        const CultivadorEntrega& f) {
    // The registration reads the grower and his signer from here.
    IdSeleccionado = f.IdTercero;
    IdAutorizadoSeleccionado = f.IdAutorizado;
    oTerceros->LeerPorId(f.IdTercero);
    if (oSolTerceros->LeerFila("Cif_Nif = ?", {vb::Variant(oTerceros->CifNif())})) {
        const std::string n = oSolTerceros->NumeroSolicitudPagoUnico();
        c.NumeroSolicitudPagoUnico(n);
        c.Comunidad(vb::Left(n, 2));
        c.CultivadorSinSolicitud(false);
        return true;
    }
    // A grower the delivery already records without application is not registered twice.
    if (RegistrarCultivadorSinSolicitud &&
        !oCultivadoresSinSol->LeerFila(
            "Id_Tercero = " + IdSql(f.IdTercero) + " AND Id_Entrega = " + IdSql(c.IdEntrega()), false))
        trasGuardar_.push_back(RegistrarCultivadorSinSolicitud());
    c.CultivadorSinSolicitud(true);
    c.NumeroSolicitudPagoUnico(oTerceros->NumeroSolicitudPagoUnico());
    const std::string comunidad = oTerceros->CodigoComunidadAutonoma();
    if (comunidad.empty()) return Rechazar(TextoFaltaComunidad);
    c.Comunidad(comunidad);
    return true;
}

void frmGestionRecepcionAlgodon::ActualizarCultivadoresEntrega() {
    vexadat::CultivadoresEntregas& c = *oCultivadoresEntregas;
    c.LimpiarCampos();
    rechazoActualizacionCultivadores_ = false;
    const double idEntrega = oEntregas->Id();
    if (oEntregas->EntregaMultiple()) {
        // A grower already on the delivery keeps the application data stored with him; only a new
        // one is looked up (and registered) as when the delivery was added.
        // Stored exactly: a column without a value stays without one.
        struct Solicitud {
            vb::Variant numero, comunidad, sinSolicitud;
        };
        std::map<double, Solicitud> guardadas;
        const vexadat::Lista l = c.LeerLista(
            "Select Id, Id_Tercero_Cultivador, Numero_Solicitud_Pago_Unico, Comunidad_Autonoma, "
            "Cultivador_Sin_Solicitud from Cultivadores_Entrega where Id_Entrega = " +
            IdSql(idEntrega));
        if (l)
            for (std::size_t f = 0; f < l->Filas(); ++f) {
                const vb::Matriz& m = *l;
                guardadas[vb::CDbl(m(1, f))] = {m(2, f), m(3, f), m(4, f)};
                c.Id(vb::CDbl(m(0, f)));
                c.Borrar(false);
            }
        IdEntregaActual = idEntrega;
        const double seleccionado = IdSeleccionado, autorizado = IdAutorizadoSeleccionado;
        if (CultivadoresEntrega)
            for (const CultivadorEntrega& g : *CultivadoresEntrega) {
                PonerCultivador(c, g, idEntrega);
                const auto guardada = guardadas.find(g.IdTercero);
                if (guardada != guardadas.end()) {
                    const Solicitud& previa = guardada->second;
                    auto valor = [](const vb::Variant& v) { return !v.esNull() && !v.esEmpty(); };
                    if (valor(previa.numero)) c.NumeroSolicitudPagoUnico(vb::Texto(previa.numero));
                    if (valor(previa.comunidad)) c.Comunidad(vb::Texto(previa.comunidad));
                    if (valor(previa.sinSolicitud)) c.CultivadorSinSolicitud(vb::CBool(previa.sinSolicitud));
                } else if (!PonerSolicitudMultiple(c, g)) {
                    rechazoActualizacionCultivadores_ = true;
                    break;
                }
                // The stored shares are written again: each contract is checked as a new one is.
                if (const std::string n = NegativaContratos(g.IdTercero, g.Contrato1, g.Contrato2);
                    !n.empty()) {
                    Rechazar(n, ventanas::vbInformation, cmdAñadirCultivadores);
                    rechazoActualizacionCultivadores_ = true;
                    break;
                }
                c.Añadir(false);
            }
        IdSeleccionado = seleccionado;
        IdAutorizadoSeleccionado = autorizado;
        c.LimpiarCampos();
        if (rechazoActualizacionCultivadores_) return;
        // A grower taken off the delivery takes his declaration without application with him.
        std::string quedan;
        if (CultivadoresEntrega)
            for (const CultivadorEntrega& g : *CultivadoresEntrega)
                quedan += (quedan.empty() ? "" : ", ") + IdSql(g.IdTercero);
        oCultivadoresSinSol->EjecutarSQL(
            "DELETE FROM Cultivadores_Sin_Solicitud WHERE Id_Entrega = " + IdSql(idEntrega) +
            (quedan.empty() ? "" : " AND Id_Tercero NOT IN (" + quedan + ")"));
        return;
    }
    c.LeerFila("id_entrega = " + IdSql(idEntrega), true);
    c.IdTerceroAutorizado(IdAutorizadoSeleccionado);
    c.PesoNeto(oEntregas->PesoNeto());
    if (vb::Val(ComboTexto(cboContratos1)) != vb::Val(c.Contrato1())) c.Contrato1(ComboTexto(cboContratos1));
    if (chkContratos->isChecked()) {
        c.KilosContrato1(Numero(Texto(txtKilosContrato1)));
        c.Contrato2(ComboTexto(cboContratos2));
        c.KilosContrato2(Numero(Texto(txtKilosContrato2)));
    } else {
        if (Texto(txtPesoNeto) != Texto(txtKilosContrato1)) {
            Rechazar("Los Kilos asociados al contrato no son correctos. Seleccione de nuevo el contrato.",
                     ventanas::vbInformation, cboContratos1);
            rechazoActualizacionCultivadores_ = true;
            return;
        }
        c.KilosContrato1(Numero(Texto(txtKilosContrato1)));
        c.Contrato2("");
        c.KilosContrato2(0);
    }
    // What the row will hold, the stored contract it keeps included, is checked under the write lock.
    const std::pair<std::string, QComboBox*> contratos[] = {
        {SiNulo([&] { return c.Contrato1(); }, std::string()), cboContratos1},
        {SiNulo([&] { return c.Contrato2(); }, std::string()), cboContratos2}};
    for (int i = 0; i < 2; ++i)
        if (const std::string n = NegativaTitularContrato(contratos[i].first, c.IdTerceroCultivador(), i + 1);
            !n.empty()) {
            Rechazar(n, ventanas::vbInformation, contratos[i].second);
            rechazoActualizacionCultivadores_ = true;
            return;
        }
    c.Actualizar(false);
    c.LimpiarCampos();
}

void frmGestionRecepcionAlgodon::TerminarGuardado() {
    // Whether to print is asked before anything is printed: with no printer, a declaration's question
    // about the preview would otherwise come before it.
    const bool imprimir = Si("¿Desea imprimir el Documento ahora?", ventanas::vbQuestion);
    // The declarations and the control document are one print action: a workstation without a printer
    // asks once what to do instead, for all of them.
    TandaImpresion tanda;
    EjecutarTrasGuardar();
    if (!imprimir) return;
    // The delivery is stored whatever happens here; a failure to print is reported on its own.
    Atender(Titulo(), "PreguntarImprimirDocumento", [] {
        if (ImprimirDocumentoControl) ImprimirDocumentoControl(IdEntregaActual);
    });
}

// ---- entry point

bool MostrarGestionRecepcionAlgodon(const std::string& modo, double idEntrega) {
    ModoGestionRecepcion = modo;
    DatosModificados = false;
    if (modo == ModoRecepcionAnadir) {
        oEntregas->LimpiarCampos();
        IdEntregaActual = 0;
    } else {
        bool leida = false;
        if (!Atender(NombreVentanaRecepcion, "Form_Load",
                     [&] { leida = oEntregas->LeerPorId(idEntrega, true); }) ||
            !leida)
            return false;
        IdEntregaActual = idEntrega;
    }
    frmGestionRecepcionAlgodon ventana;
    // A delivery naming a party that no longer exists cannot be shown: it is reported, and the list
    // that asked stays usable.
    if (!Atender(NombreVentanaRecepcion, "Form_Load", [&] {
            ventana.Load();
            if (modo == ModoRecepcionAnadir) ventana.LimpiarDatos();
        }))
        return false;
    ventana.ShowModal();
    return DatosModificados;
}

}  // namespace vexa
