// Several workstations on one gin file: separate processes (or connections) writing at the same
// moment through the record classes, with the fixed clock standing still for all of them.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <barrier>
#include <thread>

#include "AyudaDatos.h"
#include "ado/RegistroSentencias.h"
#include "ado/Transaccion.h"
#include "datos/Balas.h"
#include "datos/Entregas.h"
#include "datos/Lotes.h"
#include "datos/Terceros.h"
#include "vb/Formato.h"

namespace pruebas_datos {
namespace {

using vexadat::Balas;
using vexadat::Terceros;

// Child processes that start together: each runs its work on its own connection to the file once
// the gate opens, and reports through its exit code (0 success).
class Procesos {
public:
    Procesos() {
        if (pipe(puerta_) != 0) throw std::runtime_error("pipe");
    }
    ~Procesos() {
        Abrir();
        Esperar();
    }
    void Lanzar(const std::function<int()>& trabajo) {
        const pid_t pid = fork();
        if (pid == 0) {
            close(puerta_[1]);
            char c;
            while (read(puerta_[0], &c, 1) > 0) {
            }
            int codigo = 1;
            try {
                codigo = trabajo();
            } catch (...) {
            }
            _exit(codigo);
        }
        hijos_.push_back(pid);
    }
    void Abrir() {
        if (puerta_[1] >= 0) close(puerta_[1]);
        puerta_[1] = -1;
    }
    // Exit codes, in launch order.
    std::vector<int> Esperar() {
        std::vector<int> codigos;
        for (pid_t pid : hijos_) {
            int estado = 0;
            waitpid(pid, &estado, 0);
            codigos.push_back(WIFEXITED(estado) ? WEXITSTATUS(estado) : 128);
        }
        hijos_.clear();
        return codigos;
    }

private:
    int puerta_[2] = {-1, -1};
    std::vector<pid_t> hijos_;
};

void LlenarBala(Balas& b, int n) {
    b.LimpiarCampos();
    b.TrenDesmotado("1");
    // Bale numbers start at 1.
    b.NumeroBala(vb::Format(vb::Variant(static_cast<std::int32_t>(n + 1)), "00000"));
    b.TipoBala("0");
    b.FechaCreacion(comun::BaseDatosPrueba::AhoraPrueba());
    b.PesoNeto(220);
}

class Concurrencia : public ConBaseDatos {
protected:
    std::string Fichero() { return bd_.Fichero().string(); }
};

// Four workstations add bales to one table at the same moment (the clock stands still for all):
// no insert fails on a lock or an Id clash, and every row is there with its own Id.
TEST_F(Concurrencia, CuatroProcesosInsertanALaVezSinPerderFilas) {
    constexpr int kProcesos = 4, kFilas = 150;
    Procesos p;
    for (int k = 0; k < kProcesos; ++k)
        p.Lanzar([&, k] {
            ado::Connection cn;
            cn.Open(Fichero());
            Balas b;
            b.Conexion(cn);
            b.UsuarioClase(static_cast<std::uint8_t>(k + 1));
            for (int i = 0; i < kFilas; ++i) {
                LlenarBala(b, k * 1000 + i);
                b.Añadir(true);
            }
            return 0;
        });
    p.Abrir();
    const auto codigos = p.Esperar();
    EXPECT_EQ(codigos, std::vector<int>(kProcesos, 0));
    EXPECT_EQ(Filas("Balas"), kProcesos * kFilas);
    ado::Recordset rs;
    rs.Open("SELECT COUNT(*) AS n FROM (SELECT DISTINCT Id FROM Balas)", Cn());
    EXPECT_EQ(vb::CLng(rs["n"]), kProcesos * kFilas);
    for (int k = 1; k <= kProcesos; ++k) EXPECT_EQ(Filas("Balas", "Usuario = " + std::to_string(k)), kFilas);
}

// Two workstations save a delivery of one centre under one number at the same moment, round after
// round: one of them stores it, the other is refused; never two documents with one number.
// A new delivery of centre 03 with that number ("000000") in the record's bag, complete for its rules.
void PonerEntrega(vexadat::Entregas& e, const std::string& numero) {
    e.LimpiarCampos();
    e.CodigoCentroRecepcion("03");
    e.NumeroEntrega(numero);
    e.IdTerceroTransportista(1);
    e.BoletaAnulada(false);
    e.PesoBruto(12000);
    e.TipoEntrega("A");
    e.TipoEmbalaje("G");
    e.MatriculaVehiculo("1234BCD");
}

TEST_F(Concurrencia, DosPuestosNuncaGuardanDosEntregasConUnNumero) {
    constexpr int kRondas = 20;
    for (int ronda = 1; ronda <= kRondas; ++ronda) {
        const std::string numero = vb::Format(vb::Variant(static_cast<std::int32_t>(ronda)), "000000");
        Procesos p;
        for (int k = 0; k < 2; ++k)
            p.Lanzar([&, k] {
                ado::Connection cn;
                cn.Open(Fichero());
                vexadat::Entregas e;
                e.Conexion(cn);
                e.UsuarioClase(static_cast<std::uint8_t>(k + 1));
                PonerEntrega(e, numero);
                try {
                    e.Añadir(true);
                } catch (const vb::ErrorVB& error) {
                    return error.numero == vexadat::ErrorFilaDuplicada ? 3 : 1;
                }
                return 0;
            });
        p.Abrir();
        auto codigos = p.Esperar();
        std::sort(codigos.begin(), codigos.end());
        EXPECT_EQ(codigos, (std::vector<int>{0, 3})) << "ronda " << ronda;
        EXPECT_EQ(Filas("Entregas", "Numero_Entrega = '" + numero + "'"), 1) << "ronda " << ronda;
    }
}

// A delivery number the record found free under the write lock is not read again by the insert that
// follows with nothing written between; any other case reads, and a number stored meanwhile (by this
// connection, or by another workstation before the lock) is refused.
TEST_F(Concurrencia, UnNumeroDeEntregaLibreBajoElBloqueoSoloSeCreeSinEscriturasEntreMedias) {
    struct Caso {
        const char* caso;
        std::string preguntado;  // the number asked of NumeroTomado (centre 03)
        std::function<void()> entreMedias;
        bool enTransaccion;
        bool guardada;
        int lecturasDelNumero;  // of the insert, after the question
    };
    const auto guardarOtra = [this](ado::Connection& c) {
        c.Execute(
            "INSERT INTO Entregas (Id, Codigo_Centro_Recepcion, Numero_Entrega) VALUES (2, '03', '000007')");
    };
    ado::Connection otra;
    otra.Open(Fichero());
    const std::vector<Caso> casos = {
        {"el mismo número, nada entre medias", "000007", [] {}, true, true, 0},
        {"otro número", "000008", [] {}, true, true, 1},
        {"guardado entre medias en la transacción", "000007", [&] { guardarOtra(Cn()); }, true, false, 1},
        {"guardado por otro puesto antes del bloqueo", "000007", [&] { guardarOtra(otra); }, false, false, 1},
    };
    vexadat::Entregas e;
    e.Conexion(Cn());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        Cn().Execute("DELETE FROM Entregas");
        if (c.enTransaccion) Cn().BeginTrans();
        EXPECT_FALSE(e.NumeroTomado("03", c.preguntado));
        c.entreMedias();
        if (!c.enTransaccion) Cn().BeginTrans();
        PonerEntrega(e, "000007");
        ado::RegistroSentencias registro(Cn());
        bool guardada = true;
        try {
            e.Añadir(false);
        } catch (const vb::ErrorVB& error) {
            EXPECT_EQ(error.numero, vexadat::ErrorFilaDuplicada);
            guardada = false;
        }
        EXPECT_EQ(guardada, c.guardada);
        EXPECT_EQ(std::count_if(registro.Sentencias().begin(), registro.Sentencias().end(),
                                [](const std::string& s) { return s.find("Numero_Entrega =") != s.npos; }),
                  c.lecturasDelNumero);
        Cn().CommitTrans();
        EXPECT_EQ(Filas("Entregas", "Numero_Entrega = '000007'"), 1);
    }
}

// A first workstation adds a 500-row document in one transaction; a second saves a lot while that
// transaction is open. The save waits for the lock instead of failing, and both are stored.
TEST_F(Concurrencia, SegundoPuestoGuardaMientrasElPrimeroAnadeUnDocumento) {
    vexadat::Lotes lote;
    lote.Conexion(Cn());
    lote.UsuarioClase(1);
    lote.NumeroLote("00001");
    lote.FechaCreacion(comun::BaseDatosPrueba::AhoraPrueba());
    lote.TrenDesmotado("1");
    lote.TipoBala("0");
    lote.Peso(0);
    lote.NumeroBalas(0);
    lote.Añadir(true);
    const double idLote = lote.Id();

    int empezado[2];
    ASSERT_EQ(pipe(empezado), 0);
    Procesos p;
    p.Lanzar([&] {
        close(empezado[0]);
        ado::Connection cn;
        cn.Open(Fichero());
        ado::Transaccion t(cn);
        Balas b;
        b.Conexion(cn);
        b.UsuarioClase(2);
        LlenarBala(b, 0);
        b.Añadir(false);
        // The document's transaction holds the lock from here on: let the other workstation save.
        if (write(empezado[1], "x", 1) != 1) return 2;
        close(empezado[1]);
        for (int i = 1; i < 500; ++i) {
            LlenarBala(b, i);
            b.IdLote(idLote);
            b.Añadir(false);
        }
        t.Confirmar();
        return 0;
    });
    close(empezado[1]);
    p.Abrir();
    char c = 0;
    ASSERT_EQ(read(empezado[0], &c, 1), 1);
    close(empezado[0]);

    const auto e = ErrorDe([&] { lote.ActualizarPorId(idLote, true, [&] { lote.NumeroBalas(3); }); });
    EXPECT_FALSE(e) << e->descripcion;
    EXPECT_EQ(p.Esperar(), std::vector<int>{0});
    EXPECT_EQ(Filas("Balas"), 500);
    EXPECT_EQ(vb::CLng(Columna("Lotes", "Numero_Balas", idLote)), 3);
}

// Two workstations add a party with one CIF/NIF at the same moment: one party is stored and the
// other gets "already exists", round after round.
TEST_F(Concurrencia, DosConexionesAnadenElMismoCifNifUnSoloTercero) {
    ado::Connection otra;
    otra.Open(Fichero());
    constexpr int kRondas = 20;
    int duplicadas = 0;
    for (int r = 0; r < kRondas; ++r) {
        const std::string cif = "X" + std::to_string(1000 + r);
        Terceros a, b;
        a.Conexion(Cn());
        b.Conexion(otra);
        for (Terceros* t : {&a, &b}) {
            t->CifNif(cif);
            t->Extranjero(true);
            t->PrimerApellidoRazonSocial("EXTRANJERA");
        }
        std::barrier salida(2);
        std::optional<vb::ErrorVB> ea, eb;
        std::thread ta([&] {
            salida.arrive_and_wait();
            ea = ErrorDe([&] { a.Añadir(true); });
        });
        std::thread tb([&] {
            salida.arrive_and_wait();
            eb = ErrorDe([&] { b.Añadir(true); });
        });
        ta.join();
        tb.join();
        ASSERT_NE(ea.has_value(), eb.has_value()) << "exactly one of the two must fail";
        const vb::ErrorVB& perdedor = ea ? *ea : *eb;
        EXPECT_EQ(perdedor.numero, vexadat::ErrorFilaDuplicada) << perdedor.descripcion;
        EXPECT_EQ(perdedor.descripcion, "El tercero ya existe.");
        EXPECT_EQ(perdedor.fuente, "Añadir");
        EXPECT_EQ(Filas("Terceros", "Cif_Nif = " + Literal(cif)), 1);
        ++duplicadas;
    }
    EXPECT_EQ(duplicadas, kRondas);
    // The check matches as every comparison of the system does, whatever the case.
    Terceros c;
    c.Conexion(Cn());
    c.CifNif("x1000");
    c.Extranjero(true);
    c.PrimerApellidoRazonSocial("OTRA");
    EXPECT_TRUE(Lanza([&] { c.Añadir(true); }, vexadat::ErrorFilaDuplicada, "Añadir"));
    EXPECT_EQ(Cn().NivelTransaccion(), 0);
    otra.Close();
}

}  // namespace
}  // namespace pruebas_datos
