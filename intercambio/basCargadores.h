#pragma once
// The loaders of the imported package types (see the loader contract in basImportacion.h).
#include <string>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "ado/MarcaFichero.h"
#include "datos/Balas.h"
#include "intercambio/basCierreDelDia.h"
#include "intercambio/basImportacion.h"
#include "produccion/basBalasTardias.h"
#include "produccion/basLibroBalas.h"

namespace vexa {

// Bales (03) and lots with their bale lines (14).
bool CargarRegistroBC(const std::string& linea, FicheroImportacion& fichero);
bool CargarRegistroLC(const std::string& linea, FicheroImportacion& fichero);
// The bales a bale package (03) brings, read from its file once, so that each look at the books
// costs a few statements for the whole package however many bales it brings.
// What a look at the gin's database saw: equal marks, the same database on the same day.
struct MarcaLectura {
    ado::MarcaFichero fichero;
    double dia = 0;
    bool operator==(const MarcaLectura&) const = default;
};

class BalasDelPaquete {
public:
    explicit BalasDelPaquete(const std::filesystem::path& ruta);
    // The records the load would store (new, or over a bale on no sheet and in no lot) where no bale
    // book can take them, as the books stand now, with why: one record a run of bales alike.
    std::vector<BalaSinHoja> SinLibro() const;

    // Stands of the package with the lowest and highest of its numbers (in the order the engine
    // compares them).
    std::map<std::string, std::pair<std::string, std::string>> Rangos() const;

    // Every bale the package brings (its last record), as the record class's day rule takes them.
    const std::vector<vexadat::Balas::BalaTraida>& Traidas() const { return traidas_; }
    // The record class's day rule over Traidas(), in order: asked again unless the database and the
    // day are as they were when it was last asked.
    std::vector<std::string> FechasNoAdmitidas() const;

private:
    void Rechazada(const std::string& linea);
    static MarcaLectura MarcaAhora();
    std::vector<BalaSinHoja> SinLibroAhora() const;
    // The last answers of the day rule and of SinLibro, each with the mark taken before it was asked.
    mutable std::pair<MarcaLectura, std::vector<std::string>> fechas_;
    mutable std::pair<MarcaLectura, std::vector<BalaSinHoja>> sinLibro_;
    std::vector<BalaPendiente> balas_;  // the last record of each bale, in the order of the file
    std::vector<vexadat::Balas::BalaTraida> traidas_;    // every bale's last record, refused or not
    std::set<std::pair<std::string, long>> rechazadas_;  // bales of records the load will refuse
};
// While one lives, the bale loader looks for a record's stored bale only where one may be: the stored
// numbers of the package's stands and range are read at once when it is made (inside the load's
// transaction), and each bale the load stores is added.
class BalasYaGuardadas {
public:
    explicit BalasYaGuardadas(const BalasDelPaquete& paquete);
    ~BalasYaGuardadas();
    BalasYaGuardadas(const BalasYaGuardadas&) = delete;
    BalasYaGuardadas& operator=(const BalasYaGuardadas&) = delete;

    // False only when no stored bale of the stand can have that number.
    bool PuedeEstar(const std::string& tren, const std::string& numero) const;
    void Anotar(const std::string& tren, const std::string& numero);
    // The package's day rule, asked of all its bales at once when it is made: why the record of that
    // bale and day is refused (empty: it may be stored); nothing when the package's rule did not see
    // that bale on that day (an earlier record of a bale sent twice).
    std::optional<std::string> FechaNoAdmitida(const std::string& tren, const std::string& numero,
                                               vb::Fecha dia) const;

private:
    std::map<std::string, std::pair<vb::Fecha, std::string>> fechas_;  // stand and number -> day, why
    // The values of a stand's stored numbers (a number in any form): bale numbers as a mark each,
    // any other value apart.
    struct Tren {
        std::string Primera, Ultima;
        std::vector<bool> Numeros = std::vector<bool>(100000);
        std::set<double> Otros;
        bool Tiene(double valor) const;
        void Poner(double valor);
    };
    std::map<std::string, Tren> trenes_;
};
// Raw-cotton movements (21) and ginning-product entries with their bale lines (22).
bool CargarRegistroCA(const std::string& linea, FicheroImportacion& fichero);
bool CargarRegistroCP(const std::string& linea, FicheroImportacion& fichero);

}  // namespace vexa
