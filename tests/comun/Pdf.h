#pragma once
// Reading a written PDF back, as a person would check it: its text (pdftotext) and page count (pdfinfo).
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

namespace comun {

// What a command prints on its standard output.
inline std::string SalidaDe(const std::string& orden) {
    std::string r;
    if (FILE* f = popen(orden.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) r.append(buf, n);
        pclose(f);
    }
    return r;
}

// Pages of the file, or -1 when it is no readable PDF.
inline int PaginasPdf(const std::filesystem::path& pdf) {
    std::smatch m;
    const std::string info = SalidaDe("pdfinfo '" + pdf.string() + "' 2>/dev/null");
    return std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : -1;
}

// The text of the whole file, or of one page (from 1), laid out as printed.
inline std::string TextoPdf(const std::filesystem::path& pdf, int pagina = 0) {
    std::string paginas;
    if (pagina > 0) paginas = " -f " + std::to_string(pagina) + " -l " + std::to_string(pagina);
    return SalidaDe("pdftotext -layout" + paginas + " '" + pdf.string() + "' - 2>/dev/null");
}

}  // namespace comun
