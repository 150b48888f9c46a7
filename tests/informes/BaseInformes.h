#pragma once
// Fixture of the report designs' tests: a new gin database with the gin's and the company's address
// filled in, the report factory on its connection, and small writers of lots, bales and stock rows.
#include <gtest/gtest.h>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <QImage>
#include <set>
#include <sstream>
#include "Informes/Informes.h"
#include "comun/BaseDatosPrueba.h"
#include "comun/Pdf.h"
#include "informes/Documento.h"
#include "informes/Medidas.h"
#include "informes/Salida.h"
#include "vb/Fecha.h"
#include "vb/Reloj.h"
#include "vb/Variant.h"

namespace pruebas {

inline const vb::Variant Nulo{vb::NullTag{}};

class PruebaInformes : public ::testing::Test {
protected:
    void SetUp() override {
        base.emplace();
        // The gin in Mérida (Badajoz), its company in Jerez de la Frontera (Cádiz); names as the
        // reference tables would hold them in mixed case, to see the designs' capitals.
        Ejecutar("UPDATE Provincias SET Descripcion = 'Badajoz' WHERE Codigo_Provincia = '06'");
        Ejecutar(
            "UPDATE Municipios_Ine SET Descripcion = 'Mérida' WHERE Codigo_Provincia = '06' AND "
            "Codigo_Ine_Municipio = '083'");
        Ejecutar(
            "UPDATE Configuracion_VEXA_Desmotadora SET Codigo_Provincia = '06', Codigo_Ine_Municipio = "
            "'083', "
            "Direccion_Factoria = 'Ctra. de la Estación, 4', Codigo_Postal_Factoria = '06800', "
            "Codigo_Provincia_Empresa = '11', Codigo_Ine_Municipio_Empresa = '020', "
            "Direccion_Empresa = 'Avda. Alcalde Álvaro Domecq, 1', Codigo_Postal_Empresa = '11405'");
        informes.Conexion(base->Conexion());
    }
    void TearDown() override {
        base.reset();
        // The engine's tests of this program read their dates from the clock they installed.
        vb::InstalarReloj(std::make_shared<vb::RelojFijo>(vb::DateSerial(2017, 10, 15)));
    }

    ado::Connection& Cnx() { return base->Conexion(); }
    // A gin made without its province and municipality (the database tool allows it): no company row.
    void SinProvinciaNiMunicipio() {
        Ejecutar(
            "UPDATE Configuracion_VEXA_Desmotadora SET Codigo_Provincia = NULL, Codigo_Ine_Municipio = NULL, "
            "Codigo_Provincia_Empresa = NULL, Codigo_Ine_Municipio_Empresa = NULL");
    }
    void Ejecutar(const std::string& sql, const std::vector<vb::Variant>& p = {}) { Cnx().Execute(sql, p); }

    double NuevoLote(const std::string& tren, const std::string& numero, const vb::Variant& tipo,
                     const vb::Variant& grado, const vb::Variant& sistema, long balas) {
        const double id = 29635200000.0 + ++ids_;
        Ejecutar(
            "INSERT INTO Lotes (Id, Tren_Desmotado, Numero_Lote, Tipo_Bala, Fecha_Creacion, Peso, Grado, "
            "Sistema_Desmotado, Numero_Balas) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {id, tren, numero, tipo, vb::Variant(vb::DateSerial(2023, 10, 12)), vb::Variant(220L * balas),
             grado, sistema, vb::Variant(balas)});
        return id;
    }
    void NuevaBala(double idLote, const std::string& tren, const std::string& numero) {
        Ejecutar(
            "INSERT INTO Balas (Id, Tren_Desmotado, Numero_Bala, Tipo_Bala, Peso_Neto, Id_Lote) VALUES (?, "
            "?, "
            "?, '0', 220, ?)",
            {29635300000.0 + ++ids_, tren, numero, idLote});
    }
    void NuevaBalaStock(const std::string& numero, const vb::Variant& tipo, const vb::Variant& origen,
                        double peso, bool salida = false) {
        Ejecutar(
            "INSERT INTO Stock_Balas (Id, Numero_Bala, Salida, Tipo, Origen, Peso_Entrada) VALUES (?, ?, ?, "
            "?, ?, ?)",
            {29635400000.0 + ++ids_, numero, vb::Variant(salida), tipo, origen, peso});
    }

    std::optional<comun::BaseDatosPrueba> base;
    vexarep::Informes informes;

private:
    long ids_ = 0;
};

// The texts of one control over the whole document, joined by "|" for short comparisons.
inline std::string Unidos(const informes::Documento& doc, std::string_view control) {
    std::string r;
    for (const auto& t : doc.TextosDe(control)) r += (r.empty() ? "" : "|") + t;
    return r;
}

inline void DocumentoEnSuSitio(const informes::Documento& doc);

// The document against its reference dump tests/informes/volcados/<nombre>.txt, and every text of it
// whole and clear of the others (DocumentoEnSuSitio). With VEXA_ESCRIBIR_VOLCADOS=1 in the environment
// the reference is written anew (check its diff).
inline void ComprobarVolcado(const informes::Documento& doc, const std::string& nombre) {
    const std::filesystem::path archivo = std::filesystem::path(VEXA_VOLCADOS_DIR) / (nombre + ".txt");
    const std::string volcado = informes::Volcar(doc);
    DocumentoEnSuSitio(doc);
    if (const char* e = std::getenv("VEXA_ESCRIBIR_VOLCADOS"); e && std::string(e) == "1") {
        std::ofstream(archivo, std::ios::binary) << volcado;
        return;
    }
    std::ifstream f(archivo, std::ios::binary);
    ASSERT_TRUE(f) << archivo << " is missing; write it with VEXA_ESCRIBIR_VOLCADOS=1";
    const std::string esperado{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    EXPECT_EQ(volcado, esperado) << "layout of " << nombre << " changed";
}

// What is out of place on the page, one line each: a text not whole in its box (a line wider than the
// box by the report fonts' metrics, a line cut, lines beyond the box's height) and two printed controls
// (texts, barcodes, pictures, check boxes) whose boxes overlap. Empty when everything reads.
inline std::vector<std::string> FueraDeSitio(const informes::Documento& doc, int pagina) {
    using namespace informes;
    constexpr double SeparacionMinima = 40;  // twips, two points
    std::vector<std::string> faltas;
    auto sinBlancos = [](std::string s) {
        s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
        return s;
    };
    struct Marca {
        std::string nombre;
        Rect caja;
        Rect tinta;  // where a text's letters are, by its alignment; the box for other controls
    };
    std::vector<Marca> marcas;
    std::vector<const ElemLinea*> reglas;  // vertical rules: column lines and the sides of frames
    const auto nombre = [](const Origen& o) { return o.seccion + "/" + o.control; };
    for (const auto& e : doc.paginas[static_cast<std::size_t>(pagina)].elementos) {
        if (const auto* t = std::get_if<ElemTexto>(&e)) {
            std::string lineas;
            for (const auto& l : t->lineas) {
                if (AnchoTexto(t->fuente, l) > t->caja.ancho + 1)
                    faltas.push_back(nombre(*t) + ": \"" + l + "\" is wider than its box");
                lineas += l;
            }
            if (t->recortar) faltas.push_back(nombre(*t) + ": \"" + t->texto + "\" is cut");
            if (static_cast<double>(t->lineas.size()) * t->altoLinea > t->caja.alto + 1)
                faltas.push_back(nombre(*t) + ": its lines are taller than its box");
            if (sinBlancos(lineas) != sinBlancos(t->texto))
                faltas.push_back(nombre(*t) + ": \"" + t->texto + "\" does not fit whole");
            double ancho = 0;
            for (const auto& l : t->lineas) ancho = std::max(ancho, AnchoTexto(t->fuente, l));
            Rect tinta = t->caja;
            tinta.ancho = std::min(ancho, t->caja.ancho);
            if (t->alineacion == Alineacion::Derecha) tinta.x = t->caja.derecha() - tinta.ancho;
            if (t->alineacion == Alineacion::Centro) tinta.x = t->caja.x + (t->caja.ancho - tinta.ancho) / 2;
            marcas.push_back({nombre(*t) + " \"" + t->texto + "\"", t->caja, tinta});
        } else if (const auto* b = std::get_if<ElemBarras>(&e)) {
            marcas.push_back({nombre(*b), b->caja, b->caja});
        } else if (const auto* i = std::get_if<ElemImagen>(&e)) {
            marcas.push_back({nombre(*i), i->recorte, i->recorte});
        } else if (const auto* c = std::get_if<ElemCasilla>(&e)) {
            marcas.push_back({nombre(*c), c->caja, c->caja});
        } else if (const auto* l = std::get_if<ElemLinea>(&e); l && std::abs(l->x1 - l->x2) < 1) {
            reglas.push_back(l);
        }
    }
    // Two texts with a rule drawn between them do not read as one (captions in framed columns).
    const auto reglaEntre = [&](const Rect& izquierda, const Rect& derecha) {
        for (const ElemLinea* l : reglas)
            if (l->x1 >= izquierda.derecha() - 1 && l->x1 <= derecha.x + 1 &&
                std::min(l->y1, l->y2) <= std::max(izquierda.y, derecha.y) + 1 &&
                std::max(l->y1, l->y2) >= std::min(izquierda.abajo(), derecha.abajo()) - 1)
                return true;
        return false;
    };
    for (std::size_t i = 0; i < marcas.size(); ++i)
        for (std::size_t j = i + 1; j < marcas.size(); ++j) {
            const Rect &a = marcas[i].caja, &b = marcas[j].caja;
            if (std::min(a.derecha(), b.derecha()) - std::max(a.x, b.x) > 1 &&
                std::min(a.abajo(), b.abajo()) - std::max(a.y, b.y) > 1)
                faltas.push_back(marcas[i].nombre + " overlaps " + marcas[j].nombre);
            // Letters on one line closer than a blank's width run into each other ("Kgs.CAPTION").
            const Rect &p = marcas[i].tinta, &q = marcas[j].tinta;
            if (std::min(p.abajo(), q.abajo()) - std::max(p.y, q.y) > 1 &&
                std::max(p.x, q.x) - std::min(p.derecha(), q.derecha()) < SeparacionMinima &&
                !(p.x < q.x ? reglaEntre(p, q) : reglaEntre(q, p)))
                faltas.push_back(marcas[i].nombre + " runs into " + marcas[j].nombre);
        }
    return faltas;
}

// Every text of the page stays in its own box, whole and clear of the other printed controls.
inline void TextosEnSuSitio(const informes::Documento& doc, int pagina) {
    for (const auto& f : FueraDeSitio(doc, pagina)) ADD_FAILURE() << "page " << pagina + 1 << ": " << f;
}

// The same on every page of the document.
inline void DocumentoEnSuSitio(const informes::Documento& doc) {
    for (int p = 0; p < doc.Paginas(); ++p) TextosEnSuSitio(doc, p);
}

// What zbarimg reads in the top part of the page painted at `ppp` dots per inch.
inline std::set<std::string> Leidos(const informes::Documento& doc, int pagina, double ppp,
                                    const std::filesystem::path& png) {
    const QImage imagen = informes::ImagenPagina(doc, pagina, ppp);
    const int alto = static_cast<int>(3000 * ppp / informes::TwipsPorPulgada);
    EXPECT_TRUE(imagen.copy(0, 0, imagen.width(), alto).save(QString::fromStdString(png.string()), "PNG"));
    std::set<std::string> r;
    std::istringstream salida(comun::SalidaDe("zbarimg --quiet --raw '" + png.string() + "' 2>/dev/null"));
    for (std::string l; std::getline(salida, l);)
        if (!l.empty()) r.insert(l);
    return r;
}

inline std::size_t ContarImagenes(const informes::Documento& doc, int pagina, std::string_view control) {
    std::size_t n = 0;
    for (const auto& e : doc.paginas[static_cast<std::size_t>(pagina)].elementos)
        if (auto* i = std::get_if<informes::ElemImagen>(&e); i && i->control == control && i->imagen) ++n;
    return n;
}

}  // namespace pruebas
