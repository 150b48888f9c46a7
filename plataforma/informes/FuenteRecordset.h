#pragma once
// The rows of a recordset as a report's data source, without tying the engine to the database
// layer: any type with Eof/Bof/MoveFirst/MoveNext/FieldCount/Fields(i).Name()/.Value() serves
// (ado::Recordset among them). The report keeps the recordset alive through the shared pointer.
#include <memory>

#include "informes/Informe.h"

namespace informes {

template <class RS>
class FuenteRecordset : public FuenteDatos {
public:
    explicit FuenteRecordset(std::shared_ptr<RS> rs) : rs_(std::move(rs)) {}

    void Reiniciar() override { primera_ = true; }

    bool Siguiente(vb::Coleccion& fila) override {
        if (primera_) {
            primera_ = false;
            if (rs_->Eof() && rs_->Bof()) return false;  // no rows
            rs_->MoveFirst();
        } else if (!rs_->Eof()) {
            rs_->MoveNext();
        }
        if (rs_->Eof()) return false;
        fila.Vaciar();
        for (long i = 0; i < rs_->FieldCount(); ++i) {
            auto f = rs_->Fields(i);
            fila.Asignar(f.Name(), f.Value());
        }
        return true;
    }

private:
    std::shared_ptr<RS> rs_;
    bool primera_ = true;
};

}  // namespace informes
