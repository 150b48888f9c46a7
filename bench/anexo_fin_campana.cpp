// ANEXO 11 of a large gin's campaign (3 000 growers, 40 000 control documents, a fifth shared by two
// growers, 500 contracts, late and not-sound deliveries), per grower and per grower and contract: the
// annex's statement alone, and the whole report laid out. Target: the report within a few times its
// statement.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include <QGuiApplication>

#include "Informes/Informes.h"
#include "ado/ado.h"
#include "vb/Fecha.h"

#include "BaseMedida.h"
#include "Medidas.h"

using bench::PicoMemoriaKb;
using bench::Segundos;

// Fills a fresh database in one transaction, then takes each of the two reports in turn. It first
// walks the report's own statement to its end for a row count and a time, then has the report
// built and run on the same connection. Each printed line gives both times and their ratio, so the
// layout's share shows.
int main(int argc, char** argv) {
    // Qt reads the platform when the application object is built, so the default must be set
    // before it; a value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int entregas = argc > 1 ? std::atoi(argv[1]) : 40000;
    const int cultivadores = 3000;

    namespace fs = std::filesystem;
    const fs::path fichero = bench::NuevaBaseMedida("anexo11");
    ado::Connection c;
    c.Open(fichero.string());
    c.Execute(
        "UPDATE Configuracion_VEXA_Desmotadora SET Codigo_Provincia = '06', Codigo_Ine_Municipio = '083', "
        "Codigo_Provincia_Empresa = '06', Codigo_Ine_Municipio_Empresa = '015', Fecha_Limite = ?",
        {vb::Variant(vb::DateSerial(2023, 12, 31))});
    c.BeginTrans();
    for (int i = 0; i < cultivadores; ++i)
        c.Execute(
            "INSERT INTO Terceros (Id, Cif_Nif, Primer_Apellido_Razon_Social, Segundo_Apellido, Nombre, "
            "Es_Cultivador) VALUES (?, ?, ?, 'GIL', 'EVA', -1)",
            {30000000000.0 + i, std::to_string(10000000 + i) + "X", "CULTIVADOR " + std::to_string(i)});
    double parte = 31000000000.0;
    for (int i = 0; i < entregas; ++i) {
        const double id = 32000000000.0 + i;
        // Dates run from 15 September 2023 over 120 days. The limit set above, 31 December, is day
        // 107, so remainders 108 to 119, a tenth of each full cycle, fall after it.
        const auto fecha = vb::DateAdd("d", i % 120, vb::DateSerial(2023, 9, 15));
        c.Execute(
            "INSERT INTO Entregas (Id, Numero_Entrega, Fecha_Recepcion, Peso_Neto, Sano_Cabal_Comercial, "
            "Plasticos) VALUES (?, ?, ?, 12000, ?, -1)",
            {id, std::to_string(100000 + i), vb::Variant(fecha), vb::Variant(i % 13 != 0)});
        const int growers = i % 5 == 0 ? 2 : 1;
        for (int g = 0; g < growers; ++g) {
            // 1499 is not a multiple of 3000, so a shared delivery gets two different growers. For
            // i = 5 they are 35 and 1534, and both come to contract 10000035, since 1534 + 1 and
            // 35 leave the same remainder by 500.
            const int cultivador = (i * 7 + g * 1499) % cultivadores;
            const std::string contrato = std::to_string(10000000 + (cultivador + g) % 500);
            // A shared delivery is split evenly, 6000 each. The second contract is empty or
            // repeats the first, with no kilos of its own.
            c.Execute(
                "INSERT INTO Cultivadores_Entrega (Id, Id_Entrega, Id_Tercero_Cultivador, Peso_Neto, "
                "NumeroContrato1, NumeroContrato2, KilosContrato1, KilosContrato2) VALUES (?, ?, ?, ?, ?, ?, "
                "?, "
                "0)",
                {parte++, id, 30000000000.0 + cultivador, 12000 / growers, contrato,
                 i % 3 == 0 ? "" : contrato, 12000.0 / growers});
        }
    }
    c.CommitTrans();

    vexarep::Informes informes;
    informes.Conexion(c);
    for (bool contratos : {false, true}) {
        const std::string sql = contratos ? vexarep::acrInformeListadoKgsEntregadosFinCampCont::Consulta()
                                          : vexarep::acrInformeListadoKgsEntregadosFinCampana::Consulta();
        auto t0 = std::chrono::steady_clock::now();
        long filas = 0;
        {
            // The inner block destroys the recordset before the clock is read, so the statement's
            // time includes letting it go and the report starts without it.
            ado::Recordset rs;
            rs.Open(sql, c);
            for (; !rs.Eof(); rs.MoveNext()) ++filas;
        }
        const double tSentencia = Segundos(t0);
        auto t1 = std::chrono::steady_clock::now();
        std::unique_ptr<informes::Informe> informe;
        if (contratos)
            informe = informes.InformeKgsEntregadosFinCampanaContratos("12345678Z", "EVA", "54321");
        else
            informe = informes.InformeKgsEntregadosFinCampana("12345678Z", "EVA", "54321");
        const informes::Documento& doc = informe->Ejecutar();
        const double tInforme = Segundos(t1);
        std::printf("%s: %ld líneas, %d páginas; sentencia %.3f s, informe entero %.3f s (%.1fx)\n",
                    contratos ? "por contrato" : "por cultivador", filas, doc.Paginas(), tSentencia, tInforme,
                    tInforme / tSentencia);
    }
    std::printf("memoria pico: %.1f MB\n", PicoMemoriaKb() / 1024.0);
    c.Close();
    // Removes the whole folder around the database, which must therefore hold nothing else.
    fs::remove_all(fichero.parent_path());
    return 0;
}
