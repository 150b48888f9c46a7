// The day's deliveries for the controller, read back from the workbook: one row per grower in the
// list's order, numbers as numbers, the file name of the gin and the date, and the question before
// an existing file is replaced.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <fstream>
#include <regex>

#include "PruebaEntregas.h"
#include "comun/Pdf.h"
#include "recepcion/frmInformesEntregas.h"
#include "recepcion/frmRecepcionAlgodon.h"
#include "ventanas/Rejilla.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace pruebas {
namespace {

// The cells of the first worksheet, row by row, as text: shared strings resolved, numbers as written.
std::vector<std::vector<std::string>> LeerHoja(const std::filesystem::path& libro) {
    const std::string ruta = "'" + libro.string() + "'";
    const std::string hoja = comun::SalidaDe("unzip -p " + ruta + " xl/worksheets/sheet1.xml");
    const std::string compartidas = comun::SalidaDe("unzip -p " + ruta + " xl/sharedStrings.xml 2>/dev/null");
    std::vector<std::string> textos;
    const std::regex si("<si><t[^>]*>([^<]*)</t></si>");
    for (auto i = std::sregex_iterator(compartidas.begin(), compartidas.end(), si);
         i != std::sregex_iterator(); ++i)
        textos.push_back((*i)[1]);
    std::vector<std::vector<std::string>> filas;
    // A cell without a value is not written: the column letter places each value.
    const std::regex fila("<row [^>]*>(.*?)</row>"),
        celda("<c r=\"([A-Z])[0-9]+\"( [^>]*)?>(<v>([^<]*)</v>)?</c>");
    for (auto f = std::sregex_iterator(hoja.begin(), hoja.end(), fila); f != std::sregex_iterator(); ++f) {
        const std::string contenido = (*f)[1];
        std::vector<std::string> valores(9);
        for (auto c = std::sregex_iterator(contenido.begin(), contenido.end(), celda);
             c != std::sregex_iterator(); ++c) {
            const bool compartida = std::string((*c)[2]).find("t=\"s\"") != std::string::npos;
            const std::string v = (*c)[4];
            valores.at(static_cast<std::size_t>(std::string((*c)[1])[0] - 'A')) =
                compartida ? textos.at(std::stoul(v)) : "#" + v;
        }
        filas.push_back(valores);
    }
    return filas;
}

class ExportacionEntregas : public PruebaEntregas {
protected:
    using frmRecepcionAlgodon_ptr = std::unique_ptr<vexa::frmRecepcionAlgodon>;
    void Exportar(frmRecepcionAlgodon_ptr& f, const std::string& fecha) {
        ui->AlMostrar("frmInformesEntregas", [fecha](QDialog& d) {
            auto& e = static_cast<vexa::frmInformesEntregas&>(d);
            e.optEntregasControlador->setChecked(true);
            ventanas::PonerTexto(e.txtFecha, fecha);
            e.cmdAceptar->click();
        });
        f->Lista().Pulsar("Informes");
    }
    std::filesystem::path Libro() { return carpetaPaquetes / "Entregas_Desm_01_Fecha_15102023.xlsx"; }
};

TEST_F(ExportacionEntregas, UnaFilaPorCultivadorEnElOrdenDeLaLista) {
    const double eva = Tercero("33333333P", "PÉREZ", "GIL", "EVA");
    const double coop = Tercero("B22222222", "COOPERATIVA SAN ISIDRO");
    const double juan = Tercero("77777777B", "LARA", "", "JUAN");
    Cultivador(Entrega("000001", 5000, F(15, 10), false, 8), eva, 5000, "01411234567");
    const double multiple = Entrega("000002", 9000, F(15, 10), true, 9);
    Cultivador(multiple, coop, 4000);
    Cultivador(multiple, juan, 3000);
    Cultivador(multiple, eva, 2000, "01411234567");
    Cultivador(Entrega("000003", 7000, F(14, 10)), eva, 7000);  // another day
    // Written with a final separator: the same file.
    vexa::ConexionBD->Execute("UPDATE Configuracion_VEXA_Desmotadora SET Directorio_FicherosIMPEXP=?",
                              {vb::Variant(carpetaPaquetes.string() + "/")});
    Configurar();
    auto f = std::make_unique<vexa::frmRecepcionAlgodon>();
    f->Load();
    EXPECT_EQ(vexa::frmRecepcionAlgodon::FicheroEntregasFecha(F(15, 10)), Libro().string());
    // Sorted by net weight, heaviest first.
    auto& g = *f->grdRecepcionAlgodon;
    g.SeleccionarColumna(g.ColumnaPorNombre("PesoNeto"));
    f->Lista().Pulsar("OrdenDescendente");
    Exportar(f, "15/10/2023");
    EXPECT_EQ(ui->Mensajes().back().texto, "El fichero " + Libro().filename().string() +
                                               " se ha generado correctamente en la carpeta " +
                                               Libro().parent_path().string() + ".");
    const auto filas = LeerHoja(Libro());
    ASSERT_EQ(filas.size(), 5u);
    EXPECT_EQ(filas[0], (std::vector<std::string>{
                            "CodigoDesmotadora", "NumeroPartida", "TipoEntrega", "NumeroSolicitudPagoUnico",
                            "CifNifCultivador", "NombreRazonSocialCultivador", "PesoNeto", "Fecha", "Hora"}));
    EXPECT_EQ(filas[1], (std::vector<std::string>{"01", "01000002", "Múltiple", "", "B22222222",
                                                  "COOPERATIVA SAN ISIDRO", "#4000", "15/10/2023", "09:05"}));
    EXPECT_EQ(filas[2][5], "LARA ,JUAN");
    EXPECT_EQ(filas[3][3], "01411234567");
    EXPECT_EQ(filas[3][6], "#2000");
    EXPECT_EQ(filas[4], (std::vector<std::string>{"01", "01000001", "Individual", "01411234567", "33333333P",
                                                  "PÉREZ GIL,EVA", "#5000", "15/10/2023", "08:05"}));

    // The same day again: asked first; No keeps the file, Yes replaces it.
    const auto antes = std::filesystem::last_write_time(Libro());
    ui->ResponderMsgBox(ventanas::vbNo);
    Exportar(f, "15/10/2023");
    EXPECT_EQ(std::filesystem::last_write_time(Libro()), antes);
    vexa::ConexionBD->Execute("DELETE FROM Cultivadores_Entrega WHERE Id_Tercero_Cultivador = ?",
                              {vb::Variant(juan)});
    ui->ResponderMsgBox(ventanas::vbYes);
    Exportar(f, "15/10/2023");
    EXPECT_EQ(LeerHoja(Libro()).size(), 4u);
}

// A disk that fills while the workbook is written: the clerk is told which file, where and why, and
// the day's workbook written before stays as it was, with nothing else left in the folder.
TEST_F(ExportacionEntregas, UnDiscoLlenoDejaElLibroAnteriorYDiceQueFicheroYDonde) {
    Cultivador(Entrega("000001", 5000, F(15, 10)), Tercero("33333333P", "PÉREZ", "GIL", "EVA"), 5000);
    { std::ofstream(Libro()) << "ANTERIOR"; }
    std::filesystem::create_symlink("/dev/full",
                                    carpetaPaquetes / ("." + Libro().filename().string() + ".tmp"));
    auto f = std::make_unique<vexa::frmRecepcionAlgodon>();
    f->Load();
    ui->ResponderMsgBox(ventanas::vbYes);
    Exportar(f, "15/10/2023");
    EXPECT_EQ(ui->Mensajes().back().texto, "No se pudo escribir el fichero " + Libro().filename().string() +
                                               " en la carpeta " + carpetaPaquetes.string() +
                                               ": el disco está lleno.");
    std::ifstream leido(Libro());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(leido), {}), "ANTERIOR");
    std::vector<std::string> enCarpeta;
    for (const auto& e : std::filesystem::directory_iterator(carpetaPaquetes))
        enCarpeta.push_back(e.path().filename().string());
    EXPECT_EQ(enCarpeta, std::vector<std::string>{Libro().filename().string()});
}

TEST_F(ExportacionEntregas, UnDiaSinEntregasNoEscribeNada) {
    auto f = std::make_unique<vexa::frmRecepcionAlgodon>();
    f->Load();
    Exportar(f, "16/10/2023");
    EXPECT_EQ(ui->Mensajes().back().texto, "No hay entregas para la fecha introducida.");
    EXPECT_TRUE(std::filesystem::is_empty(carpetaPaquetes));
}

}  // namespace
}  // namespace pruebas
