// What a delivery costs the database: every statement run while a delivery is entered and saved (the
// number proposed, the checks as the boxes are left, the save's checks and its transaction) finds its
// rows through an index, so a save costs the same on the campaign's first day and its last.
#include <functional>

#include "PruebaRecepcion.h"
#include "comun/Recorridos.h"

namespace {

using namespace vexa;
using pruebas::PruebaRecepcion;

class SentenciasGuardado : public PruebaRecepcion {};

TEST_F(SentenciasGuardado, CadaLecturaDeUnaEntregaUsaUnIndice) {
    // Stored deliveries on the contracts and of the same vehicle, so the quota sums and the tare check
    // have rows to find.
    Contrato("11111111H", "01000002", 50000);
    EntregaGuardada("00", "000001", "01000001", 1000, "01000002", 500);
    EntregaGuardada("00", "000002", "01000002", 700);
    Sql("UPDATE Entregas SET Matricula_Vehiculo_Traccion = '1234BCD', Tara_Vehiculo = 2000, "
        "Matricula_Contenedor = '', Identificador_Jaula = ''");
    EntregaGuardada("00", "000003", "01000001", 10000);
    using Paso = std::function<void()>;
    struct Caso {
        const char* nombre;
        Paso teclear;
        const char* tabla;  // the table the save writes
        // Reads of the save alone: the parties of its boxes in one statement, each contract (holder,
        // quota and assigned kilos) in one; -1 where not counted.
        int terceros = -1, contratos = -1;
    };
    const std::vector<Caso> casos = {
        {"un contrato",
         [&] {
             Abrir(ModoRecepcionAnadir);
             Teclear();
         },
         "INSERT INTO Cultivadores_Entrega", 1, 1},
        {"dos contratos",
         [&] {
             Abrir(ModoRecepcionAnadir);
             Teclear();
             f->chkContratos->setChecked(true);
             f->cboContratos2->setEditText("01000002");
             T(f->txtKilosContrato1, "6.000");
             T(f->txtKilosContrato2, "4.000");
         },
         "INSERT INTO Cultivadores_Entrega", 1, 2},
        {"modificar la anterior",
         [&] {
             Abrir(ModoRecepcionModificar, IdEntregaActual);
             T(f->txtObservacionesTransporte, "CAMBIO");
         },
         "UPDATE Entregas"},
    };
    bool tara = false;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ado::RegistroSentencias registro(*ConexionBD);
        c.teclear();
        Mensajes();
        std::vector<std::string> sentencias = registro.Sentencias();
        registro.Vaciar();
        Guardar({ventanas::vbNo});  // "¿Desea imprimir el Documento ahora?"
        ASSERT_FALSE(f->isVisible()) << testing::PrintToString(Mensajes());
        bool escrita = false;
        int terceros = 0, contratos = 0;
        for (std::string s : registro.Sentencias()) {
            std::erase(s, '"');  // names as the data layer quotes them
            escrita = escrita || s.find(c.tabla) != s.npos;
            terceros += s.rfind("SELECT", 0) == 0 && s.find(" FROM Terceros ") != s.npos;
            contratos += s.rfind("SELECT", 0) == 0 && s.find(" FROM ContratosTerceros ") != s.npos;
        }
        EXPECT_TRUE(escrita) << "the trace misses the save's own write";
        if (c.terceros >= 0) EXPECT_EQ(terceros, c.terceros) << testing::PrintToString(registro.Sentencias());
        if (c.contratos >= 0)
            EXPECT_EQ(contratos, c.contratos) << testing::PrintToString(registro.Sentencias());
        sentencias.insert(sentencias.end(), registro.Sentencias().begin(), registro.Sentencias().end());
        EXPECT_EQ(comun::Recorridos(*ConexionBD, sentencias), "");
        // The tare check seeks the vehicle on all three columns, also for an empty container or cage
        // that may be stored in either form; a seek on the tractor alone reads all its deliveries.
        for (const std::string& s : sentencias) {
            if (s.find("Matricula_Vehiculo_Traccion = ") == s.npos || s.rfind("SELECT", 0) != 0) continue;
            tara = true;
            for (const std::string& p : ado::PlanSentencia(*ConexionBD, s))
                if (p.find("SEARCH") != p.npos)
                    EXPECT_NE(p.find("Identificador_Jaula"), p.npos) << s << "\n" << p;
        }
    }
    EXPECT_TRUE(tara) << "no tare check was seen";
}

}  // namespace
