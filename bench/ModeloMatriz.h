#pragma once
// The bare model the list benchmarks compare a window with: a Qt table model over the array (column,
// row) a list query returns, texts made when asked for.
#include <QAbstractTableModel>
#include <QString>

#include "vb/Conversion.h"
#include "vb/Variant.h"

namespace bench {

class ModeloMatriz : public QAbstractTableModel {
public:
    explicit ModeloMatriz(const vb::Matriz& m) : m_(m) {}
    int rowCount(const QModelIndex& = {}) const override { return static_cast<int>(m_.Filas()); }
    int columnCount(const QModelIndex& = {}) const override { return static_cast<int>(m_.Columnas()); }
    QVariant data(const QModelIndex& i, int rol) const override {
        if (rol != Qt::DisplayRole) return {};
        return QString::fromStdString(vb::Texto(m_(i.column(), i.row())));
    }

private:
    const vb::Matriz& m_;
};

}  // namespace bench
