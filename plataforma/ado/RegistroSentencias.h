#pragma once
// What a piece of work asks of the database: every statement a connection runs while a
// RegistroSentencias lives on it, and the plan SQLite makes for each, so a test or a benchmark can
// say which ones read a table whole.
#include <string>
#include <string_view>
#include <vector>

namespace ado {

class Connection;

class RegistroSentencias {
public:
    explicit RegistroSentencias(Connection& conexion);
    ~RegistroSentencias();
    RegistroSentencias(const RegistroSentencias&) = delete;
    RegistroSentencias& operator=(const RegistroSentencias&) = delete;

    // In the order they ran, as SQLite ran them (bound values written in place).
    const std::vector<std::string>& Sentencias() const { return sentencias_; }
    void Vaciar() { sentencias_.clear(); }

    struct Impl;

private:
    Connection& conexion_;
    std::vector<std::string> sentencias_;
};

// The plan SQLite makes for a statement in its own dialect, one detail a line ("SEARCH Balas USING
// INDEX ..."); empty for one that reads no table. Raises the engine's error when it does not prepare.
std::vector<std::string> PlanSentencia(Connection& conexion, std::string_view sqlite);

// The tables (as the plan names them, alias or table) a plan reads row by row from end to end: its
// "SCAN t" lines that name no index.
std::vector<std::string> TablasRecorridas(const std::vector<std::string>& plan);

}  // namespace ado
