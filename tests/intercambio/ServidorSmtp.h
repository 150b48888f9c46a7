#pragma once
// Mail as an SMTP server receives it: a listener on 127.0.0.1 started by the test answers one session and
// keeps what it was sent; it gives up by itself after a few seconds without traffic. It may hold its
// greeting until the test lets it go: a server that does not answer yet, whatever the clock says.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

namespace pruebas {

class ServidorSmtp {
public:
    // `ofreceAuth`: the server announces AUTH in its EHLO answer (never STARTTLS); `rechazaDestinatario`:
    // it answers 550 to every recipient; `saludo`: the greeting waits until it is ready (Conectado is set
    // meanwhile), or ten seconds at most.
    explicit ServidorSmtp(bool ofreceAuth = false, bool rechazaDestinatario = false,
                          std::shared_future<void> saludo = {})
        : ofreceAuth_(ofreceAuth), rechazaDestinatario_(rechazaDestinatario), saludo_(std::move(saludo)) {
        escucha_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in dir{};
        dir.sin_family = AF_INET;
        dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        dir.sin_port = 0;
        ::bind(escucha_, reinterpret_cast<sockaddr*>(&dir), sizeof dir);
        ::listen(escucha_, 1);
        socklen_t largo = sizeof dir;
        ::getsockname(escucha_, reinterpret_cast<sockaddr*>(&dir), &largo);
        puerto_ = ntohs(dir.sin_port);
        hilo_ = std::thread([this] { Atender(); });
    }
    ~ServidorSmtp() {
        if (hilo_.joinable()) hilo_.join();
        ::close(escucha_);
    }
    int Puerto() const { return puerto_; }
    // A client has connected.
    std::atomic<bool> Conectado{false};
    // Everything the client sent, once the session has ended.
    const std::string& Recibido() {
        if (hilo_.joinable()) hilo_.join();
        return recibido_;
    }

private:
    static bool Esperar(int fd) {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, 10000) > 0;
    }
    void Atender() {
        if (!Esperar(escucha_)) return;
        const int c = ::accept(escucha_, nullptr, nullptr);
        Conectado = true;
        if (saludo_.valid()) saludo_.wait_for(std::chrono::seconds(10));
        // A client that has gone meanwhile is no signal to the test.
        auto enviar = [c](const std::string& s) { (void)!::send(c, s.data(), s.size(), MSG_NOSIGNAL); };
        enviar("220 prueba ESMTP\r\n");
        std::string pendiente;
        bool enDatos = false;
        bool credenciales = false;
        char buf[4096];
        while (Esperar(c)) {
            const ssize_t n = ::read(c, buf, sizeof buf);
            if (n <= 0) break;
            recibido_.append(buf, static_cast<std::size_t>(n));
            pendiente.append(buf, static_cast<std::size_t>(n));
            for (std::size_t fin; !enDatos && (fin = pendiente.find("\r\n")) != std::string::npos;) {
                const std::string orden = pendiente.substr(0, 4);
                pendiente.erase(0, fin + 2);
                if (credenciales) {
                    credenciales = false;
                    enviar("235 autenticado\r\n");
                } else if (orden == "EHLO" && ofreceAuth_) {
                    enviar("250-prueba\r\n250 AUTH PLAIN\r\n");
                } else if (orden == "AUTH") {
                    // The credentials come on the next line.
                    credenciales = true;
                    enviar("334 \r\n");
                } else if (orden == "RCPT" && rechazaDestinatario_) {
                    enviar("550 no existe\r\n");
                } else if (orden == "DATA") {
                    enviar("354 adelante\r\n");
                    enDatos = true;
                } else if (orden == "QUIT") {
                    enviar("221 adios\r\n");
                    ::close(c);
                    return;
                } else {
                    enviar("250 vale\r\n");
                }
            }
            if (enDatos) {
                const auto fin = pendiente.find("\r\n.\r\n");
                if (fin != std::string::npos) {
                    pendiente.erase(0, fin + 5);
                    enDatos = false;
                    enviar("250 recibido\r\n");
                }
            }
        }
        ::close(c);
    }

    bool ofreceAuth_ = false;
    bool rechazaDestinatario_ = false;
    std::shared_future<void> saludo_;
    int escucha_ = -1;
    int puerto_ = 0;
    std::thread hilo_;
    std::string recibido_;
};

}  // namespace pruebas
