// The save of the delivery editor: the ordered checks of each path, then one transaction that writes
// the delivery with its growers rows.
#include <QComboBox>
#include <QLineEdit>
#include <map>

#include "recepcion/AyudasRecepcion.h"
#include "recepcion/frmGestionRecepcionAlgodon.h"
#include "shell/Globales.h"
#include "shell/basCifNif.h"
#include "shell/basCombos.h"
#include "shell/basDerechos.h"
#include "shell/basRutinas.h"
#include "shell/basTraductores.h"
#include "shell/frmError.h"
#include "shell/frmLogon.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace vexa {

namespace {

using namespace recepcion;
using ventanas::Texto;

constexpr const char* TextoFaltaSegundoContrato =
    "Es obligatorio indicar un segundo contrato si tiene marcado el check de Contrato múltiple.";

// A typed whole number of kilograms under the Spanish conventions ("12.345").
std::int32_t Entero(const QLineEdit* w) {
    return vb::CLng(vb::Variant(Texto(w)));
}
double Numero(const std::string& t) {
    return vb::CDbl(vb::Variant(t));
}
// A percentage as typed, its comma made a point, normalised "##0.0#" into the box; its value.
double Porcentaje(QLineEdit* w) {
    const double v = vb::Val(ComaAPunto(Texto(w)));
    ventanas::PonerTexto(w, vb::Format(vb::Variant(v), "##0.0#"));
    return Numero(Texto(w));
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
    c.KilosContrato2(f.Contrato2.empty() ? 0 : f.KilosContrato2);
}

}  // namespace

long frmGestionRecepcionAlgodon::SumaPesosCultivadores() const {
    if (!CultivadoresEntregaModificados || !CultivadoresEntrega) return oEntregas->PesoNeto();
    long suma = 0;
    for (const CultivadorEntrega& c : *CultivadoresEntrega) suma += vb::CLng(vb::Variant(c.PesoNeto));
    return suma;
}

bool frmGestionRecepcionAlgodon::ExistenTarasAnomalas(long tara, long margen, const std::string& tractor,
                                                      const std::string& contenedor,
                                                      const std::string& jaula) {
    const vexadat::Lista l = oEntregas->LeerLista(
        "SELECT Numero_Entrega,Fecha_Recepcion,Peso_Bruto,Peso_Neto,Tara_Vehiculo FROM Entregas WHERE "
        "Matricula_Vehiculo_Traccion = " +
        Literal(tractor) + " AND ABS(" + ado::SqlNumero(double(tara)) + " - Tara_Vehiculo) > " +
        ado::SqlNumero(double(margen)) + " AND Matricula_Contenedor = " + Literal(contenedor) +
        " AND Identificador_Jaula = " + Literal(jaula));
    if (!HayFilas(l) || ModoGestionRecepcion == ModoRecepcionModificar) return false;
    entregaEjemploTara_ = Config("Codigo_Factoria") + vb::Texto((*l)(0, 0));
    return true;
}

void frmGestionRecepcionAlgodon::AccionGuardar() {
    if (!ComprobarDerecho(Derecho::Recepcion)) return;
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
                        "Debe indicar un Tercero firmante : Personal Desmotadora.", "Es_Personal_Desmotadora",
                        "El tercero indicado no es personal de la desmotadora", personal);
    };
    auto pasoCalidad = [&] {
        return firmante(txtCifNifContCalidad, cmdSeleccionarTerceroContCalidad,
                        "Debe indicar un Tercero firmante : Firmante Control de Calidad.",
                        "Es_Personal_Desmotadora", "El tercero indicado no es controlador", calidad);
    };
    auto pasoTransportista = [&] {
        return firmante(txtCifNifTerceroTransportista, cmdSeleccionarTransportista,
                        "Debe indicar Tercero Transportista.", "Es_Transportista",
                        "El tercero indicado no es transportista", transportista);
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
    const vexadat::Lista l = oTerceros->LeerLista(
        "SELECT Terceros.Id, Cif_Nif, Primer_Apellido_Razon_Social, Segundo_Apellido, Nombre, "
        "Es_Transportista "
        "FROM Terceros where " +
        std::string(columnaRol) + " and cif_nif= " + Literal(cifNif));
    return HayFilas(l) ? vb::CDbl((*l)(0, 0)) : 0;
}

// Humidity, impurities, the five quality texts and the quality document of a kind "A" delivery.
bool frmGestionRecepcionAlgodon::ComprobarCalidadA() {
    vexadat::Entregas& e = *oEntregas;
    if (Vacio(txtHumedad) || !EsNumeroValido(Texto(txtHumedad), false)) {
        Informar(
            "Debe indicar el porcentaje de Humedad correspondiente al Documento de Control de Algodón sin "
            "Desmotar.");
        EnfocarYSeleccionar(txtHumedad);
        return false;
    }
    e.Humedad(Porcentaje(txtHumedad));
    if (Vacio(txtImpurezas) || !EsNumeroValido(Texto(txtImpurezas), false)) {
        Informar(
            "Debe indicar el porcentaje de Impurezas correspondiente al Documento de Control de Algodón sin "
            "Desmotar.");
        EnfocarYSeleccionar(txtImpurezas);
        return false;
    }
    e.Impurezas(Porcentaje(txtImpurezas));
    if (!Vacio(txtGrado)) e.Grado(Texto(txtGrado));
    if (!Vacio(txtColor)) e.Color(Texto(txtColor));
    if (!Vacio(txtHebra)) e.Hebra(Texto(txtHebra));
    if (!Vacio(txtRendimiento)) e.Rendimiento(Texto(txtRendimiento));
    if (!Vacio(txtOtros)) e.Otros(Texto(txtOtros));
    if (Vacio(txtDocumentoCalidad) || !EsNumeroValido(Texto(txtDocumentoCalidad), true)) {
        Informar("Debe indicar el número del Documento de Determinación de la Calidad (Anexo 2)");
        EnfocarYSeleccionar(txtDocumentoCalidad);
        return false;
    }
    e.NumeroDocumentoCalidad(vb::CLng(vb::Variant(Texto(txtDocumentoCalidad))));
    e.CodigoDesmotadoraOrigen("00");
    return true;
}

void frmGestionRecepcionAlgodon::GuardarAñadir() {
    vexadat::Entregas& e = *oEntregas;
    try {
        e.LimpiarCampos();
        if (!ComprobarPesos("Debe indicar el Peso Bruto del Documento de Control.", [this] {
                if (ExistenAlmacenes() && ComboTexto(cboProcedenciaAlgodon).empty()) {
                    Critico("Es obligatorio indicar el código de Procedencia del Algodón.");
                    Enfocar(cboProcedenciaAlgodon);
                    return false;
                }
                return true;
            }))
            return;
        if (cboContratos2->isVisible() && ComboTexto(cboContratos1).empty()) {
            Informar("Es obligatorio indicar más de un contrato asociado al Productor.");
            return Enfocar(cboContratos1);
        }
        if (!chkEntregaMultiple->isChecked()) {
            if (Vacio(txtCifNifTerceroCultivador)) {
                Informar("Debe indicar Tercero Cultivador.");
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
        e.NumeroEntrega(vb::Format(vb::Variant(vb::Val(Texto(txtNumeroEntrega))), "000000"));
        const auto fecha = vb::LeerFecha(Texto(txtFecha));
        if (!fecha)
            throw vb::ErrorVB(vb::errores::TiposNoCoinciden, "AccionGuardar", "No coinciden los tipos");
        e.FechaRecepcion(vb::DateValue(*fecha));
        if (Vacio(txtHora)) {
            Informar("Debe indicar la hora de recepción del Documento de Control.");
            return EnfocarYSeleccionar(txtHora);
        }
        e.HoraRecepcion(vb::TimeValue(vb::CDate(vb::Variant(Texto(txtHora)))));
        e.TipoEmbalaje(vb::Left(ComboTexto(cboEmbalaje), 1));
        e.MatriculaContenedor(vb::UCase(Texto(txtMatriculaContenedor)));
        if (Vacio(txtMatriculaTractor)) {
            Informar("Debe indicar la Matrícula del Vehículo que recepciona el algodón.");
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
        if (HayFilas(
                e.LeerLista("SELECT Id FROM Entregas WHERE  Numero_Entrega = " + Literal(e.NumeroEntrega()) +
                            " and Codigo_Centro_Recepcion = " + Literal(e.CodigoCentroRecepcion())))) {
            Critico("Error. Está intentando insertar un registro que ya existe.");
            return;
        }
        if (DiaCerrado(e.FechaRecepcion())) {
            Critico("No se pueden dar de alta más entregas para el dia " +
                    vb::Format(vb::Variant(e.FechaRecepcion()), "dd/mm/yyyy") + ". El día ya está cerrado.");
            return;
        }
        if (!chkEntregaMultiple->isChecked()) {
            if (chkContratos->isChecked()) {
                if (!ComprobarDosContratos()) return;
                if (Vacio(txtKilosContrato1) || Vacio(txtKilosContrato2)) {
                    Critico("Revise los kilos asociados a contratos.");
                    return;
                }
                if (Numero(Texto(txtKilosContrato1)) + Numero(Texto(txtKilosContrato2)) !=
                    Numero(Texto(txtPesoNeto))) {
                    Informar(TextoSumaContratos);
                    return Enfocar(txtKilosContrato1);
                }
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
                if (ComprobarCupoContrato1(ComboTexto(cboContratos1))) return;
            }
        }
    } catch (...) {
        InformarError(Titulo(), "AccionGuardar - Añadir");
        return;
    }
    TransaccionAñadir();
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
        e.CodigoCentroRecepcion(Texto(txtCodigoCentroRecepcion));
        const auto fecha = vb::LeerFecha(Texto(txtFecha));
        if (!fecha)
            throw vb::ErrorVB(vb::errores::TiposNoCoinciden, "AccionGuardar", "No coinciden los tipos");
        e.FechaRecepcion(vb::DateValue(*fecha));
        if (Vacio(txtHora)) {
            Informar("Debe indicar la hora de recepción de la entrega.");
            return EnfocarYSeleccionar(txtHora);
        }
        e.HoraRecepcion(vb::TimeValue(vb::CDate(vb::Variant(Texto(txtHora)))));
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
            auto opcional = [&](QLineEdit* w, const char* mensaje, auto guardar) {
                if (Vacio(w)) return true;  // an emptied field keeps the loaded value
                if (!EsNumeroValido(Texto(w), false)) {
                    Informar(mensaje);
                    EnfocarYSeleccionar(w);
                    return false;
                }
                guardar(vb::Val(ComaAPunto(Texto(w))));
                return true;
            };
            if (!opcional(txtHumedad, "Debe el porcentaje de Humedad debe ser numérico",
                          [&](double v) { e.Humedad(v); }))
                return;
            if (!opcional(txtImpurezas, "Debe el porcentaje impurezas debe ser numérico",
                          [&](double v) { e.Impurezas(v); }))
                return;
            if (tipo == "B") {
                if (Vacio(txtCodigoDesmotadoraOrigen)) {
                    Informar(
                        "El documento es de Traslado entre Desmotadoras. Por favor, introduzca el código de "
                        "la "
                        "desmotadora orígen.");
                    return Enfocar(txtCodigoDesmotadoraOrigen);
                }
                e.CodigoDesmotadoraOrigen(vb::Format(vb::Variant(Texto(txtCodigoDesmotadoraOrigen)), "00"));
            } else {
                e.CodigoDesmotadoraOrigen("00");
            }
            if (Vacio(txtDocumentoCalidad)) {
                e.NumeroDocumentoCalidad(0);
            } else if (!EsNumeroValido(Texto(txtDocumentoCalidad), true)) {
                Informar("Debe indicar el número del Documento de Determinación de la Calidad (Anexo 2)");
                return EnfocarYSeleccionar(txtDocumentoCalidad);
            } else {
                e.NumeroDocumentoCalidad(vb::CLng(vb::Variant(Texto(txtDocumentoCalidad))));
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
                if (Vacio(txtKilosContrato1)) return;
                if (Numero(Texto(txtKilosContrato1)) + Numero(Texto(txtKilosContrato2)) !=
                    Numero(Texto(txtPesoNeto))) {
                    Informar(TextoSumaContratos);
                    return;
                }
            }
        }
        e.BoletaAnulada(chkBoletaNoValida->isChecked());
        e.Plasticos(chkPlasticos->isChecked());
        if (!ComprobarFirmantes(true)) return;
        if (!e.EsValido())
            throw vb::ErrorVB(vexadat::ErrorValidacion, "Error en datos Entrega", e.sMensajeValidacion);
        // A closed day is closed for changes too, as it is for adding and deleting deliveries.
        if (DiaCerrado(e.FechaRecepcion())) {
            Critico("No se pueden modificar entregas del dia " +
                    vb::Format(vb::Variant(e.FechaRecepcion()), "dd/mm/yyyy") + ". El día ya está cerrado.");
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
    e.PesoBruto(Entero(txtPesoBruto));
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
        Informar("Debe indicar la Tara del Vehículo.");
        EnfocarYSeleccionar(txtTaraVehiculo);
        return false;
    }
    e.TaraVehiculo(Entero(txtTaraVehiculo));
    e.PesoNeto(CalcularNeto(e.PesoBruto(), e.TaraVehiculo(), vb::Val(Texto(txtTaraSacos))));
    e.TaraSacos(0);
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

// ---- transactions

void frmGestionRecepcionAlgodon::TransaccionAñadir() {
    trasGuardar_.clear();
    bool guardado = false;
    ConexionBD->BeginTrans();
    try {
        oEntregas->Añadir(false, 0);
        IdEntregaActual = oEntregas->Id();
        guardado = GuardarCultivadoresEntrega();
        if (guardado)
            ConexionBD->CommitTrans();
        else
            ConexionBD->RollbackTrans();
    } catch (...) {
        ConexionBD->RollbackTrans();
        trasGuardar_.clear();
        InformarError(Titulo(), "AccionGuardar ");
        return;
    }
    if (!guardado) {
        // The refusal has spoken: nothing is stored and the editor stays as the user left it.
        DatosModificados = false;
        trasGuardar_.clear();
        return;
    }
    DatosModificados = true;
    GuardarTerceroRecordado(1, Texto(txtCifNifPersonalDesmotadora));
    EjecutarTrasGuardar();
    PreguntarImprimirDocumento();
    IdSeleccionado = 0;
    IdAutorizadoSeleccionado = 0;
    CultivadoresEntregaModificados = false;
    Unload();
}

void frmGestionRecepcionAlgodon::TransaccionModificar() {
    trasGuardar_.clear();
    ConexionBD->BeginTrans();
    try {
        oEntregas->Actualizar(false);
        ActualizarCultivadoresEntrega();
        if (rechazoActualizacionCultivadores_) {
            ConexionBD->RollbackTrans();
            trasGuardar_.clear();
            return;
        }
        ConexionBD->CommitTrans();
    } catch (...) {
        ConexionBD->RollbackTrans();
        trasGuardar_.clear();
        InformarError(Titulo(), "AccionGuardar ");
        return;
    }
    DatosModificados = true;
    EjecutarTrasGuardar();
    PreguntarImprimirDocumento();
    Unload();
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
            c.Añadir(false);
        }
        c.LimpiarCampos();
        return true;
    }
    if (IdSeleccionado == 0) {
        ventanas::Avisar("Debe indicar el cultivador que realiza la Entrega.", ventanas::vbExclamation);
        Enfocar(cmdSeleccionarTerceroCultivador);
        return false;
    }
    c.IdEntrega(oEntregas->Id());
    c.IdTerceroCultivador(IdSeleccionado);
    c.IdTerceroAutorizado(IdAutorizadoSeleccionado);
    c.PesoNeto(oEntregas->PesoNeto());
    oTerceros->LeerFila(" Id = " + IdSql(IdSeleccionado));
    if (oSolTerceros->LeerFila("Cif_Nif = " + Literal(oTerceros->CifNif()))) {
        const std::string n = oSolTerceros->NumeroSolicitudPagoUnico();
        c.NumeroSolicitudPagoUnico(n);
        c.Comunidad(n.empty() ? std::string("01") : vb::Left(n, 2));
    } else {
        if (oTerceros->CodigoComunidadAutonoma().empty()) {
            Informar(TextoFaltaComunidad);
            return false;
        }
        c.Comunidad(oTerceros->CodigoComunidadAutonoma());
        registrarSinSolicitud();
        c.CultivadorSinSolicitud(true);
        c.NumeroSolicitudPagoUnico(oTerceros->NumeroSolicitudPagoUnico());
    }
    if (ComboTexto(cboContratos1).empty()) {
        Critico(TextoFaltaContratoProductor);
        return false;
    }
    c.Contrato1(ComboTexto(cboContratos1));
    c.KilosContrato1(Numero(Texto(txtKilosContrato1)));
    if (!ComboTexto(cboContratos2).empty()) c.Contrato2(ComboTexto(cboContratos2));
    if (!Vacio(txtKilosContrato2)) c.KilosContrato2(Numero(Texto(txtKilosContrato2)));
    c.Añadir(false);
    c.LimpiarCampos();
    return true;
}

bool frmGestionRecepcionAlgodon::PonerSolicitudMultiple(vexadat::CultivadoresEntregas& c,
                                                        const CultivadorEntrega& f) {
    // The registration reads the grower and his signer from here.
    IdSeleccionado = f.IdTercero;
    IdAutorizadoSeleccionado = f.IdAutorizado;
    oTerceros->LeerFila(" Id = " + IdSql(f.IdTercero));
    if (oSolTerceros->LeerFila("Cif_Nif = " + Literal(oTerceros->CifNif()))) {
        const std::string n = oSolTerceros->NumeroSolicitudPagoUnico();
        c.NumeroSolicitudPagoUnico(n);
        c.Comunidad(vb::Left(n, 2));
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
    if (comunidad.empty()) {
        Informar(TextoFaltaComunidad);
        return false;
    }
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
                c.Añadir(false);
            }
        IdSeleccionado = seleccionado;
        IdAutorizadoSeleccionado = autorizado;
        c.LimpiarCampos();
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
            Informar("Los Kilos asociados al contrato no son correctos. Seleccione de nuevo el contrato.");
            Enfocar(cboContratos1);
            rechazoActualizacionCultivadores_ = true;
            return;
        }
        c.KilosContrato1(Numero(Texto(txtKilosContrato1)));
        c.Contrato2("");
        c.KilosContrato2(0);
    }
    c.Actualizar(false);
    c.LimpiarCampos();
}

void frmGestionRecepcionAlgodon::PreguntarImprimirDocumento() {
    if (!Si("¿Desea imprimir el Documento ahora?", ventanas::vbQuestion)) return;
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
