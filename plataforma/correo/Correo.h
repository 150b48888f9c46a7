#pragma once
// Sending one message, with attachments, to an SMTP server (libcurl). The server, port, user and TLS
// come from the caller's settings; a password is only ever read from a file that no one but its owner
// can read, and is never logged or shown.
#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace correo {

struct Servidor {
    std::string Host = "localhost";
    int Puerto = 25;
    bool Tls = false;     // STARTTLS required
    bool Smtps = false;   // TLS from the first byte (smtps://, usually port 465)
    std::string Usuario;  // empty: no authentication
    std::string Clave;    // from LeerClave, never from the database
    // A password goes only over TLS: with a user and neither Tls nor Smtps, STARTTLS is required all
    // the same, and a server that does not offer it is refused, unless this is set on purpose.
    bool ClaveSinCifrar = false;
    // The server's own certificate, or that of the authority that signed it (PEM), for a server whose
    // certificate the system does not trust by itself; empty: the system's authorities.
    std::filesystem::path Certificado;
    std::string Remitente = "VEXADesmotadora@localhost";
    long SegundosEspera = 60;
};

// A file sent with a message, read beforehand: the sending touches no disk, whatever holds the file.
struct Adjunto {
    std::string Nombre;  // the file's name, as the receiver sees it
    std::string Contenido;
};

struct Mensaje {
    std::vector<std::string> Destinatarios;
    std::string Asunto;
    std::string Texto;  // UTF-8
    std::vector<Adjunto> Adjuntos;
};

class ErrorCorreo : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Sends the message, with its Date and Message-ID headers; raises ErrorCorreo with the reason, in the
// user's words, when it was not accepted. A certificate file that cannot be read is refused first.
// `detener`, when set during the sending, ends it there (within a tenth of a second) with ErrorCorreo: a
// message cut before the server took its end is not delivered.
void Enviar(const Servidor& servidor, const Mensaje& mensaje, const std::atomic<bool>* detener = nullptr);

// Why a transfer failed, in the user's words (`codigo` a CURLcode, `respuesta` the server's last reply
// code or 0).
std::string MotivoFallo(int codigo, const Servidor& servidor, long respuesta = 0);

// The password kept in `fichero` (its first line). Raises ErrorCorreo when the file is missing or
// when its group or others may read or write it.
std::string LeerClave(const std::filesystem::path& fichero);

}  // namespace correo
