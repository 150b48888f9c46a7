/*
 * Reads a day's deliveries with their growers' shares from the database and writes them to an xlsx
 * workbook with libxlsxwriter. Reading and writing are separate steps joined only by the rows. A
 * value's place in a row is its column in the sheet, and its variant type decides whether the cell
 * is a number or text. Reading needs the shared oEntregas and ColConfiguracion to be in place
 * already.
 */
#include "recepcion/ExportacionEntregas.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "ado/Literales.h"
#include "datos/CultivadoresEntregas.h"
#include "datos/Entregas.h"
#include "recepcion/frmRecepcionAlgodon.h"
#include "shell/Globales.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Ficheros.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

namespace vexa {

// The order here must match the order in which LeerEntregasFecha fills a row, since header and
// data are both written by index.
const std::array<const char*, 9> ColumnasExportacionEntregas = {"CodigoDesmotadora",
                                                                "NumeroPartida",
                                                                "TipoEntrega",
                                                                "NumeroSolicitudPagoUnico",
                                                                "CifNifCultivador",
                                                                "NombreRazonSocialCultivador",
                                                                "PesoNeto",
                                                                "Fecha",
                                                                "Hora"};

std::vector<FilaExportacionEntregas> LeerEntregasFecha(vb::Fecha dia, const std::string& orden) {
    // The share's Id is appended after a comma to whichever order is used, so a given `orden` must
    // be a complete ORDER BY clause with at least one key. The inner joins drop deliveries without
    // shares and shares whose grower is not in Terceros.
    const std::string sql =
        "SELECT T1.Numero_Entrega, T1.Entrega_Multiple, Cultivadores_Entrega.Numero_Solicitud_Pago_Unico, "
        "Terceros.Cif_Nif, Terceros.Primer_Apellido_Razon_Social, Terceros.Segundo_Apellido, "
        "Terceros.Nombre, "
        "Cultivadores_Entrega.Peso_Neto, T1.Fecha_Recepcion, T1.Hora_Recepcion "
        "FROM (Entregas AS T1 INNER JOIN Cultivadores_Entrega ON T1.Id = Cultivadores_Entrega.Id_Entrega) "
        "INNER JOIN Terceros ON Terceros.Id = Cultivadores_Entrega.Id_Tercero_Cultivador "
        "WHERE T1.Fecha_Recepcion = " +
        ado::SqlFecha(vb::Variant(vb::DateValue(dia))) + " " +
        (orden.empty() ? std::string(" ORDER BY Codigo_Centro_Recepcion, Numero_Entrega") : orden) +
        ", Cultivadores_Entrega.Id";
    const vexadat::Lista lista = oEntregas->LeerLista(sql);
    std::vector<FilaExportacionEntregas> filas;
    if (!lista) return filas;
    const std::string gin = vb::Texto(ColConfiguracion.Obtener("Codigo_Factoria"));
    const auto texto = [](const vb::Variant& v) {
        return v.esNull() || v.esEmpty() ? std::string() : vb::Texto(v);
    };
    for (std::size_t f = 0; f < lista->Filas(); ++f) {
        const auto c = [&](std::size_t i) -> const vb::Variant& { return (*lista)(i, f); };
        // Ten fields make nine columns: fields 4 to 6 join into the grower's name, so the net
        // weight is field 7 but column 6. A null weight becomes empty text, not 0. In the time
        // format, nn stands for minutes.
        filas.push_back({vb::Variant(gin), vb::Variant(gin + texto(c(0))),
                         vb::Variant(std::string(vb::CBool(c(1)) ? "Múltiple" : "Individual")),
                         vb::Variant(vexadat::TextoSolicitud(c(2))), vb::Variant(texto(c(3))),
                         vb::Variant(NombreCultivadorLista(c(4), c(5), c(6))),
                         c(7).esNull() ? vb::Variant(std::string()) : vb::Variant(vb::CDbl(c(7))),
                         vb::Variant(vb::Format(c(8), "dd/mm/yyyy")),
                         vb::Variant(vb::Format(c(9), "hh:nn"))});
    }
    return filas;
}

void EscribirEntregasFecha(const std::string& ruta, const std::vector<FilaExportacionEntregas>& filas) {
    // Written whole under a hidden name and then renamed: a full disk never leaves a broken workbook
    // nor spoils the one of the same day that was there.
    const std::filesystem::path temporal = vb::RutaTemporal(ruta);
    errno = 0;
    lxw_workbook* libro = workbook_new(temporal.c_str());
    if (!libro) throw vb::ErrorDeFichero(75, "EscribirEntregasFecha", "crear", ruta, errno);
    lxw_worksheet* hoja = workbook_add_worksheet(libro, nullptr);
    for (lxw_col_t c = 0; c < ColumnasExportacionEntregas.size(); ++c)
        worksheet_write_string(hoja, 0, c, ColumnasExportacionEntregas[c], nullptr);
    lxw_row_t r = 1;
    for (const auto& fila : filas) {
        for (lxw_col_t c = 0; c < fila.size(); ++c) {
            const vb::Variant& v = fila[c];
            // Only the net weight arrives as a number; a delivery number made of digits stays text
            // and keeps any leading zeros.
            if (v.esNumero())
                worksheet_write_number(hoja, r, c, vb::CDbl(v), nullptr);
            else
                worksheet_write_string(hoja, r, c, vb::Texto(v).c_str(), nullptr);
        }
        ++r;
    }
    errno = 0;
    // libxlsxwriter writes the file on closing, so a full disk shows up here; the call also frees
    // the workbook, even when it fails. The reason is copied from errno before the removal can
    // change it, and a failed removal is ignored so that the write error is the one raised.
    if (workbook_close(libro) != LXW_NO_ERROR) {
        const int motivo = errno;
        std::error_code ec;
        std::filesystem::remove(temporal, ec);
        throw vb::ErrorDeFichero(61, "EscribirEntregasFecha", "escribir", ruta, motivo);
    }
    vb::DarNombreFinal(temporal, ruta, "EscribirEntregasFecha");
}

}  // namespace vexa
