#pragma once
// A gin kept as gins keep it: on every working day both reception centres type their loads, and at
// the day's end the office makes the entry register sheet, the raw-cotton book's sheet and the close,
// then the daily file for the authority; weekends and holidays nobody comes. Built through the record
// classes and the routines the windows call, on the connection the program uses (vexa::ConexionBD),
// so a test starts from the books as a season leaves them and carries its acts out on top.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "vb/Fecha.h"
#include "vb/Reloj.h"

namespace ado {
class Connection;
}

namespace pruebas {

// The parties a load names, already stored: the gin-staff signer (who also signs the sheets), the
// haulier and the grower, with the contract the grower's kilos go to.
struct PartesDeEntrega {
    double firmante = 0, transportista = 0, cultivador = 0;
    std::string contrato;
};

// A stored load as the books and the authority see it: its day, its quality document (Anexo 2) number
// and the daily file that took it (0 before its close is sent).
struct EntregaLlevada {
    vb::Fecha dia{};
    long anexo = 0;
    long paquete = 0;
    bool operator==(const EntregaLlevada&) const = default;
};

class DesmotadoraAlDia {
public:
    // The clock is moved to each day's hours as the office works them; `responder` scripts the
    // clerk's answer to the next question (closing today asks first).
    DesmotadoraAlDia(vb::RelojFijo& reloj, PartesDeEntrega partes, std::function<void(int)> responder);

    // The gin's configuration a daily file needs (code "01", the campaign, the files' folder). With
    // `desmotar`, every working day also gins: bales of fibre stand 1 and of high-impurity stand 9 at
    // noon, and in the evening both bale books' sheets and every products book's sheet of the day.
    void Preparar(const std::string& carpetaFicheros, bool desmotar = false,
                  const std::string& campana = "2026");

    // Every day from `desde` to `hasta` but weekends and `festivos`: loads typed in the morning (per
    // centre, `porCentro` of centre "00" and one fewer of centre "01"), numbered on from each centre's
    // last, each bearing the quality document number the reception editor proposes; then the register
    // sheet, the raw-cotton sheet, the close and the daily file in the evening. A holiday on a weekday
    // whose day of the week before was worked is a day the close waits for: it is closed and sent on
    // the next working evening, before that day.
    void Llevar(vb::Fecha desde, vb::Fecha hasta, const std::set<vb::Fecha>& festivos = {},
                int porCentro = 2);

    // One load stored as reception stores it, typed at 09:00 of `dia` (the clock left there); on
    // `conexion`, another workstation's own on the same gin file, when given.
    void Entrega(const std::string& centro, long numero, vb::Fecha dia, long anexo,
                 ado::Connection* conexion = nullptr);
    // Bales of one stand as the bale editor stores them, made at noon of `dia` (the clock left there).
    void Balas(const std::string& tren, int cuantas, vb::Fecha dia);
    // The day's evening: its register sheet, bale-book sheets (when the gin gins), raw-cotton sheet,
    // products books' sheets, close and daily file; an earlier day the close proposes first is closed
    // and sent before it. False, with what the program said, if one of them was refused.
    bool Cerrar(vb::Fecha dia, std::string* dicho = nullptr);
    // The daily file of the last close. The file of a close undone under the number it takes is set
    // aside, the clerk answering yes when asked. False, with what the program said, if refused.
    bool Enviar(std::string* dicho = nullptr);

    // Every stored load by centre and number ("00/000003"), read now.
    static std::map<std::string, EntregaLlevada> Entregas();
    // Every sheet of both bale books and of every products book, by day, book and stand or product, with
    // its number, totals and the daily file that sent it, one line each, read now.
    static std::map<std::pair<vb::Fecha, std::string>, std::string> HojasDeProduccion();
    // Every close by day and the daily file that sent it, read now.
    static std::vector<std::pair<vb::Fecha, long>> Cierres();

private:
    vb::RelojFijo& reloj_;
    PartesDeEntrega partes_;
    std::function<void(int)> responder_;
    bool desmotar_ = false;
};

}  // namespace pruebas
