#pragma once
// Small conversions every window needs: twips to pixels, UTF-8 text to and from Qt, and the busy
// pointer held for the length of a block.
#include <QLineEdit>
#include <QString>
#include <string>
#include <string_view>

namespace ventanas {

// Geometry in the original forms was measured in twips; the screens it ran on had 15 per pixel.
constexpr int Twips(int twips) {
    return twips >= 0 ? (twips * 2 + 15) / 30 : -((-twips * 2 + 15) / 30);
}
constexpr int PixelesATwips(int pixeles) {
    return pixeles * 15;
}

inline QString QTexto(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
inline std::string Texto(const QString& s) {
    return s.toStdString();
}
// The text of a box, and the box given a text.
inline std::string Texto(const QLineEdit* caja) {
    return caja->text().toStdString();
}
inline void PonerTexto(QLineEdit* caja, std::string_view texto) {
    caja->setText(QTexto(texto));
}

// Busy pointer on while the object lives (also when the block leaves by an exception); at the end
// the pointer goes back to what it was, so a nested block does not end an outer busy state.
class CursorOcupadoDurante {
public:
    CursorOcupadoDurante();
    ~CursorOcupadoDurante();
    CursorOcupadoDurante(const CursorOcupadoDurante&) = delete;
    CursorOcupadoDurante& operator=(const CursorOcupadoDurante&) = delete;

private:
    bool antes_;
};

}  // namespace ventanas
