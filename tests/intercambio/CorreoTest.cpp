// Mail as an SMTP server receives it (ServidorSmtp).
#include <sys/stat.h>

#include <optional>

#include "PruebaIntercambio.h"
#include "ServidorSmtp.h"
#include "configuracion/ConfiguracionLocal.h"
#include "correo/Correo.h"
#include "intercambio/basFicheroDiario.h"
#include "intercambio/frmEstadoProceso.h"
#include "ventanas/Configuracion.h"

namespace pruebas {
namespace {

// Each test writes the mail settings, starts a local ServidorSmtp or points to a port with no
// listener, then sends directly with EnviarMensajeMAPI or through ExportarFicheroDiario. The
// checks read both ends: what the server received, and what the user is told in the error dialog,
// the returned reason or the process status lines. Settings, the server's port and any frmError
// handler must be in place before the send, because the send uses them. The password rules are
// tested through a real send and directly on LeerClave.
class Correo : public PruebaIntercambio {
protected:
    // Call this after the server is built, since the port comes from it, and again for each new
    // server. Both values are stored as text.
    void Servidor(int puerto) {
        ventanas::SaveSetting(configuracion::AplicacionConfiguracion, "Correo", "Servidor", "127.0.0.1");
        ventanas::SaveSetting(configuracion::AplicacionConfiguracion, "Correo", "Puerto",
                              std::to_string(puerto));
    }
    // A close of 14/10 not yet sent, on a gin that mails its daily file as it is made.
    void CierreConEnvioAutomatico() {
        // The UPDATE has no WHERE, so it applies to the whole configuration table. The address
        // given here is the recipient expected later in ElFicheroDiarioSeEnviaSolo.
        vexa::ConexionBD->Execute(
            "UPDATE Configuracion_VEXA_Desmotadora SET Envio_E_Mail_Automatico=-1, "
            "E_Mail_Paquetes='sscc@ejemplo.es'");
        Configurar();
        // Package number 0 marks the close as not yet sent; a successful export replaces it with
        // the package's number.
        Insertar("Cierre_del_Dia",
                 {{"Fecha_Cierre", vb::Variant(F(14, 10))}, {"Numero_Paquete_SSCC", vb::Variant(0L)}});
    }
};

TEST_F(Correo, MensajeConAdjuntoTalComoLoRecibeElServidor) {
    ServidorSmtp smtp;
    Servidor(smtp.Puerto());
    const auto adjunto = carpetaPaquetes / "X1000001.E01";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the send reads it. Binary mode keeps the CRLF pairs exactly as written, which the
    // base64 check below depends on.
    std::ofstream(adjunto, std::ios::binary) << "IP10\r\nSP12345\r\n";

    EXPECT_TRUE(vexa::EnviarMensajeMAPI(adjunto, "orv@ejemplo.es", false, "", "Texto del envío"));

    const std::string& r = smtp.Recibido();
    // This is the SMTP envelope command, so it proves where the message was addressed for
    // delivery, not just what a header says.
    EXPECT_NE(r.find("RCPT TO:<orv@ejemplo.es>"), std::string::npos) << r;
    // "Envío desde VEXA-Des: 01" as an encoded word.
    EXPECT_NE(r.find("Subject: =?UTF-8?B?RW52w61vIGRlc2RlIFZFWEEtRGVzOiAwMQ==?="), std::string::npos) << r;
    EXPECT_NE(r.find("X1000001.E01"), std::string::npos);
    // The 15 bytes written above give exactly 20 base64 characters with no padding, so a changed
    // or lost line ending would break the match.
    EXPECT_NE(r.find("SVAxMA0KU1AxMjM0NQ0K"), std::string::npos) << "the attachment in base64";
    // The body travels as quoted-printable: "í" is the two UTF-8 bytes C3 AD, hence "env=C3=ADo".
    EXPECT_NE(r.find("Texto del env=C3=ADo"), std::string::npos) << r;
    // The leading line break makes the match count only at the start of a line, where a header
    // begins.
    EXPECT_NE(r.find("\r\nDate: "), std::string::npos) << r;
    EXPECT_NE(r.find("\r\nMessage-ID: <"), std::string::npos) << r;
}

TEST_F(Correo, LaClaveSoloViajaCifradaSalvoQueSePermitaExpresamente) {
    const auto fichero = carpetaPaquetes / "clave";
    // The newline is written on purpose: LeerClave returns the password without it. Mode 0600
    // matters too, because a file that others can read is refused.
    std::ofstream(fichero) << "secreta\n";
    ::chmod(fichero.c_str(), 0600);
    ventanas::SaveSetting(configuracion::AplicacionConfiguracion, "Correo", "Usuario", "desmotadora");
    ventanas::SaveSetting(configuracion::AplicacionConfiguracion, "Correo", "FicheroClave", fichero.string());
    {
        // Neither STARTTLS nor SMTPS: refused before any password is sent.
        ServidorSmtp smtp(true);
        Servidor(smtp.Puerto());
        std::string texto;
        // The handler copies TextoError while the dialog is being shown, so it has to be
        // registered before the send.
        ui->AlMostrar("frmError", [&](QDialog&) { texto = vexa::TextoError; });
        EXPECT_FALSE(vexa::EnviarMensajeMAPI({}, "orv@ejemplo.es", false, "", ""));
        EXPECT_NE(texto.find("no ofrece conexión cifrada"), std::string::npos) << texto;
        EXPECT_NE(texto.find("la contraseña no se envía sin cifrar"), std::string::npos) << texto;
        const std::string& r = smtp.Recibido();
        // With no AUTH command in the conversation, the client gave up before starting to log in.
        EXPECT_EQ(r.find("AUTH"), std::string::npos) << r;
        EXPECT_EQ(r.find("c2VjcmV0YQ"), std::string::npos) << r;
    }
    {
        // Allowed on purpose in the settings: the password goes.
        ventanas::SaveSetting(configuracion::AplicacionConfiguracion, "Correo", "ClaveSinCifrar", "1");
        // A second server means a new port, so Servidor runs again. User and password file are
        // still those set above; the only change in policy is ClaveSinCifrar.
        ServidorSmtp smtp(true);
        Servidor(smtp.Puerto());
        std::string texto;
        ui->AlMostrar("frmError", [&](QDialog&) { texto = vexa::TextoError; });
        EXPECT_TRUE(vexa::EnviarMensajeMAPI({}, "orv@ejemplo.es", false, "", "")) << texto;
        EXPECT_NE(smtp.Recibido().find("AUTH"), std::string::npos) << smtp.Recibido();
    }
}

TEST_F(Correo, TrasUnCorreoFallidoLaVentanaDeEstadoSePuedeCerrar) {
    Servidor(1);  // nothing listens there
    CierreConEnvioAutomatico();
    vexa::InstalarVentanaEstadoProceso();
    ui->AlMostrar("frmError", [](QDialog&) {});

    // The export still succeeds when its mail fails: the file has been made, and the mail failure
    // is reported only in the status lines.
    EXPECT_TRUE(vexa::ExportarFicheroDiario());

    const auto& incorrectas = vexa::EstadoProcesoActual().Incorrectas;
    // This has to be an ASSERT: size() is unsigned, so with fewer than two lines the size() - 2
    // below would wrap round and index out of range.
    ASSERT_GE(incorrectas.size(), 2u);
    EXPECT_EQ(incorrectas[incorrectas.size() - 2], " No se pudo enviar a la cola de correo electrónico.");
    // The reason stands with the lines, so "Copiar" keeps it too.
    EXPECT_EQ(incorrectas.back(),
              "   El servidor de correo 127.0.0.1:1 no acepta la conexión: compruebe que está en marcha y su "
              "puerto (Correo, Puerto).");
    auto* estado = vexa::VentanaEstadoProceso();
    ASSERT_NE(estado, nullptr);
    EXPECT_TRUE(estado->cmdCopiar->isEnabled());
    EXPECT_TRUE(estado->cmdAceptar->isEnabled());
    const auto& correctas = vexa::EstadoProcesoActual().Correctas;
    const std::string creado = " Se ha creado el fichero X1000001.E01 en la carpeta " +
                               (base.Carpeta() / "Exportacion").string() + ".";
    // Searched anywhere in the list, so the test does not fix the position of this line among the
    // correct ones.
    EXPECT_NE(std::find(correctas.begin(), correctas.end(), creado), correctas.end());
}

TEST_F(Correo, ElFicheroDiarioSeEnviaSolo) {
    ServidorSmtp smtp;
    Servidor(smtp.Puerto());
    CierreConEnvioAutomatico();

    // No direct call to EnviarMensajeMAPI here: the mail comes out of the export itself, with the
    // file attached.
    EXPECT_TRUE(vexa::ExportarFicheroDiario());

    const std::string& r = smtp.Recibido();
    EXPECT_NE(r.find("RCPT TO:<sscc@ejemplo.es>"), std::string::npos) << r;
    EXPECT_NE(r.find("X1000001.E01"), std::string::npos);
    EXPECT_NE(r.find("Tipo de paquete: 10"), std::string::npos) << r;
    // The search starts at the "n" of "creación" because the "ó" before it is encoded in the body.
    // The date is the creation day, 15/10, not the close's 14/10.
    EXPECT_NE(r.find("n: 15/10/2023"), std::string::npos) << r;
    EXPECT_EQ(vexa::EstadoProcesoActual().Correctas.back(), " Se envía a la cola de correo electrónico.");
}

TEST_F(Correo, TextoDelFicheroDiario) {
    const std::string a(55, '*');
    // The whole text is compared, including the breaks written as \n\r (line feed first) and the
    // 55 asterisks at each end, so any change of wording or spacing fails here.
    EXPECT_EQ(
        vexa::TextoCorreoFicheroDiario("10", "15/10/2023"),
        a +
            "\n\r Mensaje automático: VEXA-Desmotadora\n\r Tipo de paquete: 10\n\r Fecha creación: 15/10/2023"
            "\n\r El o los ficheros adjuntos han sido marcados con un\n\r código de seguridad. Cualquier "
            "alteración producirá\n\r su rechazo.\n\r" +
            a);
}

TEST_F(Correo, LaClaveSoloDeUnFicheroQueNadieMasLee) {
    const auto fichero = carpetaPaquetes / "clave";
    // Mode 0644 lets group and others read the file, which is enough for LeerClave to throw. The
    // same file with 0600 is accepted, and a missing file throws the same exception type.
    std::ofstream(fichero) << "secreta\n";
    ::chmod(fichero.c_str(), 0644);
    EXPECT_THROW(correo::LeerClave(fichero), correo::ErrorCorreo);
    ::chmod(fichero.c_str(), 0600);
    EXPECT_EQ(correo::LeerClave(fichero), "secreta");
    EXPECT_THROW(correo::LeerClave(carpetaPaquetes / "no-existe"), correo::ErrorCorreo);
}

TEST_F(Correo, ElMotivoDeUnCorreoFallidoSeDiceEnCastellano) {
    const auto pem = carpetaPaquetes / "autoridad.pem";
    std::ofstream(pem) << "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n";
    const auto noPem = carpetaPaquetes / "autoridad.txt";
    std::ofstream(noPem) << "no es un certificado\n";
    // This path is never created; it goes into both the setting and the expected message.
    const auto falta = carpetaPaquetes / "falta.pem";
    struct Caso {
        const char* nombre;
        std::string puerto;       // empty: a test server's
        std::string certificado;  // the setting Correo/Certificado
        bool rechazaDestinatario;
        std::string motivo;  // empty: sent
    };
    // Both bad-certificate cases use port 1, which in the first case gives a refused connection.
    // Expecting the certificate message instead fixes the order: the certificate file is checked
    // before connecting.
    const std::vector<Caso> casos{
        {"nadie escucha", "1", "", false,
         "El servidor de correo 127.0.0.1:1 no acepta la conexión: compruebe que está en marcha y su puerto "
         "(Correo, Puerto)"},
        {"puerto que no es un número", "veinticinco", "", false,
         "El puerto del correo (Correo, Puerto) no es un número: veinticinco"},
        {"certificado que no existe", "1", falta.string(), false,
         "El fichero de certificado del correo " + falta.string() + " (Correo, Certificado) no existe"},
        {"certificado que no lo es", "1", noPem.string(), false,
         "El fichero de certificado del correo " + noPem.string() +
             " (Correo, Certificado) no contiene ningún certificado en formato PEM"},
        {"destinatario rechazado", "", "", true, "rechazó el mensaje (respuesta 550)"},
        {"certificado legible", "", pem.string(), false, ""},
    };
    for (const auto& c : casos) {
        // Written in each round, even when empty, so one case's certificate does not carry over to
        // the next.
        ventanas::SaveSetting(configuracion::AplicacionConfiguracion, "Correo", "Certificado", c.certificado);
        // Built only for cases with an empty port, and destroyed at the end of the round.
        std::optional<ServidorSmtp> smtp;
        if (c.puerto.empty()) smtp.emplace(false, c.rechazaDestinatario);
        // Without a server this stores the host and a port of 0, which the next statement replaces
        // with the case's text. Servidor takes an int, so it could not store "veinticinco" itself.
        Servidor(smtp ? smtp->Puerto() : 0);
        if (!smtp)
            ventanas::SaveSetting(configuracion::AplicacionConfiguracion, "Correo", "Puerto", c.puerto);
        std::string texto, motivo;
        if (!c.motivo.empty()) ui->AlMostrar("frmError", [&](QDialog&) { texto = vexa::TextoError; });
        const bool enviado = vexa::EnviarMensajeMAPI({}, "orv@ejemplo.es", false, "", "", &motivo);
        EXPECT_EQ(enviado, c.motivo.empty()) << c.nombre << ": " << motivo;
        if (c.motivo.empty()) continue;
        // A substring search, because some cases give only part of the reason, such as the 550
        // answer. It also fails on an empty reason, which the next check alone would let through.
        EXPECT_NE(motivo.find(c.motivo), std::string::npos) << c.nombre << ": " << motivo;
        EXPECT_NE(texto.find(motivo), std::string::npos) << c.nombre << ": " << texto;
    }
}

TEST_F(Correo, SinServidorSeAvisaYNoSeDeshaceNada) {
    Servidor(1);  // nothing listens there
    std::string texto;
    ui->AlMostrar("frmError", [&](QDialog&) { texto = vexa::TextoError; });
    EXPECT_FALSE(vexa::EnviarMensajeMAPI({}, "orv@ejemplo.es", false, "", ""));
    // rfind from position 0 equal to 0 means "starts with": the fixed introduction must open the
    // text.
    EXPECT_EQ(texto.rfind("Error al intentar enviar correo electrónico (a la cola MAPI). ", 0), 0u) << texto;
}

}  // namespace
}  // namespace pruebas
