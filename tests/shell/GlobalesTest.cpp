/*
 * Checks on a sample of the shared objects that they work on the program's one connection and
 * carry user number 1.
 */
#include "PruebaPrograma.h"

namespace {

using pruebas::PruebaPrograma;

TEST_F(PruebaPrograma, CadaObjetoCompartidoTrabajaSobreLaConexionConElSelloDelUsuario) {
    EXPECT_EQ(vexa::oBalas->Conexion(), vexa::ConexionBD.get());
    EXPECT_EQ(vexa::oAdendasContratos->UsuarioClase(), 1);
    EXPECT_EQ(vexa::oInformesGlobal->Conexion(), vexa::ConexionBD.get());
    EXPECT_TRUE(vexa::oConfiguracionImpresos->LeerFila("Numero_Documento = '05'", true));
}

}  // namespace
