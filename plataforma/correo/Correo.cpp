/*
 * Sends an e-mail with attachments over SMTP through libcurl and turns each failed transfer into a
 * Spanish sentence the user can act on. Enviar sets up one libcurl handle from the server
 * settings, builds the envelope, headers and MIME parts, and hands the handle to Transferir, which
 * blocks until the transfer ends or the caller's flag stops it. A transfer that ends badly goes
 * through MotivoFallo, and its text is thrown as ErrorCorreo, the same exception the setup steps
 * use. LeerClave stands apart from sending: it reads a password from a file that only its owner
 * may access.
 */
#include "Correo.h"

#include <curl/curl.h>
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>

namespace correo {

namespace {

bool EsAscii(const std::string& s) {
    // The unsigned type matters: where char is signed, bytes from 0x80 up would compare as
    // negative and pass for ASCII. An empty string counts as ASCII.
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

std::string Base64(const std::string& s) {
    static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string r;
    std::size_t i = 0;
    // Three bytes become four characters of 6 bits each: "Man" is 0x4D616E and gives "TWFu".
    // Writing the test as i + 2 < size, not i < size - 2, keeps the unsigned size from wrapping on
    // strings shorter than two bytes.
    for (; i + 2 < s.size(); i += 3) {
        const unsigned v = (unsigned char)s[i] << 16 | (unsigned char)s[i + 1] << 8 | (unsigned char)s[i + 2];
        r += {t[v >> 18], t[(v >> 12) & 63], t[(v >> 6) & 63], t[v & 63]};
    }
    // One or two bytes left over are padded with "=" to a full group of four: "M" gives "TQ==" and
    // "Ma" gives "TWE=". When the length is a multiple of three, neither branch runs.
    if (i + 1 == s.size()) {
        const unsigned v = (unsigned char)s[i] << 16;
        r += {t[v >> 18], t[(v >> 12) & 63], '=', '='};
    } else if (i + 2 == s.size()) {
        const unsigned v = (unsigned char)s[i] << 16 | (unsigned char)s[i + 1] << 8;
        r += {t[v >> 18], t[(v >> 12) & 63], t[(v >> 6) & 63], '='};
    }
    return r;
}

// A header value with letters beyond ASCII travels as an encoded word.
std::string Cabecera(const std::string& valor) {
    // "Año" in UTF-8 is 41 C3 B1 6F and becomes "=?UTF-8?B?QcOxbw==?="; a plain ASCII value goes
    // out unchanged.
    return EsAscii(valor) ? valor : "=?UTF-8?B?" + Base64(valor) + "?=";
}

// Stops the preparation at the first option libcurl refuses; paso names the setting or attachment
// in the error text.
void Comprobar(CURLcode c, const char* paso) {
    if (c != CURLE_OK)
        throw ErrorCorreo(std::string("No se pudo preparar el correo (") + paso +
                          "): " + curl_easy_strerror(c));
}

// A password never travels in clear: STARTTLS is required for it unless plain text was allowed.
bool ExigeTls(const Servidor& s) {
    // SMTPS is encrypted from the first byte, so a password there needs no STARTTLS. MotivoFallo
    // calls this too, to tell TLS asked for in the settings from TLS imposed by the password.
    return s.Tls || (!s.Usuario.empty() && !s.Smtps && !s.ClaveSinCifrar);
}

// The certificate file named in the settings: it must exist, be readable and hold a PEM certificate.
void ComprobarCertificado(const std::filesystem::path& fichero) {
    const std::string donde =
        "El fichero de certificado del correo " + fichero.string() + " (Correo, Certificado)";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fichero, ec)) throw ErrorCorreo(donde + " no existe");
    std::ifstream f(fichero, std::ios::binary);
    std::string contenido((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // A file that cannot be opened sets the fail bit without the end-of-file bit, which is the
    // case caught here; otherwise it would be reported as holding no certificate.
    if (!f && !f.eof()) throw ErrorCorreo(donde + " no se puede leer");
    if (contenido.find("-----BEGIN CERTIFICATE-----") == std::string::npos)
        throw ErrorCorreo(donde + " no contiene ningún certificado en formato PEM");
}

// The moment of sending as a mail date ("Mon, 14 Dec 2026 08:30:00 +0000"), in English as mail wants.
std::string FechaCorreo() {
    static const char* dias[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* meses[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t ahora = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm t{};
    // UTC, to agree with the fixed "+0000" written below.
    gmtime_r(&ahora, &t);
    char b[64];
    std::snprintf(b, sizeof b, "%s, %02d %s %04d %02d:%02d:%02d +0000", dias[t.tm_wday], t.tm_mday,
                  meses[t.tm_mon], t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
    return b;
}

// A Message-ID no other message has: time and random digits at the sender's domain.
std::string IdentificadorMensaje(const std::string& remitente) {
    static std::mt19937_64 azar{std::random_device{}()};
    const auto arroba = remitente.rfind('@');
    const std::string dominio = arroba == std::string::npos ? "localhost" : remitente.substr(arroba + 1);
    const auto ahora = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    char b[64];
    std::snprintf(b, sizeof b, "%llx.%016llx", static_cast<unsigned long long>(ahora),
                  static_cast<unsigned long long>(azar()));
    return "<" + std::string(b) + "@" + dominio + ">";
}

// The transfer, looked at every tenth of a second so that whoever waits for it can stop it.
CURLcode Transferir(CURL* c, const std::atomic<bool>* detener) {
    // With no flag to watch, the plain blocking call is enough.
    if (!detener) return curl_easy_perform(c);
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(), curl_multi_cleanup);
    if (!multi) throw ErrorCorreo("No se pudo iniciar el correo.");
    if (curl_multi_add_handle(multi.get(), c) != CURLM_OK) throw ErrorCorreo("No se pudo iniciar el correo.");
    // Declared after multi, so it is destroyed first: the handle leaves the multi before the multi
    // is cleaned up and before the caller frees the handle, also when an exception is thrown.
    struct Quitar {
        CURLM* multi;
        CURL* c;
        ~Quitar() { curl_multi_remove_handle(multi, c); }
    } quitar{multi.get(), c};
    int enCurso = 1;
    while (enCurso > 0) {
        if (curl_multi_perform(multi.get(), &enCurso) != CURLM_OK)
            throw ErrorCorreo("Falló el envío del correo.");
        // Tested before the stop flag, so a transfer that has just finished is reported with its
        // own result and not as abandoned.
        if (enCurso == 0) break;
        if (*detener) throw ErrorCorreo("Se dejó de esperar al envío del correo.");
        // Waits for network activity for at most 100 ms, which bounds how long a stop request goes
        // unseen between two steps.
        if (curl_multi_poll(multi.get(), nullptr, 0, 100, nullptr) != CURLM_OK)
            throw ErrorCorreo("Falló el envío del correo.");
    }
    int quedan = 0;
    // The multi calls only report on the machinery; the transfer's own result arrives in its DONE
    // message. Without one, the code returned below reads as a cut connection in MotivoFallo.
    while (const CURLMsg* msg = curl_multi_info_read(multi.get(), &quedan))
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == c) return msg->data.result;
    return CURLE_GOT_NOTHING;
}

}  // namespace

void Enviar(const Servidor& s, const Mensaje& m, const std::atomic<bool>* detener) {
    if (m.Destinatarios.empty()) throw ErrorCorreo("El mensaje no tiene destinatario.");
    // libcurl's global setup runs once, on the first call that gets here; the outcome is kept, so
    // after a failure every later call throws as well.
    static const bool iniciado = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!iniciado) throw ErrorCorreo("No se pudo iniciar el correo.");

    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) throw ErrorCorreo("No se pudo iniciar el correo.");
    CURL* c = curl.get();
    const std::string url = (s.Smtps ? "smtps://" : "smtp://") + s.Host + ":" + std::to_string(s.Puerto);
    Comprobar(curl_easy_setopt(c, CURLOPT_URL, url.c_str()), "URL");
    if (!s.Certificado.empty()) {
        // Checked before libcurl sees it, so the error can name the setting at fault. The file
        // then takes the place of libcurl's default set of authorities.
        ComprobarCertificado(s.Certificado);
        Comprobar(curl_easy_setopt(c, CURLOPT_CAINFO, s.Certificado.c_str()), "Certificado");
    }
    // CURLUSESSL_ALL makes the transfer fail when the server offers no STARTTLS, instead of going
    // on in clear.
    if (ExigeTls(s)) Comprobar(curl_easy_setopt(c, CURLOPT_USE_SSL, (long)CURLUSESSL_ALL), "TLS");
    // Without a user no credentials are set, and the password is ignored.
    if (!s.Usuario.empty()) {
        Comprobar(curl_easy_setopt(c, CURLOPT_USERNAME, s.Usuario.c_str()), "Usuario");
        Comprobar(curl_easy_setopt(c, CURLOPT_PASSWORD, s.Clave.c_str()), "Clave");
    }
    const std::string desde = "<" + s.Remitente + ">";
    Comprobar(curl_easy_setopt(c, CURLOPT_MAIL_FROM, desde.c_str()), "Remitente");

    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> destinos(nullptr, curl_slist_free_all);
    std::string para;
    for (const auto& d : m.Destinatarios) {
        // Appending returns the head of the list, so ownership is released first and the result
        // stored again. A reset without the release would free the very list just extended.
        // libcurl does not copy the list, which must outlive the transfer.
        destinos.reset(curl_slist_append(destinos.release(), ("<" + d + ">").c_str()));
        para += (para.empty() ? "" : ", ") + d;
    }
    Comprobar(curl_easy_setopt(c, CURLOPT_MAIL_RCPT, destinos.get()), "Destinatario");

    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> cabeceras(nullptr, curl_slist_free_all);
    for (const std::string& h : {"Date: " + FechaCorreo(), "Message-ID: " + IdentificadorMensaje(s.Remitente),
                                 "From: " + s.Remitente, "To: " + para, "Subject: " + Cabecera(m.Asunto)})
        cabeceras.reset(curl_slist_append(cabeceras.release(), h.c_str()));
    Comprobar(curl_easy_setopt(c, CURLOPT_HTTPHEADER, cabeceras.get()), "Cabeceras");

    std::unique_ptr<curl_mime, decltype(&curl_mime_free)> mime(curl_mime_init(c), curl_mime_free);
    curl_mimepart* texto = curl_mime_addpart(mime.get());
    curl_mime_data(texto, m.Texto.c_str(), CURL_ZERO_TERMINATED);
    curl_mime_type(texto, "text/plain; charset=UTF-8");
    curl_mime_encoder(texto, "quoted-printable");
    for (const auto& a : m.Adjuntos) {
        curl_mimepart* parte = curl_mime_addpart(mime.get());
        // The explicit size lets an attachment contain zero bytes, unlike the text part, which
        // ends at its first one.
        Comprobar(curl_mime_data(parte, a.Contenido.data(), a.Contenido.size()), a.Nombre.c_str());
        Comprobar(curl_mime_filename(parte, a.Nombre.c_str()), a.Nombre.c_str());
        curl_mime_type(parte, "application/octet-stream");
        curl_mime_encoder(parte, "base64");
    }
    Comprobar(curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get()), "Mensaje");
    Comprobar(curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 15L), "Espera");
    // Limits the whole operation, connection included, whereas the 15 seconds above cover only
    // connecting.
    Comprobar(curl_easy_setopt(c, CURLOPT_TIMEOUT, s.SegundosEspera), "Espera");
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    Comprobar(curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L), "Señales");
    const CURLcode r = Transferir(c, detener);
    if (r != CURLE_OK) {
        // Stays 0 when the server never answered; MotivoFallo uses it to tell a refusal from a
        // broken connection.
        long respuesta = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &respuesta);
        throw ErrorCorreo(MotivoFallo(r, s, respuesta));
    }
}

std::string MotivoFallo(int codigo, const Servidor& s, long respuesta) {
    const std::string el = "el servidor de correo " + s.Host + ":" + std::to_string(s.Puerto);
    const std::string El = "El servidor de correo " + s.Host + ":" + std::to_string(s.Puerto);
    switch (static_cast<CURLcode>(codigo)) {
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return "El nombre del servidor de correo (Correo, Servidor) no es válido: " + s.Host;
        case CURLE_COULDNT_RESOLVE_HOST:
            return "No se encuentra " + el + ": compruebe su nombre (Correo, Servidor) y la red";
        case CURLE_COULDNT_CONNECT:
            return El + " no acepta la conexión: compruebe que está en marcha y su puerto (Correo, Puerto)";
        case CURLE_OPERATION_TIMEDOUT:
            return El + " no responde: se agotó el tiempo de espera";
        case CURLE_WEIRD_SERVER_REPLY:
            return El + " no responde como un servidor de correo: compruebe el puerto (Correo, Puerto)";
        case CURLE_USE_SSL_FAILED:
            // The advice about the password is added only when the password alone imposed TLS, not
            // when the settings asked for it.
            return El + " no ofrece conexión cifrada (STARTTLS)" +
                   (ExigeTls(s) && !s.Tls ? ", y la contraseña no se envía sin cifrar. Configure el servidor "
                                            "con TLS o SMTPS"
                                          : std::string());
        case CURLE_PEER_FAILED_VERIFICATION:
            return "El certificado de " + el +
                   " no es de confianza (lo firma una autoridad que el sistema no conoce, ha caducado o es "
                   "de "
                   "otro nombre): indique el fichero de su certificado, o del de la autoridad que lo firma, "
                   "en "
                   "la configuración (Correo, Certificado)";
        case CURLE_SSL_CACERT_BADFILE:
            return "El fichero de certificado del correo " + s.Certificado.string() +
                   " (Correo, Certificado) no se puede usar: no es un certificado válido";
        case CURLE_SSL_CONNECT_ERROR:
            return "No se pudo establecer la conexión cifrada con " + el +
                   ": compruebe si usa STARTTLS (Correo, TLS) o SMTPS (Correo, SMTPS) y su puerto";
        case CURLE_LOGIN_DENIED:
            return El + " no acepta el usuario o la contraseña (Correo, Usuario y FicheroClave)";
        case CURLE_AUTH_ERROR:
            return El + " no admite ninguna forma de identificarse que conozca el programa";
        case CURLE_READ_ERROR:
        case CURLE_FILE_COULDNT_READ_FILE:
            return "No se pudo leer el fichero adjunto del mensaje";
        case CURLE_SEND_ERROR:
            // libcurl gives this same code when the server refuses the sender or a recipient. A
            // last reply of 550 therefore reads as a rejected message, while 0 or 250 reads as a
            // lost connection.
            if (respuesta >= 400)
                return El + " rechazó el mensaje (respuesta " + std::to_string(respuesta) +
                       "): compruebe el remitente (Correo, Remitente) y la dirección del destinatario";
            return "Se cortó la conexión con " + el;
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
            return "Se cortó la conexión con " + el;
        default:
            return "Falló el envío a " + el + " (" + curl_easy_strerror(static_cast<CURLcode>(codigo)) + ")";
    }
}

std::string LeerClave(const std::filesystem::path& fichero) {
    struct stat st {};
    if (::stat(fichero.c_str(), &st) != 0)
        throw ErrorCorreo("No existe el fichero de credenciales del correo: " + fichero.string());
    // Any permission bit for group or others is refused: mode 0600 passes, 0640 does not.
    if (st.st_mode & (S_IRWXG | S_IRWXO))
        throw ErrorCorreo("El fichero de credenciales del correo lo pueden leer otros usuarios: " +
                          fichero.string());
    std::ifstream f(fichero);
    std::string clave;
    // Only the first line counts. A carriage return left by a Windows line ending is removed, but
    // spaces are kept as part of the password.
    std::getline(f, clave);
    if (!clave.empty() && clave.back() == '\r') clave.pop_back();
    return clave;
}

}  // namespace correo
