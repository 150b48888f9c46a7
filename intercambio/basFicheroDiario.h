#pragma once
// The daily file: the documents the latest close has made final, in five blocks of one file under
// one transaction, closed by one security record; the close marked as sent; the file mailed when the
// configuration asks. A file already sent can be written again without touching the database.
#include <filesystem>
#include <string>

namespace vexa {

// The blocks of the daily file, in file order.
inline constexpr const char* BloquesFicheroDiario[] = {"05", "08", "09", "11", "12"};

// Writes the daily file of the latest closed day not yet sent (or, in re-make mode, re-makes the
// daily file NumeroPaqueteRehacer). True when the file was written and committed (or re-made).
bool ExportarFicheroDiario();
// Re-makes the daily file of that number: same name, today's header dates, database untouched.
bool RehacerFicheroDiario(long numeroPaquete);
void DesactivarRehacer();
// The number of the next daily file: one above the highest of the six daily counters, so that its
// name, header, blocks, close and counters all carry it even when a counter had fallen out of step.
// With `crearFilas` a type without a row gets one (inside the caller's transaction).
long NumeroFicheroDiario(bool crearFilas);

// Mails the daily file just written, with the fixed text; its outcome goes to the process lines.
void EnviarFicheroDiario(const std::filesystem::path& fichero);
// The text of that message (lines joined by LF then CR, as the authority's mail reader expects).
std::string TextoCorreoFicheroDiario(const std::string& tipoPaquete, const std::string& fechaCreacion);

// Sends one message through the configured mail server. Empty recipient, subject or text take their
// defaults. False (after the error window, and with the reason in `motivo` when given) when it could
// not be sent. The attachment's read and the sending are waited for as a slow disk's steps are, with the
// status window's "Cancelar": a clerk who stops waiting gets false, `detenido` set and no error window,
// and the sending is cut where it stands.
bool EnviarMensajeMAPI(const std::filesystem::path& adjunto, const std::string& destinatario, bool dialogo,
                       const std::string& asunto, const std::string& texto, std::string* motivo = nullptr,
                       bool* detenido = nullptr);

}  // namespace vexa
