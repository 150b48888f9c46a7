#pragma once
// Where the per-user settings store keeps an application's entries: "<app>.ini" in the user's
// configuration folder (XDG_CONFIG_HOME when it is an absolute path, else ~/.config). Standard C++
// only, so code that must not depend on Qt can name the same file.
#include <pwd.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace ventanas {

inline std::filesystem::path CarpetaConfiguracion() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME");
        xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return xdg;
    const char* casa = std::getenv("HOME");
    if (!casa || !*casa) {
        if (const passwd* pw = getpwuid(getuid())) casa = pw->pw_dir;
    }
    return std::filesystem::path(casa && *casa ? casa : ".") / ".config";
}

inline std::filesystem::path FicheroConfiguracion(std::string_view aplicacion) {
    return CarpetaConfiguracion() / (std::string(aplicacion) + ".ini");
}

}  // namespace ventanas
