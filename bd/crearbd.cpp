// vexa-crearbd: creates a new gin database and registers it in the local configuration of the user
// who runs it, so the log-on offers it at the next start of the program.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>

#include "ado/ado.h"
#include "bd/CrearBD.h"
#include "seguridad/FicheroClaves.h"
#include "seguridad/basAlgoritmosSeguridad.h"
#include "vb/ErrorVB.h"
#include "vb/Ficheros.h"
#include "vb/Formato.h"

namespace {

constexpr int SalidaError = 1;
constexpr int SalidaUso = 2;

const char* const Uso =
    "Uso: vexa-crearbd --carpeta CARPETA --factoria CODIGO --campana AAAA --nombre \"NOMBRE\"\n"
    "                  [--provincia NN --municipio NNN]\n"
    "                  [--cif CIF_NIF] [--fecha-limite dd/mm/aaaa] [--tipo 0|1|2] [--codigo-extra NN]\n"
    "                  [--municipios FICHERO.csv] [--solicitantes FICHERO.csv]\n"
    "\n"
    "Crea \"VEXA BD DES.mdb\" en CARPETA con las tablas y los datos de referencia, la registra en la\n"
    "configuración local del usuario y muestra lo que ha hecho. Nunca sobrescribe una base existente:\n"
    "solo aprovecha, y lo dice, un fichero vacío que dejó una orden interrumpida, y no crea nada si\n"
    "junto al nombre hay un diario (\"VEXA BD DES.mdb-journal\") de una escritura que no terminó.\n"
    "Si no hay ya una clave de los códigos de seguridad en vigor, crea junto a la base de datos una\n"
    "clave nueva, al azar (VEXADesmotadora2017-claves.ini), y dice la contraseña de ADMIN. La base de\n"
    "datos registra cuál es su clave: con otra, el programa no calcula ningún código.\n"
    "  --factoria      código de la factoría, dos cifras (01)\n"
    "  --campana       año en que empieza la campaña (2023)\n"
    "  --provincia     código INE de la provincia de la factoría, dos cifras (41)\n"
    "  --municipio     código INE del municipio dentro de la provincia, tres cifras (091)\n"
    "  --cif           C.I.F./N.I.F. de la empresa (sin él, se escribe una vez en la ventana de\n"
    "                  configuración antes de imprimir ningún documento de control)\n"
    "  --fecha-limite  fecha límite de recepción (por omisión, 30/11 de la campaña)\n"
    "  --municipios    lista completa de municipios del INE (CSV con cabecera)\n"
    "  --solicitantes  solicitantes de pago único (CSV con cabecera)\n";

// The gin's key, settled before anything else is made: the key file in force for the new database
// when there is one (one put beside it beforehand, or the one the user's setup names), which must read as
// a key; else a new random key of its own beside it. A file that is no key refuses the whole command.
struct ClaveDeLaFactoria {
    vexa::ClaveCodigosSeguridad clave;
    std::filesystem::path creada;  // the file this run made, empty when the key was there already
    vexa::PermisosClave permisos = vexa::PermisosClave::Reservado;  // of the one already there
};

std::optional<ClaveDeLaFactoria> ClaveParaLaBase(const std::filesystem::path& carpeta) {
    ClaveDeLaFactoria r;
    std::error_code ec;
    try {
        const std::filesystem::path enVigor = vexa::FicheroClavesSeguridad();
        if (std::filesystem::exists(std::filesystem::symlink_status(enVigor, ec))) {
            r.clave = vexa::LeerClavesSeguridad(enVigor);
            r.permisos = vexa::CerrarClaveAOtros(enVigor);
            return r;
        }
        std::filesystem::create_directories(carpeta, ec);
        const std::filesystem::path f = vexa::FicheroClavesDeBase(carpeta);
        r.clave = vexa::ClaveAleatoria();
        // The folder stands for the database not yet made: its group and, but for other accounts, its mode.
        if (!vexa::CrearFicheroClaves(f, r.clave, carpeta)) {
            r.clave = vexa::LeerClavesSeguridad(f);  // another run's, made just now: the gin's all the same
            return r;
        }
        r.creada = f;
        return r;
    } catch (const vb::ErrorVB& e) {
        std::cerr
            << "vexa-crearbd: " << e.descripcion << "\n"
            << "vexa-crearbd: no se ha creado la base de datos ni se ha registrado la factoría. Ponga "
               "en ese lugar el fichero de la clave de esta desmotadora, o retire lo que hay en él para "
               "que se cree una clave nueva, y repita la orden.\n";
        return std::nullopt;
    }
}

// Why nothing can be made in `carpeta` (created when missing): it cannot be created, or this user cannot
// write in it; empty when it can be written.
std::string CarpetaNoEscribible(const std::filesystem::path& carpeta) {
    std::error_code ec;
    std::filesystem::create_directories(carpeta, ec);
    if (ec)
        return "no se puede crear la carpeta \"" + carpeta.string() + "\": " + vb::MotivoSistema(ec.value()) +
               ".";
    if (::access(carpeta.c_str(), W_OK | X_OK) == 0) return {};
    const int error = errno;
    return "no se puede escribir en la carpeta \"" + carpeta.string() + "\": " +
           (error == EACCES || error == EPERM
                ? std::string("este usuario no tiene permiso para escribir en ella")
                : vb::MotivoSistema(error)) +
           ".";
}

// Takes back what a failed run made: the database and the key it created.
void Deshacer(const std::filesystem::path& fichero, const std::filesystem::path& claveCreada) {
    std::error_code ec;
    if (!fichero.empty()) {
        std::filesystem::remove(fichero, ec);
        std::filesystem::remove(fichero.string() + "-journal", ec);
    }
    if (!claveCreada.empty()) std::filesystem::remove(claveCreada, ec);
}

// Where the security-code key is: the codes of official documents, the package files and the ADMIN
// password depend on it, so every workstation of the gin must read the same file.
void ExplicarClaveSeguridad(const std::filesystem::path& carpeta, const std::filesystem::path& creada,
                            vexa::PermisosClave permisos) {
    std::error_code ec;
    const std::filesystem::path f = vexa::FicheroClavesSeguridad();
    const std::filesystem::path junto =
        vexa::FicheroClavesDeBase(std::filesystem::absolute(carpeta).lexically_normal());
    if (!creada.empty()) {
        std::cout
            << "Clave de los códigos de seguridad: " << creada.string() << " (nueva, al azar)\n"
            << "  El programa no trae ninguna clave: esta es la de esta desmotadora. El mismo fichero\n"
               "  va junto a la base de datos de cada puesto; guarde además una copia a salvo. Si la\n"
               "  desmotadora tiene el fichero de clave de la O.R.V., póngalo en lugar de este antes de\n"
               "  imprimir ningún documento: con ella, la contraseña de ADMIN es la que da esa clave,\n"
               "  no la de arriba.\n";
        return;
    }
    std::cout
        << "Clave de los códigos de seguridad: " << f.string()
        << (std::filesystem::exists(f, ec) ? " (ya existía: se conserva)\n" : " (no existe)\n")
        << "  Se busca primero junto a la base de datos, " << junto.string()
        << ",\n"
           "  que vale para todos los puestos y usuarios de esta desmotadora; si no está, donde indique\n"
           "  VEXA_CLAVES_SEGURIDAD, y si no, en la carpeta de configuración de cada usuario del sistema.\n"
           "  Todos los puestos de esta desmotadora deben usar la misma clave: con otra, los documentos\n"
           "  oficiales llevan otros códigos de seguridad y la contraseña de ADMIN es otra.";
    std::cout << (std::filesystem::equivalent(f, junto, ec)
                      ? "\n"
                      : " Copie el\n  fichero de la clave junto a la base de datos.\n");
    if (permisos == vexa::PermisosClave::Cerrado)
        std::cout
            << "  Lo podía leer cualquier cuenta del sistema: se le ha quitado ese permiso, y solo lo leen\n"
               "  su dueño y su grupo, como la base de datos.\n";
    else if (permisos == vexa::PermisosClave::AjenoAbierto)
        std::cerr
            << "vexa-crearbd: aviso: cualquier cuenta del sistema puede leer el fichero de la clave "
            << f.string()
            << ", y con él la contraseña de ADMIN y los códigos de seguridad. No es de este usuario: pida "
               "a su dueño que quite ese permiso (chmod o-rwx).\n";
}

// Two spellings of one folder ("/a/b/" and "/a/./b") are the same place.
bool MismaCarpeta(const std::string& registrada, const std::filesystem::path& carpeta) {
    std::error_code ec;
    if (std::filesystem::equivalent(registrada, carpeta, ec)) return true;
    const auto normal = [](const std::filesystem::path& p) {
        std::string s = std::filesystem::absolute(p).lexically_normal().string();
        while (s.size() > 1 && s.back() == '/') s.pop_back();
        return s;
    };
    return normal(registrada) == normal(carpeta);
}

int ErrorUso(const std::string& mensaje) {
    std::cerr << "vexa-crearbd: " << mensaje << "\n\n" << Uso;
    return SalidaUso;
}

}  // namespace

int main(int argc, char** argv) {
    const std::map<std::string, std::string> opcionesConValor = {
        {"--carpeta", ""},    {"--factoria", ""},     {"--campana", ""},      {"--nombre", ""},
        {"--cif", ""},        {"--tipo", ""},         {"--codigo-extra", ""}, {"--fecha-limite", ""},
        {"--municipios", ""}, {"--solicitantes", ""}, {"--provincia", ""},    {"--municipio", ""}};
    std::map<std::string, std::string> valores;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-h" || a == "--ayuda" || a == "--help") {
            std::cout << Uso;
            return 0;
        }
        if (!opcionesConValor.count(a)) return ErrorUso("opción desconocida: " + a);
        if (i + 1 >= argc) return ErrorUso("falta el valor de " + a);
        if (valores.count(a)) return ErrorUso("opción repetida: " + a);
        valores[a] = argv[++i];
    }
    for (const char* obligatoria : {"--carpeta", "--factoria", "--campana", "--nombre"})
        if (!valores.count(obligatoria)) return ErrorUso(std::string("falta ") + obligatoria);

    bd::DatosFactoria datos;
    datos.codigo = valores["--factoria"];
    datos.campana = valores["--campana"];
    datos.nombre = valores["--nombre"];
    datos.cifEmpresa = valores["--cif"];
    datos.fechaLimite = valores["--fecha-limite"];
    datos.codigoProvincia = valores["--provincia"];
    datos.codigoMunicipio = valores["--municipio"];
    if (valores.count("--codigo-extra")) datos.codigoExtra = valores["--codigo-extra"];
    if (valores.count("--tipo")) {
        const std::string& t = valores["--tipo"];
        if (t != "0" && t != "1" && t != "2")
            return ErrorUso("el tipo de base de datos debe ser 0, 1 o 2: " + t);
        datos.tipoBD = std::stol(t);
    }
    const std::filesystem::path carpeta = valores["--carpeta"];
    try {
        bd::ValidarDatosFactoria(datos);
    } catch (const vb::ErrorVB& e) {
        return ErrorUso(e.descripcion);
    }
    // A list that cannot be read is refused before anything is made.
    for (const char* lista : {"--municipios", "--solicitantes"}) {
        try {
            if (valores.count(lista)) bd::ComprobarFicheroLista(valores[lista]);
        } catch (const vb::ErrorVB& e) {
            std::cerr << "vexa-crearbd: " << lista << ": " << e.descripcion << "\n";
            return SalidaError;
        }
    }

    // A folder that cannot be written is said as such, before any key is looked for.
    if (const std::string motivo = CarpetaNoEscribible(carpeta); !motivo.empty()) {
        std::cerr
            << "vexa-crearbd: " << motivo << "\n"
            << "vexa-crearbd: no se ha creado la base de datos ni se ha registrado la factoría. Dé a este "
               "usuario permiso de escritura en esa carpeta, o indique otra con --carpeta, y repita la "
               "orden.\n";
        return SalidaError;
    }

    // The key beside the new database, if one was put there beforehand, is the gin's.
    vexa::FijarCarpetaBaseDatos(std::filesystem::absolute(carpeta).lexically_normal());
    const std::optional<ClaveDeLaFactoria> clave = ClaveParaLaBase(carpeta);
    if (!clave) return SalidaError;
    datos.huellaClave = vexa::HuellaClave(clave->clave);

    std::filesystem::path fichero;
    bool vacioReutilizado = false;
    // A database an earlier run made and did not finish (stopped before it registered the gin or told
    // the ADMIN password) is finished now, under the same key: the password is computed from the key,
    // never stored, so this run can tell it again.
    const std::filesystem::path yaHecha = carpeta / configuracion::NombreFicheroBD;
    const bool reanudada = clave->creada.empty() && bd::CreacionSinTerminar(yaHecha);
    if (reanudada) {
        bd::CreacionPendiente pendiente;
        try {
            pendiente = bd::LeerCreacionSinTerminar(yaHecha);
        } catch (const vb::ErrorVB& e) {
            std::cerr << "vexa-crearbd: " << e.descripcion << "\n";
            return SalidaError;
        }
        if (pendiente.datos.codigo != datos.codigo || pendiente.datos.campana != datos.campana) {
            std::cerr << "vexa-crearbd: Ya existe la base de datos \"" << yaHecha.string()
                      << "\", de la factoría " << pendiente.datos.codigo << " y la campaña "
                      << pendiente.datos.campana
                      << ", que una orden anterior dejó sin terminar; no se sobrescribe. Para terminarla, "
                         "repita aquella orden (--factoria "
                      << pendiente.datos.codigo << " --campana " << pendiente.datos.campana << ").\n";
            return SalidaError;
        }
        if (pendiente.datos.huellaClave != datos.huellaClave) {
            std::cerr << "vexa-crearbd: Ya existe la base de datos \"" << yaHecha.string()
                      << "\", que una orden anterior dejó sin terminar, pero su clave de los códigos de "
                         "seguridad no es la del fichero "
                      << vexa::FicheroClavesSeguridad().string()
                      << ". Ponga en su lugar el fichero de la clave con que se creó y repita la orden.\n";
            return SalidaError;
        }
        // What the database holds is what it was made with.
        datos = pendiente.datos;
        fichero = yaHecha;
        std::cout << "Base de datos: " << fichero.string()
                  << "\n  La dejó sin terminar una orden anterior interrumpida: se termina ahora.\n"
                  << "  Factoría " << datos.codigo << ", campaña " << datos.campana << ", tipo "
                  << datos.tipoBD << "\n";
    } else {
        try {
            fichero = bd::CrearBaseDatos(carpeta, datos, &vacioReutilizado);
        } catch (const vb::ErrorVB& e) {
            Deshacer({}, clave->creada);
            std::cerr << "vexa-crearbd: " << e.descripcion << "\n";
            std::error_code ec;
            const std::filesystem::path existente = carpeta / configuracion::NombreFicheroBD;
            // A database with no key beside it: a run stopped before its key, or a key taken away.
            if (!clave->creada.empty() && std::filesystem::exists(existente, ec))
                std::cerr
                    << "vexa-crearbd: esa base de datos no tiene junto a ella el fichero de su clave de los "
                       "códigos de seguridad ("
                    << clave->creada.string()
                    << "). Si la desmotadora ya trabaja con ella, ponga allí el fichero de su clave; si la "
                       "dejó una orden anterior interrumpida, retírela y repita la orden.\n";
            return SalidaError;
        }
    }
    if (!reanudada) {
        std::cout << "Base de datos creada: " << fichero.string() << "\n";
        if (vacioReutilizado)
            std::cout
                << "  En su lugar había un fichero vacío, de una orden interrumpida: se ha escrito en él.\n";
        std::cout << "  Factoría " << datos.codigo << ", campaña " << datos.campana << ", tipo "
                  << datos.tipoBD << "\n"
                  << "  Fecha límite de recepción: "
                  << vb::Format(vb::Variant(bd::FechaLimite(datos)), "dd/mm/yyyy") << "\n";
        if (auto municipio = bd::MunicipioReferencia(datos.codigoProvincia, datos.codigoMunicipio))
            std::cout << "  Provincia " << datos.codigoProvincia << ", municipio " << datos.codigoMunicipio
                      << " (" << *municipio << ")\n";
    }

    // The optional lists belong to the new database: when one is wrong the database goes too, so the
    // command can simply be run again with the file corrected.
    try {
        if (valores.count("--municipios") || valores.count("--solicitantes")) {
            ado::Connection conexion;
            conexion.Open(fichero.string());
            if (valores.count("--municipios"))
                std::cout << "  Municipios cargados: "
                          << bd::CargarMunicipios(conexion, valores["--municipios"]) << "\n";
            if (valores.count("--solicitantes"))
                std::cout << "  Solicitantes cargados: "
                          << bd::CargarSolicitantes(conexion, valores["--solicitantes"]) << "\n";
            conexion.Close();
        }
    } catch (const std::exception& e) {
        const auto* error = dynamic_cast<const vb::ErrorVB*>(&e);
        std::cerr << "vexa-crearbd: " << (error ? error->descripcion : std::string(e.what())) << "\n";
        // A database an earlier run made stays, unfinished, for the next run to finish.
        if (reanudada) {
            std::cerr << "vexa-crearbd: la base de datos sigue sin terminar; corrija el fichero y repita la "
                         "orden.\n";
            return SalidaError;
        }
        Deshacer(fichero, clave->creada);
        std::cerr
            << "vexa-crearbd: no se ha creado la base de datos; corrija el fichero y repita la orden.\n";
        return SalidaError;
    }

    try {
        configuracion::RegistroLocal r = bd::RegistrarFactoriaLocal(carpeta, datos);
        std::cout << "Registrada en la configuración local "
                  << configuracion::FicheroConfiguracionLocal().string() << "\n"
                  << "  Sección Factoria" << r.clave << " (entrada Factoria" << (r.entrada < 10 ? "0" : "")
                  << r.entrada << ")\n";
        if (!r.nueva && !r.directorioAnterior.empty() && !MismaCarpeta(r.directorioAnterior, carpeta))
            std::cerr << "vexa-crearbd: aviso: la entrada Factoria" << r.clave
                      << " de la configuración local apuntaba a " << r.directorioAnterior
                      << " y ahora apunta a esta carpeta: el inicio de sesión ya no ofrece aquella base de "
                         "datos. Una entrada por factoría (código "
                      << datos.codigo
                      << "): para volver a la anterior, regístrela de nuevo desde el menú \"Añadir "
                         "Desmotadora Configuracion Local\".\n";
        else if (!r.nueva)
            std::cout << "  La factoría ya estaba registrada en esta carpeta.\n";
    } catch (const vb::ErrorVB& e) {
        std::cerr
            << "vexa-crearbd: la base de datos está creada, pero no se ha podido registrar: " << e.descripcion
            << "\nvexa-crearbd: corrija la causa y repita la misma orden: terminará lo que falta y dirá "
               "la contraseña de ADMIN.\n";
        return SalidaError;
    }
    if (datos.cifEmpresa.empty())
        std::cout << "  Aviso: sin --cif, escriba el C.I.F./N.I.F. de la empresa en la ventana de "
                     "configuración (Mantenimiento Desmotadora) antes de imprimir documentos de control.\n";
    if (datos.codigoProvincia.empty())
        std::cout << "  Aviso: sin --provincia y --municipio los informes no imprimen la cabecera de la "
                     "factoría.\n";
    if (datos.tipoBD != 1)
        std::cout
            << "  Aviso: el programa solo ofrece en el inicio de sesión las bases de datos de tipo 1.\n";

    std::cout << "Usuario ADMIN, contraseña: "
              << vexa::ClaveFactoriaCampana(clave->clave, datos.codigo, datos.campana) << " (campaña "
              << datos.campana << "; no se guarda en ningún sitio: anótela)\n";
    ExplicarClaveSeguridad(carpeta, clave->creada, clave->permisos);
    // Told, and only then finished: a run stopped before this line is finished by the next one.
    std::cout.flush();
    try {
        bd::TerminarCreacion(fichero);
    } catch (const vb::ErrorVB& e) {
        std::cerr << "vexa-crearbd: aviso: " << e.descripcion
                  << " La base de datos está lista; repetir la orden solo volvería a decir lo mismo.\n";
    }
    return 0;
}
