#pragma once
// The report factory: every printed document, book and listing is asked of it by its members.
#include "ado/ado.h"

namespace vexarep {

class Informes {
public:
    void Conexion(ado::Connection& c) { conexion_ = &c; }
    ado::Connection* Conexion() const { return conexion_; }

private:
    ado::Connection* conexion_ = nullptr;
};

}  // namespace vexarep
