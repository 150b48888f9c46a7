/*
 * Builds a letter whose wording is mostly fixed and completes it from three recordsets. The
 * constructor places every label and keeps pointers to those that change; Detail_Format then
 * writes the campaign and the gin from rsEmpresa, the incident and its signer from rsInforme, and
 * the grower from rsAuxiliar4. The column names it reads are the aliases given in Consulta and
 * ConsultaCultivador, so a change in one must be made in the other. Nothing here opens
 * rsAuxiliar4: whoever runs the report has to fill it first.
 */
#include "Informes/acrCultivadoresSinSol.h"

#include "ado/Literales.h"
#include "datos/CifNif.h"
#include "vb/Conversion.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"

using namespace informes;

namespace vexarep {

namespace {

// The letter names people first name first.
std::string NombreCarta(const std::string& alias) {
    // These are pieces of SQL text, not values: the database evaluates them for each row. The
    // alias must be the name under which the query's FROM lists the table.
    const std::string p = "Trim(" + alias + ".Primer_Apellido_Razon_Social)",
                      s = "Trim(" + alias + ".Segundo_Apellido)", n = "Trim(" + alias + ".Nombre)";
    // Two nested choices avoid stray spaces when parts are absent. With N, P and S as given name,
    // first and second surname the result is "N P S"; without N it is "P S", and without N and S
    // just "P". IsNull is tested beside Len because the length of a Null is Null, and comparing
    // that with 0 does not give True.
    return "IIf(Len(" + n + ")=0 Or IsNull(" + alias + ".Nombre),IIf(Len(" + s + ")=0 Or IsNull(" + alias +
           ".Segundo_Apellido)," + p + "," + p + " & ' ' & " + s + ")," + n + " & ' ' & " + p + " & ' ' & " +
           s + ")";
}

}  // namespace

std::string acrCultivadoresSinSol::Consulta(double Id, double IdEntrega) {
    // Boleta_Anulada is accepted as Null or False, because a plain comparison with False would
    // drop the deliveries where it was never filled in. The tables are joined in the WHERE, so a
    // record whose signer is not in Terceros gives no row. Orden runs downwards because
    // Detail_Format reads the current row without moving: the first row, the one with the highest
    // number, is the one that gets printed.
    return "SELECT Cultivadores_Sin_Solicitud.Id_Firmante AS ID_FIRMANTE, " + NombreCarta("Terceros") +
           " AS NombreFirmante, Terceros.Cif_Nif AS CifFirmante, Cultivadores_Sin_Solicitud.Fecha AS FECHA, "
           "Cultivadores_Sin_Solicitud.Orden AS ORDEN FROM Cultivadores_Sin_Solicitud, Terceros, Entregas "
           "WHERE Entregas.Id = Cultivadores_Sin_Solicitud.Id_Entrega AND (Entregas.Boleta_Anulada Is Null "
           "Or "
           "Entregas.Boleta_Anulada = False) AND Cultivadores_Sin_Solicitud.Id_Tercero = " +
           ado::SqlNumero(vb::Variant(Id)) +
           " AND Cultivadores_Sin_Solicitud.Id_Entrega = " + ado::SqlNumero(vb::Variant(IdEntrega)) +
           " AND Terceros.Id = Cultivadores_Sin_Solicitud.Id_Firmante ORDER BY "
           "Cultivadores_Sin_Solicitud.Orden DESC";
}

std::string acrCultivadoresSinSol::ConsultaCultivador(double Id) {
    // Kept apart from Consulta because there Terceros stands for the signer, while here it is the
    // grower. The letter can thus still name the grower when the delivery has no record in
    // Cultivadores_Sin_Solicitud.
    return "SELECT " + NombreCarta("Terceros") +
           " AS NombreCultivador, Terceros.Cif_Nif AS CifNifCultivador "
           "FROM Terceros WHERE Terceros.Id = " +
           ado::SqlNumero(vb::Variant(Id));
}

acrCultivadoresSinSol::acrCultivadoresSinSol(ado::Connection& conexion) : MarcoInforme(conexion) {
    DocumentName = "Comunicación de Incidencia - Cultivador sin Solicitud de Ayuda";
    // Adds one label in the letter's usual type, Arial 9. It returns the label so that the caller
    // can change its font on the spot or keep the pointer for Detail_Format.
    const auto rotulo = [](Seccion& s, const char* nombre, const std::string& texto, double x, double y,
                           double ancho, double alto = 220) {
        auto* e = s.Agregar<Etiqueta>(nombre, x, y, ancho, alto);
        e->Caption = texto;
        e->Font = Fuente{"Arial", 9, false};
        return e;
    };
    PageHeader.Height = 1200;
    auto* imagen = PageHeader.Agregar<Imagen>("Image1", 30, 15, 2985, 390);
    imagen->Picture = LogoAutoridad();
    rotulo(PageHeader, "Label13", "ORVANIA", 15, 405, 3000);
    rotulo(PageHeader, "Label14", "Belsana", 15, 660, 3000);
    rotulo(PageHeader, "Label62", "Crelba", 15, 900, 3000);

    Seccion& d = Detail;
    d.Height = 12500;
    auto* titulo = rotulo(
        d, "Label1", "Comunicación de Incidencia relacionada con la tramitación de las Ayudas al Algodón",
        2574, 53, 8400, 600);
    titulo->Font = Fuente{"Arial", 11, true};
    rotulo(d, "Label61", "Campaña ", 4275, 990, 1250, 260)->Font = Fuente{"Arial", 10, true};
    lblCampana = rotulo(d, "lblCampana", "", 5550, 990, 2000, 260);
    lblCampana->Font = Fuente{"Arial", 10, true};
    d.Agregar<informes::Linea>("Line1", 45, 1395, 11130, 1395);
    lblNumero = rotulo(d, "lblNumero", "Nº de Referencia :", 7755, 1530, 3300);
    // The caption is only a placeholder, as is that of lblDatos3: Detail_Format replaces both
    // whole. The sentence begun here runs on through lblDesmotadora, lblDatos2 and the fixed
    // labels below, so their texts have to be read together when one is changed.
    lblDatos = rotulo(d, "lblDatos", "El Agricultor...", 450, 2295, 10600, 500);
    // Ends at 480 + 3600 = 4080, just before lblDatos2 starts at 4110, so the two read as one line
    // of text.
    lblDesmotadora = rotulo(d, "lblDesmotadora", "", 480, 2805, 3600);
    lblDatos2 = rotulo(d, "lblDatos2", "", 4110, 2805, 6950);
    rotulo(d, "Label59", "Específico al cultivo del algodón", 450, 3060, 3200);
    rotulo(d, "Label50", "previsto en el Reglamento (UE) nº 1307/2014, según la información disponible", 3705,
           3075, 7350);
    lblDatos3 = rotulo(d, "lblDatos3", "El Agricultor...", 435, 3345, 10600);
    rotulo(d, "Label51", "       La causa de ello puede estar motivada por lo siguiente :", 450, 4200, 10600);
    // A line that mixes bold and plain type is made of several labels, since each label has a
    // single font. This bold one ends at 435 + 4000 = 4435 and the plain one that follows starts
    // at 4455. A longer text here needs more width and a shift of its neighbour.
    rotulo(d, "Label52", "1.- Error en la identificación del productor", 435, 4650, 4000)->Font =
        Fuente{"Arial", 9, true};
    rotulo(d, "Label63", "que efectúa la entrega : no es el titular de la misma o se ha producido", 4455,
           4650, 6600);
    rotulo(
        d, "lbltexto",
        "un error en la grabación de su NIF. Deberá asegurarse de que el titular que entrega el algodón y su "
        "NIF son "
        "correctos. En caso de que éste difiera con el indicado en su Solicitud Única deberá proceder a su "
        "corrección en la Unidad Administrativa donde haya registrado la Solicitud Única : Delegación "
        "Territorial, "
        "OCA,... Acompañar de una copia de la presente comunicación.",
        435, 4905, 10600, 1000);
    rotulo(d, "Label53", "2.- Si ha presentado su Solicitud Única en Velmora", 435, 6060, 5000)->Font =
        Fuente{"Arial", 9, true};
    rotulo(d, "Label54", "puede que no haya marcado la Solicitud de Pago Específico.", 5475, 6090, 5600);
    rotulo(
        d, "Label55",
        "al cultivo del Algodón en la casilla correspondiente. En este caso deberá proceder a su corrección,",
        420, 6330, 8700);
    rotulo(d, "Label64", "y si es posible y", 9180, 6345, 1900);
    rotulo(d, "Label65", "se trata de un error material", 420, 6630, 2600);
    rotulo(d, "Label66",
           ", en la Unidad Administrativa donde haya registrado la Solicitud Única : Delegación", 3075, 6615,
           8000);
    rotulo(d, "Label67", "Territorial, OCA,... Acompañar de una copia de la presente comunicación.", 405,
           6870, 10600);
    rotulo(d, "Label56", "3.- No ha presentado su Solicitud Única en Velmora :", 465, 7305, 5150)->Font =
        Fuente{"Arial", 9, true};
    rotulo(d, "Label68", "deberá presentar copia de la Solicitud Única en la factoría", 5685, 7305, 5400);
    rotulo(d, "Label57",
           "desmotadora y verificar que ha marcado la Solicitud de Pago Específico del Algodón. En caso de "
           "que no "
           "hubiera",
           465, 7560, 10600);
    // Three labels share this line in the same way: 450 + 4100 = 4550 comes before 4620, and 4620
    // + 4250 = 8870 before 8910.
    rotulo(d, "Label69", "dicha solicitud debrá proceder a su corrección,", 450, 7830, 4100);
    rotulo(d, "Label70", "y si es posible y se trata de un error material", 4620, 7830, 4250);
    rotulo(d, "Label71", "en la Unidad ", 8910, 7830, 2100);
    rotulo(d, "Label58",
           "Administrativa donde haya registrado la Solicitud Única. Acompañar de una copia de la presente "
           "comunicación.",
           435, 8085, 10600);
    rotulo(d, "Label72",
           "       Estas incidencias o cualquier otra que motiven la no constancia del productor como "
           "solicitando del "
           "Pago Específico del Algodón deberán corregirse con la mayor urgencia posible a fin de que no se "
           "vean "
           "afectadas las ayudas que pudieran corresponderles o la demora en sus pagos.",
           480, 8835, 10600, 800);
    rotulo(d, "Label60", "Recibí :", 3420, 9825, 4000);
    // This caption and those of lblFdo and lblNif are real prefixes, not placeholders:
    // Detail_Format adds the value after them, so the wording before the value is set here.
    lblFecha = rotulo(d, "lblFecha", "Fecha: ", 3420, 10065, 6000);
    rotulo(d, "lblAgricultoroRepresentante", "El Agricultor o su Representante:", 3420, 10425, 6000);
    lblFdo = rotulo(d, "lblFdo", "Fdo:", 3420, 11910, 7000);
    lblNif = rotulo(d, "lblNif", "N.I.F. :", 3420, 12135, 6000);

    PageFooter.Height = 400;
    rotulo(PageFooter, "lblFechaImpresion", "Fecha de impresión:", 7800, 71, 1700);
    txtFechaImpresion = Dato(PageFooter, "txtFechaImpresion", 9567, 71, 1300);

    Detail.Format = [this] { Detail_Format(); };
}

void acrCultivadoresSinSol::Detail_Format() {
    // Only the growers recorded for the delivery are asked for; a missing row prints the bare letter.
    const bool empresa = !SinFila(rsEmpresa), registro = !SinFila(rsInforme),
               cultivador = !SinFila(rsAuxiliar4);
    const long campana = empresa ? vb::CLng(Valor(rsEmpresa, "Campaña")) : 0;
    // The campaign is stored as its first year, so 2014 prints as "2014 / 2015". The body of the
    // letter writes the same pair without spaces.
    const std::string campanas = std::to_string(campana) + " / " + std::to_string(campana + 1);
    lblCampana->Caption = campanas;
    const std::string fecha = registro ? TextoDe(rsInforme, "FECHA") : std::string();
    lblNumero->Caption =
        "Nº de Referencia : " + (empresa ? TextoDe(rsEmpresa, "Codigo_Factoria") : std::string()) + " / " +
        (registro ? TextoDe(rsInforme, "ORDEN") : std::string());
    const std::string cif = cultivador ? TextoDe(rsAuxiliar4, "CifNifCultivador") : std::string();
    // A company (its CIF begins with a CIF letter) is addressed as a company, a person as "D.".
    const bool sociedad = !vb::Trim(cif).empty() && vexadat::EmpiezaPorLetraCif(cif);
    lblDatos->Caption = std::string(sociedad ? "     La Empresa Agricultora " : "     El Agricultor D. ") +
                        (cultivador ? TextoDe(rsAuxiliar4, "NombreCultivador") : std::string()) +
                        ", con CIF/NIF nº " + cif +
                        ", según datos que proporciona el abajo firmante como interesado / autorizado de las "
                        "entregas de algodón en la desmotadora autorizada ";
    // The comma belongs to the sentence, which goes on in lblDatos2.
    lblDesmotadora->Caption = (empresa ? TextoDe(rsEmpresa, "Denominacion_Factoria") : std::string()) + ",";
    // The campaign is the gin's current one.
    lblDatos2->Caption = "no consta para la campaña " + std::to_string(campana) + "/" +
                         std::to_string(campana + 1) + " como solicitante del Pago";
    // This is the date of the incident record, which is also the one beside the signature; the day
    // of printing appears only in the page footer.
    lblDatos3->Caption = "a fecha " + fecha + " en la base de datos correspondiente de la Belsana.";
    lblFecha->Caption += " " + fecha;
    lblFdo->Caption += " " + (registro ? TextoDe(rsInforme, "NombreFirmante") : std::string());
    lblNif->Caption += " " + (registro ? TextoDe(rsInforme, "CifFirmante") : std::string());
    // The page footer has no handler of its own in this class, so the Detail handler fills its
    // field too.
    txtFechaImpresion->Text = vb::Format(vb::Variant(vb::Now()), "dd/mm/yyyy");
}

}  // namespace vexarep
