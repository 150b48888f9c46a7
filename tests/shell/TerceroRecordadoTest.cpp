// The remembered gin-staff signer of the official documents, kept in the local configuration.
#include <gtest/gtest.h>

#include "PruebaSesion.h"
#include "shell/basTerceroRecordado.h"
#include "ventanas/Configuracion.h"

namespace {

using namespace vexa;
using ventanas::GetSetting;

using TerceroRecordado = pruebas::PruebaSesion;

TEST_F(TerceroRecordado, FirmanteRecordado) {
    Conectar();
    Sql("INSERT INTO Terceros (Id, Cif_Nif, Primer_Apellido_Razon_Social, Segundo_Apellido, Nombre, "
        "Es_Personal_Desmotadora) VALUES (1, '12345678Z', 'GARCÍA', 'LÓPEZ', 'ANA', -1)");
    EXPECT_FALSE(LeerTerceroRecordado(1).has_value());
    EXPECT_TRUE(GuardarTerceroRecordado(1, "12345678Z"));
    EXPECT_EQ(GetSetting("VEXADesmotadora2017", "Comun", "NifPersonalEmpresa"), "12345678Z");
    auto filas = LeerTerceroRecordado(1);
    ASSERT_TRUE(filas.has_value());
    EXPECT_EQ(filas->Filas(), 1u);
    EXPECT_EQ((*filas)(1, 0), vb::Variant("12345678Z"));
    EXPECT_EQ((*filas)(2, 0), vb::Variant("GARCÍA LÓPEZ, ANA"));
    // A value edited by hand reaches the statement only as a literal.
    EXPECT_TRUE(GuardarTerceroRecordado(1, "X' OR 'A'='A"));
    EXPECT_FALSE(LeerTerceroRecordado(1).has_value());
    EXPECT_FALSE(GuardarTerceroRecordado(2, "12345678Z"));
    EXPECT_FALSE(LeerTerceroRecordado(2).has_value());
}

}  // namespace
