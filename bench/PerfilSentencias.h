#pragma once
// Where a piece of work's time goes in the database: each statement a connection runs while a
// PerfilSentencias lives on it, grouped by its kind and table ("SELECT Entregas", "COMMIT"), with how
// many ran, how many were prepared for that run (a statement kept prepared runs again without it) and
// the time from its first step to its end by the clock the caller gives; the texts as SQLite ran them
// (bound values in place) for the plans. Its own cost falls on what it measures: a benchmark takes its
// goal's figures without it.
#include <sqlite3.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace bench {

// "SELECT Entregas", "INSERT Cultivadores_Entrega", "BEGIN": the statement's first word and the first
// table it names (after FROM, INTO, UPDATE or TABLE) outside parentheses, else inside them (a statement of
// subqueries alone); brackets and quotes around a name are dropped.
inline std::string ClaseSentencia(std::string_view sql) {
    std::vector<std::string> palabras;
    std::vector<int> niveles;  // each word's depth in parentheses
    std::string p;
    int nivel = 0;
    const auto cerrar = [&] {
        if (!p.empty()) palabras.push_back(p), niveles.push_back(nivel);
        p.clear();
    };
    for (std::size_t i = 0; i < sql.size() && palabras.size() < 256; ++i) {
        const unsigned char c = static_cast<unsigned char>(sql[i]);
        if (c == '\'') {  // a text's words are no keywords
            cerrar();
            while (++i < sql.size() && sql[i] != '\'') {
            }
        } else if (std::isalnum(c) || c == '_' || c >= 0x80) {
            p += static_cast<char>(c);
        } else {
            cerrar();
            nivel += c == '(' ? 1 : c == ')' ? -1 : 0;
        }
    }
    cerrar();
    if (palabras.empty()) return "?";
    const auto mayusculas = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    const std::string verbo = mayusculas(palabras[0]);
    const char* antes = verbo == "SELECT" || verbo == "DELETE" || verbo == "WITH" ? "FROM"
                        : verbo == "INSERT" || verbo == "REPLACE"                 ? "INTO"
                        : verbo == "UPDATE"                                       ? "UPDATE"
                                                                                  : nullptr;
    if (!antes) return verbo;
    for (const bool fuera : {true, false})
        for (std::size_t i = verbo == "UPDATE" ? 0 : 1; i + 1 < palabras.size(); ++i)
            if ((!fuera || niveles[i] == 0) && mayusculas(palabras[i]) == antes)
                return verbo + " " + palabras[i + 1];
    return verbo;
}

class PerfilSentencias {
public:
    struct Grupo {
        int veces = 0, preparadas = 0;
        double segundos = 0;
    };

    // `reloj` gives seconds (the processor's or the wall's); `textos`: keep each text as it ran. The
    // log is on from here.
    PerfilSentencias(sqlite3* db, std::function<double()> reloj, bool textos)
        : db_(db), reloj_(std::move(reloj)), textos_(textos) {
        Seguir();
    }
    ~PerfilSentencias() { Parar(); }
    PerfilSentencias(const PerfilSentencias&) = delete;
    PerfilSentencias& operator=(const PerfilSentencias&) = delete;

    // The log on again, or off (what it holds is kept). The work's span runs from the last Seguir to
    // the Parar after it.
    void Seguir() {
        sqlite3_trace_v2(db_, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, &PerfilSentencias::Al, this);
        activo_ = true;
        desde_ = reloj_();
    }
    void Parar() {
        if (activo_) {
            sqlite3_trace_v2(db_, 0, nullptr, nullptr);
            hasta_ = reloj_();
        }
        activo_ = false;
        inicio_.clear();
    }

    // The work's time outside its statements in three stretches: before its first BEGIN, from there
    // to the end of its last COMMIT, and after it (for a window's save: the window closing and the
    // events that follow). All of it in the first when it opened no transaction.
    struct Tramos {
        double antes = 0, dentro = 0, despues = 0;
    };
    Tramos FueraPorTramos() const {
        const double empieza = comienzo_ ? *comienzo_ : hasta_;
        const double termina = confirmada_ ? *confirmada_ : hasta_;
        Tramos t{empieza - desde_, termina - empieza, hasta_ - termina};
        for (const auto& [inicio, segundos, clase] : corridas_)
            (inicio < empieza ? t.antes : inicio < termina ? t.dentro : t.despues) -= segundos;
        return t;
    }

    // Each statement as it ran, in order: its start, its seconds and its class.
    struct Corrida {
        double inicio = 0, segundos = 0;
        std::string clase;
    };
    // The stretches of the work, each ending at the end of a statement, put where `fase` says: a
    // stretch goes to the phase of the statement that ends it, which its program was readying; the
    // time after the last statement, to `resto`. Phases by name, in seconds.
    std::map<std::string, double> PorFases(const std::function<std::string(const Corrida&)>& fase,
                                           const std::string& resto) const {
        std::map<std::string, double> r;
        double desde = desde_;
        for (const Corrida& c : corridas_) {
            const double fin = c.inicio + c.segundos;
            r[fase(c)] += fin - desde;
            desde = fin;
        }
        r[resto] += hasta_ - desde;
        return r;
    }

    const std::map<std::string, Grupo>& Grupos() const { return grupos_; }
    const std::vector<std::string>& Textos() const { return sentencias_; }
    Grupo Total() const {
        Grupo t;
        for (const auto& [clase, g] : grupos_) {
            t.veces += g.veces;
            t.preparadas += g.preparadas;
            t.segundos += g.segundos;
        }
        return t;
    }

private:
    static int Al(unsigned tipo, void* yo, void* sentencia, void* x) {
        auto& p = *static_cast<PerfilSentencias*>(yo);
        auto* st = static_cast<sqlite3_stmt*>(sentencia);
        if (tipo == SQLITE_TRACE_STMT) {
            // A trigger's run comes as a comment line, inside the statement that fired it.
            const char* texto = static_cast<const char*>(x);
            if (texto && texto[0] == '-' && texto[1] == '-') return 0;
            if (p.textos_) {
                char* expandida = sqlite3_expanded_sql(st);
                if (const char* sql = expandida ? expandida : sqlite3_sql(st))
                    p.sentencias_.emplace_back(sql);
                sqlite3_free(expandida);
            }
            p.inicio_[st] = p.reloj_();
        } else if (tipo == SQLITE_TRACE_PROFILE) {
            const auto i = p.inicio_.find(st);
            if (i == p.inicio_.end()) return 0;
            const double fin = p.reloj_();
            const double s = fin - i->second;
            const char* sql = sqlite3_sql(st);
            const std::string& clase = p.Clase(st, sql ? sql : "");
            p.corridas_.push_back({i->second, s, clase});
            if (clase == "BEGIN" && !p.comienzo_) p.comienzo_ = i->second;
            if (clase == "COMMIT") p.confirmada_ = fin;
            p.inicio_.erase(i);
            Grupo& g = p.grupos_[clase];
            ++g.veces;
            g.segundos += s;
            if (sqlite3_stmt_status(st, SQLITE_STMTSTATUS_RUN, 0) <= 1) ++g.preparadas;
        }
        return 0;
    }

    // A statement kept prepared runs again and again: its class is found once, while its text is the
    // same, so the log's own cost falls as little as it can on the work it measures.
    const std::string& Clase(sqlite3_stmt* st, const char* sql) {
        auto& [texto, clase] = clases_[st];
        if (clase.empty() || texto != sql) {
            texto = sql;
            clase = ClaseSentencia(sql);
        }
        return clase;
    }

    sqlite3* db_;
    std::function<double()> reloj_;
    bool textos_;
    bool activo_ = false;
    std::unordered_map<sqlite3_stmt*, double> inicio_;
    std::unordered_map<sqlite3_stmt*, std::pair<std::string, std::string>> clases_;  // text, class
    double desde_ = 0, hasta_ = 0;
    std::optional<double> comienzo_, confirmada_;  // the first BEGIN's start, the last COMMIT's end
    std::vector<Corrida> corridas_;

    std::map<std::string, Grupo> grupos_;
    std::vector<std::string> sentencias_;
};

// The groups of a piece of work beside those of its baseline (its raw replay), one line per group
// that either ran, in milliseconds; then the totals, and what the piece took outside its statements.
inline void ImprimirPerfiles(const char* nombre, const PerfilSentencias& obra, double segundosObra,
                             const char* nombreBase, const PerfilSentencias& base, double segundosBase) {
    std::printf("      %-40s %22s   %22s\n", "", nombre, nombreBase);
    std::printf("      %-40s %6s %6s %8s   %6s %6s %8s\n", "sentencias por clase", "veces", "prep.", "ms",
                "veces", "prep.", "ms");
    std::map<std::string, std::pair<PerfilSentencias::Grupo, PerfilSentencias::Grupo>> juntos;
    for (const auto& [clase, g] : obra.Grupos()) juntos[clase].first = g;
    for (const auto& [clase, g] : base.Grupos()) juntos[clase].second = g;
    const auto linea = [](const std::string& clase, const PerfilSentencias::Grupo& a,
                          const PerfilSentencias::Grupo& b) {
        std::printf("      %-40s %6d %6d %8.3f   %6d %6d %8.3f\n", clase.substr(0, 40).c_str(), a.veces,
                    a.preparadas, a.segundos * 1e3, b.veces, b.preparadas, b.segundos * 1e3);
    };
    for (const auto& [clase, g] : juntos) linea(clase, g.first, g.second);
    const PerfilSentencias::Grupo a = obra.Total(), b = base.Total();
    linea("en sentencias", a, b);
    std::printf("      %-40s %6s %6s %8.3f   %6s %6s %8.3f\n", "fuera de las sentencias", "", "",
                (segundosObra - a.segundos) * 1e3, "", "", (segundosBase - b.segundos) * 1e3);
    const PerfilSentencias::Tramos ta = obra.FueraPorTramos(), tb = base.FueraPorTramos();
    const auto tramo = [](const char* que, double x, double y) {
        std::printf("      %-40s %6s %6s %8.3f   %6s %6s %8.3f\n", que, "", "", x * 1e3, "", "", y * 1e3);
    };
    tramo("  antes de BEGIN", ta.antes, tb.antes);
    tramo("  de BEGIN al fin de COMMIT", ta.dentro, tb.dentro);
    tramo("  tras COMMIT (cerrar la ventana…)", ta.despues, tb.despues);
    std::printf("      %-40s %6s %6s %8.3f   %6s %6s %8.3f\n", "total (con el registro)", "", "",
                segundosObra * 1e3, "", "", segundosBase * 1e3);
}

}  // namespace bench
